// What input must forget when a window goes: the focus and capture in its tree move out, and
// when the active window goes, or is hidden, the topmost visible top-level window left becomes
// active.
#pragma once

#include "pm/win.h"

namespace pm::input {

// Before the window's WM_DESTROY, while it and its tree still exist. Without the lock.
void window_destroying(HWND hwnd);
// After it is gone.
void window_destroyed(HWND hwnd);
// After a top-level window was hidden. Without the lock.
void window_hidden(HWND hwnd);

}  // namespace pm::input
