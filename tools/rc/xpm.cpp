/*
 * Turns XPM text into an Image by running it through the lexer and keeping only the string tokens.
 * read_xpm then takes those strings strictly by position: the values, the colour lines, the pixel
 * rows. The number of strings is checked before a colour line or row is indexed. The colour lines
 * fill a table from pixel character to palette index, and the rows are looked up in it. Input that
 * breaks a rule ends in a CompileError carrying a location in the XPM.
 */
#include "xpm.h"

#include <array>
#include <cctype>
#include <sstream>

#include "lexer.h"

namespace rc {
namespace {

// The strings of the C array; everything around them is C decoration.
std::vector<Token> xpm_strings(std::string_view text, const std::string& file) {
    std::vector<Token> strings;
    for (auto& token : tokenize(text, file)) {
        if (token.kind == TokenKind::String) strings.push_back(std::move(token));
    }
    return strings;
}

// A location inside a string token: column counted from its opening quote.
Location inside(const Token& string, std::size_t index) {
    // Index 0 is the character just after the quote, hence the extra 1: with the quote at column
    // 5, index 2 is column 8.
    Location where = string.where;
    where.column += static_cast<int>(index) + 1;
    return where;
}

// Splits the string at white space. An empty string gives an empty vector, which the caller
// refuses by its count.
std::vector<long> numbers_of(const Token& values) {
    std::istringstream in(values.utf8);
    std::vector<long> numbers;
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        const long number = std::strtol(word.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "12x" leaves end at the x and is
        // refused. A number too large for long comes back as the largest long and is caught by the
        // caller's range checks.
        if (*end != '\0' || number < 0)
            throw CompileError(values.where, "XPM values: expected numbers, found '" + word + "'");
        numbers.push_back(number);
    }
    return numbers;
}

// Accepts only the seven-character form; an empty result lets the caller report the spelling with
// its location.
std::optional<std::uint32_t> parse_colour(std::string_view spelling) {
    if (spelling.size() != 7 || spelling[0] != '#') return std::nullopt;
    std::uint32_t rgb = 0;
    for (const char c : spelling.substr(1)) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // Shifts the earlier digits up by one hex place and adds the new one: B becomes b - a + 10
        // = 11, so "#00001B" gives 1 * 16 + 11 = 27.
        rgb = rgb * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                        ? c - '0'
                                                        : std::tolower(c) - 'a' + 10);
    }
    return rgb;
}

bool is_none(std::string_view spelling) {
    if (spelling.size() != 4) return false;
    std::string lower;
    for (const char c : spelling) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "none";
}

}  // namespace

Image read_xpm(std::string_view text, const std::string& file) {
    const std::vector<Token> strings = xpm_strings(text, file);
    if (strings.empty())
        throw CompileError(Location{file, 1, 1},
                           "not an XPM image: expected a string \"width height colours 1\"");
    const Token& values = strings[0];
    const std::vector<long> numbers = numbers_of(values);
    if (numbers.size() != 4 && numbers.size() != 6) {
        throw CompileError(
            values.where,
            "XPM values: expected width, height, colours, characters per pixel [, hot spot x, y]");
    }
    // Must come before the casts to 16 bits below, which would cut larger values short.
    if (numbers[0] < 1 || numbers[0] > 0xFFFF || numbers[1] < 1 || numbers[1] > 0xFFFF) {
        throw CompileError(values.where, "XPM values: width and height must be 1 to 65535");
    }
    if (numbers[2] < 1 || numbers[2] > 256)
        throw CompileError(values.where, "XPM values: colours must be 1 to 256");
    if (numbers[3] != 1)
        throw CompileError(values.where, "XPM values: only one character per pixel is supported");
    const auto colours = static_cast<std::size_t>(numbers[2]);
    Image image;
    image.width = static_cast<std::uint16_t>(numbers[0]);
    image.height = static_cast<std::uint16_t>(numbers[1]);
    // Hot spot coordinates count from 0, so in an image 32 wide x may be 31 but not 32.
    if (numbers.size() == 6) {
        if (numbers[4] >= image.width || numbers[5] >= image.height) {
            throw CompileError(values.where, "XPM values: the hot spot lies outside the image");
        }
        image.hot_spot = {static_cast<std::uint16_t>(numbers[4]), static_cast<std::uint16_t>(numbers[5])};
    }
    // With 2 colours and 16 rows there must be 19 strings. The error points at the first surplus
    // string, or at the last one present when there are too few.
    if (strings.size() != 1 + colours + image.height) {
        const Location where = strings.size() > 1 + colours + image.height
                                   ? strings[1 + colours + image.height].where
                                   : strings.back().where;
        throw CompileError(where, "XPM: expected " + std::to_string(colours) + " colour lines and " +
                                      std::to_string(image.height) + " rows, found " +
                                      std::to_string(strings.size() - 1) + " lines");
    }

    // An entry is -2 for an undeclared character, kTransparent (-1) for None, or else a palette
    // index from 0.
    std::array<int, 256> index_of;
    index_of.fill(-2);  // not a pixel character
    for (std::size_t i = 0; i < colours; ++i) {
        const Token& line = strings[1 + i];
        if (line.utf8.empty()) throw CompileError(line.where, "XPM colour: expected a pixel character");
        const auto key = static_cast<unsigned char>(line.utf8[0]);
        if (index_of[key] != -2) throw CompileError(line.where, "XPM colour: pixel character given twice");
        // The pixel character is cut off before splitting at white space, so a blank can serve as
        // one.
        std::istringstream in(line.utf8.substr(1));
        std::string kind;
        std::string colour;
        std::optional<int> index;
        while (in >> kind >> colour) {
            if (kind != "c") continue;  // other visuals (m, g, s) are not used
            if (is_none(colour)) {
                index = Image::kTransparent;
                image.transparent_at = line.where;
            } else if (const auto rgb = parse_colour(colour)) {
                // None takes no palette entry, so an image may have 16 colours and transparent
                // pixels as well.
                if (image.palette.size() == kMaxColours) {
                    throw CompileError(line.where, "XPM: more than 16 colours; a 4-bit image has 16");
                }
                index = static_cast<int>(image.palette.size());
                image.palette.push_back(*rgb);
            } else {
                throw CompileError(line.where,
                                   "XPM colour: expected #RRGGBB or None, found '" + colour + "'");
            }
        }
        if (!index) throw CompileError(line.where, "XPM colour: expected \"c #RRGGBB\" or \"c None\"");
        index_of[key] = *index;
    }

    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t y = 0; y < image.height; ++y) {
        const Token& row = strings[1 + colours + y];
        // Compares bytes, so a character outside ASCII counts as more than one pixel.
        if (row.utf8.size() != image.width) {
            throw CompileError(row.where, "XPM row: expected " + std::to_string(image.width) +
                                              " pixels, found " + std::to_string(row.utf8.size()));
        }
        for (std::size_t x = 0; x < row.utf8.size(); ++x) {
            // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
            const int index = index_of[static_cast<unsigned char>(row.utf8[x])];
            if (index == -2)
                throw CompileError(inside(row, x), "XPM row: pixel character without a colour line");
            image.pixels.push_back(index);
        }
    }
    return image;
}

}  // namespace rc
