/*
 * Translates an SDL key into the virtual key, PC scan code and character that SdlInput passes on.
 * key_of searches the keypad list first, because those keys depend on Num Lock, then indexes a
 * table by SDL scan code and finally adjusts Tab and right Alt for the state of the press. Most
 * keys leave it without a character, since SdlInput::text fills that in; character_of_key supplies
 * one from the key itself when SdlInput::flush finds Ctrl or Alt held and no text. The tables are
 * constants, so calls share no changing state and may come in any order.
 */
#include "display/sdl_keys.h"

#include <array>
#include <string_view>

#include "formats/code_page_850.h"

namespace pm::display {

namespace {

struct Entry {
    SDL_Scancode scancode;
    // Virtual key, PC scan code, character. A character given here survives the key's text,
    // because SdlInput::text replaces it only where the virtual key is 0.
    input::Key key;
};

// The keys that are not letters or digits (those follow from the keyboard's rows below).
// clang-format off
constexpr std::array kKeys = {
    Entry{SDL_SCANCODE_ESCAPE,         {VK_ESC, 0x01, 0x1B}},
    Entry{SDL_SCANCODE_MINUS,          {0, 0x0C, 0}},
    Entry{SDL_SCANCODE_EQUALS,         {0, 0x0D, 0}},
    Entry{SDL_SCANCODE_BACKSPACE,      {VK_BACKSPACE, 0x0E, 0x08}},
    Entry{SDL_SCANCODE_TAB,            {VK_TAB, 0x0F, 0x09}},
    Entry{SDL_SCANCODE_LEFTBRACKET,    {0, 0x1A, 0}},
    Entry{SDL_SCANCODE_RIGHTBRACKET,   {0, 0x1B, 0}},
    Entry{SDL_SCANCODE_RETURN,         {VK_NEWLINE, 0x1C, 0x0D}},
    Entry{SDL_SCANCODE_LCTRL,          {VK_CTRL, 0x1D, 0}},
    Entry{SDL_SCANCODE_SEMICOLON,      {0, 0x27, 0}},
    Entry{SDL_SCANCODE_APOSTROPHE,     {0, 0x28, 0}},
    Entry{SDL_SCANCODE_GRAVE,          {0, 0x29, 0}},
    Entry{SDL_SCANCODE_LSHIFT,         {VK_SHIFT, 0x2A, 0}},
    Entry{SDL_SCANCODE_BACKSLASH,      {0, 0x2B, 0}},
    // The ISO keyboard's key left of Enter sits where the US one has backslash.
    Entry{SDL_SCANCODE_NONUSHASH,      {0, 0x2B, 0}},
    Entry{SDL_SCANCODE_COMMA,          {0, 0x33, 0}},
    Entry{SDL_SCANCODE_PERIOD,         {0, 0x34, 0}},
    Entry{SDL_SCANCODE_SLASH,          {0, 0x35, 0}},
    Entry{SDL_SCANCODE_RSHIFT,         {VK_SHIFT, 0x36, 0}},
    Entry{SDL_SCANCODE_KP_MULTIPLY,    {0, 0x37, 0}},
    Entry{SDL_SCANCODE_LALT,           {VK_ALT, 0x38, 0}},
    Entry{SDL_SCANCODE_SPACE,          {VK_SPACE, 0x39, 0x20}},
    Entry{SDL_SCANCODE_CAPSLOCK,       {VK_CAPSLOCK, 0x3A, 0}},
    Entry{SDL_SCANCODE_F1,             {VK_F1, 0x3B, 0}},
    Entry{SDL_SCANCODE_F2,             {VK_F2, 0x3C, 0}},
    Entry{SDL_SCANCODE_F3,             {VK_F3, 0x3D, 0}},
    Entry{SDL_SCANCODE_F4,             {VK_F4, 0x3E, 0}},
    Entry{SDL_SCANCODE_F5,             {VK_F5, 0x3F, 0}},
    Entry{SDL_SCANCODE_F6,             {VK_F6, 0x40, 0}},
    Entry{SDL_SCANCODE_F7,             {VK_F7, 0x41, 0}},
    Entry{SDL_SCANCODE_F8,             {VK_F8, 0x42, 0}},
    Entry{SDL_SCANCODE_F9,             {VK_F9, 0x43, 0}},
    Entry{SDL_SCANCODE_F10,            {VK_F10, 0x44, 0}},
    Entry{SDL_SCANCODE_NUMLOCKCLEAR,   {VK_NUMLOCK, 0x45, 0}},
    Entry{SDL_SCANCODE_SCROLLLOCK,     {VK_SCRLLOCK, 0x46, 0}},
    Entry{SDL_SCANCODE_KP_MINUS,       {0, 0x4A, 0}},
    Entry{SDL_SCANCODE_KP_PLUS,        {0, 0x4E, 0}},
    Entry{SDL_SCANCODE_SYSREQ,         {VK_SYSRQ, 0x54, 0}},
    Entry{SDL_SCANCODE_NONUSBACKSLASH, {0, 0x56, 0}},
    Entry{SDL_SCANCODE_F11,            {VK_F11, 0x57, 0}},
    Entry{SDL_SCANCODE_F12,            {VK_F12, 0x58, 0}},
    Entry{SDL_SCANCODE_KP_ENTER,       {VK_ENTER, 0x5A, 0x0D}},
    Entry{SDL_SCANCODE_RCTRL,          {VK_CTRL, 0x5B, 0}},
    Entry{SDL_SCANCODE_KP_DIVIDE,      {0, 0x5C, 0}},
    Entry{SDL_SCANCODE_PRINTSCREEN,    {VK_PRINTSCRN, 0x5D, 0}},
    Entry{SDL_SCANCODE_RALT,           {VK_ALT, 0x5E, 0}},
    Entry{SDL_SCANCODE_PAUSE,          {VK_PAUSE, 0x5F, 0}},
    Entry{SDL_SCANCODE_HOME,           {VK_HOME, 0x60, 0}},
    Entry{SDL_SCANCODE_UP,             {VK_UP, 0x61, 0}},
    Entry{SDL_SCANCODE_PAGEUP,         {VK_PAGEUP, 0x62, 0}},
    Entry{SDL_SCANCODE_LEFT,           {VK_LEFT, 0x63, 0}},
    Entry{SDL_SCANCODE_RIGHT,          {VK_RIGHT, 0x64, 0}},
    Entry{SDL_SCANCODE_END,            {VK_END, 0x65, 0}},
    Entry{SDL_SCANCODE_DOWN,           {VK_DOWN, 0x66, 0}},
    Entry{SDL_SCANCODE_PAGEDOWN,       {VK_PAGEDOWN, 0x67, 0}},
    Entry{SDL_SCANCODE_INSERT,         {VK_INSERT, 0x68, 0}},
    Entry{SDL_SCANCODE_DELETE,         {VK_DELETE, 0x69, 0}},
};

// The keypad's digits and point: a scan code of their own, and the cursor key each is without
// Num Lock (the 5 is none).
struct KeypadEntry {
    SDL_Scancode scancode;
    UCHAR scan_code;
    USHORT cursor_key;
};
constexpr std::array kKeypad = {
    KeypadEntry{SDL_SCANCODE_KP_7, 0x47, VK_HOME},     KeypadEntry{SDL_SCANCODE_KP_8, 0x48, VK_UP},
    KeypadEntry{SDL_SCANCODE_KP_9, 0x49, VK_PAGEUP},   KeypadEntry{SDL_SCANCODE_KP_4, 0x4B, VK_LEFT},
    KeypadEntry{SDL_SCANCODE_KP_5, 0x4C, 0},           KeypadEntry{SDL_SCANCODE_KP_6, 0x4D, VK_RIGHT},
    KeypadEntry{SDL_SCANCODE_KP_1, 0x4F, VK_END},      KeypadEntry{SDL_SCANCODE_KP_2, 0x50, VK_DOWN},
    KeypadEntry{SDL_SCANCODE_KP_3, 0x51, VK_PAGEDOWN}, KeypadEntry{SDL_SCANCODE_KP_0, 0x52, VK_INSERT},
    KeypadEntry{SDL_SCANCODE_KP_PERIOD, 0x53, VK_DELETE},
};
// clang-format on

// The PC keyboard's letter rows, each with the scan code of its first key.
struct LetterRow {
    std::string_view letters;
    UCHAR first;
};
constexpr std::array kLetterRows = {
    LetterRow{"qwertyuiop", 0x10},
    LetterRow{"asdfghjkl", 0x1E},
    LetterRow{"zxcvbnm", 0x2C},
};

// Every key but the keypad's digits and point, by SDL's scan code.
constexpr std::array<input::Key, SDL_NUM_SCANCODES> make_table() {
    // Keys that nothing below fills stay empty, and SdlInput::key_down drops a key with neither
    // virtual key nor scan code.
    std::array<input::Key, SDL_NUM_SCANCODES> table{};
    for (const LetterRow& row : kLetterRows) {
        for (std::size_t i = 0; i < row.letters.size(); ++i) {
            // SDL numbers letters alphabetically, the PC keyboard along its rows: 'd' is
            // SDL_SCANCODE_A + 3, but third in its row, so 0x1E + 2 = 0x20.
            const int scancode = SDL_SCANCODE_A + (row.letters[i] - 'a');
            table[static_cast<std::size_t>(scancode)] = input::Key{0, static_cast<UCHAR>(row.first + i), 0};
        }
    }
    // SDL counts the digits 1 to 9, then 0, as the keyboard's top row does (scan codes 0x02 on).
    for (int i = 0; i < 10; ++i) {
        // The 0 key comes last, at i = 9, and gets 0x0B, just before minus at 0x0C.
        table[static_cast<std::size_t>(SDL_SCANCODE_1 + i)] = input::Key{0, static_cast<UCHAR>(0x02 + i), 0};
    }
    for (const Entry& entry : kKeys) table[entry.scancode] = entry.key;
    return table;
}

// Built at compile time, so an entry with a scan code outside the array stops the build.
constexpr std::array<input::Key, SDL_NUM_SCANCODES> kTable = make_table();

// Shift and Caps Lock cancel each other: both together give small letters again.
bool shifted_letters(Uint16 modifiers) {
    return ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
}

}  // namespace

input::Key key_of(const SDL_Keysym& keysym) {
    for (const KeypadEntry& pad : kKeypad) {
        if (pad.scancode != keysym.scancode) continue;
        const bool num_lock = (keysym.mod & KMOD_NUM) != 0;
        // With Num Lock the virtual key is 0, so the typed digit can become the press's character.
        // Without it keypad 7 is VK_HOME, still with scan code 0x47 rather than the separate Home
        // key's 0x60.
        return input::Key{num_lock ? USHORT{0} : pad.cursor_key, pad.scan_code, 0};
    }
    const auto index = static_cast<std::size_t>(keysym.scancode);
    // The cast makes a negative scan code huge, so this one test covers both ends of the table.
    if (index >= kTable.size()) return {};
    input::Key key = kTable[index];
    if (key.virtual_key == VK_TAB && (keysym.mod & KMOD_SHIFT) != 0) {
        // The tab character goes, the scan code stays 0x0F. The text cannot put a character back,
        // as the virtual key is not 0.
        key = input::Key{VK_BACKTAB, key.scan_code, 0};
    }
    // Right Alt counts as VK_ALTGRAF only where the keyboard layout makes it SDLK_MODE; its scan
    // code stays 0x5E.
    if (keysym.scancode == SDL_SCANCODE_RALT && keysym.sym == SDLK_MODE) key.virtual_key = VK_ALTGRAF;
    return key;
}

USHORT character_of_key(SDL_Keycode key, Uint16 modifiers) {
    if (key >= 'a' && key <= 'z') {
        // SDL names letter keys by their small letter whatever the modifiers, so case is worked
        // out here: 'd' with Shift gives 'D'. Other characters ignore Shift.
        return static_cast<USHORT>(shifted_letters(modifiers) ? key - 'a' + 'A' : key);
    }
    // SDL sets this bit in the codes of keys that stand for no character, such as F1; what remains
    // is a Unicode value.
    if (key < 0 || (key & SDLK_SCANCODE_MASK) != 0) return 0;
    return cp850_of(static_cast<char32_t>(key));
}

// Callers take 0 as no character: SdlInput::text skips it, unless a held-back press is waiting,
// which then goes out without one.
UCHAR cp850_of(char32_t character) { return formats::unicode_to_cp850(character); }

}  // namespace pm::display
