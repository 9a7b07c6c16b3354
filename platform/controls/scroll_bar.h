// What the scroll bar's behaviour (scroll_bar.cpp), its geometry (scroll_bar_layout.cpp) and its
// drawing (scroll_bar_paint.cpp) share.
//
// The state lives in a ScrollBar object owned by the window: made at WM_CREATE, kept at window
// word 0, destroyed at WM_DESTROY. Geometry is measured along the bar from its start: the top of
// a vertical bar, the left of a horizontal one, where the first position of the range lies.
#pragma once

#include "pm/controls.h"
#include "pm/win.h"

namespace pm::controls {

// The parts of a scroll bar a press can land on. "Back" is towards the first position.
enum class ScrollPart { kNone, kLineBack, kLineForward, kPageBack, kPageForward, kThumb };

struct ScrollBar {
    SHORT first = 0;
    SHORT last = 0;  // first <= last
    SHORT position = 0;
    SHORT visible = 0;  // the thumb's share, visible of total, with SBS_THUMBSIZE
    SHORT total = 0;
    ScrollPart pressed = ScrollPart::kNone;  // where the held button 1 went down
    bool over_pressed = false;               // the pointer is still over that part
    bool repeating = false;                  // the repeat timer has fired once
    LONG pointer = 0;                        // where the pointer is along the bar
    SHORT track = 0;                         // the dragged thumb's position
    LONG grab = 0;                           // the pointer's offset into the dragged thumb

    // The position the thumb shows: the dragged one while the thumb is dragged.
    SHORT shown_position() const { return pressed == ScrollPart::kThumb ? track : position; }
};

// A stretch along the bar, [begin, end).
struct Span {
    LONG begin = 0;
    LONG end = 0;
    LONG length() const { return end - begin; }
    bool contains(LONG at) const { return at >= begin && at < end; }
};

struct ScrollLayout {
    bool vertical = false;
    LONG length = 0;   // along the bar
    LONG breadth = 0;  // across it
    Span back_arrow;
    Span shaft;
    Span forward_arrow;
    Span thumb;  // empty when there is nothing to scroll or no room for it
};

ScrollLayout layout_of(HWND hwnd, const ScrollBar& bar);
// The part at a point along the bar.
ScrollPart part_at(const ScrollLayout& layout, LONG along);
// Where a point of the window lies along the bar.
LONG along_of(const ScrollLayout& layout, POINTL point);
// The window rectangle of a span along the bar, across the whole breadth.
RECTL rect_of(const ScrollLayout& layout, Span span);
// The position that puts the thumb's start at thumb_begin, clamped into the range.
SHORT position_at(const ScrollLayout& layout, const ScrollBar& bar, LONG thumb_begin);

// Paints the scroll bar in response to WM_PAINT.
void paint_scroll_bar(HWND hwnd, const ScrollBar& bar);

}  // namespace pm::controls
