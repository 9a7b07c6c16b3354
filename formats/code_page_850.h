// Code page 850, the text encoding of the program's resources and help libraries and of every
// text the platform draws.
#pragma once

#include <string>
#include <string_view>

namespace formats {

// The character a byte stands for. 0x01..0x1F and 0x7F are the code page's picture characters
// (faces, card suits, arrows, a house), which the platform's fonts show; 0x00 is a blank.
char32_t cp850_to_unicode(unsigned char byte);

// The byte of a printable character: ASCII 0x20..0x7E as it is, the upper half by its
// characters; 0 for a control character or one the code page does not have.
unsigned char unicode_to_cp850(char32_t character);

// The text in UTF-8, each byte as the character cp850_to_unicode gives it.
std::string cp850_to_utf8(std::string_view text);

}  // namespace formats
