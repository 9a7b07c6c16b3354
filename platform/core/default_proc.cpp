// The platform's default answers to messages a window procedure leaves alone.
#include "core/input_services.h"
#include "core/window.h"
#include "pm/ctl_frame.h"

using namespace pm::core;

namespace {

// Closing a window ends the thread's message loop.
MRESULT close_window(HWND hwnd) {
    WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
    return nullptr;
}

// The window's owner, unless it has none or it is the desktop.
HWND owner_of(HWND hwnd) {
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    return owner == HWND_DESKTOP ? NULLHANDLE : owner;
}

// A control asks its owner which pointer to show over it; other windows show the arrow.
MRESULT set_pointer(HWND hwnd) {
    const HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    HPOINTER pointer = arrow;
    if (const HWND owner = owner_of(hwnd)) {
        const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
        pointer = static_cast<HPOINTER>(
            LONGFROMMR(WinSendMsg(owner, WM_CONTROLPOINTER, MPFROMSHORT(id), MPFROMLONG(arrow))));
    }
    WinSetPointer(HWND_DESKTOP, pointer != NULLHANDLE ? pointer : arrow);
    return MRFROMLONG(TRUE);
}

// A key a window leaves alone goes on to its owner.
MRESULT pass_key_to_owner(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const HWND owner = owner_of(hwnd);
    return owner != NULLHANDLE ? WinSendMsg(owner, WM_CHAR, mp1, mp2) : MRFROMLONG(FALSE);
}

// A press in a window of an inactive top-level window activates it, whether or not it counts as
// the second of a double click.
MRESULT activate_on_click(HWND hwnd) {
    input_services().activate(HWND_DESKTOP, hwnd);
    return MRFROMLONG(FALSE);
}

// A client stands for its frame: the system commands it leaves alone are the frame's.
MRESULT pass_syscommand_to_frame(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    if (WinQueryWindowUShort(hwnd, QWS_ID) != FID_CLIENT) return nullptr;
    return WinSendMsg(WinQueryWindow(hwnd, QW_PARENT), WM_SYSCOMMAND, mp1, mp2);
}

// A window that leaves WM_PAINT to the default is taken as painted, else WM_PAINT would stay due
// for ever; nothing is drawn.
MRESULT validate_unpainted(HWND hwnd) {
    WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr));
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
        case WM_MOUSEMOVE: return set_pointer(hwnd);
        case WM_CHAR: return pass_key_to_owner(hwnd, mp1, mp2);
        case WM_SYSCOMMAND: return pass_syscommand_to_frame(hwnd, mp1, mp2);
        case WM_BUTTON1DOWN:
        case WM_BUTTON2DOWN:
        case WM_BUTTON3DOWN:
        case WM_BUTTON1DBLCLK:
        case WM_BUTTON2DBLCLK:
        case WM_BUTTON3DBLCLK: return activate_on_click(hwnd);
        case WM_MENUSELECT: return MRFROMLONG(TRUE);  // a chosen menu item's command is posted
        case WM_PAINT: return validate_unpainted(hwnd);
        case WM_FOCUSCHANGE: return WinSendMsg(hwnd, WM_SETFOCUS, mp1, MPFROMSHORT(SHORT1FROMMP(mp2)));
        default: return nullptr;
    }
}
