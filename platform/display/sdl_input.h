// The SDL2 display's input: SDL's mouse, keyboard and text events become the window system's
// host input (input/input.h), through a sink that tests may replace.
//
// Pointer: the host window shows the desktop one to one, so a window point (x, y), y downwards,
// is the desktop point (x, height - 1 - y). A button event at a point the pointer was not
// reported at moves it there first. SDL's left, right and middle buttons are the platform's
// buttons 1, 2 and 3 (button 2 is the right one); other buttons are dropped.
//
// Keyboard: one press and one release a key, each with the key's virtual key, scan code and
// character (sdl_keys.h). SDL tells a key and the text it typed apart (SDL_KEYDOWN, then
// SDL_TEXTINPUT with the characters in UTF-8, queued together), so a key press is held back
// until the next event: when that is the key's text, the press carries the text's first
// character in code page 850, and a program sees one WM_CHAR with KC_CHAR for the key, not a
// key message and a character message. A press that typed no text goes out without a
// character, except with Ctrl or Alt held, where SDL sends no text (Ctrl+d types a control
// character, which SDL drops): the press then carries the key's own character, so Alt+d gives
// 'd' and accelerators work. The keys that have a virtual key and a character (Tab, Enter,
// Esc, Backspace, Space) keep their own character and take no text's. A key's release
// repeats what its press reported (so Shift released before Tab still ends VK_BACKTAB); a
// release without a press (the key went down before the window had the keyboard) is dropped.
// Text that follows no key press (an input method's, or the rest of a text of several
// characters) becomes a press and a release of its own, without a virtual key or scan code.
// Characters code page 850 lacks are dropped.
//
// Threads: the display's thread only, as for every host input.
#pragma once

#include <SDL_events.h>

#include <array>

#include "display/sdl_keys.h"
#include "pm/win.h"

namespace pm::display {

// Where translated input goes; the default one is the window system (input/input.h).
class InputSink {
  public:
    virtual ~InputSink() = default;
    virtual void pointer_moved(POINTL desktop) = 0;
    virtual void button_pressed(int button) = 0;
    virtual void button_released(int button) = 0;
    virtual void key_pressed(USHORT virtual_key, UCHAR scan_code, USHORT character) = 0;
    virtual void key_released(USHORT virtual_key, UCHAR scan_code, USHORT character) = 0;
};

// The window system's own input entry point, as a sink.
InputSink& platform_input();

// The platform's button for SDL's (SDL_BUTTON_*), 0 for one it has none for.
int platform_button(Uint8 sdl_button);

class SdlInput {
  public:
    SdlInput(int height, InputSink& sink) : screen_height_(height), sink_(sink) {}

    // Handles one event; false when it is not input (a window event, say), which is left to the
    // caller.
    bool handle(const SDL_Event& event);
    // After the last event of a pump: sends the key press still held back.
    void flush();

  private:
    struct Pressed {
        bool down = false;
        input::Key key;
    };
    struct Pending {
        bool waiting = false;
        SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
        input::Key key;
        SDL_Keycode sym = SDLK_UNKNOWN;
        Uint16 modifiers = 0;
    };

    void move_to(Sint32 x, Sint32 y);
    void button(const SDL_MouseButtonEvent& event, bool pressed);
    void key_down(const SDL_KeyboardEvent& event);
    void key_up(const SDL_KeyboardEvent& event);
    void text(const char* utf8);
    void press(SDL_Scancode scancode, const input::Key& key);

    int screen_height_;
    InputSink& sink_;
    bool pointer_known_ = false;
    POINTL pointer_{0, 0};  // desktop, as last reported
    Pending pending_;
    std::array<Pressed, SDL_NUM_SCANCODES> pressed_{};  // by SDL's scan code
};

}  // namespace pm::display
