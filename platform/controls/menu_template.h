// Reading menu templates (the layout is in pm/ctl_menu.h): bytes from outside, checked against
// their own sizes before anything is made from them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pm/types.h"

namespace pm::controls {

// One item of a template, with the items of its pull-down (MIS_SUBMENU) nested in it.
struct TemplateItem {
    USHORT style = 0;
    USHORT attribute = 0;
    USHORT id = 0;
    std::string text;                   // empty for separators
    std::vector<TemplateItem> submenu;  // MIS_SUBMENU only
};

// How deeply templates may nest: the action bar's items and pull-downs 32 levels below.
inline constexpr int kMaxMenuDepth = 32;

// The items of the template at the start of bytes; nullopt when its cb does not fit in bytes,
// its version is not 0, or a count, a text or a nested template runs past its cb, or the
// nesting is deeper than kMaxMenuDepth.
std::optional<std::vector<TemplateItem>> read_menu_template(std::span<const std::uint8_t> bytes);

}  // namespace pm::controls
