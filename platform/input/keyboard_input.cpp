// Keyboard input: each key press and release becomes a WM_CHAR for the focus window (the active
// window when none has the focus, the desktop when there is neither), packed as the API
// defines it: mp1 = MPFROMSH2CH(KC_* flags, repeat count 1, scan code), mp2 = MPFROM2SHORT(character,
// virtual key). The shift keys' state rides along in the flags of every message; a key released
// with no other key or button pressed since it went down is a lone key (KC_LONEKEY).
#include <bit>

#include "core/window.h"
#include "input/input.h"
#include "input/input_state.h"
#include "input/routing.h"

namespace pm::input {

namespace {

USHORT shift_flag(USHORT virtual_key) {
    switch (virtual_key) {
        case VK_SHIFT: return KC_SHIFT;
        case VK_CTRL: return KC_CTRL;
        case VK_ALT: return KC_ALT;
        default: return 0;
    }
}

HWND keyboard_target() {
    std::lock_guard guard(core::wm_lock());
    const Windows& state = windows();
    if (state.focus != NULLHANDLE && core::find_window(state.focus) != nullptr) return state.focus;
    if (state.active != NULLHANDLE && core::find_window(state.active) != nullptr) return state.active;
    return HWND_DESKTOP;
}

void key_changed(USHORT virtual_key, UCHAR scan_code, USHORT character, bool released) {
    DeviceState& keys = device();
    const bool was_down = keys.keys_down[scan_code];
    keys.keys_down[scan_code] = !released;
    // A shift state lasts while any of its keys (left or right) is held.
    if (const USHORT flag = shift_flag(virtual_key)) {
        int& held = keys.shift_keys_held[static_cast<std::size_t>(std::countr_zero(flag) -
                                                                  std::countr_zero(KC_SHIFT))];
        if (released && was_down) --held;
        if (!released && !was_down) ++held;
        keys.shift_state =
            static_cast<USHORT>(held > 0 ? (keys.shift_state | flag) : (keys.shift_state & ~flag));
    }
    USHORT flags = keys.shift_state;
    if (scan_code != 0) flags |= KC_SCANCODE;
    if (virtual_key != 0) flags |= KC_VIRTUALKEY;
    if (character != 0) flags |= KC_CHAR;
    if (released) flags |= KC_KEYUP | KC_PREVDOWN;
    if (!released && was_down && scan_code != 0) flags |= KC_PREVDOWN;
    if (released && scan_code != 0 && scan_code == keys.lone_key) flags |= KC_LONEKEY;
    if (released || !was_down) keys.lone_key = released ? 0 : scan_code;

    const HWND target = keyboard_target();
    if (refused_by_sysmodal(target)) {
        if (!released) WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    deliver(target, WM_CHAR, MPFROMSH2CH(flags, 1, scan_code), MPFROM2SHORT(character, virtual_key));
}

}  // namespace

void key_pressed(USHORT virtual_key, UCHAR scan_code, USHORT character) {
    key_changed(virtual_key, scan_code, character, false);
}

void key_released(USHORT virtual_key, UCHAR scan_code, USHORT character) {
    key_changed(virtual_key, scan_code, character, true);
}

}  // namespace pm::input
