// The container's scroll bar: a WC_SCROLLBAR child owned by the container along its right edge,
// inside the border. It shows in pixels how far the records are scrolled up, in the range that
// brings the lowest cell into view, its thumb the shown share; where the records fit the range
// is empty and the bar shows no thumb. What it sends (WM_VSCROLL) scrolls the records and goes
// no further than the container.
#include <algorithm>

#include "controls/container.h"

namespace pm::controls {

namespace {

// Scroll bar positions and counts are 16-bit.
SHORT to_short(LONG value) { return static_cast<SHORT>(std::clamp<LONG>(value, 0, 0x7FFF)); }

RECTL bar_rect(HWND hwnd) {
    RECTL whole{};
    WinQueryWindowRect(hwnd, &whole);
    const RECTL inside = inside_area(hwnd);
    return RECTL{inside.xRight, inside.yBottom, std::max(whole.xRight - kCnrBorder, inside.xRight),
                 inside.yTop};
}

LONG shown_height(HWND hwnd, const Container& cnr) {
    const RECTL area = records_area(hwnd, cnr);
    return std::max<LONG>(area.yTop - area.yBottom, 1);
}

LONG highest_scroll(HWND hwnd, const Container& cnr) {
    return std::max<LONG>(cnr.layout.height - shown_height(hwnd, cnr), 0);
}

}  // namespace

void create_scroll_bar(HWND hwnd, Container& cnr) {
    const RECTL rect = bar_rect(hwnd);
    const ULONG disabled = WinIsWindowEnabled(hwnd) ? 0 : WS_DISABLED;
    cnr.vert_scroll = WinCreateWindow(
        hwnd, WC_SCROLLBAR, "", WS_VISIBLE | SBS_THUMBSIZE | SBS_VERT | disabled, rect.xLeft, rect.yBottom,
        rect.xRight - rect.xLeft, rect.yTop - rect.yBottom, hwnd, HWND_TOP, FID_VERTSCROLL, nullptr, nullptr);
}

void place_scroll_bar(HWND hwnd, const Container& cnr) {
    const RECTL rect = bar_rect(hwnd);
    WinSetWindowPos(cnr.vert_scroll, NULLHANDLE, rect.xLeft, rect.yBottom, rect.xRight - rect.xLeft,
                    rect.yTop - rect.yBottom, SWP_MOVE | SWP_SIZE);
}

void update_scroll_bar(HWND hwnd, Container& cnr) {
    const LONG highest = highest_scroll(hwnd, cnr);
    cnr.scroll = std::clamp<LONG>(cnr.scroll, 0, highest);
    const LONG shown = shown_height(hwnd, cnr);
    WinSendMsg(cnr.vert_scroll, SBM_SETSCROLLBAR, MPFROMSHORT(to_short(cnr.scroll)),
               MPFROM2SHORT(0, to_short(highest)));
    WinSendMsg(cnr.vert_scroll, SBM_SETTHUMBSIZE, MPFROM2SHORT(to_short(shown), to_short(highest + shown)),
               MPVOID);
}

bool set_scroll(HWND hwnd, Container& cnr, LONG scroll) {
    layout_of(hwnd, cnr);
    const LONG wanted = std::clamp<LONG>(scroll, 0, highest_scroll(hwnd, cnr));
    if (wanted == cnr.scroll) return false;
    cnr.scroll = wanted;
    update_scroll_bar(hwnd, cnr);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

void scroll_into_view(HWND hwnd, Container& cnr, const RECTL& cell_rect) {
    const LONG shown = shown_height(hwnd, cnr);
    const LONG top = -cell_rect.yTop, bottom = -cell_rect.yBottom;  // distances below the records' top
    if (top - kCnrMargin < cnr.scroll) {
        set_scroll(hwnd, cnr, top - kCnrMargin);
    } else if (bottom + kCnrMargin > cnr.scroll + shown) {
        set_scroll(hwnd, cnr, bottom + kCnrMargin - shown);
    }
}

// A line is a line of text; a page the shown height less a line.
MRESULT on_vscroll(HWND hwnd, Container& cnr, MPARAM mp2) {
    if (!WinIsWindowEnabled(hwnd)) return nullptr;
    const LONG line = layout_of(hwnd, cnr).line + std::max<LONG>(cnr.info.cyLineSpacing, 0);
    const LONG page = std::max<LONG>(shown_height(hwnd, cnr) - line, line);
    LONG scroll = cnr.scroll;
    switch (SHORT2FROMMP(mp2)) {
        case SB_LINEUP: scroll -= line; break;
        case SB_LINEDOWN: scroll += line; break;
        case SB_PAGEUP: scroll -= page; break;
        case SB_PAGEDOWN: scroll += page; break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION: scroll = static_cast<SHORT>(SHORT1FROMMP(mp2)); break;
        default: break;
    }
    set_scroll(hwnd, cnr, scroll);
    return nullptr;
}

}  // namespace pm::controls
