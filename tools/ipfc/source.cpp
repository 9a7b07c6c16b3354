/*
 * Decodes the whole text up front into two parallel vectors, the characters and their positions,
 * so that reading is only an index moving forward. The constructor throws CompileError at the
 * first malformed sequence, before any character can be read; after that peek() looks without
 * moving and take() moves on by one.
 */
#include "source.h"

#include <cstdio>

namespace ipfc {
namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;

// The character at the start of `rest`, moving past it; false for a malformed sequence (a bad
// lead or continuation byte, a short, overlong or surrogate encoding, or past U+10FFFF).
bool decode(std::string_view& rest, char32_t& character) {
    const auto lead = static_cast<unsigned char>(rest.front());
    std::size_t more = 0;
    // The smallest value that needs this many bytes: C0 80 decodes to 0, which is below 0x80, and
    // is refused as overlong.
    char32_t least = 0;
    if (lead < 0x80) {
        character = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        more = 1;
        least = 0x80;
        character = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        least = 0x800;
        character = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        least = 0x10000;
        character = lead & 0x07u;
    } else {
        return false;
    }
    if (rest.size() <= more) return false;
    for (std::size_t i = 1; i <= more; ++i) {
        const auto byte = static_cast<unsigned char>(rest[i]);
        if ((byte & 0xC0) != 0x80) return false;
        character = (character << 6) | (byte & 0x3Fu);
    }
    rest.remove_prefix(more + 1);
    return character >= least && character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF);
}

}  // namespace

Source::Source(std::string_view utf8) {
    Position here;
    std::string_view rest = utf8;
    while (!rest.empty()) {
        char32_t character = 0;
        if (!decode(rest, character)) throw CompileError(here, "malformed UTF-8");
        // The CR gets no entry and no column, so the LF after it takes its place; a lone CR is
        // kept as a character.
        if (character == '\r' && !rest.empty() && rest.front() == '\n') continue;
        if (character == kByteOrderMark && characters_.empty() && here.line == 1 && here.column == 1)
            continue;
        characters_.push_back(character);
        positions_.push_back(here);
        if (character == '\n') {
            ++here.line;
            here.column = 1;
        } else {
            ++here.column;
        }
    }
    end_ = here;
}

// A U+0000 in the source reads as 0 too, so only at_end() tells the end for certain.
char32_t Source::peek(std::size_t ahead) const {
    return at_ + ahead < characters_.size() ? characters_[at_ + ahead] : 0;
}

char32_t Source::take() { return at_end() ? 0 : characters_[at_++]; }

std::string character_name(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return std::string{'\'', static_cast<char>(character), '\''};
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    return name;
}

}  // namespace ipfc
