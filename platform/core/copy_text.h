// Copies a string out to a caller's buffer of cch characters, truncated and NUL-terminated,
// as the API's text queries do. Gives the number of characters copied.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "pm/types.h"

namespace pm::core {

inline LONG copy_text(std::string_view text, LONG cch, PCHAR buffer) {
    if (buffer == nullptr || cch <= 0) return 0;
    const auto length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(cch - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<LONG>(length);
}

}  // namespace pm::core
