/* Window construction from dialog templates: `ZeqLoadWindow` builds an ordinary window tree (a
 * frame, its client of the application's class with the id FID_CLIENT, the client's controls)
 * from an RT_DIALOG resource, each window with WinCreateWindow, and gives the client the
 * WM_INITDLG a dialog would get.
 *
 * Order of events for one template: the frame is created hidden; the client is created and gets
 * WM_CREATE before any of its controls exist; the controls follow in template order, each below
 * its older siblings; frames nested in the tree give their clients WM_INITDLG (0, 0); the top
 * window is registered (`ZeqRegisterFrame`), then positioned; its client gets WM_INITDLG (first
 * tab item, creation parameters); the focus goes to the first tab item unless the client set it
 * (or the tree hangs below the object window); a visible client gets WM_SHOW. The frame stays
 * hidden for the application to show.
 *
 * The template is held only during one call and checked whole first (`ZeqCheckTemplate`): one
 * whose data does not lie inside the resource builds nothing. The run-time must have been
 * initialised, so that the dialog units have a cell. */
#ifndef ZEQ_LOAD_H
#define ZEQ_LOAD_H

#include "pm/pm.h"

/* The top window of template idTemplate of hmod (sign-extended: ids from 32768 up are not
 * found), or NULLHANDLE when the template cannot be loaded and nothing was created. hmod also
 * gives every resource the template refers to; pCreateParams is mp2 of the client's WM_INITDLG. */
HWND ZeqLoadWindow(SHORT idTemplate, HMODULE hmod, HWND hwndParent, HWND hwndOwner, PVOID pCreateParams);

/* Creates pItem (a frame without owner, or a control) below hwndParent and its subtree; the
 * address of the item after the subtree. */
DLGTITEM* ZeqLoadItem(PBYTE pTemplate, DLGTITEM* pItem, HWND hwndParent, HMODULE hmod);

/* A hidden frame at 0, 0, 0, 0 from a WC_FRAME item, its creation flags without FCF_MENU,
 * FCF_TASKLIST, FCF_ICON and FCF_ACCELTABLE; the menu, accelerator table and icon of the item's id
 * in hmod are loaded for it instead. */
HWND ZeqCreateFrameItem(PBYTE pTemplate, DLGTITEM* pItem, HWND hwndParent, HWND hwndOwner, HMODULE hmod);

/* A window of any other class from an item, at the bottom of its siblings and at the item's
 * converted place (a list box may adjust its height); the client (id FID_CLIENT) gets no owner,
 * other controls are owned by their parent. A static SS_ICON or SS_BITMAP shows the image the
 * text names ("#57", or 0xFF and the id's two bytes, low first) from hmod. */
HWND ZeqCreateControlItem(PBYTE pTemplate, DLGTITEM* pItem, HWND hwndParent, HMODULE hmod);

#endif
