/*
 * Decodes the whole help source in the constructor into characters_ and a parallel positions_, so
 * the reading methods only index by at_. A decoding fault throws CompileError there, before a
 * Source exists to read from. The same characters can be named for error messages.
 */
#include "source.h"

#include <cstdio>
#include <string>

#include "formats/utf8.h"

namespace ipfc {
namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;

}  // namespace

Source::Source(std::string_view utf8) {
    Position here;
    std::string_view rest = utf8;
    while (!rest.empty()) {
        const formats::Utf8Character next = formats::decode_utf8(rest);
        if (next.fault != formats::Utf8Fault::none) {
            throw CompileError(here, "malformed UTF-8: " + std::string(formats::describe(next.fault)));
        }
        rest.remove_prefix(next.size);
        const char32_t character = next.character;
        // Dropped without advancing here, so CR LF counts as one line end; a CR with no LF after
        // it stays a character.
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
