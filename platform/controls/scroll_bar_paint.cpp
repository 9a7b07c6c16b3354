// How a scroll bar looks: a grey sunken shaft, raised arrow buttons with black triangles (sunken while
// pressed, grey triangles when there is nothing to scroll or the bar is disabled) and a raised
// thumb; the part of the shaft held pressed is drawn dark.
#include <algorithm>

#include "controls/control_look.h"
#include "controls/scroll_bar.h"
#include "pm/gpi.h"

namespace pm::controls {

namespace {

void draw_arrow(HPS hps, const ScrollLayout& layout, Span span, bool back, bool pressed, bool usable) {
    if (span.length() <= 0 || layout.breadth <= 0) return;
    RECTL rect = rect_of(layout, span);
    if (pressed) {
        WinFillRect(hps, &rect, SYSCLR_BUTTONMIDDLE);
        draw_edge(hps, rect, false, 1);
        rect.xLeft += 1;  // the triangle moves into the button as it goes down
        rect.xRight += 1;
        rect.yBottom -= 1;
        rect.yTop -= 1;
    } else {
        draw_raised_face(hps, rect);
    }
    const Pointing pointing = layout.vertical ? (back ? Pointing::kUp : Pointing::kDown)
                                              : (back ? Pointing::kLeft : Pointing::kRight);
    draw_triangle(hps, rect, pointing, usable ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK);
}

void draw_shaft(HPS hps, const ScrollLayout& layout, const ScrollBar& bar) {
    if (layout.shaft.length() <= 0) return;
    RECTL shaft = rect_of(layout, layout.shaft);
    WinFillRect(hps, &shaft, SYSCLR_SCROLLBAR);
    draw_edge(hps, shaft, false, 1);  // a groove between the arrows, for the thumb to run in
    if (!bar.over_pressed) return;
    Span held{};
    if (bar.pressed == ScrollPart::kPageBack) held = {layout.shaft.begin, layout.thumb.begin};
    if (bar.pressed == ScrollPart::kPageForward) held = {layout.thumb.end, layout.shaft.end};
    if (held.length() <= 0) return;
    RECTL dark = rect_of(layout, held);
    WinFillRect(hps, &dark, SYSCLR_BUTTONDARK);
}

}  // namespace

void paint_scroll_bar(HWND hwnd, const ScrollBar& bar) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (hps == NULLHANDLE) return;
    const ScrollLayout layout = layout_of(hwnd, bar);
    const bool usable = WinIsWindowEnabled(hwnd) && bar.last > bar.first;
    draw_shaft(hps, layout, bar);
    draw_arrow(hps, layout, layout.back_arrow, true, bar.over_pressed && bar.pressed == ScrollPart::kLineBack,
               usable);
    draw_arrow(hps, layout, layout.forward_arrow, false,
               bar.over_pressed && bar.pressed == ScrollPart::kLineForward, usable);
    if (layout.thumb.length() > 0) draw_raised_face(hps, rect_of(layout, layout.thumb));
    WinEndPaint(hps);
}

}  // namespace pm::controls
