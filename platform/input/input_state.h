// What the input side of the window system keeps: focus, the active window, the capture and the
// system-modal window, and the state of the pointer's buttons and the shift keys. The window
// handles are guarded by the window-manager lock; the button and key state belongs to the
// display's thread, which alone reports input.
#pragma once

#include <array>
#include <bitset>

#include "core/clock.h"
#include "pm/win.h"

namespace pm::input {

struct Windows {
    HWND focus = NULLHANDLE;
    HWND active = NULLHANDLE;
    HWND capture = NULLHANDLE;
    HWND sysmodal = NULLHANDLE;
};

// The window-manager lock must be held.
Windows& windows();

struct ButtonState {
    bool down = false;
    HWND pressed_on = NULLHANDLE;  // where the press went
    POINTL pressed_at{0, 0};       // desktop
    bool dragging = false;
    // The last press that could start a double click.
    core::Nanoseconds last_press{-1};
    POINTL last_press_at{0, 0};
    HWND last_press_on = NULLHANDLE;
    bool double_clicked = false;
};

struct DeviceState {
    std::array<ButtonState, 3> buttons;
    USHORT shift_state = 0;                // KC_SHIFT | KC_CTRL | KC_ALT
    std::array<int, 3> shift_keys_held{};  // how many Shift, Ctrl, Alt keys are down
    std::bitset<256> keys_down;            // by scan code, for KC_PREVDOWN
    UCHAR lone_key = 0;                    // scan code of a key pressed with nothing since, or 0
};

// The display's thread only.
DeviceState& device();

// Is hwnd (a live window) hwnd_root or inside its tree? Lock held.
bool is_in_tree_of(HWND hwnd, HWND root);

}  // namespace pm::input
