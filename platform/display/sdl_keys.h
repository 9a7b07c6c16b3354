// The SDL2 keyboard as the platform reports it: SDL's scan codes (the physical keys) become
// virtual keys (VK_*) and the PC keyboard's scan codes (set 1, with the platform's own codes
// 0x5A to 0x69 for the keys a PC/AT keyboard did not have: the grey cursor keys, keypad Enter
// and slash, the right Ctrl and Alt, Print Screen and Pause); characters become code page 850.
#pragma once

#include <SDL_keyboard.h>

#include "input/input.h"
#include "pm/win.h"

namespace pm::display {

// The key SDL reports, by its physical key (scancode) with the modifiers (KMOD_*) held. Shift+Tab
// is VK_BACKTAB without a character; the keypad's digits and point are cursor keys without Num
// Lock and type characters with it; the right Alt key is VK_ALTGRAF where the keyboard layout
// makes it AltGr (SDL's key code SDLK_MODE), else VK_ALT. A key the platform has no code for
// gives {0, 0, 0}.
input::Key key_of(const SDL_Keysym& keysym);

// The character a key stands for where SDL sends no text for it (with Ctrl or Alt held): the
// key's own character in the keyboard layout (SDL's key code), a letter in upper case with
// Shift or Caps Lock (not both); in code page 850, 0 for a key that has none.
USHORT character_of_key(SDL_Keycode key, Uint16 modifiers);

// The code page 850 byte of a character of the text SDL sends: printable ASCII as it is, the
// code page's upper half by its characters; 0 for a control character or one the code page
// does not have.
UCHAR cp850_of(char32_t character);

}  // namespace pm::display
