/*
 * Reads one tag, from its ':' to the closing '.', into a name and a list of attributes in source
 * order. Names are folded to lower case, while values keep their case and lose their quotes. A
 * malformed tag throws CompileError, and an unclosed one is reported at its start, not where
 * reading stopped.
 */
#include "tag.h"

namespace ipfc {
namespace {

bool is_name_character(char32_t character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '_';
}

bool is_blank(char32_t character) { return character == ' ' || character == '\t' || character == '\n'; }

std::string read_name(Source& source) {
    std::string name;
    while (is_name_character(source.peek())) {
        name += static_cast<char>(source.take());
        if (name.back() >= 'A' && name.back() <= 'Z')
            name.back() = static_cast<char>(name.back() - 'A' + 'a');
    }
    return name;
}

// Only ASCII is taken in values: they are numbers and names.
std::string read_value(Source& source, const Tag& tag) {
    std::string value;
    const char32_t quote = source.peek() == '\'' || source.peek() == '"' ? source.take() : 0;
    while (true) {
        const char32_t character = source.peek();
        // An unquoted value ends at a blank or '.', which is left for read_tag(): a=1.5 gives the
        // value 1 and closes the tag, so a value holding a '.' or a space needs quotes.
        if (quote != 0 ? character == quote : (is_blank(character) || character == '.')) break;
        if (source.at_end() || character == '\n') {
            throw CompileError(tag.where, "tag ':" + tag.name + "' is not closed with '.'");
        }
        if (character >= 0x80) throw CompileError(source.position(), "attribute values are ASCII");
        value += static_cast<char>(source.take());
    }
    if (quote != 0) source.take();
    return value;
}

}  // namespace

Tag read_tag(Source& source) {
    Tag tag;
    tag.where = source.position();
    // Takes the ':' unchecked; the caller must already stand on it.
    source.take();
    tag.name = read_name(source);
    if (tag.name.empty())
        throw CompileError(tag.where, "':' does not start a tag (write &colon. for a colon)");
    while (true) {
        while (is_blank(source.peek())) source.take();
        if (source.at_end()) throw CompileError(tag.where, "tag ':" + tag.name + "' is not closed with '.'");
        if (source.peek() == '.') break;
        Attribute attribute;
        attribute.where = source.position();
        attribute.name = read_name(source);
        if (attribute.name.empty()) {
            throw CompileError(source.position(),
                               "unexpected " + character_name(source.peek()) + " in tag ':" + tag.name + "'");
        }
        // The '=' must follow the name directly: in "a =1" the name ends at the blank, and the
        // next round finds '=' where a name should start and throws.
        if (source.peek() == '=') {
            source.take();
            attribute.value = read_value(source, tag);
        }
        tag.attributes.push_back(std::move(attribute));
    }
    source.take();
    return tag;
}

}  // namespace ipfc
