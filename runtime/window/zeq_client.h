/* The common client window procedure. */
#ifndef ZEQ_CLIENT_H
#define ZEQ_CLIENT_H

#include "pm/pm.h"

/* FIXME: not written yet; programs that use the frame procedure (window/zeq_instance.h) need it.
 * It will make a plain client behave like a dialog: colours from presentation parameters, the
 * default push button and the creation parameter at WM_INITDLG, keyboard navigation, proportional
 * resizing, owner-drawn list columns, the help manager's answers and quick help; at WM_DESTROY it
 * unregisters the frame and ends the instance record (`ZeqFreeInstance`). Whatever it does not
 * handle, and every message of a window without a record, goes to WinDefWindowProc. */
MRESULT ZeqDefClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

#endif
