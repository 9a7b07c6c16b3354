#include "controls/control_look.h"

#include <algorithm>
#include <cctype>

namespace pm::controls {

void draw_line(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1) {
    POINTL from{x0, y0};
    POINTL to{x1, y1};
    GpiMove(hps, &from);
    GpiLine(hps, &to);
}

LONG color_param(HWND hwnd, ULONG rgb_id, ULONG index_id, LONG fallback, ULONG options) {
    ULONG rgb = 0;
    if (WinQueryPresParam(hwnd, rgb_id, index_id, nullptr, sizeof rgb, &rgb, QPF_ID2COLORINDEX | options) !=
        sizeof rgb) {
        return fallback;
    }
    // Values below 16 are indexes; the darkest blues are drawn as black or as 0x000010.
    if (rgb < 16) return rgb == 0 ? CLR_BLACK : 0x000010;
    return static_cast<LONG>(rgb);
}

void draw_edge(HPS hps, const RECTL& rect, bool raised, LONG width) {
    const LONG light = raised ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDARK;
    const LONG dark = raised ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONLIGHT;
    for (LONG i = 0; i < width; ++i) {
        const LONG left = rect.xLeft + i, bottom = rect.yBottom + i;
        const LONG right = rect.xRight - 1 - i, top = rect.yTop - 1 - i;
        if (right < left || top < bottom) return;
        GpiSetColor(hps, light);
        draw_line(hps, left, bottom, left, top);
        draw_line(hps, left, top, right, top);
        GpiSetColor(hps, dark);
        draw_line(hps, left + 1, bottom, right, bottom);
        draw_line(hps, right, bottom, right, top - 1);
    }
}

FieldColors field_colors(HWND hwnd, bool enabled) {
    FieldColors colors{};
    colors.back = color_param(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_ENTRYFIELD, QPF_NOINHERIT);
    colors.text = enabled
                      ? color_param(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT)
                      : color_param(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX, CLR_DARKGRAY);
    colors.hilite_back =
        color_param(hwnd, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX, SYSCLR_HILITEBACKGROUND);
    colors.hilite_text =
        color_param(hwnd, PP_HILITEFOREGROUNDCOLOR, PP_HILITEFOREGROUNDCOLORINDEX, SYSCLR_HILITEFOREGROUND);
    return colors;
}

void draw_raised_face(HPS hps, const RECTL& rect) {
    RECTL face = rect;
    WinFillRect(hps, &face, SYSCLR_BUTTONMIDDLE);
    draw_edge(hps, rect, true, 2);
}

void draw_system_menu_glyph(HPS hps, const RECTL& rect) {
    draw_raised_face(hps, rect);
    const LONG cx = rect.xRight - rect.xLeft;
    const LONG middle = rect.yBottom + (rect.yTop - rect.yBottom) / 2;
    const LONG width = std::max<LONG>(4, cx / 2);
    const LONG left = rect.xLeft + (cx - width) / 2;
    RECTL shadow{left + 1, middle - 2, left + width + 1, middle + 1};
    WinFillRect(hps, &shadow, SYSCLR_BUTTONDARK);
    RECTL bar{left, middle - 1, left + width, middle + 2};
    WinFillRect(hps, &bar, SYSCLR_BUTTONLIGHT);
    GpiSetColor(hps, CLR_BLACK);
    POINTL corner{left, middle - 1};
    GpiMove(hps, &corner);
    POINTL opposite{left + width - 1, middle + 1};
    GpiBox(hps, DRO_OUTLINE, &opposite, 0, 0);
}

unsigned char mnemonic_of(const char* text) {
    if (text == nullptr) return 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '~') continue;
        if (p[1] == '~') {
            ++p;  // "~~" is a tilde itself
            continue;
        }
        return static_cast<unsigned char>(p[1]);
    }
    return 0;
}

bool matches_mnemonic(const char* text, unsigned character) {
    const unsigned char mnemonic = mnemonic_of(text);
    if (mnemonic == 0 || character == 0 || character > 0xFF) return false;
    return std::toupper(mnemonic) == std::toupper(static_cast<int>(character));
}

}  // namespace pm::controls
