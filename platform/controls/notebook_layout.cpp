// Where the parts of a notebook lie. The major tabs take a band along the right edge (or the top
// one, BKS_MAJORTABTOP); the rest is the book: the top page's sheet with a few back pages showing
// behind it in the BKS_BACKPAGES* corner. On the sheet, inside its edge and a margin, the page
// area fills everything above the bottom row, which holds the status line and, at its right, the
// two turn buttons.
//
// The tabs all have one size, so that they line up: BKM_SETDIMENSIONS's, or the widest text or
// bitmap with a margin, measured once until a tab changes.
#include <algorithm>

#include "controls/notebook.h"

namespace pm::controls {

namespace {

constexpr LONG kBackPages = kBackPageLines * kBackPageStep;
constexpr LONG kMargin = 4;  // inside the sheet's edge, round the page and the status row
constexpr LONG kTabPaddingX = 8;
constexpr LONG kTabPaddingY = 4;
constexpr LONG kMinTabWidth = 40;
constexpr LONG kFirstTabGap = 6;  // from the sheet's corner to the first tab

// A rectangle made no smaller than empty, so that a tiny notebook never gives a negative size.
RECTL ordered(LONG left, LONG bottom, LONG right, LONG top) {
    return RECTL{left, bottom, std::max(left, right), std::max(bottom, top)};
}

LONG font_height(HWND hwnd) {
    const HPS hps = WinGetPS(hwnd);
    FONTMETRICS metrics{};
    const bool known = hps != NULLHANDLE && GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    WinReleasePS(hps);
    return known && metrics.lMaxBaselineExt > 0 ? metrics.lMaxBaselineExt : 16;
}

SIZEL measure_tabs(HWND hwnd, const NotebookPages& pages) {
    SIZEL contents{0, font_height(hwnd)};
    const HPS hps = WinGetPS(hwnd);
    for (std::size_t i = 0; i < pages.count(); ++i) {
        const NotebookPage& page = pages.at(i);
        if (!page.has_tab()) continue;
        LONG cx = 0, cy = 0;
        if (page.tab_bitmap != NULLHANDLE && GpiQueryBitmapSize(page.tab_bitmap, &cx, &cy)) {
            contents.cx = std::max(contents.cx, cx);
            contents.cy = std::max(contents.cy, cy);
        } else if (!page.tab_text.empty() && hps != NULLHANDLE) {
            RECTL extent{0, 0, 0x7FFF, 0x7FFF};
            WinDrawText(hps, static_cast<LONG>(page.tab_text.size()), page.tab_text.c_str(), &extent, 0, 0,
                        DT_LEFT | DT_BOTTOM | DT_MNEMONIC | DT_QUERYEXTENT);
            contents.cx = std::max(contents.cx, extent.xRight - extent.xLeft);
        }
    }
    WinReleasePS(hps);
    return SIZEL{std::max(contents.cx + 2 * kTabPaddingX, kMinTabWidth), contents.cy + 2 * kTabPaddingY};
}

SIZEL button_size(HWND hwnd, const Notebook& book) {
    if (book.button_size.cx > 0 && book.button_size.cy > 0) return book.button_size;
    const LONG side = font_height(hwnd) + 6;
    return SIZEL{side, side};
}

// Which way the back pages stick out: BKS_BACKPAGESBR unless another corner is asked for.
void back_page_corner(ULONG style, LONG& dx, LONG& dy) {
    dx = (style & (BKS_BACKPAGESBL | BKS_BACKPAGESTL)) != 0 ? -1 : 1;
    dy = (style & (BKS_BACKPAGESTR | BKS_BACKPAGESTL)) != 0 ? 1 : -1;
}

}  // namespace

Notebook* notebook_of(HWND hwnd) { return static_cast<Notebook*>(WinQueryWindowPtr(hwnd, 0)); }

bool tabs_on_top(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & BKS_MAJORTABTOP) != 0; }

SIZEL tab_size(HWND hwnd, Notebook& book) {
    if (book.tab_size.cx > 0 && book.tab_size.cy > 0) return book.tab_size;
    if (book.measured_tab.cx <= 0) book.measured_tab = measure_tabs(hwnd, book.pages);
    return book.measured_tab;
}

NotebookLayout layout_of(HWND hwnd, Notebook& book) {
    RECTL window{};
    WinQueryWindowRect(hwnd, &window);
    const SIZEL tab = tab_size(hwnd, book);
    NotebookLayout layout;
    layout.book = tabs_on_top(hwnd)
                      ? ordered(window.xLeft, window.yBottom, window.xRight, window.yTop - tab.cy)
                      : ordered(window.xLeft, window.yBottom, window.xRight - tab.cx, window.yTop);
    back_page_corner(WinQueryWindowULong(hwnd, QWL_STYLE), layout.back_dx, layout.back_dy);
    const RECTL& b = layout.book;
    layout.body = ordered(
        b.xLeft + (layout.back_dx < 0 ? kBackPages : 0), b.yBottom + (layout.back_dy < 0 ? kBackPages : 0),
        b.xRight - (layout.back_dx > 0 ? kBackPages : 0), b.yTop - (layout.back_dy > 0 ? kBackPages : 0));

    const LONG inset = kSheetEdge + kMargin;
    const RECTL inner = ordered(layout.body.xLeft + inset, layout.body.yBottom + inset,
                                layout.body.xRight - inset, layout.body.yTop - inset);
    const SIZEL button = button_size(hwnd, book);
    const LONG row_top = std::min(inner.yBottom + button.cy, inner.yTop);
    layout.forward =
        ordered(std::max(inner.xRight - button.cx, inner.xLeft), inner.yBottom, inner.xRight, row_top);
    layout.back = ordered(std::max(layout.forward.xLeft - button.cx, inner.xLeft), inner.yBottom,
                          layout.forward.xLeft, row_top);
    layout.status = ordered(inner.xLeft, inner.yBottom, layout.back.xLeft - kMargin, row_top);
    layout.page = ordered(inner.xLeft, std::min(row_top + kMargin, inner.yTop), inner.xRight, inner.yTop);
    return layout;
}

RECTL tab_rect(HWND hwnd, Notebook& book, const NotebookLayout& layout, std::size_t nth) {
    const SIZEL tab = tab_size(hwnd, book);
    const auto offset = static_cast<LONG>(nth) * (tabs_on_top(hwnd) ? tab.cx : tab.cy);
    if (tabs_on_top(hwnd)) {
        const LONG left = layout.body.xLeft + kFirstTabGap + offset;
        return RECTL{left, layout.book.yTop, left + tab.cx, layout.book.yTop + tab.cy};
    }
    const LONG top = layout.body.yTop - kFirstTabGap - offset;
    return RECTL{layout.book.xRight, top - tab.cy, layout.book.xRight + tab.cx, top};
}

namespace {

bool contains(const RECTL& rect, POINTL point) {
    return point.x >= rect.xLeft && point.x < rect.xRight && point.y >= rect.yBottom && point.y < rect.yTop;
}

}  // namespace

ULONG tab_at(HWND hwnd, Notebook& book, POINTL point) {
    const NotebookLayout layout = layout_of(hwnd, book);
    std::size_t nth = 0;
    for (std::size_t i = 0; i < book.pages.count(); ++i) {
        const NotebookPage& page = book.pages.at(i);
        if (!page.has_tab()) continue;
        if (contains(tab_rect(hwnd, book, layout, nth), point)) return page.id;
        ++nth;
    }
    return 0;
}

TurnButton button_at(HWND hwnd, Notebook& book, POINTL point) {
    const NotebookLayout layout = layout_of(hwnd, book);
    if (contains(layout.back, point)) return TurnButton::kBack;
    if (contains(layout.forward, point)) return TurnButton::kForward;
    return TurnButton::kNone;
}

}  // namespace pm::controls
