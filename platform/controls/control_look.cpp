#include "controls/control_look.h"

#include <algorithm>
#include <cctype>

namespace pm::controls {

RECTL inset(const RECTL& rect, LONG by) {
    return RECTL{rect.xLeft + by, rect.yBottom + by, rect.xRight - by, rect.yTop - by};
}

void fill_rect(HPS hps, RECTL rect, LONG color) {
    if (rect.xRight > rect.xLeft && rect.yTop > rect.yBottom) WinFillRect(hps, &rect, color);
}

// The line takes whatever colour GpiSetColor last put in hps, so the caller sets it first.
void draw_line(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1) {
    POINTL from{x0, y0};
    POINTL to{x1, y1};
    GpiMove(hps, &from);
    GpiLine(hps, &to);
}

LONG color_param(HWND hwnd, ULONG rgb_id, ULONG index_id, LONG fallback, ULONG options) {
    ULONG rgb = 0;
    // QPF_ID2COLORINDEX has an index attribute come back as RGB, so one conversion serves both
    // kinds. A result of any other length counts as no colour.
    if (WinQueryPresParam(hwnd, rgb_id, index_id, nullptr, sizeof rgb, &rgb, QPF_ID2COLORINDEX | options) !=
        sizeof rgb) {
        return fallback;
    }
    return rgb_color(rgb);
}

LONG rgb_color(ULONG rgb) {
    // 0 becomes CLR_BLACK and 1 to 15 become 0x000010; 16 is the first value that passes
    // unchanged.
    if (rgb < 16) return rgb == 0 ? CLR_BLACK : 0x000010;
    return static_cast<LONG>(rgb);
}

void draw_edge(HPS hps, const RECTL& rect, bool raised, LONG width) {
    const LONG light = raised ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDARK;
    const LONG dark = raised ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONLIGHT;
    for (LONG i = 0; i < width; ++i) {
        const LONG left = rect.xLeft + i, bottom = rect.yBottom + i;
        const LONG right = rect.xRight - 1 - i, top = rect.yTop - 1 - i;
        // Each ring lies one pixel further in. A 4 by 4 rect at the origin with width 3 draws
        // rings 0..3 and 1..2, then stops because left is 2 and right is 1.
        if (right < left || top < bottom) return;
        GpiSetColor(hps, light);
        draw_line(hps, left, bottom, left, top);
        draw_line(hps, left, top, right, top);
        GpiSetColor(hps, dark);
        // Starting one pixel in here, and ending one short on the right side, leaves the bottom
        // left and top right corners in the light colour.
        draw_line(hps, left + 1, bottom, right, bottom);
        draw_line(hps, right, bottom, right, top - 1);
    }
}

void draw_triangle(HPS hps, const RECTL& rect, Pointing pointing, LONG color) {
    const LONG cx = rect.xRight - rect.xLeft, cy = rect.yTop - rect.yBottom;
    const LONG rows = std::max<LONG>(2, std::min(cx, cy) / 3);  // apex to base
    const LONG mid_x = rect.xLeft + cx / 2, mid_y = rect.yBottom + cy / 2;
    GpiSetColor(hps, color);
    for (LONG row = 0; row < rows; ++row) {
        const LONG half = row;
        const LONG step = row - rows / 2;  // the triangle's middle row at the centre
        switch (pointing) {
            case Pointing::kUp: draw_line(hps, mid_x - half, mid_y - step, mid_x + half, mid_y - step); break;
            case Pointing::kDown:
                draw_line(hps, mid_x - half, mid_y + step, mid_x + half, mid_y + step);
                break;
            case Pointing::kLeft:
                draw_line(hps, mid_x + step, mid_y - half, mid_x + step, mid_y + half);
                break;
            case Pointing::kRight:
                draw_line(hps, mid_x - step, mid_y - half, mid_x - step, mid_y + half);
                break;
        }
    }
}

FieldColors field_colors(HWND hwnd, bool enabled) {
    FieldColors colors{};
    colors.back =
        color_param(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_ENTRYFIELD, QPF_NOINHERIT);
    colors.text = enabled ? color_param(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT)
                          : color_param(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX,
                                        CLR_DARKGRAY);
    colors.hilite_back =
        color_param(hwnd, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX, SYSCLR_HILITEBACKGROUND);
    colors.hilite_text =
        color_param(hwnd, PP_HILITEFOREGROUNDCOLOR, PP_HILITEFOREGROUNDCOLORINDEX, SYSCLR_HILITEFOREGROUND);
    return colors;
}

namespace {}  // namespace

void draw_field_border(HPS hps, const RECTL& rect) {
    draw_edge(hps, rect, false, 1);
    const LONG left = rect.xLeft + 1, bottom = rect.yBottom + 1, right = rect.xRight - 1, top = rect.yTop - 1;
    // The four strips meet without overlapping. For a 10 by 10 rect at the origin they cover the
    // top at y 8 (x 1..8), the left at x 1 (y 1..7), the bottom at y 1 (x 2..8) and the right at x
    // 8 (y 2..7).
    fill_rect(hps, RECTL{left, top - 1, right, top}, SYSCLR_WINDOWFRAME);
    fill_rect(hps, RECTL{left, bottom, left + 1, top - 1}, SYSCLR_WINDOWFRAME);
    fill_rect(hps, RECTL{left + 1, bottom, right, bottom + 1}, SYSCLR_BUTTONMIDDLE);
    fill_rect(hps, RECTL{right - 1, bottom + 1, right, top - 1}, SYSCLR_BUTTONMIDDLE);
}

void draw_raised_face(HPS hps, const RECTL& rect) {
    RECTL face = rect;
    WinFillRect(hps, &face, SYSCLR_BUTTONMIDDLE);
    draw_edge(hps, rect, true, 2);
}

void draw_focus_rect(HPS hps, const RECTL& rect, LONG color) {
    const LONG right = rect.xRight - 1, top = rect.yTop - 1;
    if (right <= rect.xLeft || top <= rect.yBottom) return;
    const auto dot = [&](LONG x, LONG y) {
        // Parity is taken from the coordinates, not counted along the side, so the dots keep
        // alternating round the corners.
        if (((x + y) & 1) != 0) return;
        RECTL pixel{x, y, x + 1, y + 1};
        WinFillRect(hps, &pixel, color);
    };
    for (LONG x = rect.xLeft; x <= right; ++x) {
        dot(x, rect.yBottom);
        dot(x, top);
    }
    for (LONG y = rect.yBottom + 1; y < top; ++y) {
        dot(rect.xLeft, y);
        dot(right, y);
    }
}

void draw_system_menu_glyph(HPS hps, const RECTL& rect) {
    draw_raised_face(hps, rect);
    const LONG cx = rect.xRight - rect.xLeft;
    const LONG middle = rect.yBottom + (rect.yTop - rect.yBottom) / 2;
    const LONG width = std::max<LONG>(4, cx / 2);
    const LONG left = rect.xLeft + (cx - width) / 2;
    // The shadow goes first, one pixel right and down, so that the bar covers all but its edge.
    // The outline then takes the bar's outer pixels, leaving one light row at middle.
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
        // A "~" at the very end yields the terminator, which is 0 and so reads as no mnemonic.
        return static_cast<unsigned char>(p[1]);
    }
    return 0;
}

bool matches_mnemonic(const char* text, unsigned character) {
    const unsigned char mnemonic = mnemonic_of(text);
    // Values above 0xFF must go before toupper, which is defined only for unsigned char values and
    // EOF.
    if (mnemonic == 0 || character == 0 || character > 0xFF) return false;
    return std::toupper(mnemonic) == std::toupper(static_cast<int>(character));
}

}  // namespace pm::controls
