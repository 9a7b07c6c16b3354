// The platform's names that scripts may use in numbers (WS_VISIBLE, BS_PUSHBUTTON, PP_*,
// SYSCLR_*, VK_F3, WC_BUTTON, ...), with the values of the platform's own headers: the table is
// made from the macros of platform/include/pm when the build is configured, so it holds every
// name of the chosen prefixes and no number can drift from the platform's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rc {

// The value of a platform name; a WC_ class gives its predefined class number.
std::optional<std::int64_t> platform_value(std::string_view name);

// The first name with the prefix (say "PP_") whose value is value, or "" when there is none.
std::string platform_name(std::string_view prefix, std::int64_t value);

}  // namespace rc
