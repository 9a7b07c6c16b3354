// What the static control's behaviour (static_control.cpp) and its drawing (static_paint.cpp)
// share: the state one static keeps, and the routine that paints it.
//
// The state lives in a StaticControl object owned by the window: made at WM_CREATE, kept at
// window word 0, destroyed at WM_DESTROY. A picture set with SM_SETHANDLE is only borrowed; one
// the static loaded itself from its text "#n" at creation is its own, destroyed with it.
#pragma once

#include <string>

#include "pm/controls.h"
#include "pm/win.h"

namespace pm::controls {

struct StaticControl {
    LHANDLE handle = NULLHANDLE;  // the picture of SS_ICON, SS_SYSICON and SS_BITMAP
    LHANDLE loaded = NULLHANDLE;  // the picture it loaded itself, until WM_DESTROY
};

// The kind of a static (SS_TEXT, SS_GROUPBOX, ...) from its style.
inline ULONG static_kind(ULONG style) { return style & SS_KINDMASK; }

// The static's window text.
std::string static_text(HWND hwnd);

// Paints the static in response to WM_PAINT.
void paint_static(HWND hwnd, const StaticControl& control);

}  // namespace pm::controls
