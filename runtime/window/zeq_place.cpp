// Frame titles and placement: the top-left corner or the whole of the screen, and the place the
// shell suggests for a new frame.
#include "window/zeq_frame.h"
#include "window/zeq_utils.h"

BOOL ZeqSetFrameText(HWND hwnd, PSZ pszText) { return WinSetWindowText(ZeqFrameOf(hwnd), pszText); }

BOOL ZeqMoveToTopLeft(HWND hwnd) {
    const HWND hwndFrame = ZeqFrameOf(hwnd);
    SWP swp = {};
    WinQueryWindowPos(hwndFrame, &swp);
    const SHORT y = static_cast<SHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - swp.cy);
    return WinSetWindowPos(hwndFrame, HWND_TOP, 0, y, 0, 0, SWP_MOVE);
}

BOOL ZeqSizeToScreen(HWND hwnd) {
    return WinSetWindowPos(ZeqFrameOf(hwnd), HWND_TOP, 0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                           WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), SWP_MOVE | SWP_SIZE);
}

// The shell's suggested place and size for the frame; each query cascades to the next place.
static SWP ZeqTaskSizePos(HWND hwndFrame) {
    SWP swp = {};
    WinQueryTaskSizePos(WinQueryAnchorBlock(hwndFrame), 0, &swp);
    return swp;
}

BOOL ZeqMoveToTaskPos(HWND hwnd) {
    const HWND hwndFrame = ZeqFrameOf(hwnd);
    const SWP swp = ZeqTaskSizePos(hwndFrame);
    return WinSetWindowPos(hwndFrame, HWND_TOP, swp.x, swp.y, 0, 0, SWP_MOVE);
}

BOOL ZeqSetTaskSizePos(HWND hwnd) {
    const HWND hwndFrame = ZeqFrameOf(hwnd);
    const SWP swp = ZeqTaskSizePos(hwndFrame);
    return WinSetWindowPos(hwndFrame, HWND_TOP, swp.x, swp.y, swp.cx, swp.cy, SWP_MOVE | SWP_SIZE);
}

BOOL ZeqSizeToTaskSize(HWND hwnd) {
    const HWND hwndFrame = ZeqFrameOf(hwnd);
    const SWP swp = ZeqTaskSizePos(hwndFrame);
    return WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, swp.cx, swp.cy, SWP_SIZE);
}
