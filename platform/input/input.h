// The one entry point of host input. Display backends and the script driver report what the
// user does here; the window system turns it into pointer and keyboard messages and routes each
// to the queue of the thread that owns its target window. Callers never touch windows.
//
// Coordinates are desktop coordinates (origin lower-left, y upwards). Keys are reported as the
// platform's virtual keys (VK_*, 0 for a key that only types a character), scan codes and
// the character typed (0 for none); the shift state is kept from the VK_SHIFT, VK_CTRL and
// VK_ALT keys themselves. Called on the display's thread.
#pragma once

#include "pm/win.h"

namespace pm::input {

// One key as the keyboard reports it: the platform's virtual key (0 for a key that only
// types a character), the scan code (0 when unknown) and the character it types (0 for none).
struct Key {
    USHORT virtual_key = 0;
    UCHAR scan_code = 0;
    USHORT character = 0;

    bool operator==(const Key&) const = default;
};

void pointer_moved(POINTL desktop);
// Buttons 1 to 3.
void button_pressed(int button);
void button_released(int button);
void key_pressed(USHORT virtual_key, UCHAR scan_code, USHORT character);
void key_released(USHORT virtual_key, UCHAR scan_code, USHORT character);

// How many WinAlarm calls there have been.
unsigned alarm_count();

}  // namespace pm::input
