// Splits one file's text into tokens: names, numbers (decimal, 0x hex, 0 octal, C suffixes u
// and l allowed), strings ("..." with \t \n \r \a \\ \" \ooo \xhh escapes and "" for a quote),
// punctuation. C and C++ comments are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "token.h"

namespace rc {

// Throws CompileError at the first malformed token.
std::vector<Token> tokenize(std::string_view text, const std::string& file);

}  // namespace rc
