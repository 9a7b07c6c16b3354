// Menu templates (RT_MENU), the layout of pm/ctl_menu.h: cb, version 0, code page 850, cItems,
// then the items; a separator carries no text, a MIS_SUBMENU item its pull-down's template
// right after its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rc {

struct MenuItem {
    std::uint16_t style = 0;
    std::uint16_t attribute = 0;
    std::uint16_t id = 0;
    std::string text;  // code page 850
    std::vector<MenuItem> submenu;
};

// The template of a menu's items; nothing when a template passes 65535 bytes.
std::optional<std::vector<std::uint8_t>> write_menu(const std::vector<MenuItem>& items);

}  // namespace rc
