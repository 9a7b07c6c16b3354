// UTF-8, strictly: a character is one to four bytes in its shortest form, never a surrogate
// (U+D800..U+DFFF) and never past U+10FFFF. The tools refuse source text that breaks a rule,
// saying where and why; the platform's text input puts U+FFFD in place of a bad sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formats {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// What is wrong with a sequence.
enum class Utf8Fault : std::uint8_t {
    none,
    stray_continuation,  // 0x80..0xBF where a character should start
    invalid_byte,        // 0xF8..0xFF, which UTF-8 never holds
    truncated,           // a lead byte without all of its continuation bytes
    overlong,            // a character in more bytes than it needs
    surrogate,           // U+D800..U+DFFF
    too_large,           // past U+10FFFF
};

// The fault in words, for a message ("an overlong form", ...).
std::string_view describe(Utf8Fault fault);

// The character at the start of some text.
struct Utf8Character {
    char32_t character = 0;  // kReplacementCharacter for a bad sequence
    std::size_t size = 0;    // bytes taken: the character's, or the bad sequence's (at least 1)
    Utf8Fault fault = Utf8Fault::none;
};

// The first character of text, which is not empty. A bad sequence takes the bytes that began a
// character before it went wrong (at least one), so that decoding goes on at the first byte that
// did not fit.
Utf8Character decode_utf8(std::string_view text);

struct Utf8Error {
    std::size_t offset = 0;  // of the bad sequence's first byte
    Utf8Fault fault = Utf8Fault::none;
};

// The first bad sequence of text; nothing when all of it is UTF-8.
std::optional<Utf8Error> find_bad_utf8(std::string_view text);

// Appends the character in UTF-8; false, with nothing appended, for a surrogate or a code point
// past U+10FFFF.
bool encode_utf8(char32_t character, std::string& out);

}  // namespace formats
