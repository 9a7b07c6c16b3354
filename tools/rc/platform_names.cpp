/*
 * Translates between platform names and their numbers. The generated list is expanded through
 * RC_NAME into one table, sorted by name when the program starts; looking up a name is a binary
 * search, looking up a value a linear scan.
 */
#include "platform_names.h"

#include <pm/bitmap_file.h>
#include <pm/pm.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

namespace rc {
namespace {

struct Name {
    std::string_view name;
    std::int64_t value;
};

// Predefined classes are pointers holding 0xFFFF0000 | number; the number is what templates
// store.
template <typename T>
std::int64_t value_of(T value) {
    // A pointer needs its own cast: 0xFFFF0003 becomes 3.
    if constexpr (std::is_pointer_v<T>) {
        return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(value) & 0xFFFFu);
    } else {
        return static_cast<std::int64_t>(value);
    }
}

// #macro keeps the spelling, while the argument of value_of is expanded to the value.
#define RC_NAME(macro) Name{#macro, value_of(macro)},
const auto kNames = [] {
    auto names = std::to_array<Name>({
#include "platform_names.inc"
    });
    // lower_bound in platform_value depends on this order.
    std::ranges::sort(names, {}, &Name::name);
    return names;
}();
#undef RC_NAME

}  // namespace

std::optional<std::int64_t> platform_value(std::string_view name) {
    // lower_bound may stop at the next greater name, hence the comparison below.
    const auto found = std::ranges::lower_bound(kNames, name, {}, &Name::name);
    if (found == kNames.end() || found->name != name) return std::nullopt;
    return found->value;
}

// When names share a value, the alphabetically first one with the prefix is returned.
std::string platform_name(std::string_view prefix, std::int64_t value) {
    for (const Name& entry : kNames) {
        if (entry.name.starts_with(prefix) && entry.value == value) return std::string(entry.name);
    }
    return {};
}

}  // namespace rc
