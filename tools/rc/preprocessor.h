// The preprocessor: #include "file" (looked for beside the including file, then in the include
// directories in order), #define NAME tokens, #undef, #ifdef / #ifndef / #else / #endif, and
// #pragma once; other #pragma lines are ignored. RC_INVOKED is defined, so that a header shared
// with C++ can keep its declarations from the compiler. Names defined by #define are replaced
// by their tokens wherever they stand outside directives.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "input_file.h"
#include "token.h"

namespace rc {

// The text of a file, or why there is none.
using FileReader = std::function<tool_files::FileText(const std::string& path)>;

// The path and text of the file `name` that `from` names (an include, an image): looked for beside
// from's file, then in the include directories in order. The first that can be read is taken;
// when none can, throws CompileError: "cannot find KIND 'name'" when no candidate exists, else
// why the first that exists cannot be read (not a regular file, or the system's reason).
std::pair<std::string, std::string> find_file(const std::string& name, const std::string& kind,
                                              const Location& from,
                                              const std::vector<std::string>& include_dirs,
                                              const FileReader& read);

// The tokens of main_file with its includes in place, directives done, names replaced; the last
// token is an End. Throws CompileError.
std::vector<Token> preprocess(const std::string& main_file, const std::vector<std::string>& include_dirs,
                              const FileReader& read);

}  // namespace rc
