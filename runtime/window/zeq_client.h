/* The common client window procedure, and the help-manager support it gives every client.
 *
 * `ZeqDefClientProc` makes a plain client window behave like a dialog: at WM_INITDLG it records
 * the creation parameter, ties the frame to the help instance, remembers the default push button
 * and takes its colours from presentation parameters; it gives keys to keyboard navigation,
 * rescales the children on WM_SIZE when the record's options ask for it, measures and draws
 * owner-drawn list box items in columns, answers the help manager, feeds quick help with the id
 * of whatever the user points at or works with, and at WM_DESTROY unregisters the frame and ends
 * the instance record. Whatever it does not handle, and every message of a window without a
 * record, goes to WinDefWindowProc.
 *
 * Threads: clients, their records and `hwndHelp` belong to the application's user-interface
 * thread; nothing here is locked (the window registry locks itself). */
#ifndef ZEQ_CLIENT_H
#define ZEQ_CLIENT_H

#include "pm/pm.h"

/* The help instance, NULLHANDLE while there is none. Defined by the application, which creates it
 * at start-up; cleared here when the help manager reports that it ran out of memory. */
extern HWND hwndHelp;

/* Fixed values. */
#define ZEQ_TIMER_CLOSE 0x7FFF  /* a client timer that closes its window when it fires */
#define ZEQ_HELPID_FORCE 0xFFFF /* `usHelpId` that makes the next quick-help track go through */
#define ZEQ_PANEL_KEYS 9999     /* the keys-help panel */
#define ZEQ_PANEL_GENERAL 10000 /* general help: the last resort of every help fall-back */

MRESULT ZeqDefClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* Asks `hwndHelp` to show the panel with resource id `usPanel`; TRUE when it was shown. */
BOOL ZeqDisplayHelpPanel(USHORT usPanel);

/* Shows the first panel whose id is that of `hwnd` or of a parent of it below the desktop
 * (clients, id FID_CLIENT, are skipped), else panel ZEQ_PANEL_GENERAL. Nothing without a help
 * instance or for a window without an anchor block. */
VOID ZeqDisplayHelpForWindow(HWND hwnd);

#endif
