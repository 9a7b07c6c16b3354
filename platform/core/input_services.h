// What the window system asks of input when windows go, hide or are activated. Input sits above
// the window system, so the window system owns this table and input fills it: WinInitialize
// sets it with the first anchor block (startup/initialize.cpp), before any window can exist,
// since a window needs a queue and a queue an anchor block. Until then every entry does nothing.
#pragma once

#include "pm/win.h"

namespace pm::core {

struct InputServices {
    // Before a window's WM_DESTROY, while it and its tree still exist. Without the lock.
    void (*window_destroying)(HWND hwnd);
    // After it is gone.
    void (*window_destroyed)(HWND hwnd);
    // After a top-level window was hidden. Without the lock.
    void (*window_hidden)(HWND hwnd);
    // Makes hwnd's top-level window the active one (WinSetActiveWindow).
    BOOL (*activate)(HWND hwndDesktop, HWND hwnd);
};

// Called once, before the first window; the table is read without a lock afterwards.
void set_input_services(const InputServices& services);
const InputServices& input_services();

}  // namespace pm::core
