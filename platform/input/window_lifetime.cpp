/*
 * Moves focus, capture and activation off a window that is going away or being hidden. Each entry
 * point decides under the window-manager lock and calls WinSetFocus or WinSetActiveWindow only
 * once the guard's block has ended. The first step needs the tree intact, since it tests ancestry
 * and reads the parent.
 */
#include "input/window_lifetime.h"

#include "core/painting.h"
#include "core/window.h"
#include "input/input_state.h"

namespace pm::input {

void window_destroying(HWND hwnd) {
    HWND new_focus = NULLHANDLE;
    bool focus_inside;
    {
        std::lock_guard guard(core::wm_lock());
        Windows& state = windows();
        if (is_in_tree_of(state.capture, hwnd)) state.capture = NULLHANDLE;
        focus_inside = is_in_tree_of(state.focus, hwnd);
        const core::Window* window = core::find_window(hwnd);
        // With the desktop, the object window or a dying window as parent, the focus goes to
        // NULLHANDLE instead.
        if (focus_inside && window != nullptr && window->parent != nullptr &&
            window->parent->hwnd != HWND_DESKTOP && window->parent->hwnd != HWND_OBJECT &&
            !window->parent->destroying) {
            new_focus = window->parent->hwnd;
        }
    }
    if (focus_inside) WinSetFocus(HWND_DESKTOP, new_focus);
}

namespace {

// The topmost top-level window on the screen other than hwnd, or NULLHANDLE. Lock held.
HWND topmost_showing_other_than(HWND hwnd) {
    for (const core::Window* top = core::find_window(HWND_DESKTOP)->first_child; top != nullptr;
         top = top->next) {
        if (top->hwnd != hwnd && core::is_showing(*top) && !top->destroying) return top->hwnd;
    }
    return NULLHANDLE;
}

}  // namespace

void window_destroyed(HWND hwnd) {
    HWND next = NULLHANDLE;
    {
        std::lock_guard guard(core::wm_lock());
        Windows& state = windows();
        if (state.active != hwnd) return;
        // Cleared before the search, so the dead handle does not stay active when no window can
        // take over.
        state.active = NULLHANDLE;
        next = topmost_showing_other_than(hwnd);
    }
    if (next != NULLHANDLE) WinSetActiveWindow(HWND_DESKTOP, next);
}

void window_hidden(HWND hwnd) {
    HWND next = NULLHANDLE;
    {
        std::lock_guard guard(core::wm_lock());
        if (windows().active != hwnd) return;
        // The hidden window still exists, so it stays recorded as active if no other is showing.
        next = topmost_showing_other_than(hwnd);
    }
    if (next != NULLHANDLE) WinSetActiveWindow(HWND_DESKTOP, next);
}

}  // namespace pm::input
