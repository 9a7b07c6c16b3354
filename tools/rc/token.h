// The tokens of a script, after the lexer and before the parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "diagnostics.h"

namespace rc {

enum class TokenKind { Name, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    // A name, a punctuation character, or a string's text in code page 850.
    std::string text;
    // A string as written, escapes decoded, still in UTF-8: file names.
    std::string utf8;
    std::int64_t number = 0;
    Location where;
    bool first_on_line = false;  // where preprocessing directives may start
    // Where a string holds a character code page 850 lacks; using it as text is then an error.
    std::optional<Location> unconvertible;

    bool is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
    bool is_name(std::string_view t) const { return is(TokenKind::Name, t); }
    bool is_punct(char c) const { return kind == TokenKind::Punct && text.size() == 1 && text[0] == c; }
};

}  // namespace rc
