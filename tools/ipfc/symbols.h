// The named symbols of the source language: "&colon." stands for ':', and so on.
#pragma once

#include <optional>
#include <string_view>

namespace ipfc {

// The character symbol `name` (without '&' and '.') stands for; nothing for an unknown name.
// Names are case-sensitive.
std::optional<char32_t> symbol(std::string_view name);

}  // namespace ipfc
