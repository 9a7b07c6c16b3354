// The list box's scroll bars: WC_SCROLLBAR children owned by the list box, a vertical one along
// its right edge and, with LS_HORZSCROLL, a horizontal one along its bottom. The vertical one
// shows the top index in the range 0 .. count - visible lines, its thumb the visible share; the
// horizontal one shows how many character widths the items are scrolled left, in the range that
// brings the end of the widest text into view. Where everything fits the range is empty and the
// bar shows no thumb. What the bars send (WM_VSCROLL, WM_HSCROLL) scrolls the list and is not
// passed on to the list box's owner.
#include <algorithm>

#include "controls/list_box.h"
#include "pm/gpi.h"

namespace pm::controls {

namespace {

// Scroll bar positions and counts are 16-bit.
SHORT to_short(LONG value) { return static_cast<SHORT>(std::clamp<LONG>(value, 0, 0x7FFF)); }

HWND make_bar(HWND hwnd, ULONG style, ULONG id, const RECTL& rect) {
    const ULONG disabled = WinIsWindowEnabled(hwnd) ? 0 : WS_DISABLED;
    return WinCreateWindow(hwnd, WC_SCROLLBAR, "", WS_VISIBLE | SBS_THUMBSIZE | style | disabled, rect.xLeft,
                           rect.yBottom, rect.xRight - rect.xLeft, rect.yTop - rect.yBottom, hwnd, HWND_TOP,
                           id, nullptr, nullptr);
}

void place(HWND bar, const RECTL& rect) {
    WinSetWindowPos(bar, NULLHANDLE, rect.xLeft, rect.yBottom, rect.xRight - rect.xLeft,
                    rect.yTop - rect.yBottom, SWP_MOVE | SWP_SIZE);
}

LONG text_width(HPS hps, const std::string& text) {
    if (text.empty()) return 0;
    POINTL box[TXTBOX_COUNT]{};
    GpiQueryTextBox(hps, static_cast<LONG>(text.size()), text.data(), TXTBOX_COUNT, box);
    return box[TXTBOX_CONCAT].x;
}

// Measured again only after the items or the font changed.
LONG widest_text(HWND hwnd, ListBox& box) {
    if (box.widest >= 0) return box.widest;
    const HPS hps = WinGetPS(hwnd);
    LONG widest = 0;
    for (LONG i = 0; i < box.items.count(); ++i)
        widest = std::max(widest, text_width(hps, box.items.at(i).text));
    WinReleasePS(hps);
    box.widest = widest;
    return widest;
}

LONG columns_shown(HWND hwnd) {
    const RECTL area = items_area(hwnd);
    return std::max<LONG>((area.xRight - area.xLeft) / column_width(hwnd), 1);
}

// The column that brings the end of the widest text (and the margin before it) into view.
LONG highest_column(HWND hwnd, ListBox& box) {
    const RECTL area = items_area(hwnd);
    const LONG hidden = kListTextMargin + widest_text(hwnd, box) - (area.xRight - area.xLeft);
    const LONG width = column_width(hwnd);
    return std::max<LONG>((hidden + width - 1) / width, 0);
}

void set_column(HWND hwnd, ListBox& box, LONG column) {
    const LONG wanted = std::clamp<LONG>(column, 0, highest_column(hwnd, box));
    if (wanted == box.column) return;
    box.column = wanted;
    update_scroll_bars(hwnd, box);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Where a scroll command takes a position: a line or a page back or forward, or where the
// thumb is dragged; `position` itself for the commands that move nothing.
LONG scrolled_to(LONG position, LONG page, MPARAM mp2) {
    switch (SHORT2FROMMP(mp2)) {
        case SB_LINEUP: return position - 1;
        case SB_LINEDOWN: return position + 1;
        case SB_PAGEUP: return position - page;
        case SB_PAGEDOWN: return position + page;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION: return static_cast<SHORT>(SHORT1FROMMP(mp2));
        default: return position;
    }
}

bool is_disabled(HWND hwnd) { return WinIsWindowEnabled(hwnd) == FALSE; }

}  // namespace

void create_scroll_bars(HWND hwnd, ListBox& box) {
    box.vert_scroll = make_bar(hwnd, SBS_VERT, FID_VERTSCROLL, vert_scroll_rect(hwnd));
    if ((WinQueryWindowULong(hwnd, QWL_STYLE) & LS_HORZSCROLL) != 0) {
        box.horz_scroll = make_bar(hwnd, SBS_HORZ, FID_HORZSCROLL, horz_scroll_rect(hwnd));
    }
    update_scroll_bars(hwnd, box);
}

void place_scroll_bars(HWND hwnd, const ListBox& box) {
    place(box.vert_scroll, vert_scroll_rect(hwnd));
    if (box.horz_scroll != NULLHANDLE) place(box.horz_scroll, horz_scroll_rect(hwnd));
}

void update_scroll_bars(HWND hwnd, ListBox& box) {
    const LONG count = box.items.count();
    const LONG page = page_size(hwnd, box);
    WinSendMsg(box.vert_scroll, SBM_SETSCROLLBAR, MPFROMSHORT(to_short(box.top)),
               MPFROM2SHORT(0, to_short(count - page)));
    WinSendMsg(box.vert_scroll, SBM_SETTHUMBSIZE, MPFROM2SHORT(to_short(page), to_short(count)), MPVOID);
    if (box.horz_scroll == NULLHANDLE) return;
    const LONG highest = highest_column(hwnd, box);
    const LONG shown = columns_shown(hwnd);
    box.column = std::min(box.column, highest);  // the widest text may have gone
    WinSendMsg(box.horz_scroll, SBM_SETSCROLLBAR, MPFROMSHORT(to_short(box.column)),
               MPFROM2SHORT(0, to_short(highest)));
    WinSendMsg(box.horz_scroll, SBM_SETTHUMBSIZE, MPFROM2SHORT(to_short(shown), to_short(highest + shown)),
               MPVOID);
}

LONG column_width(HWND hwnd) {
    const HPS hps = WinGetPS(hwnd);
    FONTMETRICS metrics{};
    const bool measured = hps != NULLHANDLE && GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    WinReleasePS(hps);
    return measured ? std::max<LONG>(metrics.lAveCharWidth, 1) : 1;
}

// A disabled list box does not scroll by its bars.
MRESULT on_vscroll(HWND hwnd, ListBox& box, MPARAM mp2) {
    if (!is_disabled(hwnd)) set_top(hwnd, box, scrolled_to(box.top, page_size(hwnd, box), mp2));
    return nullptr;
}

MRESULT on_hscroll(HWND hwnd, ListBox& box, MPARAM mp2) {
    if (!is_disabled(hwnd)) set_column(hwnd, box, scrolled_to(box.column, columns_shown(hwnd), mp2));
    return nullptr;
}

}  // namespace pm::controls
