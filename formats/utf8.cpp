/*
 * Decodes, checks and encodes UTF-8 one character at a time. The decoder sorts out the lead byte,
 * then tests the second byte against a range chosen by that lead, so overlong forms, surrogates
 * and too large values are caught before the code point is complete. The search for a bad sequence
 * repeats the decoder, moving on by the size it reports. The encoder refuses the same code points
 * the decoder does.
 */
#include "formats/utf8.h"

namespace formats {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

// The second bytes a lead allows: the whole continuation range, except after four leads, where
// below the range a shorter form exists and above it lie the surrogates or the code points past
// U+10FFFF.
struct SecondBytes {
    unsigned char lead;
    unsigned char lowest;
    unsigned char highest;
    Utf8Fault outside;
};
// For example, 0xE0 0x9F 0xBF would be U+07FF, which fits in two bytes, and 0xED 0xA0 0x80 would
// be U+D800.
constexpr SecondBytes kNarrowSecondBytes[] = {
    {0xE0, 0xA0, 0xBF, Utf8Fault::overlong},
    {0xED, 0x80, 0x9F, Utf8Fault::surrogate},
    {0xF0, 0x90, 0xBF, Utf8Fault::overlong},
    {0xF4, 0x80, 0x8F, Utf8Fault::too_large},
};

SecondBytes second_bytes(unsigned char lead) {
    for (const SecondBytes& narrow : kNarrowSecondBytes) {
        if (narrow.lead == lead) return narrow;
    }
    // The fault here is a filler: the decoder has already turned away bytes outside 0x80..0xBF
    // when it compares with this range.
    return {lead, 0x80, 0xBF, Utf8Fault::truncated};
}

Utf8Character bad(std::size_t size, Utf8Fault fault) { return {kReplacementCharacter, size, fault}; }

}  // namespace

std::string_view describe(Utf8Fault fault) {
    switch (fault) {
        case Utf8Fault::none: return "no fault";
        case Utf8Fault::stray_continuation: return "a continuation byte without a lead byte";
        case Utf8Fault::invalid_byte: return "a byte that never occurs in UTF-8";
        case Utf8Fault::truncated: return "a sequence cut short";
        case Utf8Fault::overlong: return "an overlong form";
        case Utf8Fault::surrogate: return "a surrogate (U+D800..U+DFFF)";
        case Utf8Fault::too_large: return "a code point past U+10FFFF";
    }
    return "no fault";
}

Utf8Character decode_utf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    // The order of these tests matters, as each relies on the earlier ones; 0xF8 and up must be
    // taken out before the test for 0xF5.
    if (lead < 0x80) return {lead, 1, Utf8Fault::none};
    if (lead < 0xC0) return bad(1, Utf8Fault::stray_continuation);
    if (lead < 0xC2) return bad(1, Utf8Fault::overlong);  // at most 7 bits in two bytes
    if (lead >= 0xF8) return bad(1, Utf8Fault::invalid_byte);
    if (lead >= 0xF5) return bad(1, Utf8Fault::too_large);
    const std::size_t size = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const SecondBytes second = second_bytes(lead);
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for sizes 2, 3 and 4. For 0xE2
    // 0x82 0xAC the value grows from 0x2 to 0x82 to 0x20AC.
    char32_t character = lead & (0x7Fu >> size);
    for (std::size_t i = 1; i < size; ++i) {
        if (i == text.size()) return bad(i, Utf8Fault::truncated);
        const auto byte = static_cast<unsigned char>(text[i]);
        // The size i leaves out the byte that did not fit: after 0xE2 0x41 one byte is taken, and
        // 0x41 is decoded next as a character.
        if ((byte & 0xC0) != 0x80) return bad(i, Utf8Fault::truncated);
        if (i == 1 && (byte < second.lowest || byte > second.highest)) return bad(1, second.outside);
        character = character << 6 | (byte & 0x3Fu);
    }
    return {character, size, Utf8Fault::none};
}

std::optional<Utf8Error> find_bad_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character next = decode_utf8(text.substr(at));
        if (next.fault != Utf8Fault::none) return Utf8Error{at, next.fault};
        // The size is at least 1, so the loop always advances.
        at += next.size;
    }
    return std::nullopt;
}

bool encode_utf8(char32_t character, std::string& out) {
    if ((character >= 0xD800 && character <= 0xDFFF) || character > kLastCodePoint) return false;
    if (character < 0x80) {
        out += static_cast<char>(character);
        return true;
    }
    const int continuations = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    constexpr unsigned char kLeads[] = {0, 0xC0, 0xE0, 0xF0};
    // The lead takes the bits above the continuations' six each. U+20AC has two continuations:
    // 0x20AC >> 12 is 2, giving 0xE2, then 0x82 and 0xAC follow.
    out += static_cast<char>(kLeads[continuations] | character >> (6 * continuations));
    for (int i = continuations - 1; i >= 0; --i) {
        out += static_cast<char>(0x80 | (character >> (6 * i) & 0x3F));
    }
    return true;
}

}  // namespace formats
