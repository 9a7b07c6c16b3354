// Centring a frame on the screen.
#include "window/zeq_frame.h"

// Measures the screen and the frame's current size, then moves the frame by half the difference on
// each axis.
BOOL ZeqCenterWindow(HWND hwnd) {
    const HWND hwndFrame = ZeqFrameOf(hwnd);
    const SHORT cxScreen = static_cast<SHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    const SHORT cyScreen = static_cast<SHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    SWP swp = {};
    WinQueryWindowPos(hwndFrame, &swp);
    const SHORT x = static_cast<SHORT>((cxScreen - swp.cx) / 2);
    const SHORT y = static_cast<SHORT>((cyScreen - swp.cy) / 2);
    // SWP_MOVE alone makes the call ignore HWND_TOP and the zero sizes.
    return WinSetWindowPos(hwndFrame, HWND_TOP, x, y, 0, 0, SWP_MOVE);
}
