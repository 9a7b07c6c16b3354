/* Dialog boxes: WinProcessDlg runs a window the caller has made (a frame, normally) as a modal
 * dialog, in a loop of the platform's own on the caller's thread, until WinDismissDlg ends it;
 * it answers the result WinDismissDlg was given.
 *
 * WinProcessDlg shows the window if it is hidden, makes it the active window and disables its
 * owner's top-level frame while the loop runs. The loop takes each message with WinGetMsg, hands
 * it to WinCallMsgFilter(hab, &qmsg, MSGF_DIALOGBOX) (TRUE discards it) and dispatches the rest.
 * WinDismissDlg, called from any procedure the loop runs, on the dialog's thread, hides the
 * dialog, enables the owner's frame again and ends the loop; the dialog is not destroyed (the
 * caller destroys it). Loops nest: a dialog opened while another's loop runs ends first.
 *
 * A WM_CLOSE to a dialog frame without a client window (FID_CLIENT) dismisses it with DID_CANCEL; a
 * dialog with a client leaves WM_CLOSE to the client. A WM_QUIT taken inside the loop ends it as
 * DID_CANCEL and is posted again to the caller's queue for the loop outside. A dialog destroyed
 * inside its loop ends it as DID_CANCEL too.
 *
 * WinProcessDlg answers DID_ERROR for a window that does not exist, belongs to another thread or
 * already runs in a dialog loop. WinDismissDlg answers FALSE for a window that runs in no dialog
 * loop of the calling thread. */
#ifndef PM_CTL_DIALOG_H
#define PM_CTL_DIALOG_H

#include "pm/types.h"

/* Results. */
#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xFFFF

#ifdef __cplusplus
extern "C" {
#endif

ULONG WinProcessDlg(HWND hwndDlg);
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);

#ifdef __cplusplus
}
#endif

#endif
