// How menus look: an action bar is a light grey strip with its item
// texts side by side in black, mnemonics underlined; a pull-down a raised box outlined in black
// with its items one under another, a check mark left of a checked item's text, the accelerator
// text right-aligned, an arrow at the right of an item with a cascaded pull-down and separators
// as etched lines. The highlighted item is drawn in the highlight colours, disabled items' texts
// in grey. A title-bar button (the system menu) is the raised button with a light bar across it.
//
// Colours come from the menu's presentation parameters where it has them.
#include "controls/control_look.h"
#include "controls/menu.h"

namespace pm::controls {

namespace {

struct Colors {
    LONG back, text, hilite_back, hilite_text, disabled_text;
};

Colors colors_of(HWND hwnd) {
    return Colors{
        color_param(hwnd, PP_MENUBACKGROUNDCOLOR, PP_MENUBACKGROUNDCOLORINDEX, SYSCLR_MENU),
        color_param(hwnd, PP_MENUFOREGROUNDCOLOR, PP_MENUFOREGROUNDCOLORINDEX, SYSCLR_MENUTEXT),
        color_param(hwnd, PP_MENUHILITEBGNDCOLOR, PP_MENUHILITEBGNDCOLORINDEX, SYSCLR_MENUHILITEBGND),
        color_param(hwnd, PP_MENUHILITEFGNDCOLOR, PP_MENUHILITEFGNDCOLORINDEX, SYSCLR_MENUHILITE),
        color_param(hwnd, PP_MENUDISABLEDFGNDCOLOR, PP_MENUDISABLEDFGNDCOLORINDEX, SYSCLR_MENUDISABLEDTEXT),
    };
}

void draw_text(HPS hps, const std::string& text, RECTL rect, LONG color, LONG back, ULONG placement) {
    if (text.empty() || rect.xRight <= rect.xLeft) return;
    WinDrawText(hps, static_cast<LONG>(text.size()), text.c_str(), &rect, color, back,
                placement | DT_VCENTER | DT_MNEMONIC);
}

// A tick in the check room of a line.
void draw_check_mark(HPS hps, const RECTL& line, LONG color) {
    GpiSetColor(hps, color);
    const LONG left = line.xLeft + 3, middle = (line.yBottom + line.yTop) / 2;
    for (LONG thick = 0; thick < 2; ++thick) {
        draw_line(hps, left, middle + thick, left + 3, middle - 3 + thick);
        draw_line(hps, left + 3, middle - 3 + thick, left + 9, middle + 3 + thick);
    }
}

// A small solid triangle pointing right, in the arrow room of a line.
void draw_cascade_arrow(HPS hps, const RECTL& line, LONG color) {
    GpiSetColor(hps, color);
    const LONG left = line.xRight - kArrowRoom + 5, middle = (line.yBottom + line.yTop) / 2;
    for (LONG i = 0; i < 4; ++i) draw_line(hps, left + i, middle - 3 + i, left + i, middle + 3 - i);
}

void draw_separator(HPS hps, const RECTL& line) {
    const LONG middle = (line.yBottom + line.yTop) / 2;
    GpiSetColor(hps, SYSCLR_BUTTONDARK);
    draw_line(hps, line.xLeft + 2, middle, line.xRight - 3, middle);
    GpiSetColor(hps, SYSCLR_BUTTONLIGHT);
    draw_line(hps, line.xLeft + 2, middle - 1, line.xRight - 3, middle - 1);
}

// The colours one item is drawn in: its text colour, and its background.
struct ItemColors {
    LONG text, back;
};

ItemColors item_colors(const Colors& colors, const MenuItem& item, bool hilited) {
    const LONG back = hilited ? colors.hilite_back : colors.back;
    if ((item.attribute & MIA_DISABLED) != 0) return ItemColors{colors.disabled_text, back};
    return ItemColors{hilited ? colors.hilite_text : colors.text, back};
}

void draw_bar_item(HPS hps, const Colors& colors, const MenuItem& item, const RECTL& rect, bool hilited) {
    const ItemColors use = item_colors(colors, item, hilited);
    fill_rect(hps, rect, use.back);
    draw_text(hps, left_text(item), rect, use.text, use.back, DT_CENTER);
}

void draw_pull_down_item(HPS hps, const Colors& colors, const MenuItem& item, const RECTL& rect,
                         bool hilited) {
    if ((item.style & MIS_SEPARATOR) != 0) {
        fill_rect(hps, rect, colors.back);
        draw_separator(hps, rect);
        return;
    }
    const ItemColors use = item_colors(colors, item, hilited);
    fill_rect(hps, rect, use.back);
    const RECTL text_rect{rect.xLeft + kCheckRoom, rect.yBottom, rect.xRight - kArrowRoom, rect.yTop};
    draw_text(hps, left_text(item), text_rect, use.text, use.back, DT_LEFT);
    draw_text(hps, right_text(item), text_rect, use.text, use.back, DT_RIGHT);
    if ((item.attribute & MIA_CHECKED) != 0) draw_check_mark(hps, rect, use.text);
    if (item.submenu != NULLHANDLE) draw_cascade_arrow(hps, rect, use.text);
}

void draw_title_button_item(HPS hps, const RECTL& rect, bool hilited) {
    draw_system_menu_glyph(hps, rect);
    if (hilited) draw_edge(hps, rect, false, 2);  // pressed in while its pull-down is open
}

void draw_item(HPS hps, HWND hwnd, const Colors& colors, const MenuItem& item, const RECTL& rect,
               bool hilited) {
    switch (menu_kind(hwnd)) {
        case MenuKind::kTitleButton: draw_title_button_item(hps, rect, hilited); break;
        case MenuKind::kActionBar: draw_bar_item(hps, colors, item, rect, hilited); break;
        case MenuKind::kPullDown: draw_pull_down_item(hps, colors, item, rect, hilited); break;
    }
}

// The pull-down's box: a black outline round a raised edge.
void draw_pull_down_frame(HPS hps, const RECTL& all) {
    GpiSetColor(hps, CLR_BLACK);
    POINTL corner{all.xLeft, all.yBottom};
    GpiMove(hps, &corner);
    POINTL opposite{all.xRight - 1, all.yTop - 1};
    GpiBox(hps, DRO_OUTLINE, &opposite, 0, 0);
    draw_edge(hps, RECTL{all.xLeft + 1, all.yBottom + 1, all.xRight - 1, all.yTop - 1}, true, 1);
}

}  // namespace

void paint_menu(HWND hwnd, const Menu& menu) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (hps == NULLHANDLE) return;
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    const Colors colors = colors_of(hwnd);
    fill_rect(hps, all, colors.back);
    if (menu_kind(hwnd) == MenuKind::kPullDown) draw_pull_down_frame(hps, all);
    const std::vector<RECTL> rects = item_rects(hwnd, menu);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        draw_item(hps, hwnd, colors, menu.items[i], rects[i], static_cast<LONG>(i) == menu.selected);
    }
    WinEndPaint(hps);
}

void repaint_item(HWND hwnd, const Menu& menu, LONG index) {
    if (!valid_index(menu, index)) return;
    RECTL rect = item_rects(hwnd, menu)[static_cast<std::size_t>(index)];
    WinInvalidateRect(hwnd, &rect, FALSE);
}

}  // namespace pm::controls
