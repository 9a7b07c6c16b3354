// The platform's default answers to messages a window procedure leaves alone.
#include "core/window.h"

using namespace pm::core;

namespace {

// Closing a window ends the thread's message loop.
MRESULT close_window(HWND hwnd) {
    WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
    return nullptr;
}

}  // namespace

extern "C" MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CLOSE: return close_window(hwnd);
        case WM_SETWINDOWPARAMS: return default_set_window_params(hwnd, static_cast<const WNDPARAMS*>(mp1));
        case WM_QUERYWINDOWPARAMS: return default_query_window_params(hwnd, static_cast<WNDPARAMS*>(mp1));
        case WM_HITTEST: return MRFROMLONG(HT_NORMAL);
        case WM_CONTROLPOINTER: return mp2;
        default: return nullptr;
    }
}
