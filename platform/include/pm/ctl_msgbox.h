/* The message box: WinMessageBox shows a text, an optional icon and a set of push buttons in a
 * dialog-bordered frame and runs its own modal loop on the caller's thread until the user picks
 * a button; it answers the MBID_ of that button.
 *
 * The loop takes each message with WinGetMsg, hands it to WinCallMsgFilter(hab, &qmsg,
 * MSGF_MESSAGEBOX) (TRUE discards it) and dispatches the rest. It ends on a push button (pointer,
 * Space on the focused button, or its mnemonic letter), on Enter (the button with the default
 * emphasis), on Esc and on closing the frame (both the Cancel button's result; without a Cancel
 * button Esc does nothing and closing gives the default button's result). Tab, Shift+Tab and the
 * arrow keys move the focus among the buttons, wrapping, and the default emphasis goes with it. A WM_QUIT
 * taken inside the loop ends the box too: it is posted again to the caller's queue for the loop outside, and
 * the box answers MBID_CANCEL when it has a Cancel button, else the default button's id.
 *
 * MB_APPLMODAL (the default) disables the owner's top-level frame while the box runs;
 * MB_SYSTEMMODAL makes the box the system-modal window and puts back the previous one after.
 * Without MB_MOVEABLE the box cannot be moved. The box is destroyed before WinMessageBox returns
 * and the focus goes back where it was. No text, or a thread without a message queue, gives
 * MBID_ERROR.
 *
 * The box's client holds the buttons (each with its MBID_ as window id), the text as a
 * word-breaking SS_TEXT static of id MBID_TEXT whose window text is the whole text (its "~" shown
 * as it is), and, when the style asks for an icon, an SS_ICON static of id MBID_ICON. The statics
 * are no tab stops and lie outside the buttons' group, so the keys never move the focus to them. */
#ifndef PM_CTL_MSGBOX_H
#define PM_CTL_MSGBOX_H

#include "pm/types.h"

/* Button sets (the low four bits). */
#define MB_OK 0x0000u
#define MB_OKCANCEL 0x0001u
#define MB_RETRYCANCEL 0x0002u
#define MB_ABORTRETRYIGNORE 0x0003u
#define MB_YESNO 0x0004u
#define MB_YESNOCANCEL 0x0005u
#define MB_CANCEL 0x0006u
#define MB_ENTER 0x0007u
#define MB_ENTERCANCEL 0x0008u

/* Icons (bits 4 to 7). */
#define MB_NOICON 0x0000u
#define MB_ICONQUESTION 0x0010u
#define MB_ICONEXCLAMATION 0x0020u
#define MB_ICONASTERISK 0x0030u
#define MB_ICONHAND 0x0040u

/* Default button (bits 8 to 11). */
#define MB_DEFBUTTON1 0x0000u
#define MB_DEFBUTTON2 0x0100u
#define MB_DEFBUTTON3 0x0200u

/* Modality and options. */
#define MB_APPLMODAL 0x0000u
#define MB_SYSTEMMODAL 0x1000u
#define MB_HELP 0x2000u
#define MB_MOVEABLE 0x4000u

/* Results. */
#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
#define MBID_ERROR 0xFFFF

/* Window ids of the box's statics (never results). */
#define MBID_TEXT 0x0100
#define MBID_ICON 0x0101

#ifdef __cplusplus
extern "C" {
#endif

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle);

#ifdef __cplusplus
}
#endif

#endif
