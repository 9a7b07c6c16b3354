/* The help manager: help instances that show panels of a help library (a file tools/ipfc writes)
 * in the help viewer, and answer the help key (F1) in the frames associated with them.
 *
 * WinCreateHelpInstance(hab, &helpinit) reads the HELPINIT: cb is 44 (the old record's size) or
 * sizeof(HELPINIT), else the call fails at once (NULLHANDLE, ulReturnCode untouched);
 * phtHelpTable names a help table resource (0xFFFF in the high 16 bits of its low 32, the id in
 * the low 16) of module hmodHelpTableModule, or is NULL for no table (a pointer to a table in
 * memory is not supported: it cannot be loaded); pszHelpWindowTitle titles the viewer (NULL:
 * the library's own title); pszHelpLibraryName is looked for beside the executable, then in the
 * current folder. pszTutorialName, the accelerator and action-bar fields and fShowPanelId are
 * not used. ulReturnCode comes back 0 with the instance. A library that cannot be used still
 * gives an instance, without panels, that the caller is expected to end, with HMERR_OPEN_LIB_FILE
 * (no library of that name), HMERR_READ_LIB_FILE (a library cut short) or
 * HMERR_INVALID_LIB_FILE (a library that is not a valid one) in ulReturnCode. No instance
 * (NULLHANDLE) comes with HMERR_HELPTABLE_UNDEFINE (a help table or subtable missing or
 * malformed) or HMERR_HELP_INSTANCE_UNDEFINE (the calling thread has no message queue). The
 * instance is a hidden window of the calling
 * thread under the object window: the HM_ messages below are sent to it, and the help manager
 * runs on that thread.
 *
 * WinAssociateHelpInstance(instance, frame) ties a frame (a WC_FRAME window) to an instance, in
 * place of any earlier tie; instance NULLHANDLE unties it. FALSE, and nothing changes, when
 * hwndApp is not a frame or the instance is not one. WinQueryHelpInstance(window) answers the
 * instance of the window's frame (the window, or its nearest parent that is a frame), or of the
 * nearest frame along the owners that has one; NULLHANDLE when none has. WinDestroyHelpInstance
 * ends an instance, its viewer and its ties; FALSE for a handle that is not an instance.
 *
 * The instance's active frame, for HM_EXT_HELP and HM_KEYS_HELP, is the one HM_SET_ACTIVE_WINDOW
 * set while it exists; else the active window when the instance serves it
 * (WinQueryHelpInstance), else the frame the help key was last answered in while the instance
 * still serves it. Its table entry is the one of its own id (QWS_ID); the
 * messages for the application go to its client (FID_CLIENT), or to the frame without one.
 *
 * The help key. F1 reaches an associated frame as WM_HELP from the accelerator (CMDSRC_ACCELERATOR)
 * and the instance answers it: with a menu of the frame in menu mode (it holds the focus) and an
 * item highlighted, the item (HLPM_MENU, its id); otherwise the focus window (HLPM_WINDOW, its
 * id), or the frame itself when the focus is the frame, its client or outside the frame
 * (HLPM_FRAME, the frame's id). The frame's id is looked up in the help table; the topic's id in
 * that entry's subtable gives the panel. Where the table has no entry for the frame, or the
 * subtable no item for the topic, HM_HELPSUBITEM_NOT_FOUND is sent to the frame's client (mp1 the
 * kind, mp2 MPFROM2SHORT(topic, 0)); a TRUE answer ends it, else the frame's extended-help panel
 * is shown, or HM_EXT_HELP_UNDEFINED is sent when there is none (no entry, or its panel is 0).
 * A panel the table names but the library lacks is reported with HM_ERROR (mp1
 * HMERR_PANEL_NOT_FOUND) to the client. The messages sent to the instance report their errors
 * in their results only. */
#ifndef PM_HELP_H
#define PM_HELP_H

#include "pm/types.h"

typedef struct _HELPTABLE* PHELPTABLE;

typedef struct _HELPINIT {
    ULONG cb;
    ULONG ulReturnCode;
    PSZ pszTutorialName;
    PHELPTABLE phtHelpTable;
    HMODULE hmodHelpTableModule;
    HMODULE hmodAccelActionBarModule;
    ULONG idAccelTable;
    ULONG idActionBar;
    PSZ pszHelpWindowTitle;
    ULONG fShowPanelId;
    PSZ pszHelpLibraryName;
} HELPINIT, *PHELPINIT;

/* The old record's size, which callers may put in cb. */
#define HELPINIT_CB_OLD 44

#define CMIC_HIDE_PANEL_ID 0x0000
#define CMIC_SHOW_PANEL_ID 0x0001
#define CMIC_TOGGLE_PANEL_ID 0x0002

/* Messages to the instance (mp1, mp2 -> result: 0 on success, else an HMERR_ code):
 *   HM_DISPLAY_HELP   HMERR_PANEL_NOT_FOUND for a panel the library lacks, or for mp2 HM_PANELNAME
 *                     (the library names no panels);
 *   HM_EXT_HELP       the active frame's extended-help panel: HMERR_PANEL_NOT_FOUND when the library
 *                     lacks it; without one HM_EXT_HELP_UNDEFINED goes to its client, and then 0;
 *   HM_KEYS_HELP      the panel the active frame's client answers HM_QUERY_KEYS_HELP with:
 *                     HMERR_HELPITEM_NOT_FOUND when it answers 0, HMERR_PANEL_NOT_FOUND when the
 *                     library lacks it;
 *   HM_HELP_INDEX     HMERR_INDEX_NOT_FOUND when the library has no index entries;
 *   HM_HELP_CONTENTS  HMERR_CONTENT_NOT_FOUND when it has no panels;
 *   HM_EXT_HELP and HM_KEYS_HELP give HMERR_NO_FRAME_WND_IN_CHAIN without an active frame;
 *   HM_DISMISS_WINDOW and HM_SET_HELP_WINDOW_TITLE always 0;
 *   HM_SET_ACTIVE_WINDOW  mp1 a window whose frame (the window, or its nearest parent that is a
 *                     frame) is the active frame from then on: the help key in any frame of the
 *                     instance is answered as if pressed there, and HM_EXT_HELP and HM_KEYS_HELP
 *                     serve it, until it is destroyed; mp1 NULLHANDLE goes back to the real active
 *                     window. mp2 a window the viewer is centred over (kept on the screen) by the
 *                     next page shown; NULLHANDLE leaves the viewer's place alone.
 *                     HMERR_INVALID_ASSOC_APP_WND, and nothing changes, when mp1 is no window or
 *                     in no frame, or mp2 is no window;
 *   HM_LOAD_HELP_TABLE  mp1 a help table as HELPINIT's phtHelpTable names one (0xFFFF in the high
 *                     16 bits, the resource id in the low 16; 0 for none), mp2 its module: it
 *                     replaces the instance's table for every help asked from then on.
 *                     HMERR_HELPTABLE_UNDEFINE, the old table kept, when it cannot be loaded;
 *   HM_SET_HELP_LIBRARY_NAME  mp1 the file name of one library, looked for as
 *                     WinCreateHelpInstance looks for pszHelpLibraryName: it replaces the
 *                     instance's library, and the viewer, which showed the old one's pages,
 *                     closes (the next page opens it again, on the screen's centre, over the new
 *                     library; its title stays). HMERR_OPEN_LIB_FILE, HMERR_READ_LIB_FILE or
 *                     HMERR_INVALID_LIB_FILE, as at creation, when it cannot be used: the old
 *                     library is kept and the viewer stays as it was. */
#define HM_DISMISS_WINDOW 0x0221        /* hides the viewer */
#define HM_DISPLAY_HELP 0x0222          /* mp1 panel id (0: help for help), mp2 HM_RESOURCEID */
#define HM_EXT_HELP 0x0223              /* the active frame's extended-help panel */
#define HM_SET_ACTIVE_WINDOW 0x0224     /* mp1 the active window, mp2 the viewer's place */
#define HM_LOAD_HELP_TABLE 0x0225       /* mp1 the table, mp2 its module */
#define HM_SET_HELP_WINDOW_TITLE 0x0227 /* mp1 the title */
#define HM_HELP_INDEX 0x022A            /* the index page */
#define HM_HELP_CONTENTS 0x022B         /* the contents page */
#define HM_KEYS_HELP 0x022C             /* asks the active client HM_QUERY_KEYS_HELP for the panel */
#define HM_SET_HELP_LIBRARY_NAME 0x022D /* mp1 the library's file name */

/* Messages from the instance to the application's client windows. */
#define HM_ERROR 0x022E /* mp1 the HMERR_ code */
#define HM_HELPSUBITEM_NOT_FOUND \
    0x022F                        /* mp1 HLPM_ kind, mp2 MPFROM2SHORT(topic, subtopic) -> TRUE handled */
#define HM_QUERY_KEYS_HELP 0x0230 /* -> the keys-help panel id */
#define HM_TUTORIAL 0x0231
#define HM_EXT_HELP_UNDEFINED 0x0232
#define HM_INFORM 0x0234 /* mp1 the id of a :link reftype=inform. */

/* HM_DISPLAY_HELP's mp2. */
#define HM_RESOURCEID 0
#define HM_PANELNAME 1

/* HM_HELPSUBITEM_NOT_FOUND's kinds (SHORTs). */
#define HLPM_FRAME (-1)
#define HLPM_WINDOW (-2)
#define HLPM_MENU (-3)

/* Error codes. */
#define HMERR_NO_FRAME_WND_IN_CHAIN 0x00001001UL
#define HMERR_INVALID_ASSOC_APP_WND 0x00001002UL
#define HMERR_INVALID_ASSOC_HELP_INST 0x00001003UL
#define HMERR_INVALID_DESTROY_HELP_INST 0x00001004UL
#define HMERR_NO_HELP_INST_IN_CHAIN 0x00001005UL
#define HMERR_INVALID_HELP_INSTANCE_HDL 0x00001006UL
#define HMERR_HELPTABLE_UNDEFINE 0x00001009UL
#define HMERR_HELP_INSTANCE_UNDEFINE 0x0000100AUL
#define HMERR_HELPITEM_NOT_FOUND 0x0000100BUL
#define HMERR_HELPSUBITEM_NOT_FOUND 0x0000100DUL
#define HMERR_INDEX_NOT_FOUND 0x00002001UL
#define HMERR_CONTENT_NOT_FOUND 0x00002002UL
#define HMERR_OPEN_LIB_FILE 0x00002003UL
#define HMERR_READ_LIB_FILE 0x00002004UL
#define HMERR_CLOSE_LIB_FILE 0x00002005UL
#define HMERR_INVALID_LIB_FILE 0x00002006UL
#define HMERR_NO_MEMORY 0x00002007UL
#define HMERR_PANEL_NOT_FOUND 0x00002010UL
#define HMERR_DATABASE_NOT_OPEN 0x00002011UL

#ifdef __cplusplus
extern "C" {
#endif

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
HWND WinQueryHelpInstance(HWND hwndApp);

#ifdef __cplusplus
}
#endif

#endif
