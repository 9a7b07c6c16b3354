// How a static looks: text placed by its DT_* style bits, the etched group-box frame with its
// text in the top edge, a bitmap at the upper left corner, a pointer in the middle, and the
// filled and outlined rectangles, in the colours of its presentation parameters or the system's.
#include <string>

#include "controls/static_control.h"
#include "core/pointer_image.h"
#include "pm/gpi.h"

namespace pm::controls {

namespace {

// The DT_* flags a text static takes from its style.
constexpr ULONG kTextFlags =
    DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_HALFTONE | DT_MNEMONIC | DT_WORDBREAK;

// A colour from the window's presentation parameters (the RGB one, then the index one), else
// fallback. A presentation space takes values up to 15 as indexes, so the few RGB values that
// low (all but black) are drawn as black.
LONG color_of(HWND hwnd, ULONG rgb_id, ULONG index_id, LONG fallback) {
    ULONG id = 0;
    LONG rgb = 0;
    if (WinQueryPresParam(hwnd, rgb_id, index_id, &id, sizeof rgb, &rgb, QPF_ID2COLORINDEX) != sizeof rgb) {
        return fallback;
    }
    return rgb <= 15 ? CLR_BLACK : rgb;
}

struct Colors {
    LONG fore;
    LONG back;
};

Colors colors_of(HWND hwnd, LONG default_fore) {
    return {color_of(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, default_fore),
            color_of(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND)};
}

LONG line_height(HPS hps) {
    FONTMETRICS metrics{};
    if (!GpiQueryFontMetrics(hps, sizeof metrics, &metrics)) return 16;
    return metrics.lMaxBaselineExt > 0 ? metrics.lMaxBaselineExt : 16;
}

void outline(HPS hps, LONG color, const RECTL& r) {
    if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) return;
    GpiSetColor(hps, color);
    POINTL corner{r.xLeft, r.yBottom};
    GpiMove(hps, &corner);
    POINTL opposite{r.xRight - 1, r.yTop - 1};
    GpiBox(hps, DRO_OUTLINE, &opposite, 0, 0);
}

// Word-broken text: one WinDrawText a line, from the top, until the text or the room runs out.
void draw_lines(HPS hps, const std::string& text, RECTL rect, Colors colors, ULONG flags) {
    const LONG height = line_height(hps);
    const ULONG line_flags = (flags & ~(DT_VCENTER | DT_BOTTOM)) | DT_TOP;
    std::size_t at = 0;
    while (at < text.size() && rect.yTop > rect.yBottom) {
        const LONG drawn = WinDrawText(hps, static_cast<LONG>(text.size() - at), text.data() + at, &rect,
                                       colors.fore, colors.back, line_flags);
        if (drawn <= 0) break;
        at += static_cast<std::size_t>(drawn);
        rect.yTop -= height;
    }
}

void paint_text(HWND hwnd, HPS hps, const RECTL& all) {
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    const Colors colors = colors_of(hwnd, SYSCLR_WINDOWSTATICTEXT);
    RECTL ground = all;
    WinFillRect(hps, &ground, colors.back);
    ULONG flags = style & kTextFlags;
    if (!WinIsWindowEnabled(hwnd)) flags |= DT_HALFTONE;
    const std::string text = static_text(hwnd);
    if ((flags & DT_WORDBREAK) != 0) {
        draw_lines(hps, text, all, colors, flags);
        return;
    }
    RECTL rect = all;
    WinDrawText(hps, -1, text.c_str(), &rect, colors.fore, colors.back, flags);
}

// The frame is a dark line with a light one inside it (etched), its top edge through the middle
// of the text, which sits on the ground colour a little in from the left.
void paint_group_box(HWND hwnd, HPS hps, const RECTL& all) {
    const Colors colors = colors_of(hwnd, SYSCLR_WINDOWSTATICTEXT);
    const std::string text = static_text(hwnd);
    const LONG height = line_height(hps);
    const LONG top = text.empty() ? all.yTop - 1 : all.yTop - height / 2;
    outline(hps, SYSCLR_BUTTONDARK, RECTL{all.xLeft, all.yBottom + 1, all.xRight - 1, top + 1});
    outline(hps, SYSCLR_BUTTONLIGHT, RECTL{all.xLeft + 1, all.yBottom, all.xRight, top});
    if (text.empty()) return;
    const LONG indent = height / 2;
    ULONG flags = DT_LEFT | DT_TOP | DT_MNEMONIC;
    if (!WinIsWindowEnabled(hwnd)) flags |= DT_HALFTONE;
    RECTL extent{all.xLeft + indent, all.yTop - height, all.xRight - indent, all.yTop};
    WinDrawText(hps, -1, text.c_str(), &extent, colors.fore, colors.back, flags | DT_QUERYEXTENT);
    RECTL label{extent.xLeft - 2, all.yTop - height, extent.xRight + 2, all.yTop};
    WinFillRect(hps, &label, colors.back);
    RECTL rect{all.xLeft + indent, all.yTop - height, all.xRight - indent, all.yTop};
    WinDrawText(hps, -1, text.c_str(), &rect, colors.fore, colors.back, flags);
}

void paint_bitmap(HWND hwnd, HPS hps, const RECTL& all, HBITMAP bitmap) {
    RECTL ground = all;
    WinFillRect(hps, &ground, colors_of(hwnd, SYSCLR_WINDOWSTATICTEXT).back);
    LONG cx = 0, cy = 0;
    if (bitmap == NULLHANDLE || !GpiQueryBitmapSize(bitmap, &cx, &cy)) return;
    POINTL at{all.xLeft, all.yTop - cy};
    WinDrawBitmap(hps, bitmap, nullptr, &at, 0, 0, WinIsWindowEnabled(hwnd) ? DBM_NORMAL : DBM_HALFTONE);
}

// The pointer of SS_ICON and SS_SYSICON, centred, halftoned when the static is disabled.
void paint_icon(HWND hwnd, HPS hps, const RECTL& all, HPOINTER pointer) {
    RECTL ground = all;
    WinFillRect(hps, &ground, colors_of(hwnd, SYSCLR_WINDOWSTATICTEXT).back);
    const auto image = core::pointer_image(pointer);
    if (!image) return;
    const LONG x = (all.xLeft + all.xRight - image->cx) / 2;
    const LONG y = (all.yBottom + all.yTop - image->cy) / 2;
    WinDrawPointer(hps, x, y, pointer, WinIsWindowEnabled(hwnd) ? DP_NORMAL : DP_HALFTONED);
}

// The rectangle and frame kinds: foreground, halftone (between foreground and ground) or ground.
LONG shape_color(HWND hwnd, ULONG kind) {
    const Colors colors = colors_of(hwnd, SYSCLR_WINDOWFRAME);
    switch (kind) {
        case SS_FGNDRECT:
        case SS_FGNDFRAME: return colors.fore;
        case SS_HALFTONERECT:
        case SS_HALFTONEFRAME: return SYSCLR_BUTTONDARK;
        default: return colors.back;
    }
}

void paint_shape(HWND hwnd, HPS hps, const RECTL& all, ULONG kind) {
    const LONG color = shape_color(hwnd, kind);
    RECTL rect = all;
    if (kind == SS_FGNDRECT || kind == SS_HALFTONERECT || kind == SS_BKGNDRECT) {
        WinFillRect(hps, &rect, color);
        return;
    }
    outline(hps, color, rect);
}

}  // namespace

void paint_static(HWND hwnd, const StaticControl& control) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (hps == NULLHANDLE) return;
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    const ULONG kind = static_kind(WinQueryWindowULong(hwnd, QWL_STYLE));
    switch (kind) {
        case SS_TEXT: paint_text(hwnd, hps, all); break;
        case SS_GROUPBOX: paint_group_box(hwnd, hps, all); break;
        case SS_BITMAP: paint_bitmap(hwnd, hps, all, control.handle); break;
        case SS_FGNDRECT:
        case SS_HALFTONERECT:
        case SS_BKGNDRECT:
        case SS_FGNDFRAME:
        case SS_HALFTONEFRAME:
        case SS_BKGNDFRAME: paint_shape(hwnd, hps, all, kind); break;
        case SS_ICON:
        case SS_SYSICON: paint_icon(hwnd, hps, all, control.handle); break;
        default: break;
    }
    WinEndPaint(hps);
}

}  // namespace pm::controls
