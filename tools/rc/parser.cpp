/*
 * Turns a preprocessed token list into binary resources by recursive descent. run() picks a
 * statement method from the keyword at the cursor, and the shared cursor, number and string
 * helpers advance pos_ as they accept tokens. Finished resources gather in resources_, sorted by
 * type and id, while the strings in strings_ are made into bundles only when the whole script is
 * read. Errors are thrown as CompileError with a source location.
 */
#include "parser.h"

#include <pm/resources.h>

#include <algorithm>

#include "platform_names.h"
#include "table_formats.h"

namespace rc {
namespace {

// Sums and unions stay far from the 64-bit limits.
constexpr std::int64_t kLimit = std::int64_t{1} << 33;

// Parentheses and unary operators parse by recursion, so their nesting is bounded to keep the
// stack safe, sanitizers included. Real scripts nest a few levels; 256 is far above that.
constexpr int kMaxNesting = 256;

constexpr std::string_view kLoadOptions[] = {"LOADONCALL",  "PRELOAD", "MOVEABLE", "FIXED",
                                             "DISCARDABLE", "PURE",    "IMPURE"};

}  // namespace

std::vector<Resource> parse_script(const std::vector<Token>& tokens,
                                   const std::vector<std::string>& include_dirs, const FileReader& read) {
    return Parser(tokens, include_dirs, read).run();
}

Parser::Parser(const std::vector<Token>& tokens, const std::vector<std::string>& include_dirs,
               const FileReader& read)
    : tokens_(tokens), include_dirs_(include_dirs), read_(read) {}

std::vector<Resource> Parser::run() {
    while (peek().kind != TokenKind::End) {
        const Token& keyword = peek();
        if (keyword.is_name("DLGTEMPLATE")) {
            dialog_template();
        } else if (keyword.is_name("MENU")) {
            menu();
        } else if (keyword.is_name("ACCELTABLE")) {
            accel_table();
        } else if (keyword.is_name("STRINGTABLE")) {
            string_table();
        } else if (keyword.is_name("HELPTABLE")) {
            help_table();
        } else if (keyword.is_name("HELPSUBTABLE")) {
            help_subtable();
        } else if (keyword.is_name("BITMAP")) {
            image(RT_BITMAP);
        } else if (keyword.is_name("POINTER")) {
            image(RT_POINTER);
        } else {
            fail((keyword.kind == TokenKind::Name ? "unknown keyword '" + keyword.text + "'"
                                                  : std::string("unexpected token")) +
                 ": expected DLGTEMPLATE, MENU, ACCELTABLE, STRINGTABLE, HELPTABLE, HELPSUBTABLE, BITMAP or "
                 "POINTER");
        }
    }
    // Strings are grouped last because a bundle may hold strings from anywhere in the script. The
    // map serves as a sorted set: a bundle number appears once, however many of its strings are
    // defined.
    std::map<std::uint16_t, bool> bundles;
    for (const auto& [id, text] : strings_) bundles[bundle_of(id)] = true;
    for (const auto& [bundle, unused] : bundles) {
        resources_[{RT_STRING, bundle}] = {Location{}, write_string_bundle(bundle, strings_)};
    }
    std::vector<Resource> resources;
    // Map order gives the ascending type and id that read_resource_file insists on. The bytes are
    // moved out, which leaves resources_ spent.
    for (auto& [key, value] : resources_)
        resources.push_back({key.first, key.second, std::move(value.second)});
    return resources;
}

// Cursor.

const Token& Parser::peek(std::size_t ahead) const {
    // Looking past the end gives the last token again, so callers need no bounds check. The list
    // must not be empty; preprocess() ends it with an End token.
    return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
}

const Token& Parser::take() {
    const Token& token = peek();
    // The cursor stops on the last token, so End can be taken repeatedly. The returned reference
    // points into tokens_ and stays valid after the move.
    if (pos_ < tokens_.size() - 1) ++pos_;
    return token;
}

bool Parser::accept_punct(char c) {
    if (!peek().is_punct(c)) return false;
    take();
    return true;
}

bool Parser::accept_name(std::string_view name) {
    if (!peek().is_name(name)) return false;
    take();
    return true;
}

void Parser::expect_punct(char c, const std::string& what) {
    if (!accept_punct(c)) fail(std::string("expected '") + c + "' " + what);
}

// Blames the token at the cursor; a caller that has already read past the culprit must save its
// location and use fail_at.
void Parser::fail(const std::string& what) const { fail_at(peek().where, what); }

void Parser::fail_at(const Location& where, const std::string& what) { throw CompileError(where, what); }

bool Parser::at_begin() const { return peek().is_name("BEGIN") || peek().is_punct('{'); }

void Parser::expect_begin() {
    if (!at_begin()) fail("expected BEGIN");
    take();
}

bool Parser::accept_end() { return accept_name("END") || accept_punct('}'); }

// Numbers and strings.

std::int64_t Parser::expression() {
    // '|' binds loosest: 1 | 2 + 4 is 1 | 6, which gives 7.
    std::int64_t value = additive();
    while (accept_punct('|')) value |= additive();
    return value;
}

std::int64_t Parser::additive() {
    std::int64_t value = term();
    while (peek().is_punct('+') || peek().is_punct('-')) {
        const Location where = peek().where;
        const bool plus = take().is_punct('+');
        // Works from the left, so 10 - 3 - 2 is 5. The limit is tested after every step, before
        // the next term can push the sum further.
        value = plus ? value + term() : value - term();
        if (value > kLimit || value < -kLimit) fail_at(where, "value out of range");
    }
    return value;
}

std::int64_t Parser::term() {
    const Location where = peek().where;
    if (accept_punct('-')) return -nested(where, &Parser::term);
    // The mask keeps the result a 32-bit pattern: ~1 is 0xFFFFFFFE and not -2. So ~0 fits dword()
    // but is too large for word().
    if (accept_punct('~')) return ~nested(where, &Parser::term) & 0xFFFFFFFFll;
    if (accept_punct('(')) {
        const std::int64_t value = nested(where, &Parser::expression);
        expect_punct(')', "to close the parenthesis");
        return value;
    }
    const Token& token = peek();
    if (token.kind == TokenKind::Number) return take().number;
    if (token.kind == TokenKind::Name) {
        if (const auto value = platform_value(token.text)) {
            take();
            return *value;
        }
        fail("unknown name '" + token.text + "': expected a number, a #define name or a platform name");
    }
    fail("expected a number");
}

std::int64_t Parser::nested(const Location& where, std::int64_t (Parser::*part)()) {
    // The test comes before the increment, so 256 levels pass and the 257th fails.
    if (nesting_ == kMaxNesting) {
        fail_at(where, "expression nested too deeply: more than " + std::to_string(kMaxNesting) +
                           " parentheses and unary operators inside each other");
    }
    ++nesting_;
    const std::int64_t value = (this->*part)();
    --nesting_;
    return value;
}

Parser::Style Parser::style() {
    Style result;
    do {
        if (accept_name("NOT")) {
            result.cleared |= static_cast<std::uint32_t>(term());
        } else {
            // additive() is used, not expression(), so that each '|' comes back to this loop and
            // NOT can follow it. For 5 | NOT 1 | 8, set is 13 and cleared is 1; over(2) then gives
            // 14, since clearing wins whatever the order.
            result.set |= static_cast<std::uint32_t>(additive());
        }
    } while (accept_punct('|'));
    return result;
}

std::uint16_t Parser::word(const std::string& what) {
    const Location where = peek().where;
    const std::int64_t value = expression();
    // Negative values wrap to their 16-bit pattern: -1 becomes 65535.
    if (value < -32768 || value > 65535) fail_at(where, "expected " + what + " from -32768 to 65535");
    return static_cast<std::uint16_t>(value);
}

std::int16_t Parser::coordinate(const std::string& what) {
    const Location where = peek().where;
    const std::int64_t value = expression();
    // The result is signed, so 40000 is refused here though word() takes it.
    if (value < -32768 || value > 32767) fail_at(where, "expected " + what + " from -32768 to 32767");
    return static_cast<std::int16_t>(value);
}

std::uint32_t Parser::dword(const std::string& what) {
    const Location where = peek().where;
    const std::int64_t value = expression();
    if (value < -0x80000000ll || value > 0xFFFFFFFFll)
        fail_at(where, "expected " + what + " that fits in 32 bits");
    return static_cast<std::uint32_t>(value);
}

std::string Parser::text(const std::string& what) {
    if (!at_string()) fail("expected " + what + " (a quoted string)");
    const Token& token = take();
    // A character that cannot be converted is an error only once the string is used as text, and
    // it is reported at its own stored location.
    if (token.unconvertible) fail_at(*token.unconvertible, "character not in code page 850");
    return token.text;
}

bool Parser::at_string() const { return peek().kind == TokenKind::String; }

void Parser::skip_load_options() {
    // Takes any number of the words, in any order, and drops them; the spelling must match
    // exactly.
    while (peek().kind == TokenKind::Name &&
           std::ranges::find(kLoadOptions, std::string_view(peek().text)) != std::end(kLoadOptions)) {
        take();
    }
}

// Resources.

std::uint16_t Parser::resource_id() {
    const Location where = peek().where;
    const std::int64_t value = expression();
    // Unlike in word(), negatives are refused, so -1 cannot turn into id 65535.
    if (value < 0 || value > 65535) fail_at(where, "expected a resource id from 0 to 65535");
    return static_cast<std::uint16_t>(value);
}

void Parser::add(std::uint16_t type, std::uint16_t id, const Location& where,
                 std::vector<std::uint8_t> bytes) {
    // try_emplace keeps the first entry when the pair is taken, so its location is there for the
    // message. The same id under another type is no duplicate.
    const auto [place, added] = resources_.try_emplace({type, id}, where, std::move(bytes));
    if (!added) {
        const Location& first = place->second.first;
        fail_at(where, "duplicate " + platform_name("RT_", type) + " resource " + std::to_string(id) +
                           "; the first is at " + first.file + ":" + std::to_string(first.line) + ":" +
                           std::to_string(first.column));
    }
}

}  // namespace rc
