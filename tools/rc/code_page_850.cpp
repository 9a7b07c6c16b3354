/*
 * Maps a character to code page 850; control characters, NUL included, bypass the lookup, whose 0
 * means no match.
 */
#include "code_page_850.h"

#include "formats/code_page_850.h"

namespace rc {

std::optional<unsigned char> to_cp850(char32_t character) {
    if (character < 0x20 || character == 0x7F) return static_cast<unsigned char>(character);
    if (const unsigned char byte = formats::unicode_to_cp850(character)) return byte;
    return std::nullopt;
}

}  // namespace rc
