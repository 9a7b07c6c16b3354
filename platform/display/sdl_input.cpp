#include "display/sdl_input.h"

#include <string_view>

#include "formats/utf8.h"
#include "input/input.h"

namespace pm::display {

namespace {

class PlatformInput final : public InputSink {
  public:
    void pointer_moved(POINTL desktop) override { input::pointer_moved(desktop); }
    void button_pressed(int button) override { input::button_pressed(button); }
    void button_released(int button) override { input::button_released(button); }
    void key_pressed(USHORT virtual_key, UCHAR scan_code, USHORT character) override {
        input::key_pressed(virtual_key, scan_code, character);
    }
    void key_released(USHORT virtual_key, UCHAR scan_code, USHORT character) override {
        input::key_released(virtual_key, scan_code, character);
    }
};

}  // namespace

InputSink& platform_input() {
    static PlatformInput sink;
    return sink;
}

int platform_button(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return 0;
    }
}

bool SdlInput::handle(const SDL_Event& event) {
    // A held-back key press waits only for the text that SDL queues right behind it.
    if (event.type != SDL_TEXTINPUT) flush();
    switch (event.type) {
        case SDL_MOUSEMOTION: move_to(event.motion.x, event.motion.y); return true;
        case SDL_MOUSEBUTTONDOWN: button(event.button, true); return true;
        case SDL_MOUSEBUTTONUP: button(event.button, false); return true;
        case SDL_MOUSEWHEEL:
            // FIXME: the wheel is dropped; the platform's pointer has no wheel, and no message
            // of its own stands for one (scrolling the window under the pointer would need a
            // WM_VSCROLL to a scroll bar's owner).
            return true;
        case SDL_KEYDOWN: key_down(event.key); return true;
        case SDL_KEYUP: key_up(event.key); return true;
        case SDL_TEXTINPUT: text(event.text.text); return true;
        case SDL_TEXTEDITING:
            // An input method's text being composed: only the text it commits counts.
            return true;
        default: return false;
    }
}

void SdlInput::flush() {
    if (!pending_.waiting) return;
    pending_.waiting = false;
    input::Key key = pending_.key;
    if (key.virtual_key == 0 && key.character == 0 && (pending_.modifiers & (KMOD_CTRL | KMOD_ALT)) != 0) {
        key.character = character_of_key(pending_.sym, pending_.modifiers);
    }
    press(pending_.scancode, key);
}

void SdlInput::move_to(Sint32 x, Sint32 y) {
    pointer_ = POINTL{x, screen_height_ - 1 - y};
    pointer_known_ = true;
    sink_.pointer_moved(pointer_);
}

void SdlInput::button(const SDL_MouseButtonEvent& event, bool pressed) {
    const int number = platform_button(event.button);
    if (number == 0) return;
    if (!pointer_known_ || pointer_.x != event.x || pointer_.y != screen_height_ - 1 - event.y) {
        move_to(event.x, event.y);
    }
    if (pressed) {
        sink_.button_pressed(number);
    } else {
        sink_.button_released(number);
    }
}

void SdlInput::key_down(const SDL_KeyboardEvent& event) {
    const input::Key key = key_of(event.keysym);
    if (key.virtual_key == 0 && key.scan_code == 0) return;
    pending_ = Pending{true, event.keysym.scancode, key, event.keysym.sym, event.keysym.mod};
}

void SdlInput::key_up(const SDL_KeyboardEvent& event) {
    const auto index = static_cast<std::size_t>(event.keysym.scancode);
    if (index >= pressed_.size() || !pressed_[index].down) return;
    pressed_[index].down = false;
    const input::Key& key = pressed_[index].key;
    sink_.key_released(key.virtual_key, key.scan_code, key.character);
}

void SdlInput::text(const char* utf8) {
    std::string_view rest(utf8);
    while (!rest.empty()) {
        // A bad sequence decodes as U+FFFD, which the code page lacks: it is dropped like any such.
        const formats::Utf8Character next = formats::decode_utf8(rest);
        rest.remove_prefix(next.size);
        const UCHAR character = cp850_of(next.character);
        if (pending_.waiting) {
            // The key's first character; a virtual key keeps its own (Space's) or none.
            if (pending_.key.virtual_key == 0) pending_.key.character = character;
            pending_.waiting = false;
            press(pending_.scancode, pending_.key);
            continue;
        }
        if (character == 0) continue;
        sink_.key_pressed(0, 0, character);
        sink_.key_released(0, 0, character);
    }
}

void SdlInput::press(SDL_Scancode scancode, const input::Key& key) {
    const auto index = static_cast<std::size_t>(scancode);
    if (index < pressed_.size()) pressed_[index] = Pressed{true, key};
    sink_.key_pressed(key.virtual_key, key.scan_code, key.character);
}

}  // namespace pm::display
