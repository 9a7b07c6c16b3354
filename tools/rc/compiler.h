// The compiler as a library: a script file in, the bytes of a resource file out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preprocessor.h"

namespace rc {

// The resource file of script, its includes and images read through read (from the disk unless
// told). Throws CompileError.
std::vector<std::uint8_t> compile_script(const std::string& script,
                                         const std::vector<std::string>& include_dirs,
                                         const FileReader& read = tool_files::read_input);

}  // namespace rc
