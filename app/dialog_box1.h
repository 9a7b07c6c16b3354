/* The "Text" dialog, class "DialogBox1": creating it, running it modally and ending it, and its
 * client's window procedure, message handler and command dispatcher, on the client's instance
 * record (window/zeq_instance.h).
 *
 * The handler deals with creation, the dialog-style initialisation, destruction and painting
 * itself; commands, control notifications, scroll messages and WM_CLOSE go through the
 * run-time's message mapping to `DialogBox1Command`; everything else goes to `ZeqDefClientProc`.
 * All of it runs in the user-interface thread, which owns the dialog. */
#ifndef DIALOG_BOX1_H
#define DIALOG_BOX1_H

#include "pm/pm.h"
#include "window/zeq_instance.h"

extern HWND hwndDlgFrame;  /* frame of the dialog currently running, or NULLHANDLE */
extern HWND hwndDlgClient; /* its client (class "DialogBox1"), or NULLHANDLE */

/* Registers the client class and builds the dialog from its template, hidden and centred, its
 * system menu trimmed. Returns `hwndDlgFrame`, NULLHANDLE when it was not built. */
HWND DialogBox1Create(PVOID pCreateParams);

/* Builds, shows and runs the dialog modally until it is ended, then destroys it and puts back
 * the active window, the system-modal window and the globals of any run further out. Returns
 * the dialog's result (0 for both ways of ending it). */
ULONG DialogBox1Run(PVOID pCreateParams);

/* Ends the running dialog's modal loop with `usResult`. */
VOID DialogBox1Dismiss(USHORT usResult);

/* The window procedure of class "DialogBox1": the run-time's frame procedure with
 * `DialogBox1Message` as the handler. */
MRESULT fnwpDialogBox1(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* The result of the message in the record's frame. WM_CREATE sets `hwndDlgFrame` and
 * `hwndDlgClient`, WM_DESTROY clears them; WM_CLOSE ends the run with result 0. */
MRESULT DialogBox1Message(ZeqInstance* pInst);

/* Runs the routine of `usCmd` for `usNotify`: "~Return" ends the run with result 0; clears
 * ZEQ_STATE_HANDLED for an id that has none (2 from WM_CLOSE). */
VOID DialogBox1Command(ZeqInstance* pInst);

#endif
