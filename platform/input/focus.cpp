// Focus, activation, capture and system modality.
//
// The active window is a top-level window (a child of the desktop); the focus window lies in it.
// Giving the focus to a window in another top-level window activates that one first. A window
// losing or getting the focus gets WM_FOCUSCHANGE, whose default processing sends WM_SETFOCUS;
// a top-level window losing or gaining activation gets WM_ACTIVATE. Each top-level window
// remembers where its focus was, and gets it back when it is activated again.
#include "core/painting.h"
#include "core/window.h"
#include "input/input_state.h"

using namespace pm::core;
using namespace pm::input;

namespace {

// The top-level window that hwnd lies in, or NULLHANDLE. Lock held.
HWND top_level_handle(HWND hwnd) {
    Window* window = find_window(hwnd);
    Window* top = window != nullptr ? top_level_of(*window) : nullptr;
    return top != nullptr ? top->hwnd : NULLHANDLE;
}

HWND live(HWND hwnd) { return find_window(hwnd) != nullptr ? hwnd : NULLHANDLE; }

void activate(HWND top, HWND focus_to = NULLHANDLE);

// Moves the focus to hwnd (NULLHANDLE for none), activating its top-level window first.
BOOL move_focus(HWND hwnd) {
    HWND old;
    HWND top;
    {
        std::lock_guard guard(wm_lock());
        if (hwnd != NULLHANDLE) {
            const Window* window = find_window(hwnd);
            if (window == nullptr || window->destroying || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT)
                return FALSE;
        }
        old = live(windows().focus);
        if (old == hwnd) return TRUE;
        top = top_level_handle(hwnd);
    }
    // Activation moves the focus itself, straight to hwnd: the window it would give it back
    // to is not told it has the focus for a moment.
    if (top != NULLHANDLE && top != WinQueryActiveWindow(HWND_DESKTOP)) {
        activate(top, hwnd);
        return TRUE;
    }
    {
        std::lock_guard guard(wm_lock());
        windows().focus = hwnd;
        if (Window* top_window = find_window(top)) top_window->focus_save = hwnd;
    }
    if (old != NULLHANDLE) WinSendMsg(old, WM_FOCUSCHANGE, MPFROMHWND(hwnd), MPFROM2SHORT(FALSE, 0));
    if (hwnd != NULLHANDLE) WinSendMsg(hwnd, WM_FOCUSCHANGE, MPFROMHWND(old), MPFROM2SHORT(TRUE, 0));
    return TRUE;
}

// Makes top the active window: the old one hears it lost activation, top comes to the front,
// hears it gained it, and gets its focus back (or the focus goes to focus_to, when given).
void activate(HWND top, HWND focus_to) {
    HWND old;
    HWND focus;
    {
        std::lock_guard guard(wm_lock());
        old = live(windows().active);
        windows().active = top;
        const Window* window = find_window(top);
        focus = window != nullptr && is_in_tree_of(window->focus_save, top) ? window->focus_save : top;
        if (focus_to != NULLHANDLE) focus = focus_to;
    }
    if (old != NULLHANDLE && old != top) WinSendMsg(old, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(old));
    WinSetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    WinSendMsg(top, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(top));
    move_focus(focus);
}

}  // namespace

extern "C" BOOL WinSetFocus(HWND, HWND hwndSetFocus) {
    return move_focus(hwndSetFocus == HWND_DESKTOP ? NULLHANDLE : hwndSetFocus);
}

extern "C" HWND WinQueryFocus(HWND) {
    std::lock_guard guard(wm_lock());
    return live(windows().focus);
}

extern "C" BOOL WinSetActiveWindow(HWND, HWND hwnd) {
    HWND top;
    {
        std::lock_guard guard(wm_lock());
        top = top_level_handle(hwnd);
        if (top == NULLHANDLE) return FALSE;
        if (live(windows().active) == top) return TRUE;
    }
    activate(top);
    return TRUE;
}

extern "C" HWND WinQueryActiveWindow(HWND) {
    std::lock_guard guard(wm_lock());
    return live(windows().active);
}

extern "C" BOOL WinSetCapture(HWND, HWND hwnd) {
    std::lock_guard guard(wm_lock());
    if (hwnd != NULLHANDLE && find_window(hwnd) == nullptr) return FALSE;
    windows().capture = hwnd;
    return TRUE;
}

extern "C" HWND WinQueryCapture(HWND) {
    std::lock_guard guard(wm_lock());
    return live(windows().capture);
}

// While a window is system modal, clicks and keys outside its tree are refused; it becomes the
// active window.
extern "C" BOOL WinSetSysModalWindow(HWND, HWND hwnd) {
    {
        std::lock_guard guard(wm_lock());
        if (hwnd != NULLHANDLE && find_window(hwnd) == nullptr) return FALSE;
        windows().sysmodal = hwnd;
    }
    if (hwnd != NULLHANDLE) WinSetActiveWindow(HWND_DESKTOP, hwnd);
    return TRUE;
}

extern "C" HWND WinQuerySysModalWindow(HWND) {
    std::lock_guard guard(wm_lock());
    return live(windows().sysmodal);
}
