/* Frame mapping: a client window (id FID_CLIENT) stands for its parent frame, so routines that
 * work on frames may be given either. The window registry and the modal stack use the same rule. */
#ifndef ZEQ_FRAME_H
#define ZEQ_FRAME_H

#include "pm/pm.h"

/* The parent of `hwnd` when its id is FID_CLIENT, otherwise `hwnd` itself. */
HWND ZeqFrameOf(HWND hwnd);

/* Centres the frame of `hwnd` on the screen, its size and z-order left alone: x = (screen width -
 * frame width) / 2 and y likewise, truncated toward zero, so a frame larger than the screen gets
 * a negative position (7 pixels wider gives x = -3). The result of WinSetWindowPos. */
BOOL ZeqCenterWindow(HWND hwnd);

/* Deletes every item of the system menu's pull-down of the frame of `hwnd` except Move (SC_MOVE)
 * and Close (SC_CLOSE). A frame without a system menu is left alone. */
VOID ZeqTrimSysMenu(HWND hwnd);

#endif
