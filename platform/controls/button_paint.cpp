// How buttons look: a push button is a light grey face with a raised
// 2-pixel edge, sunken while it is pressed, its text centred in black with the mnemonic
// underlined, a thin black frame round it while it is the default button and a dotted rectangle
// round its text while it has the focus. A check box is a small white square with a sunken
// edge and a check mark, a radio button a white circle with a black dot, both left of their
// text. Disabled buttons draw their text in dark grey. A user button is drawn by its owner.
//
// Colours come from the window's presentation parameters where it has them: the background
// (a push button's face: its own parameter only, since the parent's background is not a face
// colour), the foreground and the disabled foreground.
#include <algorithm>
#include <string>

#include "controls/button.h"
#include "controls/control_look.h"
#include "pm/gpi.h"

namespace pm::controls {

namespace {

struct Colors {
    LONG back;
    LONG text;
};

Colors colors_of(HWND hwnd, ButtonKind kind) {
    const bool face = kind == ButtonKind::kPush || kind == ButtonKind::kUser;
    Colors colors{};
    colors.back =
        face ? color_param(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_BUTTONMIDDLE,
                           QPF_NOINHERIT)
             : color_param(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND);
    if (!WinIsWindowEnabled(hwnd)) {
        colors.text =
            color_param(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX, CLR_DARKGRAY);
    } else {
        colors.text = color_param(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
    }
    return colors;
}

// The text in rect with flags (placement), and the focus emphasis round it when asked.
void draw_label(HPS hps, const std::string& text, RECTL rect, const Colors& colors, ULONG placement,
                bool focus) {
    if (text.empty() || rect.xRight <= rect.xLeft || rect.yTop <= rect.yBottom) return;
    const ULONG flags = placement | DT_MNEMONIC;
    const auto length = static_cast<LONG>(text.size());
    WinDrawText(hps, length, text.c_str(), &rect, colors.text, colors.back, flags);
    if (!focus) return;
    RECTL extent = rect;
    WinDrawText(hps, length, text.c_str(), &extent, colors.text, colors.back, flags | DT_QUERYEXTENT);
    RECTL around = inset(extent, -1);
    around.xLeft = std::max(around.xLeft, rect.xLeft);
    around.yBottom = std::max(around.yBottom, rect.yBottom);
    around.xRight = std::min(around.xRight, rect.xRight);
    around.yTop = std::min(around.yTop, rect.yTop);
    draw_focus_rect(hps, around, colors.text);
}

void draw_push_button(HPS hps, HWND hwnd, const Button& button, RECTL rect) {
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    const Colors colors = colors_of(hwnd, ButtonKind::kPush);
    if ((style & BS_DEFAULT) != 0) {
        WinDrawBorder(hps, &rect, 1, 1, CLR_BLACK, CLR_BLACK, DB_STANDARD);
        rect = inset(rect, 1);
    }
    fill_rect(hps, rect, colors.back);
    const bool edges = (style & BS_NOBORDER) == 0;
    if (edges) draw_edge(hps, rect, !button.hilited, 2);
    RECTL text_rect = inset(rect, edges ? 2 : 0);
    if (button.hilited) {  // the text moves with the pressed face
        text_rect.xLeft += 1;
        text_rect.xRight += 1;
        text_rect.yBottom -= 1;
        text_rect.yTop -= 1;
    }
    draw_label(hps, button_text(hwnd), text_rect, colors, DT_CENTER | DT_VCENTER, button.has_focus);
}

// The square or circle of a check box or radio button: its size and place at the left.
RECTL mark_rect(const RECTL& rect) {
    const LONG size = std::min<LONG>(12, rect.yTop - rect.yBottom);
    const LONG bottom = rect.yBottom + (rect.yTop - rect.yBottom - size) / 2;
    return RECTL{rect.xLeft, bottom, rect.xLeft + size, bottom + size};
}

void draw_check_mark(HPS hps, const RECTL& box, LONG color) {
    GpiSetColor(hps, color);
    const LONG left = box.xLeft + 3, right = box.xRight - 4;
    const LONG low = box.yBottom + 3, mid = box.yBottom + (box.yTop - box.yBottom) / 2;
    for (LONG thick = 0; thick < 2; ++thick) {  // two pixels thick
        draw_line(hps, left, mid + thick, left + 2, low + thick);
        draw_line(hps, left + 2, low + thick, right, box.yTop - 4 + thick);
    }
}

void draw_check_box(HPS hps, const Button& button, const RECTL& box) {
    draw_edge(hps, box, false, 1);
    const RECTL inside = inset(box, 1);
    const bool indeterminate = button.check == 2;
    fill_rect(hps, inside, button.hilited || indeterminate ? SYSCLR_BUTTONMIDDLE : SYSCLR_WINDOW);
    if (button.check != 0) draw_check_mark(hps, box, indeterminate ? CLR_DARKGRAY : CLR_BLACK);
}

void draw_radio_circle(HPS hps, const Button& button, const RECTL& box) {
    POINTL corner{box.xLeft, box.yBottom};
    POINTL opposite{box.xRight - 1, box.yTop - 1};
    const LONG size = box.xRight - box.xLeft;
    GpiSetColor(hps, SYSCLR_BUTTONDARK);
    GpiMove(hps, &corner);
    GpiBox(hps, DRO_FILL, &opposite, size, size);
    GpiSetColor(hps, button.hilited ? SYSCLR_BUTTONMIDDLE : SYSCLR_WINDOW);
    POINTL inner_corner{box.xLeft + 1, box.yBottom + 1};
    POINTL inner_opposite{box.xRight - 2, box.yTop - 2};
    GpiMove(hps, &inner_corner);
    GpiBox(hps, DRO_FILL, &inner_opposite, size - 2, size - 2);
    if (button.check == 0) return;
    const LONG dot = std::max<LONG>(2, size / 2);
    const LONG from = (size - dot) / 2;
    POINTL dot_corner{box.xLeft + from, box.yBottom + from};
    POINTL dot_opposite{box.xLeft + from + dot - 1, box.yBottom + from + dot - 1};
    GpiSetColor(hps, CLR_BLACK);
    GpiMove(hps, &dot_corner);
    GpiBox(hps, DRO_FILL, &dot_opposite, dot, dot);
}

void draw_check_or_radio(HPS hps, HWND hwnd, const Button& button, const RECTL& rect, ButtonKind kind) {
    const Colors colors = colors_of(hwnd, kind);
    fill_rect(hps, rect, colors.back);
    const RECTL box = mark_rect(rect);
    if (kind == ButtonKind::kRadio) {
        draw_radio_circle(hps, button, box);
    } else {
        draw_check_box(hps, button, box);
    }
    const RECTL text_rect{box.xRight + 4, rect.yBottom, rect.xRight, rect.yTop};
    draw_label(hps, button_text(hwnd), text_rect, colors, DT_LEFT | DT_VCENTER, button.has_focus);
}

// A user button's owner draws it; without an owner the face stays plain.
void paint_user_button(HPS hps, HWND hwnd, Button& button, const RECTL& rect) {
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    USERBUTTON record{hwnd, hps, user_button_state(hwnd, button), button.painted_state};
    button.painted_state = record.fsState;
    if (owner == NULLHANDLE) {
        fill_rect(hps, rect, colors_of(hwnd, ButtonKind::kUser).back);
        return;
    }
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, BN_PAINT), MPFROMP(&record));
}

}  // namespace

ULONG user_button_state(HWND hwnd, const Button& button) {
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    ULONG state = 0;
    if (button.hilited) state |= BDS_HILITED;
    if ((style & WS_DISABLED) != 0) state |= BDS_DISABLED;
    if ((style & BS_DEFAULT) != 0) state |= BDS_DEFAULT;
    return state;
}

void paint_button(HWND hwnd, Button& button) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (hps == NULLHANDLE) return;
    RECTL rect{};
    WinQueryWindowRect(hwnd, &rect);
    const ButtonKind kind = button_kind(WinQueryWindowULong(hwnd, QWL_STYLE));
    switch (kind) {
        case ButtonKind::kPush: draw_push_button(hps, hwnd, button, rect); break;
        case ButtonKind::kCheckBox:
        case ButtonKind::kRadio: draw_check_or_radio(hps, hwnd, button, rect, kind); break;
        case ButtonKind::kUser: paint_user_button(hps, hwnd, button, rect); break;
    }
    WinEndPaint(hps);
}

}  // namespace pm::controls
