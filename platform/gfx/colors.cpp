// The default and system colour tables (see colors.h).
#include "gfx/colors.h"

#include <array>

namespace pm::gfx {
namespace {

constexpr LONG kFirstDefaultIndex = CLR_WHITE;
constexpr LONG kLastDefaultIndex = CLR_PALEGRAY;
constexpr LONG kFirstSystemIndex = SYSCLR_SHADOWHILITEBGND;
constexpr LONG kLastSystemIndex = SYSCLR_HELPHILITE;
constexpr LONG kLastRgb = 0xFFFFFF;

// CLR_WHITE (-2) .. CLR_PALEGRAY (15). On the screen the neutral colour is black and the
// background white.
constexpr std::array<ULONG, kLastDefaultIndex - kFirstDefaultIndex + 1> kDefaultTable = {
    0xFFFFFF,  // CLR_WHITE
    0x000000,  // CLR_BLACK
    0xFFFFFF,  // CLR_BACKGROUND
    0x0000FF,  // CLR_BLUE
    0xFF0000,  // CLR_RED
    0xFF00FF,  // CLR_PINK
    0x00FF00,  // CLR_GREEN
    0x00FFFF,  // CLR_CYAN
    0xFFFF00,  // CLR_YELLOW
    0x000000,  // CLR_NEUTRAL
    0x808080,  // CLR_DARKGRAY
    0x000080,  // CLR_DARKBLUE
    0x800000,  // CLR_DARKRED
    0x800080,  // CLR_DARKPINK
    0x008000,  // CLR_DARKGREEN
    0x008080,  // CLR_DARKCYAN
    0x808000,  // CLR_BROWN
    0xCCCCCC,  // CLR_PALEGRAY
};

// SYSCLR_SHADOWHILITEBGND (-50) .. SYSCLR_HELPHILITE (-10): light grey faces and dialogs, white
// windows, black text, pale yellow entry fields, a dark blue active title bar with white text,
// a grey inactive one, and a plain dark cyan desktop.
constexpr std::array<ULONG, kLastSystemIndex - kFirstSystemIndex + 1> kSystemTable = {
    0x808080,  // SYSCLR_SHADOWHILITEBGND
    0xFFFFFF,  // SYSCLR_SHADOWHILITEFGND
    0x808080,  // SYSCLR_SHADOWTEXT
    0xFFFFCC,  // SYSCLR_ENTRYFIELD
    0x808080,  // SYSCLR_MENUDISABLEDTEXT
    0xFFFFFF,  // SYSCLR_MENUHILITE
    0x808080,  // SYSCLR_MENUHILITEBGND
    0xCCCCCC,  // SYSCLR_PAGEBACKGROUND
    0xCCCCCC,  // SYSCLR_FIELDBACKGROUND
    0xFFFFFF,  // SYSCLR_BUTTONLIGHT
    0xCCCCCC,  // SYSCLR_BUTTONMIDDLE
    0x808080,  // SYSCLR_BUTTONDARK
    0x000000,  // SYSCLR_BUTTONDEFAULT
    0x808080,  // SYSCLR_TITLEBOTTOM
    0x808080,  // SYSCLR_SHADOW
    0xFFFFFF,  // SYSCLR_ICONTEXT
    0xCCCCCC,  // SYSCLR_DIALOGBACKGROUND
    0xFFFFFF,  // SYSCLR_HILITEFOREGROUND
    0x808080,  // SYSCLR_HILITEBACKGROUND
    0xCCCCCC,  // SYSCLR_INACTIVETITLETEXTBGND
    0x000080,  // SYSCLR_ACTIVETITLETEXTBGND
    0x808080,  // SYSCLR_INACTIVETITLETEXT
    0xFFFFFF,  // SYSCLR_ACTIVETITLETEXT
    0x000000,  // SYSCLR_OUTPUTTEXT
    0x000000,  // SYSCLR_WINDOWSTATICTEXT
    0xCCCCCC,  // SYSCLR_SCROLLBAR
    0x008080,  // SYSCLR_BACKGROUND
    0x000080,  // SYSCLR_ACTIVETITLE
    0xCCCCCC,  // SYSCLR_INACTIVETITLE
    0xCCCCCC,  // SYSCLR_MENU
    0xFFFFFF,  // SYSCLR_WINDOW
    0x000000,  // SYSCLR_WINDOWFRAME
    0x000000,  // SYSCLR_MENUTEXT
    0x000000,  // SYSCLR_WINDOWTEXT
    0xFFFFFF,  // SYSCLR_TITLETEXT
    0xCCCCCC,  // SYSCLR_ACTIVEBORDER
    0xCCCCCC,  // SYSCLR_INACTIVEBORDER
    0xFFFFFF,  // SYSCLR_APPWORKSPACE
    0xFFFFFF,  // SYSCLR_HELPBACKGROUND
    0x000000,  // SYSCLR_HELPTEXT
    0x000080,  // SYSCLR_HELPHILITE
};

}  // namespace

std::optional<ULONG> color_index_to_rgb(LONG index) {
    if (index >= kFirstDefaultIndex && index <= kLastDefaultIndex) {
        return kDefaultTable[static_cast<std::size_t>(index - kFirstDefaultIndex)];
    }
    if (index >= kFirstSystemIndex && index <= kLastSystemIndex) {
        return kSystemTable[static_cast<std::size_t>(index - kFirstSystemIndex)];
    }
    return std::nullopt;
}

bool is_valid_color(LONG color) {
    return color == CLR_DEFAULT || (color > kLastDefaultIndex && color <= kLastRgb) ||
           color_index_to_rgb(color).has_value();
}

ULONG rgb_of(LONG color, ColorRole role) {
    if (color == CLR_DEFAULT) color = role == ColorRole::kForeground ? CLR_NEUTRAL : CLR_BACKGROUND;
    if (color > kLastDefaultIndex && color <= kLastRgb) return static_cast<ULONG>(color);
    return color_index_to_rgb(color).value_or(0x000000);
}

}  // namespace pm::gfx
