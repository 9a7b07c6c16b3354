/* Dialog-style keyboard navigation in client windows.
 *
 * A client window is not a dialog window, so the platform's dialog manager does not move the focus
 * between its controls. These routines give it the dialog's keys: mnemonics focus and press
 * controls, Tab and Backtab walk the tab stops, the arrow keys walk a group and select radio
 * buttons, Enter presses the push button that carries the default emphasis and Esc sends the
 * cancel command. The default emphasis follows the focus: a push button that gets the focus takes
 * it; any other control gets the focus and the emphasis goes back to the instance record's
 * `hwndDefault` (or is removed everywhere when that is NULLHANDLE).
 *
 * No state of its own: the emphasis lives in the push buttons (BM_SETDEFAULT, DLGC_DEFAULT), the
 * remembered default in the client's instance record. Children are always visited from
 * WinQueryWindow(hwnd, QW_TOP) on with QW_NEXT. Every WM_QUERYDLGCODE sent passes, as mp1, the
 * address of a scratch QMSG whose contents are not set, mp2 = 0; only the low byte of the answer
 * is tested. Runs in the thread that owns the client, inside its WM_CHAR; nothing is locked. */
#ifndef ZEQ_DLGCHAR_H
#define ZEQ_DLGCHAR_H

#include "pm/pm.h"

/* The keyboard handling of a client's WM_CHAR, called by `ZeqDefClientProc`: TRUE when the key
 * was used, FALSE when not; key releases, characters without a mnemonic and the keys navigation
 * does not know give WinDefWindowProc's result. */
MRESULT ZeqDlgChar(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* How many children of `hwnd` answer WM_MATCHMNEMONIC (mp1 = `usChar`, mp2 = 0) with a non-zero
 * result. */
USHORT ZeqCountMnemonicMatches(HWND hwnd, USHORT usChar);

/* The dialog code of `hwndChild` (WM_QUERYDLGCODE), its low byte: the DLGC_* bits tested here. */
ULONG ZeqQueryDlgCode(HWND hwndChild);

/* The first child of `hwnd` whose dialog code has DLGC_DEFAULT; NULLHANDLE if none. */
HWND ZeqFindDefaultButton(HWND hwnd);

/* Takes the default emphasis (BM_SETDEFAULT FALSE) from every child that has DLGC_DEFAULT. */
VOID ZeqClearDefaultEmphasis(HWND hwnd);

/* Gives the default emphasis back to the record's `hwndDefault`; without a record or a default
 * button, removes it from every child. */
VOID ZeqRestoreDefaultButton(HWND hwnd);

/* Adjusts the emphasis for `hwndTarget`, a child about to get the focus: a push button takes it
 * from every other child, any other control gives it back to `hwndDefault`. */
VOID ZeqSetDefaultEmphasis(HWND hwnd, HWND hwndTarget);

#endif
