// Frame mapping.
#include "window/zeq_frame.h"

// Decides by window id alone, without checking the parent's class.
HWND ZeqFrameOf(HWND hwnd) {
    return WinQueryWindowUShort(hwnd, QWS_ID) == FID_CLIENT ? WinQueryWindow(hwnd, QW_PARENT) : hwnd;
}
