// The preprocessor: #include "file" (looked for beside the including file, then in the include
// directories in order), #define NAME tokens, #undef, #ifdef / #ifndef / #else / #endif, and
// #pragma once; other #pragma lines are ignored. RC_INVOKED is defined, so that a header shared
// with C++ can keep its declarations from the compiler. Names defined by #define are replaced
// by their tokens wherever they stand outside directives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "token.h"

namespace rc {

// The text of a file, or nothing when it cannot be read.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

// The tokens of main_file with its includes in place, directives done, names replaced; the last
// token is an End. Throws CompileError.
std::vector<Token> preprocess(const std::string& main_file, const std::vector<std::string>& include_dirs,
                              const FileReader& read);

}  // namespace rc
