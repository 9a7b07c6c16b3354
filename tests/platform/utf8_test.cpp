// The strict UTF-8 codec the tools read their sources with and the text input decodes with.
#include "formats/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using formats::Utf8Fault;

// Runs the codec in both directions. Good characters go through decode_utf8 and back through
// encode_utf8. Bad text goes to find_bad_utf8, and the offset it reports is also where decode_utf8
// then starts, so the searching and the replacing views of one fault are held together. Refused
// characters must leave the output string as it was.
TEST(Utf8, EachLengthDecodesToItsLimitsAndEncodesBack) {
    const struct {
        // A view made from a bare literal stops at the first NUL, so the row for character 0 gives
        // its length of 1; without it the view would be empty.
        std::string_view bytes;
        char32_t character;
    } cases[] = {
        {std::string_view("\0", 1), 0},
        {"\x7F", 0x7F},
        {"\xC2\x80", 0x80},
        {"\xDF\xBF", 0x7FF},
        {"\xE0\xA0\x80", 0x800},
        {"\xED\x9F\xBF", 0xD7FF},  // below the surrogates
        {"\xEE\x80\x80", 0xE000},  // above them
        {"\xEF\xBF\xBF", 0xFFFF},
        {"\xF0\x90\x80\x80", 0x10000},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF},
    };
    for (const auto& c : cases) {
        const formats::Utf8Character decoded = formats::decode_utf8(c.bytes);
        EXPECT_EQ(decoded.fault, Utf8Fault::none) << std::hex << static_cast<unsigned long>(c.character);
        EXPECT_EQ(decoded.character, c.character);
        EXPECT_EQ(decoded.size, c.bytes.size());
        // Starting from a non-empty string tells appending from overwriting: 0x80 must give 3C C2
        // 80, and dropping the first byte leaves C2 80.
        std::string encoded = "<";
        EXPECT_TRUE(formats::encode_utf8(c.character, encoded));
        EXPECT_EQ(std::string_view(encoded).substr(1), c.bytes) << "appended after what was there";
    }
}

// Where the first bad sequence starts, what is wrong, and how many bytes a decoder replaces.
TEST(Utf8, FindsTheFirstBadSequenceAndWhatIsWrong) {
    const struct {
        std::string_view text;
        std::size_t offset;
        Utf8Fault fault;
        // The size decode_utf8 reports for the bad sequence. For E2 82 x it is 2, which leaves the
        // x to be decoded as itself.
        std::size_t replaced;
    } cases[] = {
        {"ab\xC0\xAF", 2, Utf8Fault::overlong, 1},  // '/' in two bytes
        {"\xC1\xBF", 0, Utf8Fault::overlong, 1},
        {"\xE0\x80\xAF", 0, Utf8Fault::overlong, 1},
        {"\xE0\x9F\xBF", 0, Utf8Fault::overlong, 1},  // U+07FF in three bytes
        {"\xF0\x8F\xBF\xBF", 0, Utf8Fault::overlong, 1},
        {"\xED\xA0\x80", 0, Utf8Fault::surrogate, 1},
        {"\xC3\xA9\xED\xBF\xBF", 2, Utf8Fault::surrogate, 1},
        {"\xF4\x90\x80\x80", 0, Utf8Fault::too_large, 1},
        {"\xF5\x80\x80\x80", 0, Utf8Fault::too_large, 1},
        {"x\xC3", 1, Utf8Fault::truncated, 1},  // at the end
        {"\xE2\x82", 0, Utf8Fault::truncated, 2},
        {"\xF0\x9F\x98", 0, Utf8Fault::truncated, 3},
        {"\xE2\x82x", 0, Utf8Fault::truncated, 2},  // a byte that does not continue it
        {"\xC3\xA9\x80", 2, Utf8Fault::stray_continuation, 1},
        {"\xFF", 0, Utf8Fault::invalid_byte, 1},
        {"\xF8\x88\x80\x80\x80", 0, Utf8Fault::invalid_byte, 1},  // a five-byte form
    };
    for (const auto& c : cases) {
        const std::optional<formats::Utf8Error> bad = formats::find_bad_utf8(c.text);
        // Fatal, because the lines below dereference the optional.
        ASSERT_TRUE(bad.has_value()) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(bad->offset, c.offset) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(bad->fault, c.fault) << testing::PrintToString(std::string(c.text));
        const formats::Utf8Character replaced = formats::decode_utf8(c.text.substr(c.offset));
        EXPECT_EQ(replaced.character, formats::kReplacementCharacter);
        EXPECT_EQ(replaced.size, c.replaced) << testing::PrintToString(std::string(c.text));
    }
    // Sequences of two, three and four bytes between plain ones must not be reported.
    EXPECT_FALSE(formats::find_bad_utf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80").has_value());
}

TEST(Utf8, EncodingRefusesSurrogatesAndCodePointsPastTheLast) {
    // Both ends of the two surrogate halves, the first value past 0x10FFFF and the largest 32-bit
    // one.
    for (const char32_t character : {0xD800u, 0xDBFFu, 0xDC00u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
        std::string out = "kept";
        EXPECT_FALSE(formats::encode_utf8(character, out))
            << std::hex << static_cast<unsigned long>(character);
        EXPECT_EQ(out, "kept");
    }
}

}  // namespace
