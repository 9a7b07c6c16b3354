// Text from the script's UTF-8 to code page 850, the encoding of every text in the resources.
#pragma once

#include <optional>

namespace rc {

// The code page 850 byte of a character: ASCII and the code page's upper half; control
// characters stand for themselves. Nothing for a character the code page lacks.
std::optional<unsigned char> to_cp850(char32_t character);

}  // namespace rc
