// How a notebook looks: a light grey sheet with a raised edge, the edges
// of a few back pages showing behind it in one corner, raised tabs sticking out of the major edge
// with their text or bitmap, the top page's tab drawn joined to the sheet (with a dotted
// rectangle round its contents while the notebook has the focus), and under the page area the
// top page's status line and two raised turn buttons with arrows, grey where there is no page
// to turn to. The page windows are children that draw themselves; a page without one shows the
// sheet.
#include <algorithm>

#include "controls/control_look.h"
#include "controls/notebook.h"

namespace pm::controls {

namespace {

constexpr LONG kTabTextMargin = 6;

bool has_area(const RECTL& rect) { return rect.xRight > rect.xLeft && rect.yTop > rect.yBottom; }

RECTL offset(RECTL rect, LONG dx, LONG dy) {
    return RECTL{rect.xLeft + dx, rect.yBottom + dy, rect.xRight + dx, rect.yTop + dy};
}

LONG text_color(HWND hwnd) {
    return WinIsWindowEnabled(hwnd)
               ? color_param(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT)
               : color_param(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX, CLR_DARKGRAY);
}

// The back pages, farthest first, each a sheet outlined in the shadow colour, stepping out of
// the top sheet towards the back-page corner.
void draw_back_pages(HPS hps, const NotebookLayout& layout) {
    for (LONG line = kBackPageLines; line >= 1; --line) {
        const RECTL sheet =
            offset(layout.body, line * kBackPageStep * layout.back_dx, line * kBackPageStep * layout.back_dy);
        fill_rect(hps, sheet, SYSCLR_BUTTONMIDDLE);
        if (!has_area(sheet)) continue;
        GpiSetColor(hps, SYSCLR_BUTTONDARK);
        POINTL corner{sheet.xLeft, sheet.yBottom};
        GpiMove(hps, &corner);
        POINTL opposite{sheet.xRight - 1, sheet.yTop - 1};
        GpiBox(hps, DRO_OUTLINE, &opposite, 0, 0);
    }
}

// The tab's text (placed as the BKS_TABTEXT* style says) or its bitmap (centred), and round
// them the focus emphasis when asked.
void draw_tab_contents(HWND hwnd, HPS hps, const NotebookPage& page, const RECTL& tab, bool focus) {
    const RECTL inside{tab.xLeft + kSheetEdge, tab.yBottom + kSheetEdge, tab.xRight - kSheetEdge,
                       tab.yTop - kSheetEdge};
    RECTL extent = inside;
    LONG cx = 0, cy = 0;
    if (page.tab_bitmap != NULLHANDLE && GpiQueryBitmapSize(page.tab_bitmap, &cx, &cy)) {
        POINTL at{inside.xLeft + (inside.xRight - inside.xLeft - cx) / 2,
                  inside.yBottom + (inside.yTop - inside.yBottom - cy) / 2};
        WinDrawBitmap(hps, page.tab_bitmap, nullptr, &at, 0, 0,
                      WinIsWindowEnabled(hwnd) ? DBM_NORMAL : DBM_HALFTONE);
        extent = RECTL{at.x, at.y, at.x + cx, at.y + cy};
    } else if (!page.tab_text.empty()) {
        const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
        const ULONG placement = (style & BKS_TABTEXTCENTER) != 0  ? DT_CENTER
                                : (style & BKS_TABTEXTRIGHT) != 0 ? DT_RIGHT
                                                                  : DT_LEFT;
        RECTL text{inside.xLeft + kTabTextMargin, inside.yBottom, inside.xRight - kTabTextMargin,
                   inside.yTop};
        const auto length = static_cast<LONG>(page.tab_text.size());
        const ULONG flags = placement | DT_VCENTER | DT_MNEMONIC;
        WinDrawText(hps, length, page.tab_text.c_str(), &text, text_color(hwnd), SYSCLR_BUTTONMIDDLE, flags);
        extent = text;
        WinDrawText(hps, length, page.tab_text.c_str(), &extent, text_color(hwnd), SYSCLR_BUTTONMIDDLE,
                    flags | DT_QUERYEXTENT);
    }
    if (!focus) return;
    const RECTL around{std::max(extent.xLeft - 2, inside.xLeft), std::max(extent.yBottom - 1, inside.yBottom),
                       std::min(extent.xRight + 2, inside.xRight), std::min(extent.yTop + 1, inside.yTop)};
    draw_focus_rect(hps, around, text_color(hwnd));
}

// A tab behind the top page: a raised face where it sticks out of the book.
void draw_tab(HWND hwnd, HPS hps, const NotebookPage& page, const RECTL& tab) {
    draw_raised_face(hps, tab);
    draw_tab_contents(hwnd, hps, page, tab, false);
}

// The top page's tab reaches over the back pages and the sheet's edge, and has no edge of its
// own on that side, so that tab and sheet read as one.
void draw_top_tab(HWND hwnd, HPS hps, const NotebookPage& page, const RECTL& tab,
                  const NotebookLayout& layout, bool on_top, bool focus) {
    RECTL joined = tab;
    RECTL seam{};
    if (on_top) {
        joined.yBottom = layout.body.yTop - kSheetEdge;
        seam = RECTL{joined.xLeft + kSheetEdge, joined.yBottom, joined.xRight - kSheetEdge,
                     tab.yBottom + kSheetEdge};
    } else {
        joined.xLeft = layout.body.xRight - kSheetEdge;
        seam = RECTL{joined.xLeft, joined.yBottom + kSheetEdge, tab.xLeft + kSheetEdge,
                     joined.yTop - kSheetEdge};
    }
    draw_raised_face(hps, joined);
    fill_rect(hps, seam, SYSCLR_BUTTONMIDDLE);
    draw_tab_contents(hwnd, hps, page, tab, focus);
}

void draw_tabs(HWND hwnd, HPS hps, Notebook& book, const NotebookLayout& layout) {
    std::size_t nth = 0, top_nth = 0;
    const NotebookPage* top = nullptr;
    for (std::size_t i = 0; i < book.pages.count(); ++i) {
        const NotebookPage& page = book.pages.at(i);
        if (!page.has_tab()) continue;
        if (page.id == book.top) {
            top = &page;
            top_nth = nth;
        } else {
            draw_tab(hwnd, hps, page, tab_rect(hwnd, book, layout, nth));
        }
        ++nth;
    }
    // The top page's sheet goes over the other tabs' roots, its own tab over the sheet.
    draw_raised_face(hps, layout.body);
    if (top != nullptr) {
        draw_top_tab(hwnd, hps, *top, tab_rect(hwnd, book, layout, top_nth), layout, tabs_on_top(hwnd),
                     book.has_focus);
    }
}

void draw_status_line(HWND hwnd, HPS hps, const Notebook& book, const NotebookLayout& layout) {
    const NotebookPage* top = book.pages.find(book.top);
    if (top == nullptr || (top->style & BKA_STATUSTEXTON) == 0 || top->status_text.empty()) return;
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    const ULONG placement = (style & BKS_STATUSTEXTCENTER) != 0  ? DT_CENTER
                            : (style & BKS_STATUSTEXTRIGHT) != 0 ? DT_RIGHT
                                                                 : DT_LEFT;
    RECTL rect = layout.status;
    WinDrawText(hps, static_cast<LONG>(top->status_text.size()), top->status_text.c_str(), &rect,
                text_color(hwnd), SYSCLR_BUTTONMIDDLE, placement | DT_VCENTER);
}

void draw_turn_button(HWND hwnd, HPS hps, const Notebook& book, TurnButton which, RECTL rect) {
    if (!has_area(rect)) return;
    const bool pressed = book.pressed == which && book.over_pressed;
    if (pressed) {
        fill_rect(hps, rect, SYSCLR_BUTTONMIDDLE);
        draw_edge(hps, rect, false, kSheetEdge);
        rect = offset(rect, 1, -1);  // the arrow moves into the button as it goes down
    } else {
        draw_raised_face(hps, rect);
    }
    const bool forward = which == TurnButton::kForward;
    const bool usable = WinIsWindowEnabled(hwnd) && turn_target(book, forward) != 0;
    draw_triangle(hps, rect, forward ? Pointing::kRight : Pointing::kLeft,
                  usable ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK);
}

}  // namespace

void paint_notebook(HWND hwnd, Notebook& book) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (hps == NULLHANDLE) return;
    RECTL whole{};
    WinQueryWindowRect(hwnd, &whole);
    fill_rect(hps, whole,
              color_param(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND));
    const NotebookLayout layout = layout_of(hwnd, book);
    draw_back_pages(hps, layout);
    draw_tabs(hwnd, hps, book, layout);
    const RECTL page = layout.page;
    draw_edge(hps, RECTL{page.xLeft - 1, page.yBottom - 1, page.xRight + 1, page.yTop + 1}, false, 1);
    draw_status_line(hwnd, hps, book, layout);
    draw_turn_button(hwnd, hps, book, TurnButton::kBack, layout.back);
    draw_turn_button(hwnd, hps, book, TurnButton::kForward, layout.forward);
    WinEndPaint(hps);
}

}  // namespace pm::controls
