// The SDL2 display's keyboard table and its input translation, fed made-up SDL events: no SDL
// subsystem is started.
#include "display/sdl_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/script.h"
#include "core/display.h"
#include "display/sdl_input.h"
#include "formats/code_page_850.h"

namespace pm::input {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Key. The
// scan code is widened to unsigned because a UCHAR would be printed as a character, and std::dec
// undoes std::hex, which would otherwise stick to the stream.
void PrintTo(const Key& key, std::ostream* os) {
    *os << "{vk " << key.virtual_key << ", scan 0x" << std::hex << unsigned{key.scan_code} << std::dec
        << ", char " << key.character << "}";
}

}  // namespace pm::input

namespace {

using pm::display::character_of_key;
using pm::display::cp850_of;
using pm::display::key_of;
using pm::display::SdlInput;
using pm::input::Key;

// Looks a key up without an event. With the default sym the result rests on the scan code and
// modifiers alone; just the right Alt test passes a sym, because there the layout decides.
Key key(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE, SDL_Keycode sym = SDLK_UNKNOWN) {
    return key_of(SDL_Keysym{scancode, sym, modifiers, 0});
}

// Takes 'a' to 'z' only. SDL numbers the letter keys alphabetically, so 'q' is SDL_SCANCODE_A +
// 16.
SDL_Scancode letter(char c) { return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a')); }

// ---- the table -----------------------------------------------------------------------------

TEST(SdlKeys, WellKnownScanCodesOfThePcKeyboard) {
    // PC scan codes follow the rows of the keyboard, not the alphabet: q to p are 0x10 to 0x19, a
    // starts the next row at 0x1E and z the one below at 0x2C. SDL's order is alphabetical, so no
    // fixed offset turns one into the other. F11 and F12 also stand apart from F1 to F10.
    EXPECT_EQ(key(SDL_SCANCODE_ESCAPE).scan_code, 0x01);
    EXPECT_EQ(key(SDL_SCANCODE_1).scan_code, 0x02);
    EXPECT_EQ(key(SDL_SCANCODE_9).scan_code, 0x0A);
    EXPECT_EQ(key(SDL_SCANCODE_0).scan_code, 0x0B);
    EXPECT_EQ(key(letter('q')).scan_code, 0x10);
    EXPECT_EQ(key(letter('p')).scan_code, 0x19);
    EXPECT_EQ(key(letter('a')).scan_code, 0x1E);
    EXPECT_EQ(key(letter('l')).scan_code, 0x26);
    EXPECT_EQ(key(letter('z')).scan_code, 0x2C);
    EXPECT_EQ(key(letter('m')).scan_code, 0x32);
    EXPECT_EQ(key(SDL_SCANCODE_RETURN).scan_code, 0x1C);
    EXPECT_EQ(key(SDL_SCANCODE_SPACE).scan_code, 0x39);
    EXPECT_EQ(key(SDL_SCANCODE_F1).scan_code, 0x3B);
    EXPECT_EQ(key(SDL_SCANCODE_F10).scan_code, 0x44);
    EXPECT_EQ(key(SDL_SCANCODE_F11).scan_code, 0x57);
    EXPECT_EQ(key(SDL_SCANCODE_F12).scan_code, 0x58);
}

TEST(SdlKeys, CharacterKeysHaveNoVirtualKeyAndLeaveTheCharacterToTheText) {
    for (char c = 'a'; c <= 'z'; ++c) {
        // Shift is held to show that the table still gives no character: 'A' has to come from
        // SDL's text event, which knows the layout.
        const Key k = key(letter(c), KMOD_SHIFT);
        EXPECT_EQ(k.virtual_key, 0) << c;
        EXPECT_EQ(k.character, 0) << c;
        EXPECT_NE(k.scan_code, 0) << c;
    }
    for (SDL_Scancode s : {SDL_SCANCODE_1, SDL_SCANCODE_0, SDL_SCANCODE_MINUS, SDL_SCANCODE_SLASH,
                           SDL_SCANCODE_GRAVE, SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_NONUSBACKSLASH}) {
        const Key k = key(s);
        EXPECT_EQ(k.virtual_key, 0) << SDL_GetScancodeName(s);
        EXPECT_EQ(k.character, 0) << SDL_GetScancodeName(s);
        EXPECT_NE(k.scan_code, 0) << SDL_GetScancodeName(s);
    }
}

TEST(SdlKeys, VirtualKeysWithTheirCharacters) {
    EXPECT_EQ(key(SDL_SCANCODE_TAB), (Key{VK_TAB, 0x0F, 0x09}));
    // The two Enter keys share the character 0x0D but differ in virtual key and scan code, so a
    // program can tell them apart.
    EXPECT_EQ(key(SDL_SCANCODE_RETURN), (Key{VK_NEWLINE, 0x1C, 0x0D}));
    EXPECT_EQ(key(SDL_SCANCODE_KP_ENTER), (Key{VK_ENTER, 0x5A, 0x0D}));
    EXPECT_EQ(key(SDL_SCANCODE_ESCAPE), (Key{VK_ESC, 0x01, 0x1B}));
    EXPECT_EQ(key(SDL_SCANCODE_BACKSPACE), (Key{VK_BACKSPACE, 0x0E, 0x08}));
    EXPECT_EQ(key(SDL_SCANCODE_SPACE), (Key{VK_SPACE, 0x39, ' '}));
    EXPECT_EQ(key(SDL_SCANCODE_F5), (Key{VK_F5, 0x3F, 0}));
    EXPECT_EQ(key(SDL_SCANCODE_LSHIFT).virtual_key, VK_SHIFT);
    EXPECT_EQ(key(SDL_SCANCODE_RSHIFT).virtual_key, VK_SHIFT);
    EXPECT_EQ(key(SDL_SCANCODE_LCTRL).virtual_key, VK_CTRL);
    EXPECT_EQ(key(SDL_SCANCODE_RCTRL).virtual_key, VK_CTRL);
    EXPECT_EQ(key(SDL_SCANCODE_LALT).virtual_key, VK_ALT);
}

TEST(SdlKeys, ShiftTabIsBackTabOnTheTabKey) {
    // Either Shift key is enough, and Ctrl held as well changes nothing. The scan code stays that
    // of the Tab key, but the character is 0, not Tab's 0x09.
    for (Uint16 shift : {Uint16{KMOD_LSHIFT}, Uint16{KMOD_RSHIFT}, Uint16{KMOD_LSHIFT | KMOD_CTRL}}) {
        EXPECT_EQ(key(SDL_SCANCODE_TAB, shift), (Key{VK_BACKTAB, 0x0F, 0})) << shift;
    }
    EXPECT_EQ(key(SDL_SCANCODE_TAB, KMOD_CTRL).virtual_key, VK_TAB);
}

TEST(SdlKeys, KeypadIsCursorKeysWithoutNumLockAndCharactersWithIt) {
    const std::pair<SDL_Scancode, USHORT> cursor[] = {
        {SDL_SCANCODE_KP_7, VK_HOME},        {SDL_SCANCODE_KP_8, VK_UP},       {SDL_SCANCODE_KP_9, VK_PAGEUP},
        {SDL_SCANCODE_KP_4, VK_LEFT},        {SDL_SCANCODE_KP_6, VK_RIGHT},    {SDL_SCANCODE_KP_1, VK_END},
        {SDL_SCANCODE_KP_2, VK_DOWN},        {SDL_SCANCODE_KP_3, VK_PAGEDOWN}, {SDL_SCANCODE_KP_0, VK_INSERT},
        {SDL_SCANCODE_KP_PERIOD, VK_DELETE},
    };
    for (const auto& [scancode, virtual_key] : cursor) {
        const Key off = key(scancode);
        const Key on = key(scancode, KMOD_NUM);
        // NumLock takes away the virtual key and nothing else: keypad 7 is VK_HOME without it and
        // has no virtual key with it, at scan code 0x47 both times.
        EXPECT_EQ(off.virtual_key, virtual_key) << SDL_GetScancodeName(scancode);
        EXPECT_EQ(on.virtual_key, 0) << SDL_GetScancodeName(scancode);
        // The keypad's keys keep their own scan codes, apart from the grey cursor keys'.
        EXPECT_EQ(on.scan_code, off.scan_code) << SDL_GetScancodeName(scancode);
        EXPECT_GE(off.scan_code, 0x47) << SDL_GetScancodeName(scancode);
        EXPECT_LE(off.scan_code, 0x53) << SDL_GetScancodeName(scancode);
    }
    EXPECT_EQ(key(SDL_SCANCODE_KP_7).scan_code, 0x47);
    EXPECT_EQ(key(SDL_SCANCODE_KP_PERIOD).scan_code, 0x53);
    // Keypad 5 has no cursor function, so it has no virtual key even without NumLock, but it is
    // still a known key with a scan code.
    EXPECT_EQ(key(SDL_SCANCODE_KP_5).virtual_key, 0);
    EXPECT_NE(key(SDL_SCANCODE_KP_5).scan_code, 0);
}

TEST(SdlKeys, RightAltIsAltGrafOnlyWhereTheLayoutSaysSo) {
    // The scan code is SDL_SCANCODE_RALT each time; the sym tells the cases apart. SDLK_MODE means
    // that the layout uses the key as AltGr. The physical key is the same, and so its scan code
    // must be too.
    EXPECT_EQ(key(SDL_SCANCODE_RALT, KMOD_NONE, SDLK_RALT).virtual_key, VK_ALT);
    EXPECT_EQ(key(SDL_SCANCODE_RALT, KMOD_NONE, SDLK_MODE).virtual_key, VK_ALTGRAF);
    EXPECT_EQ(key(SDL_SCANCODE_RALT, KMOD_NONE, SDLK_MODE).scan_code, key(SDL_SCANCODE_RALT).scan_code);
}

// Every scan code stands for one physical key; only the ISO key left of Enter shares the US
// backslash key's place.
TEST(SdlKeys, NoTwoKeysShareAScanCode) {
    // Two passes, because NumLock changes what the keypad keys give; the map starts empty in each,
    // so a key is not compared with itself.
    for (Uint16 modifiers : {Uint16{KMOD_NONE}, Uint16{KMOD_NUM}}) {
        std::map<UCHAR, SDL_Scancode> seen;
        for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
            const auto scancode = static_cast<SDL_Scancode>(s);
            if (scancode == SDL_SCANCODE_NONUSHASH) continue;
            const Key k = key(scancode, modifiers);
            if (k.scan_code == 0) {
                // Scan code 0 marks a key the table does not know. Such a key must not have a
                // virtual key either, and it is left out of the map, where the unknown keys would
                // all collide at 0.
                EXPECT_EQ(k.virtual_key, 0) << "a virtual key without a scan code: " << s;
                continue;
            }
            // On a duplicate, emplace leaves the map alone and returns the earlier entry, so the
            // message can name both keys.
            const auto [at, fresh] = seen.emplace(k.scan_code, scancode);
            EXPECT_TRUE(fresh) << "scan code 0x" << std::hex << unsigned{k.scan_code} << std::dec
                               << " for both " << SDL_GetScancodeName(at->second) << " and "
                               << SDL_GetScancodeName(scancode);
        }
    }
    EXPECT_EQ(key(SDL_SCANCODE_NONUSHASH), key(SDL_SCANCODE_BACKSLASH));
}

// Each virtual key a single key of the keyboard stands for comes from some key.
TEST(SdlKeys, EveryKeyboardVirtualKeyIsReachable) {
    std::map<USHORT, int> found;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        // The Shift pass is there for VK_BACKTAB, which no key gives unshifted.
        for (Uint16 modifiers : {Uint16{KMOD_NONE}, Uint16{KMOD_SHIFT}}) {
            ++found[key(static_cast<SDL_Scancode>(s), modifiers).virtual_key];
        }
    }
    // VK_ALTGRAF needs the SDLK_MODE sym, which the loop above does not pass.
    found[key(SDL_SCANCODE_RALT, KMOD_NONE, SDLK_MODE).virtual_key]++;
    // The range starts at VK_BACKSPACE because the values below it belong to the mouse buttons and
    // Break. contains is used for the check since operator[] would insert the missing key. Virtual
    // key 0, from character keys, is in the map too but outside this range.
    for (USHORT vk = VK_BACKSPACE; vk <= VK_F12; ++vk) {
        EXPECT_TRUE(found.contains(vk)) << "no key gives virtual key 0x" << std::hex << vk;
    }
}

// The SDL display and the script driver describe a key the same way.
TEST(SdlKeys, AgreeWithTheScriptDriversNamedKeys) {
    const std::pair<const char*, SDL_Scancode> named[] = {
        {"Tab", SDL_SCANCODE_TAB},
        {"Esc", SDL_SCANCODE_ESCAPE},
        {"Enter", SDL_SCANCODE_RETURN},
        {"Backspace", SDL_SCANCODE_BACKSPACE},
        {"Space", SDL_SCANCODE_SPACE},
        {"Home", SDL_SCANCODE_HOME},
        {"Up", SDL_SCANCODE_UP},
        {"PageUp", SDL_SCANCODE_PAGEUP},
        {"Left", SDL_SCANCODE_LEFT},
        {"Right", SDL_SCANCODE_RIGHT},
        {"End", SDL_SCANCODE_END},
        {"Down", SDL_SCANCODE_DOWN},
        {"PageDown", SDL_SCANCODE_PAGEDOWN},
        {"Insert", SDL_SCANCODE_INSERT},
        {"Delete", SDL_SCANCODE_DELETE},
        {"Shift", SDL_SCANCODE_LSHIFT},
        {"Ctrl", SDL_SCANCODE_LCTRL},
        {"Alt", SDL_SCANCODE_LALT},
    };
    for (const auto& [name, scancode] : named) {
        pm::input::Key scripted;
        // Must be an ASSERT: if the name is unknown, the comparison below has no filled-in key to
        // work with.
        ASSERT_TRUE(pm::automation::key_of_name(name, scripted)) << name;
        const Key k = key(scancode);
        EXPECT_EQ((Key{scripted.virtual_key, scripted.scan_code, scripted.character}), k) << name;
    }
    for (int f = 1; f <= 12; ++f) {
        pm::input::Key scripted;
        std::string name = std::to_string(f);
        name.insert(name.begin(), 'F');
        ASSERT_TRUE(pm::automation::key_of_name(name, scripted)) << name;
        const Key k =
            key(static_cast<SDL_Scancode>(f <= 10 ? SDL_SCANCODE_F1 + f - 1 : SDL_SCANCODE_F11 + f - 11));
        EXPECT_EQ((Key{scripted.virtual_key, scripted.scan_code, scripted.character}), k) << name;
    }
}

// The script driver types a character with the key a US keyboard types it with; the SDL
// display reports that key's scan code.
TEST(SdlKeys, AgreeWithTheScriptDriversTypedCharacters) {
    std::vector<std::pair<char, SDL_Scancode>> typed = {
        {'-', SDL_SCANCODE_MINUS},        {'=', SDL_SCANCODE_EQUALS},     {'[', SDL_SCANCODE_LEFTBRACKET},
        {']', SDL_SCANCODE_RIGHTBRACKET}, {';', SDL_SCANCODE_SEMICOLON},  {'\'', SDL_SCANCODE_APOSTROPHE},
        {'`', SDL_SCANCODE_GRAVE},        {'\\', SDL_SCANCODE_BACKSLASH}, {',', SDL_SCANCODE_COMMA},
        {'.', SDL_SCANCODE_PERIOD},       {'/', SDL_SCANCODE_SLASH},
    };
    for (char c = 'a'; c <= 'z'; ++c) typed.emplace_back(c, letter(c));
    // Zero is added by itself because SDL places it after 9, as the keyboard does; '1' to '9' can
    // be counted up from SDL_SCANCODE_1.
    typed.emplace_back('0', SDL_SCANCODE_0);
    for (char c = '1'; c <= '9'; ++c)
        typed.emplace_back(c, static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1')));
    for (const auto& [c, scancode] : typed) {
        // Only the scan codes are compared. The table's character for these keys is 0, since
        // theirs comes with the text event.
        EXPECT_EQ(key(scancode).scan_code,
                  pm::automation::key_of_character(static_cast<unsigned char>(c)).scan_code)
            << "'" << c << "'";
    }
}

TEST(SdlKeys, CharacterOfAKeyWithCtrlOrAlt) {
    EXPECT_EQ(character_of_key('d', KMOD_LALT), 'd');
    // Shift and Caps Lock cancel each other for a letter: either alone gives 'D', both together
    // give 'd'.
    EXPECT_EQ(character_of_key('d', KMOD_LALT | KMOD_LSHIFT), 'D');
    EXPECT_EQ(character_of_key('d', KMOD_CTRL | KMOD_CAPS), 'D');
    EXPECT_EQ(character_of_key('d', KMOD_CTRL | KMOD_CAPS | KMOD_RSHIFT), 'd');
    EXPECT_EQ(character_of_key('1', KMOD_LALT), '1');
    EXPECT_EQ(character_of_key(0xE9, KMOD_LALT), 0x82);  // e acute, on a French key
    // None of these syms is a printable character: F1's lies far outside the code page, and Return
    // (0x0D) and Delete (0x7F) are control characters. The result is 0 and the key table supplies
    // whatever character the key has.
    EXPECT_EQ(character_of_key(SDLK_F1, KMOD_LALT), 0);
    EXPECT_EQ(character_of_key(SDLK_RETURN, KMOD_LALT), 0);
    EXPECT_EQ(character_of_key(SDLK_DELETE, KMOD_LALT), 0);
}

TEST(SdlKeys, CodePage850OfTextCharacters) {
    for (char32_t c = 0x20; c < 0x7F; ++c) EXPECT_EQ(cp850_of(c), c);
    // The upper half round trip: every byte's character comes back as that byte.
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        // This holds only if no two bytes of the upper half map to the same character, and it
        // includes the no-break space at 0xFF.
        EXPECT_EQ(cp850_of(formats::cp850_to_unicode(static_cast<unsigned char>(byte))), byte) << byte;
    }
    EXPECT_EQ(cp850_of(U'é'), 0x82);
    EXPECT_EQ(cp850_of(U'ß'), 0xE1);
    EXPECT_EQ(cp850_of(U'\u00A0'), 0xFF);
    // 0 means that there is no such character. U+0085 is in the list although the byte 0x85 is in
    // use: an upper-half value must be looked up, not passed through.
    for (char32_t none : {U'\0', U'\t', U'\x7F', U'\x85', U'€', U'\u263A', U'\U0001F600'}) {
        EXPECT_EQ(cp850_of(none), 0) << static_cast<unsigned long>(none);
    }
}

// ---- the translation -----------------------------------------------------------------------

std::string key_call(const char* what, USHORT virtual_key, UCHAR scan_code, USHORT character) {
    // The recorder and the expected values both build their lines here, so they cannot differ in
    // format. Numbers come out in decimal: scan code 0x1E reads "scan=30".
    return std::string(what) + " vk=" + std::to_string(virtual_key) + " scan=" + std::to_string(scan_code) +
           " char=" + std::to_string(character);
}

// Keeps pointer, button and key calls in one list, so that a test checks their order across kinds
// as well as their content.
class Recorder final : public pm::display::InputSink {
  public:
    void pointer_moved(POINTL desktop) override {
        calls.push_back("move " + std::to_string(desktop.x) + " " + std::to_string(desktop.y));
    }
    void button_pressed(int button) override { calls.push_back("down " + std::to_string(button)); }
    void button_released(int button) override { calls.push_back("up " + std::to_string(button)); }
    void key_pressed(USHORT virtual_key, UCHAR scan_code, USHORT character) override {
        calls.push_back(key_call("press", virtual_key, scan_code, character));
    }
    void key_released(USHORT virtual_key, UCHAR scan_code, USHORT character) override {
        calls.push_back(key_call("release", virtual_key, scan_code, character));
    }

    std::vector<std::string> calls;
};

// Feeds hand-made SDL events to an SdlInput and reads back what reached the sink. A test sends the
// events of one pump, then calls pumped(), which ends the pump as the display would. The events
// start zeroed and get just the fields set here.
class SdlInputTest : public ::testing::Test {
  protected:
    void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        feed(e);
    }
    void button(Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        feed(e);
    }
    void key_event(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 modifiers) {
        SDL_Event e{};
        e.type = type;
        // The modifiers are whatever the test passes; pressing Shift through down() does not add
        // KMOD_SHIFT to later events, so each call has to state them.
        e.key.keysym = SDL_Keysym{scancode, sym, modifiers, 0};
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        feed(e);
    }
    void down(SDL_Scancode scancode, SDL_Keycode sym = SDLK_UNKNOWN, Uint16 modifiers = KMOD_NONE) {
        key_event(SDL_KEYDOWN, scancode, sym, modifiers);
    }
    void up(SDL_Scancode scancode, SDL_Keycode sym = SDLK_UNKNOWN, Uint16 modifiers = KMOD_NONE) {
        key_event(SDL_KEYUP, scancode, sym, modifiers);
    }
    void text(std::string_view utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // Strictly less, so that at least one zero of the cleared event remains after the text as
        // its terminator.
        ASSERT_LT(utf8.size(), sizeof e.text.text);
        std::memcpy(e.text.text, utf8.data(), utf8.size());
        feed(e);
    }
    // Holds the answer for the latest event only; each further event overwrites it.
    void feed(const SDL_Event& e) { handled = input.handle(e); }
    // The end of a pump.
    std::vector<std::string> pumped() {
        // flush() sends out a key press still waiting for its text. The exchange then empties the
        // list, so the next call returns only what came after this one.
        input.flush();
        return std::exchange(sink.calls, {});
    }

    // Must be declared before input, which is built with a reference to it: members are
    // constructed in this order and destroyed in reverse.
    Recorder sink;
    SdlInput input{pm::core::screen_height, sink};
    bool handled = false;
};

// The expected line for a press, and below it for a release: virtual key, scan code, character. A
// virtual key of 0 is a plain character key, and a scan code of 0 is text that belongs to no key.
std::string press(USHORT vk, UCHAR scan, USHORT c) { return key_call("press", vk, scan, c); }
std::string release(USHORT vk, UCHAR scan, USHORT c) { return key_call("release", vk, scan, c); }

using Calls = std::vector<std::string>;

TEST_F(SdlInputTest, PointerYIsFlippedIntoDesktopCoordinates) {
    // SDL counts y down from the top and the desktop up from the bottom. With a height of 768, y
    // becomes 767 - y: 20 gives 747, the top row 0 gives 767 and the bottom row 767 gives 0.
    motion(10, 20);
    EXPECT_TRUE(handled);
    motion(0, 0);
    motion(1023, 767);
    EXPECT_EQ(pumped(), (Calls{"move 10 747", "move 0 767", "move 1023 0"}));
}

TEST_F(SdlInputTest, LeftRightAndMiddleAreButtonsOneTwoAndThreeAndOthersAreDropped) {
    // The pointer is put in place first, so the buttons at the same position add no moves of their
    // own. SDL numbers the middle button 2 and the right one 3, so the translation has to swap
    // them.
    motion(300, 400);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 400);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 400);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 300, 400);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 300, 400);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 300, 400);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 300, 400);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 300, 400);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 300, 400);
    EXPECT_EQ(pumped(), (Calls{"move 300 367", "down 1", "up 1", "down 2", "up 2", "down 3", "up 3"}));
}

TEST_F(SdlInputTest, AButtonWhereThePointerWasNotReportedMovesItFirst) {
    // The press at (5, 6) comes before any motion, so a move to (5, 761) is made up for it. The
    // release at the same place needs none. After the motion to (50, 60), the press one pixel to
    // the right again brings a move first.
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6);
    motion(50, 60);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 51, 60);
    EXPECT_EQ(pumped(), (Calls{"move 5 761", "down 1", "up 1", "move 50 707", "move 51 707", "down 1"}));
}

TEST_F(SdlInputTest, ALetterIsOnePressWithItsCharacterAndOneRelease) {
    // The press is held back until the text supplies its character. The key-up event has no text,
    // so the release repeats the character that the press went out with.
    down(letter('a'), 'a');
    text("a");
    up(letter('a'), 'a');
    EXPECT_EQ(pumped(), (Calls{press(0, 0x1E, 'a'), release(0, 0x1E, 'a')}));
}

TEST_F(SdlInputTest, ShiftedLetterTakesTheTextsCharacter) {
    down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    // The sym is 'q' even with Shift held; the capital comes from the text alone.
    down(letter('q'), 'q', KMOD_LSHIFT);
    text("Q");
    up(letter('q'), 'q', KMOD_LSHIFT);
    up(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    EXPECT_EQ(pumped(), (Calls{press(VK_SHIFT, 0x2A, 0), press(0, 0x10, 'Q'), release(0, 0x10, 'Q'),
                               release(VK_SHIFT, 0x2A, 0)}));
}

TEST_F(SdlInputTest, TheTextOfAKeyMayComeInTheSamePumpOnly) {
    down(letter('b'), 'b');
    // The end of the pump ends the wait, and the press goes out with character 0.
    EXPECT_EQ(pumped(), (Calls{press(0, 0x30, 0)}));
    // Text arriving later (an input method's) is a character of its own.
    text("b");
    // No press is waiting any more, so the text becomes a press and release pair with scan code 0.
    EXPECT_EQ(pumped(), (Calls{press(0, 0, 'b'), release(0, 0, 'b')}));
    up(letter('b'), 'b');
    // The release matches its own press, which had no character; the 'b' that came in between is
    // not attached to it.
    EXPECT_EQ(pumped(), (Calls{release(0, 0x30, 0)}));
}

TEST_F(SdlInputTest, AKeyWithoutTextGoesOutBeforeTheNextEvent) {
    down(SDL_SCANCODE_F1, SDLK_F1);
    // F1 brings no text. The motion sends the waiting press out first, which keeps the calls in
    // the order in which things happened.
    motion(1, 1);
    up(SDL_SCANCODE_F1, SDLK_F1);
    EXPECT_EQ(pumped(), (Calls{press(VK_F1, 0x3B, 0), "move 1 766", release(VK_F1, 0x3B, 0)}));
}

TEST_F(SdlInputTest, AltLetterCarriesTheLetterWithOrWithoutSdlsText) {
    down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE);
    // This press gets no text, so its 'd' is worked out from the sym, as in character_of_key. The
    // second one below is followed by text, and the result must be the same single press.
    down(letter('d'), 'd', KMOD_LALT);
    up(letter('d'), 'd', KMOD_LALT);
    // Some SDL versions send the text of an Alt key; it is the key's, not a second character.
    down(letter('d'), 'd', KMOD_LALT);
    text("d");
    up(letter('d'), 'd', KMOD_LALT);
    up(SDL_SCANCODE_LALT, SDLK_LALT);
    EXPECT_EQ(pumped(), (Calls{press(VK_ALT, 0x38, 0), press(0, 0x20, 'd'), release(0, 0x20, 'd'),
                               press(0, 0x20, 'd'), release(0, 0x20, 'd'), release(VK_ALT, 0x38, 0)}));
}

TEST_F(SdlInputTest, CtrlShiftLetterCarriesTheCapital) {
    // No text follows, so the sym 's' and the Shift modifier have to give the 'S'.
    down(letter('s'), 's', KMOD_LCTRL | KMOD_LSHIFT);
    EXPECT_EQ(pumped(), (Calls{press(0, 0x1F, 'S')}));
}

TEST_F(SdlInputTest, AltGrTextIsTheLayoutsCharacter) {
    // AltGr+q on a German layout types '@'; AltGr is no Alt.
    down(SDL_SCANCODE_RALT, SDLK_MODE);
    // KMOD_MODE must not count as Alt or Ctrl: the character would then be the 'q' of the sym and
    // not the '@' of the text.
    down(letter('q'), 'q', KMOD_MODE);
    text("@");
    EXPECT_EQ(pumped(), (Calls{press(VK_ALTGRAF, 0x5E, 0), press(0, 0x10, '@')}));
}

TEST_F(SdlInputTest, SpaceIsOneVirtualKeyWithItsCharacter) {
    down(SDL_SCANCODE_SPACE, SDLK_SPACE);
    // The key already has its character from the table, so this text must neither add a second
    // press nor arrive as text of its own.
    text(" ");
    up(SDL_SCANCODE_SPACE, SDLK_SPACE);
    EXPECT_EQ(pumped(), (Calls{press(VK_SPACE, 0x39, ' '), release(VK_SPACE, 0x39, ' ')}));
}

TEST_F(SdlInputTest, ShiftTabEndsAsItBeganWhenShiftGoesUpFirst) {
    down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    down(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT);
    up(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
    // Looked up afresh without Shift, this key would be VK_TAB, and a program would see VK_BACKTAB
    // go down and never come up. The release therefore has to repeat what was pressed.
    up(SDL_SCANCODE_TAB, SDLK_TAB);
    EXPECT_EQ(pumped(), (Calls{press(VK_SHIFT, 0x2A, 0), press(VK_BACKTAB, 0x0F, 0),
                               release(VK_SHIFT, 0x2A, 0), release(VK_BACKTAB, 0x0F, 0)}));
}

TEST_F(SdlInputTest, AutoRepeatPressesAgainAndReleasesOnce) {
    down(letter('x'), 'x');
    text("x");
    // A second key-down with no key-up between is SDL's auto-repeat. It first sends out any press
    // still waiting, then waits for text of its own.
    down(letter('x'), 'x');
    text("x");
    up(letter('x'), 'x');
    EXPECT_EQ(pumped(), (Calls{press(0, 0x2D, 'x'), press(0, 0x2D, 'x'), release(0, 0x2D, 'x')}));
}

TEST_F(SdlInputTest, AReleaseWithoutAPressIsDropped) {
    // Neither key was reported as pressed, so there is nothing to end and the sink must see no
    // call.
    up(letter('a'), 'a');
    up(SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    EXPECT_TRUE(pumped().empty());
}

TEST_F(SdlInputTest, TextIsCodePage850AndExtraCharactersStandAlone) {
    down(letter('e'), 'e');
    // The first character, 0x82, goes to the waiting key. The second, 0x8A, has no key left and
    // becomes a pair with scan code 0. The three texts below add nothing, and the release of the
    // key still carries 0x82.
    text("\xC3\xA9\xC3\xA8");      // e acute, e grave (an input method's commit)
    text("\xE2\x82\xAC");          // the euro sign: not in code page 850
    text("\xC3");                  // cut short
    text("\xC0\xAF\xED\xA0\x80");  // an overlong '/' and a surrogate: no characters
    up(letter('e'), 'e');
    EXPECT_EQ(pumped(),
              (Calls{press(0, 0x12, 0x82), press(0, 0, 0x8A), release(0, 0, 0x8A), release(0, 0x12, 0x82)}));
}

TEST_F(SdlInputTest, ACharacterTheCodePageLacksLeavesTheKeyWithoutOne) {
    down(letter('e'), 'e', KMOD_MODE);
    text("\xE2\x82\xAC");
    // The press goes out with character 0: it neither disappears with the euro sign nor falls back
    // to the 'e' of the sym.
    EXPECT_EQ(pumped(), (Calls{press(0, 0x12, 0)}));
}

TEST_F(SdlInputTest, WindowEventsAreLeftToTheDisplay) {
    down(letter('a'), 'a');
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    feed(e);
    // False tells the caller that the event is still its own to deal with.
    EXPECT_FALSE(handled);
    // The key that waited for its text went out all the same.
    EXPECT_EQ(sink.calls, (Calls{press(0, 0x1E, 0)}));
}

}  // namespace
