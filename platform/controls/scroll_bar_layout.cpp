// Where a scroll bar's arrows, shaft and thumb lie, and which position a thumb place stands for.
#include <algorithm>
#include <cstdint>

#include "controls/scroll_bar.h"

namespace pm::controls {

namespace {

// A thumb is never shorter than this (nor than half the breadth), so it stays easy to grab.
constexpr LONG kMinThumb = 6;

// With SBS_THUMBSIZE the thumb takes visible/total of the shaft: 10 of 40 on a 200 pixel shaft
// gives 50. Otherwise it is as long as the bar is broad, cut to the shaft.
LONG thumb_length(ULONG style, const ScrollBar& bar, LONG shaft, LONG breadth) {
    const LONG shortest = std::max(kMinThumb, breadth / 2);
    if ((style & SBS_THUMBSIZE) == 0 || bar.total <= 0 || bar.visible <= 0) return std::min(breadth, shaft);
    const auto share = static_cast<LONG>(std::int64_t{shaft} * std::min(bar.visible, bar.total) / bar.total);
    // The lower bound is cut to the shaft too, because std::clamp needs low <= high.
    return std::clamp(share, std::min(shortest, shaft), shaft);
}

// Rounds to the nearest whole, halves up: 7 / 2 gives (14 + 2) / 4 = 4. The denominator must be
// positive.
LONG rounded_ratio(std::int64_t numerator, std::int64_t denominator) {
    return static_cast<LONG>((2 * numerator + denominator) / (2 * denominator));
}

}  // namespace

ScrollLayout layout_of(HWND hwnd, const ScrollBar& bar) {
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    RECTL rect{};
    WinQueryWindowRect(hwnd, &rect);
    ScrollLayout layout;
    layout.vertical = (style & SBS_VERT) != 0;
    const LONG cx = rect.xRight - rect.xLeft, cy = rect.yTop - rect.yBottom;
    layout.length = std::max<LONG>(layout.vertical ? cy : cx, 0);
    layout.breadth = std::max<LONG>(layout.vertical ? cx : cy, 0);
    // On a short bar the arrows share the length: length 31, breadth 20 gives two of 15 and a 1
    // pixel shaft.
    const LONG arrow = std::min(layout.breadth, layout.length / 2);
    layout.back_arrow = {0, arrow};
    layout.shaft = {arrow, layout.length - arrow};
    layout.forward_arrow = {layout.length - arrow, layout.length};

    const LONG shaft = layout.shaft.length();
    const LONG range = LONG{bar.last} - bar.first;
    const LONG thumb = thumb_length(style, bar, shaft, layout.breadth);
    // An empty thumb makes part_at answer kNone for the whole shaft.
    if (range <= 0 || thumb <= 0 || shaft < std::min(kMinThumb, layout.breadth)) {
        layout.thumb = {layout.shaft.begin, layout.shaft.begin};
        return layout;
    }
    const LONG travel = shaft - thumb;
    // With travel 150 and range 60, a position 20 past first lies 50 pixels into the shaft.
    const LONG offset = rounded_ratio(std::int64_t{travel} * (bar.shown_position() - bar.first), range);
    layout.thumb = {layout.shaft.begin + offset, layout.shaft.begin + offset + thumb};
    return layout;
}

ScrollPart part_at(const ScrollLayout& layout, LONG along) {
    if (layout.back_arrow.contains(along)) return ScrollPart::kLineBack;
    if (layout.forward_arrow.contains(along)) return ScrollPart::kLineForward;
    if (!layout.shaft.contains(along) || layout.thumb.length() == 0) return ScrollPart::kNone;
    if (along < layout.thumb.begin) return ScrollPart::kPageBack;
    if (along >= layout.thumb.end) return ScrollPart::kPageForward;
    return ScrollPart::kThumb;
}

LONG along_of(const ScrollLayout& layout, POINTL point) {
    // Window y grows upwards, so the top row, y = length - 1, becomes 0.
    return layout.vertical ? layout.length - 1 - point.y : point.x;
}

RECTL rect_of(const ScrollLayout& layout, Span span) {
    if (layout.vertical)
        return RECTL{0, layout.length - span.end, layout.breadth, layout.length - span.begin};
    return RECTL{span.begin, 0, span.end, layout.breadth};
}

// The inverse of the thumb placing in layout_of, so the layout must come from the same bar.
SHORT position_at(const ScrollLayout& layout, const ScrollBar& bar, LONG thumb_begin) {
    const LONG travel = layout.shaft.length() - layout.thumb.length();
    // The thumb fills the shaft; this also keeps the divisor below from being zero.
    if (travel <= 0) return bar.first;
    // Holding the offset within the travel keeps the result in first .. last, so it fits a SHORT.
    const LONG offset = std::clamp(thumb_begin - layout.shaft.begin, LONG{0}, travel);
    const LONG range = LONG{bar.last} - bar.first;
    return static_cast<SHORT>(bar.first + rounded_ratio(std::int64_t{offset} * range, travel));
}

}  // namespace pm::controls
