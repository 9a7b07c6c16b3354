// How a value set looks: its items on the dialog colour, each showing
// its text (centred, in the window's font and text colour), its pointer (centred), its bitmap
// (centred at its own size, or stretched to the item with VS_SCALEBITMAPS) or its colour (the
// item filled). VS_BORDER draws a sunken edge round the control, VS_ITEMBORDER a sunken edge
// round every item. The selected item has a 2-pixel frame round it, black, and while the value
// set has the focus a dotted rectangle between the frame and the item. Disabled items are
// halftoned (every other pixel); a disabled value set draws all its items so and its frame in
// dark grey. A VIA_OWNERDRAW item is drawn by the owner (WM_DRAWITEM), on the ground and inside
// the item border; the frame and the focus are drawn after it.
//
// Colours come from the value set's presentation parameters where it has them (the background,
// inherited from the dialog it lies in, the text and the disabled text).
#include <algorithm>

#include "controls/control_look.h"
#include "controls/value_set.h"
#include "gfx/colors.h"
#include "pm/gpi.h"

namespace pm::controls {

namespace {

struct Colors {
    LONG back;
    LONG text;
    LONG frame;  // the selection frame
};

Colors colors_of(HWND hwnd, bool enabled) {
    Colors colors{};
    colors.back = color_param(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND);
    colors.text = color_param(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
    colors.frame = enabled ? CLR_BLACK
                           : color_param(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX,
                                         CLR_DARKGRAY);
    return colors;
}

bool has_area(const RECTL& rect) { return rect.xRight > rect.xLeft && rect.yTop > rect.yBottom; }

// The drawing colour of a colour item's value.
LONG item_color(const ValueItem& item) {
    if ((item.attributes & VIA_RGB) != 0) return rgb_color(item.value & 0xFFFFFFu);
    const auto index = static_cast<LONG>(item.value);
    return gfx::is_valid_color(index) ? index : CLR_BACKGROUND;
}

// Every other pixel of rect in color, the rest left as it is: a halftoned fill, drawn as a
// one-pixel bitmap stretched over rect through the halftone mask.
void fill_halftoned(HPS hps, RECTL rect, LONG color) {
    const ULONG pixel = gfx::rgb_of(color, gfx::ColorRole::kBackground);
    const HBITMAP bitmap = GpiCreateBitmapFromPixels(1, 1, &pixel);
    if (bitmap == NULLHANDLE) return;
    WinDrawBitmap(hps, bitmap, nullptr, reinterpret_cast<PPOINTL>(&rect), 0, 0, DBM_STRETCH | DBM_HALFTONE);
    GpiDeleteBitmap(bitmap);
}

// The bitmap centred in rect at its own size, cut to it; or stretched to it.
void draw_bitmap(HPS hps, HBITMAP bitmap, RECTL rect, bool scale, bool halftoned) {
    const ULONG halftone = halftoned ? DBM_HALFTONE : DBM_NORMAL;
    if (scale) {
        WinDrawBitmap(hps, bitmap, nullptr, reinterpret_cast<PPOINTL>(&rect), 0, 0, DBM_STRETCH | halftone);
        return;
    }
    LONG cx = 0, cy = 0;
    if (!GpiQueryBitmapSize(bitmap, &cx, &cy)) return;
    const LONG shown_cx = std::min(cx, rect.xRight - rect.xLeft);
    const LONG shown_cy = std::min(cy, rect.yTop - rect.yBottom);
    RECTL source{(cx - shown_cx) / 2, (cy - shown_cy) / 2, 0, 0};
    source.xRight = source.xLeft + shown_cx;
    source.yTop = source.yBottom + shown_cy;
    POINTL at{rect.xLeft + (rect.xRight - rect.xLeft - shown_cx) / 2,
              rect.yBottom + (rect.yTop - rect.yBottom - shown_cy) / 2};
    WinDrawBitmap(hps, bitmap, &source, &at, 0, 0, halftone);
}

// A pointer is drawn whole, centred on the item.
void draw_icon(HPS hps, HPOINTER pointer, const RECTL& rect, bool halftoned) {
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXPOINTER);
    const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYPOINTER);
    WinDrawPointer(hps, (rect.xLeft + rect.xRight - cx) / 2, (rect.yBottom + rect.yTop - cy) / 2, pointer,
                   halftoned ? DP_HALFTONED : DP_NORMAL);
}

void draw_content(HWND hwnd, HPS hps, const ValueItem& item, RECTL rect, const Colors& colors,
                  bool halftoned) {
    const ULONG content = item.attributes & kContentAttributes;
    if (content == VIA_TEXT) {
        const ULONG flags = DT_CENTER | DT_VCENTER | (halftoned ? DT_HALFTONE : 0u);
        WinDrawText(hps, static_cast<LONG>(item.text.size()), item.text.data(), &rect, colors.text,
                    colors.back, flags);
    } else if (content == VIA_RGB || content == VIA_COLORINDEX) {
        if (halftoned) {
            fill_halftoned(hps, rect, item_color(item));
        } else {
            fill_rect(hps, rect, item_color(item));
        }
    } else if (content == VIA_BITMAP && item.value != NULLHANDLE) {
        const bool scale = (WinQueryWindowULong(hwnd, QWL_STYLE) & VS_SCALEBITMAPS) != 0;
        draw_bitmap(hps, item.value, rect, scale, halftoned);
    } else if (content == VIA_ICON && item.value != NULLHANDLE) {
        draw_icon(hps, item.value, rect, halftoned);
    }
}

// Asks the owner to draw a VIA_OWNERDRAW item; false when the value set was destroyed meanwhile.
bool draw_owner_item(HWND hwnd, const ValueSet& set, HPS hps, Item item, const RECTL& rect) {
    const ValueItem& value = set.items.at(item);
    const ULONG selected = set.selected == item ? TRUE : FALSE;
    OWNERITEM record{hwnd,       hps,
                     selected,   value.attributes,
                     selected,   value.attributes,
                     rect,       static_cast<LONG>(item.row | (ULONG{item.column} << 16)),
                     value.value};
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner != NULLHANDLE)
        WinSendMsg(owner, WM_DRAWITEM, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)), &record);
    return WinQueryWindowPtr(hwnd, 0) == &set;
}

// The 2-pixel frame just outside the item's focus ring.
void draw_selection_frame(HPS hps, const RECTL& item, LONG color) {
    RECTL frame = inset(item, -kSelectionRoom);
    if (has_area(frame))
        WinDrawBorder(hps, &frame, kSelectionFrame, kSelectionFrame, color, color, DB_PATCOPY);
}

}  // namespace

void paint_value_set(HWND hwnd, const ValueSet& set) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (hps == NULLHANDLE) return;
    RECTL whole{};
    WinQueryWindowRect(hwnd, &whole);
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    const bool enabled = WinIsWindowEnabled(hwnd) != FALSE;
    const Colors colors = colors_of(hwnd, enabled);
    fill_rect(hps, whole, colors.back);
    for (ULONG row = 1; row <= set.items.rows(); ++row) {  // ULONG: a grid may be 65535 long
        for (ULONG column = 1; column <= set.items.columns(); ++column) {
            const Item item{static_cast<USHORT>(row), static_cast<USHORT>(column)};
            RECTL rect = item_rect(hwnd, set, item);
            if (!has_area(rect)) continue;
            if ((style & VS_ITEMBORDER) != 0) {
                draw_edge(hps, rect, false, 1);
                rect = inset(rect, 1);
            }
            const ValueItem& value = set.items.at(item);
            if (!has_area(rect)) continue;
            if ((value.attributes & VIA_OWNERDRAW) == 0) {
                draw_content(hwnd, hps, value, rect, colors, !enabled || !set.items.selectable(item));
            } else if (!draw_owner_item(hwnd, set, hps, item, rect)) {
                WinEndPaint(hps);
                return;
            }
        }
    }
    if (set.items.valid(set.selected)) {
        const RECTL rect = item_rect(hwnd, set, set.selected);
        draw_selection_frame(hps, rect, colors.frame);
        if (set.has_focus) draw_focus_rect(hps, inset(rect, -1), colors.text);
    }
    if ((style & VS_BORDER) != 0) draw_edge(hps, whole, false, kValueSetBorder);
    WinEndPaint(hps);
}

}  // namespace pm::controls
