// Pointer input: moves and buttons become WM_MOUSEMOVE and the button messages for the window
// under the pointer (or the capture window), in its coordinates, and the platform's
// follow-ups: WM_BUTTONnCLICK for a press and release on the same window without a drag,
// WM_BUTTONnDBLCLK for a second press soon and near enough, WM_CHORD for buttons 1 and 2
// together, and the semantic messages: WM_SINGLESELECT / WM_OPEN after a click / double click of
// button 1 (WM_TEXTEDIT instead when Alt is held), WM_CONTEXTMENU after a click of button 2,
// WM_BEGINSELECT / WM_ENDSELECT around a drag with button 1 and WM_BEGINDRAG / WM_ENDDRAG
// around one with button 2. Semantic messages carry the pointer's place in mp1 and TRUE (made
// with the pointer) in mp2.
#include <algorithm>
#include <cstdlib>

#include "core/compositor.h"
#include "core/pointer.h"
#include "core/window.h"
#include "input/input.h"
#include "input/input_state.h"
#include "input/routing.h"

namespace pm::input {

namespace {

constexpr LONG kDragDistance = 4;

struct Target {
    HWND hwnd = NULLHANDLE;
    POINTL local{0, 0};
};

// The capture window, else the deepest visible window under the point; with the point in its
// coordinates.
Target target_at(POINTL desktop) {
    Target target;
    {
        std::lock_guard guard(core::wm_lock());
        const HWND capture = windows().capture;
        if (capture != NULLHANDLE && core::find_window(capture) != nullptr) target.hwnd = capture;
    }
    POINTL point = desktop;
    if (target.hwnd == NULLHANDLE) target.hwnd = WinWindowFromPoint(HWND_DESKTOP, &point, TRUE);
    if (target.hwnd == NULLHANDLE) target.hwnd = HWND_DESKTOP;
    target.local = desktop;
    WinMapWindowPoints(HWND_DESKTOP, target.hwnd, &target.local, 1);
    return target;
}

MPARAM position(POINTL local) { return MPFROM2SHORT(local.x, local.y); }
MPARAM hit_and_keys() { return MPFROM2SHORT(HT_NORMAL, device().shift_state); }
ULONG button_message(ULONG first, int button) { return first + 3u * static_cast<ULONG>(button - 1); }

bool near(POINTL a, POINTL b, LONG dx, LONG dy) {
    return std::labs(a.x - b.x) <= dx && std::labs(a.y - b.y) <= dy;
}

POINTL local_of(HWND hwnd, POINTL desktop) {
    WinMapWindowPoints(HWND_DESKTOP, hwnd, &desktop, 1);
    return desktop;
}

void start_drags(POINTL desktop) {
    for (int button = 1; button <= 3; ++button) {
        ButtonState& state = device().buttons[button - 1];
        if (!state.down || state.dragging || near(desktop, state.pressed_at, kDragDistance, kDragDistance))
            continue;
        state.dragging = true;
        const POINTL local = local_of(state.pressed_on, state.pressed_at);
        deliver(state.pressed_on, button_message(WM_BUTTON1MOTIONSTART, button), position(local),
                hit_and_keys());
        if (button == 1) deliver(state.pressed_on, WM_BEGINSELECT, position(local), MPFROMSHORT(TRUE));
        if (button == 2) deliver(state.pressed_on, WM_BEGINDRAG, position(local), MPFROMSHORT(TRUE));
    }
}

}  // namespace

void pointer_moved(POINTL desktop) {
    core::Compositor& compositor = core::Compositor::instance();
    desktop.x = std::clamp<LONG>(desktop.x, 0, compositor.width() - 1);
    desktop.y = std::clamp<LONG>(desktop.y, 0, compositor.height() - 1);
    core::Pointer& pointer = core::Pointer::instance();
    core::Region area = pointer.screen_area(compositor.height());
    pointer.move_to(desktop);
    compositor.damage(area.unite(pointer.screen_area(compositor.height())));
    const Target target = target_at(desktop);
    deliver(target.hwnd, WM_MOUSEMOVE, position(target.local), hit_and_keys());
    start_drags(desktop);
}

void button_pressed(int button) {
    if (button < 1 || button > 3) return;
    ButtonState& state = device().buttons[button - 1];
    if (state.down) return;
    device().lone_key = 0;  // Alt and a click is no lone Alt
    const POINTL at = core::Pointer::instance().position();
    const Target target = target_at(at);
    if (refused_by_sysmodal(target.hwnd)) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    const core::Nanoseconds now = core::Clock::now();
    const auto double_click_time = std::chrono::milliseconds(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME));
    const bool double_click = state.last_press.count() >= 0 && now - state.last_press <= double_click_time &&
                              state.last_press_on == target.hwnd &&
                              near(at, state.last_press_at, WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK),
                                   WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK));
    state.down = true;
    state.dragging = false;
    state.pressed_on = target.hwnd;
    state.pressed_at = at;
    state.double_clicked = double_click;
    // A double click uses up its first press: a third press starts over.
    state.last_press = double_click ? core::Nanoseconds(-1) : now;
    state.last_press_at = at;
    state.last_press_on = target.hwnd;
    deliver(target.hwnd, button_message(double_click ? WM_BUTTON1DBLCLK : WM_BUTTON1DOWN, button),
            position(target.local), hit_and_keys());
    if (button <= 2 && device().buttons[2 - button].down) {
        deliver(target.hwnd, WM_CHORD, position(target.local), hit_and_keys());
    }
}

void button_released(int button) {
    if (button < 1 || button > 3) return;
    ButtonState& state = device().buttons[button - 1];
    if (!state.down) return;
    state.down = false;
    const Target target = target_at(core::Pointer::instance().position());
    deliver(target.hwnd, button_message(WM_BUTTON1UP, button), position(target.local), hit_and_keys());
    if (state.dragging) {
        // The drag's end goes where it began, in that window's coordinates.
        const POINTL end = local_of(state.pressed_on, core::Pointer::instance().position());
        deliver(state.pressed_on, button_message(WM_BUTTON1MOTIONEND, button), position(end), hit_and_keys());
        if (button == 1) deliver(state.pressed_on, WM_ENDSELECT, position(end), MPFROMSHORT(TRUE));
        if (button == 2) deliver(state.pressed_on, WM_ENDDRAG, position(end), MPFROMSHORT(TRUE));
        return;
    }
    if (target.hwnd != state.pressed_on) return;
    deliver(target.hwnd, button_message(WM_BUTTON1CLICK, button), position(target.local), hit_and_keys());
    if (button == 1) {
        // With Alt held, a click of button 1 asks to edit the text under the pointer.
        const ULONG semantic = state.double_clicked                   ? WM_OPEN
                               : (device().shift_state & KC_ALT) != 0 ? WM_TEXTEDIT
                                                                      : WM_SINGLESELECT;
        deliver(target.hwnd, semantic, position(target.local), MPFROMSHORT(TRUE));
    }
    if (button == 2) deliver(target.hwnd, WM_CONTEXTMENU, position(target.local), MPFROMSHORT(TRUE));
}

}  // namespace pm::input
