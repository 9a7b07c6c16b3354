/*
 * Turns a script's text into tokens in one forward pass. tokenize() runs a Lexer, whose run()
 * first checks the whole text for malformed UTF-8, then alternates between skipping blanks and
 * comments and reading one token. The methods share a byte position, a line and a column, which
 * move through advance() alone, so tokens and errors carry a place that matches the text. A fault
 * throws CompileError, so no partial token list is returned.
 */
#include "lexer.h"

#include <cctype>
#include <cstdint>

#include "code_page_850.h"
#include "formats/utf8.h"

namespace rc {
namespace {

// Each of these makes a token of one character, so << arrives as two < tokens. A slash gets this
// far only when it opens no comment, because comments are skipped first.
constexpr std::string_view kPunctuation = ",|+-()~{}#;*/&<>=!^%[].:?";
constexpr std::int64_t kMaxNumber = 0xFFFFFFFFll;

// The cast matters where char is signed: bytes from 0x80 up would reach isalpha as negative
// values, which it does not accept.
bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class Lexer {
  public:
    // Only a view and a reference are kept, so the text and the file name must outlive the Lexer.
    Lexer(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    std::vector<Token> run() {
        // Walking up to the bad byte with advance(), rather than setting pos_, is what gives the
        // error its line and column.
        if (const auto bad = formats::find_bad_utf8(text_)) {
            while (pos_ < bad->offset) advance();
            fail(here(), "malformed UTF-8: " + std::string(formats::describe(bad->fault)));
        }
        std::vector<Token> tokens;
        bool first_on_line = true;
        while (true) {
            // The flag is raised here and lowered after each token, so it marks the first token of
            // the file and the first after a line end.
            if (skip_blanks_and_comments()) first_on_line = true;
            if (at_end()) break;
            Token token = next_token();
            token.first_on_line = first_on_line;
            first_on_line = false;
            tokens.push_back(std::move(token));
        }
        return tokens;
    }

  private:
    bool at_end() const { return pos_ >= text_.size(); }
    // Past the end this gives NUL, so callers can look ahead without a bounds check. A NUL in the
    // text looks the same; loops that must tell the two apart ask at_end().
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }
    Location here() const { return {file_, line_, column_}; }

    // Columns count characters, not bytes: UTF-8 continuation bytes do not move them.
    void advance() {
        const char c = text_[pos_++];
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // For example, é is the bytes 0xC3 0xA9: 0xC3 & 0xC0 is 0xC0 and counts, 0xA9 & 0xC0
            // is 0x80 and does not.
            ++column_;
        }
    }

    [[noreturn]] void fail(const Location& where, const std::string& what) const {
        throw CompileError(where, what);
    }

    // True when a line ended on the way.
    bool skip_blanks_and_comments() {
        bool newline = false;
        while (!at_end()) {
            const char c = peek();
            if (c == '\n') {
                newline = true;
                advance();
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                advance();
            } else if (c == '/' && peek(1) == '/') {
                while (!at_end() && peek() != '\n') advance();
            } else if (c == '/' && peek(1) == '*') {
                const Location start = here();
                advance();
                advance();
                while (!(peek() == '*' && peek(1) == '/')) {
                    if (at_end()) fail(start, "comment not closed: expected */");
                    if (peek() == '\n') newline = true;
                    advance();
                }
                advance();
                advance();
            } else if (c == '\\' && (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n'))) {
                // A line continuation: the line goes on.
                while (peek() != '\n') advance();
                // The newline flag stays as it was, so the next token does not count as first on
                // its line, although line_ goes up.
                advance();
            } else {
                break;
            }
        }
        return newline;
    }

    Token next_token() {
        Token token;
        token.where = here();
        const char c = peek();
        if (is_name_start(c)) {
            token.kind = TokenKind::Name;
            while (is_name_char(peek())) {
                token.text += peek();
                advance();
            }
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            token.kind = TokenKind::Number;
            // Letters are taken along with the digits, so 12ab is reported as one bad number
            // instead of splitting into a number and a name.
            while (is_name_char(peek())) {
                token.text += peek();
                advance();
            }
            token.number = parse_number(token.text, token.where);
        } else if (c == '"') {
            token.kind = TokenKind::String;
            read_string(token);
        } else if (kPunctuation.find(c) != std::string_view::npos) {
            token.kind = TokenKind::Punct;
            token.text = std::string(1, c);
            advance();
        } else {
            // Bytes outside printable ASCII are left out of the message: one byte of a longer
            // UTF-8 character would not be readable text.
            const auto byte = static_cast<unsigned char>(c);
            fail(token.where, byte < 0x20 || byte >= 0x7F ? "unexpected character"
                                                          : std::string("unexpected character '") + c + "'");
        }
        return token;
    }

    // Suffix letters are cut first, then the prefix picks the base: 0x1FuL becomes 0x1F, read as 1
    // * 16 + 15 = 31, while 010 gives 8. A lone 0 stays decimal. A sign is never part of the
    // spelling, as - is a token of its own.
    std::int64_t parse_number(const std::string& spelling, const Location& where) const {
        std::size_t end = spelling.size();
        while (end > 0 && std::string_view("uUlL").find(spelling[end - 1]) != std::string_view::npos) --end;
        const std::string_view digits(spelling.data(), end);
        int base = 10;
        std::size_t start = 0;
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            start = 2;
        } else if (digits.size() > 1 && digits[0] == '0') {
            base = 8;
            start = 1;
        }
        if (start == digits.size()) fail(where, "bad number '" + spelling + "'");
        std::int64_t value = 0;
        for (std::size_t i = start; i < digits.size(); ++i) {
            const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(digits[i])));
            // 99 is above every base, so letters past f and underscores fail the same test as an 8
            // in an octal number.
            const int digit = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                              : (d >= 'a' && d <= 'f')                    ? d - 'a' + 10
                                                                          : 99;
            if (digit >= base) fail(where, "bad number '" + spelling + "'");
            value = value * base + digit;
            // Testing after each digit keeps value small enough that the next multiplication
            // cannot overflow 64 bits, however long the spelling. 4294967295 passes, 4294967296
            // fails.
            if (value > kMaxNumber) fail(where, "number '" + spelling + "' does not fit in 32 bits");
        }
        return value;
    }

    // Reads one character of the text, which run() has found to be UTF-8.
    char32_t read_character() {
        const formats::Utf8Character next = formats::decode_utf8(text_.substr(pos_));
        for (std::size_t i = 0; i < next.size; ++i) advance();
        return next.character;
    }

    // An escape after its backslash: the byte it stands for.
    unsigned char read_escape(const Location& where) {
        const char c = peek();
        // Pairs of the letter after the backslash and the byte it gives, hence the step of two in
        // the loop.
        const auto simple = std::string_view("t\tn\nr\ra\ab\bf\fv\v\\\\\"\"''??");
        for (std::size_t i = 0; i < simple.size(); i += 2) {
            if (c == simple[i]) {
                advance();
                return static_cast<unsigned char>(simple[i + 1]);
            }
        }
        unsigned value = 0;
        if (c >= '0' && c <= '7') {
            // At most three digits are taken, so \1012 is the byte 65 followed by the character 2.
            for (int i = 0; i < 3 && peek() >= '0' && peek() <= '7'; ++i) {
                value = value * 8 + static_cast<unsigned>(peek() - '0');
                advance();
            }
        } else if (c == 'x') {
            advance();
            int digits = 0;
            // Unlike in C, the escape ends after two digits: \x414 is the byte 0x41 followed by
            // the character 4.
            while (digits < 2 && std::isxdigit(static_cast<unsigned char>(peek()))) {
                const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(peek())));
                value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(d))
                                                               ? d - '0'
                                                               : d - 'a' + 10);
                advance();
                ++digits;
            }
            if (digits == 0) fail(where, "bad escape: expected hex digits after \\x");
        } else {
            fail(where, "bad escape: expected one of \\t \\n \\r \\a \\\\ \\\" \\ooo \\xhh");
        }
        // Only octal can get here with too much: \777 is 511, while two hex digits end at 255.
        if (value > 0xFF) fail(where, "bad escape: value above 0xFF");
        return static_cast<unsigned char>(value);
    }

    // Fills two spellings side by side: text in code page 850 and utf8 as written, which the image
    // statements use for file names.
    void read_string(Token& token) {
        advance();  // the opening quote
        while (true) {
            if (at_end() || peek() == '\n') fail(token.where, "string not closed: expected \"");
            const Location where = here();
            const char c = peek();
            if (c == '"') {
                advance();
                if (peek() != '"') break;  // "" stands for one quote
                advance();
                token.text += '"';
                token.utf8 += '"';
            } else if (c == '\\') {
                advance();
                // An escape gives a byte, not a character, so it goes into both spellings without
                // conversion.
                const unsigned char byte = read_escape(where);
                if (byte == 0) fail(where, "a NUL character cannot stand inside a string");
                token.text += static_cast<char>(byte);
                token.utf8 += static_cast<char>(byte);
            } else {
                const char32_t character = read_character();
                if (character == 0) fail(where, "a NUL character cannot stand inside a string");
                formats::encode_utf8(character, token.utf8);
                if (const auto byte = to_cp850(character)) {
                    token.text += static_cast<char>(*byte);
                } else if (!token.unconvertible) {
                    // Not an error yet: the character is missing from text but kept in utf8, and
                    // the place of the first one is noted for whoever needs the code page 850
                    // form.
                    token.unconvertible = where;
                }
            }
        }
    }

    std::string_view text_;
    const std::string& file_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace

std::vector<Token> tokenize(std::string_view text, const std::string& file) {
    return Lexer(text, file).run();
}

}  // namespace rc
