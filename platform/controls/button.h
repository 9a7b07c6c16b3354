// What the button control's behaviour (button.cpp) and its drawing (button_paint.cpp) share:
// the state one button keeps, and the routine that paints it.
//
// The state lives in a Button object owned by the window: made at WM_CREATE, kept at window
// word 0, destroyed at WM_DESTROY. The default emphasis is not kept here: it is the window's
// BS_DEFAULT style bit, so that what WM_QUERYDLGCODE reports and what is drawn always agree.
#pragma once

#include <string>

#include "pm/controls.h"
#include "pm/win.h"

namespace pm::controls {

// What a button is, from the low bits of its style.
enum class ButtonKind { kPush, kCheckBox, kRadio, kUser };

ButtonKind button_kind(ULONG style);

// How a press in progress was started.
enum class ButtonPress { kNone, kPointer, kSpace };

struct Button {
    USHORT check = 0;        // 0, 1, or 2 (indeterminate) for three-state buttons
    bool hilited = false;    // drawn pressed
    bool has_focus = false;  // drawn with the focus emphasis
    ButtonPress press = ButtonPress::kNone;
    bool double_click = false;  // the pointer press in progress was the second of a double click
    ULONG painted_state = 0;    // the BDS_* state of the last BN_PAINT
};

// The button's text, "~" marks included.
std::string button_text(HWND hwnd);

// The BDS_* state of a button as a user button reports it.
ULONG user_button_state(HWND hwnd, const Button& button);

// Paints the button in response to WM_PAINT: a user button through its owner (BN_PAINT), the
// other kinds drawn here.
void paint_button(HWND hwnd, Button& button);

}  // namespace pm::controls
