// Where a slider's shaft, arm, tick marks and texts lie, and which position a place stands for.
//
// Across the window lie, side by side, the band the arm moves in (the shaft runs along its
// middle), the room for the longest tick mark and the room for the texts. A horizontal slider
// has its scale below the band (SLS_CENTER, SLS_TOP) or above it (SLS_BOTTOM), a vertical one
// right of it (SLS_CENTER, SLS_LEFT) or left of it (SLS_RIGHT); SLS_CENTER centres the whole.
// The band is kArmBreadth pixels wide when the window has room, narrower when not. Along, the
// arm's middle runs from the home position's place to the last position's, half an arm in from
// the window's ends, and further in when the end positions' texts need it to stay whole.
// A fixed spacing (control data) that fits shortens the shaft, which then starts at the home end.
#include <algorithm>
#include <cstdint>

#include "controls/slider.h"

namespace pm::controls {

namespace {

constexpr LONG kArmBreadth = 20;    // across, when there is room
constexpr LONG kMinArmBreadth = 8;  // the band is never narrower, room or not
constexpr LONG kTickGap = 2;        // between the band and the tick marks
// Between the tick marks' room and the texts: more beside a vertical shaft, where a tick right
// before a number would read as a minus sign.
constexpr LONG kTextGapUnder = 1;
constexpr LONG kTextGapBeside = 4;

LONG rounded_ratio(std::int64_t numerator, std::int64_t denominator) {
    return static_cast<LONG>((2 * numerator + denominator) / (2 * denominator));
}

struct ScaleRoom {
    LONG ticks = 0;
    LONG texts = 0;      // across
    LONG home_text = 0;  // along: the texts at the two ends
    LONG last_text = 0;
};

ScaleRoom scale_room(HPS hps, const Slider& slider, bool vertical) {
    ScaleRoom room;
    for (const ScaleMark& mark : slider.scale) {
        room.ticks = std::max<LONG>(room.ticks, mark.tick);
        if (mark.text.empty()) continue;
        const TextSize size = text_size(hps, mark.text);
        room.texts = std::max(room.texts, vertical ? size.cx : size.cy);
    }
    const auto along = [&](const ScaleMark& mark) {
        if (mark.text.empty()) return LONG{0};
        const TextSize size = text_size(hps, mark.text);
        return vertical ? size.cy : size.cx;
    };
    room.home_text = along(slider.scale.front());
    room.last_text = along(slider.scale.back());
    return room;
}

// Places the band, the ticks and the texts across.
void place_across(SliderLayout& layout, ULONG style, ScaleRoom room) {
    const LONG breadth = layout.breadth;
    const LONG text_gap = layout.vertical ? kTextGapBeside : kTextGapUnder;
    // No more room for ticks than leaves the band its least.
    const LONG ticks =
        std::clamp<LONG>(room.ticks, 0, std::max<LONG>(breadth - kMinArmBreadth - kTickGap, 0));
    LONG scale = ticks > 0 ? kTickGap + ticks : 0;
    if (room.texts > 0) scale += (ticks > 0 ? text_gap : kTickGap) + room.texts;
    const LONG band = std::min(std::clamp<LONG>(breadth - scale, kMinArmBreadth, kArmBreadth), breadth);
    const LONG group = band + scale;

    // SLS_BOTTOM is SLS_LEFT, SLS_TOP is SLS_RIGHT: the side of the window the band keeps to.
    const bool low_side = (style & SLS_BOTTOM) != 0;
    const bool high_side = !low_side && (style & SLS_TOP) != 0;
    LONG start = (breadth - group) / 2;
    if (low_side) start = 0;
    if (high_side) start = breadth - group;
    // The scale lies beyond the band away from the side it keeps to; centred, a horizontal
    // slider has it below and a vertical one right of the band.
    layout.outward = layout.vertical ? (high_side ? -1 : 1) : (low_side ? 1 : -1);
    // When the window is too small the band stays inside it and the scale is cut.
    if (layout.outward > 0) {
        start = std::max<LONG>(start, 0);
        layout.band = {start, start + band};
        layout.ticks = {layout.band.end + kTickGap, layout.band.end + kTickGap + ticks};
        const LONG text_begin = ticks > 0 ? layout.ticks.end + text_gap : layout.band.end + kTickGap;
        layout.texts = {text_begin, text_begin + room.texts};
    } else {
        start = std::min(start, breadth - group);
        layout.band = {start + group - band, start + group};
        layout.ticks = {layout.band.begin - kTickGap - ticks, layout.band.begin - kTickGap};
        const LONG text_end = ticks > 0 ? layout.ticks.begin - text_gap : layout.band.begin - kTickGap;
        layout.texts = {text_end - room.texts, text_end};
    }
    if (ticks == 0) layout.ticks = {};
    if (room.texts == 0) layout.texts = {};
    const LONG shaft = std::clamp<LONG>(band * 2 / 5, std::min<LONG>(4, band), 8);
    const LONG shaft_begin = layout.band.begin + (band - shaft) / 2;
    layout.shaft_across = {shaft_begin, shaft_begin + shaft};
}

// Places the shaft and the arm's way along.
void place_along(SliderLayout& layout, const Slider& slider, ULONG style, ScaleRoom room) {
    layout.arm_half = std::max<LONG>(2, layout.band.length() / 4);
    layout.direction = (style & SLS_HOMERIGHT) != 0 ? -1 : 1;  // SLS_HOMERIGHT is SLS_HOMETOP too
    const LONG half = layout.arm_half;
    // Texts at the ends stay whole: the shaft ends move in for them, a quarter of the window at most.
    const auto margin = [&](LONG text) {
        return std::clamp<LONG>((text + 1) / 2 - half, 0, std::max<LONG>(layout.length / 4, 0));
    };
    const LONG low_text = layout.direction > 0 ? room.home_text : room.last_text;
    const LONG high_text = layout.direction > 0 ? room.last_text : room.home_text;
    const LONG low = margin(low_text), high = layout.length - margin(high_text);
    // The arm's middle runs over [first, last].
    const LONG first = low + half, last = high - 1 - half;
    LONG travel = std::max<LONG>(last - first, 0);
    if (slider.spacing > 0 && slider.count() > 1 &&
        std::int64_t{slider.spacing} * (slider.count() - 1) <= travel) {
        travel = slider.spacing * (slider.count() - 1);  // a fixed spacing, when it fits
    }
    if (slider.count() <= 1) travel = 0;
    layout.travel = travel;
    if (layout.direction > 0) {
        layout.home = first;
        layout.shaft = {low, first + travel + half + 1};
    } else {
        layout.home = last;
        layout.shaft = {last - travel - half, high};
    }
}

}  // namespace

TextSize text_size(HPS hps, const std::string& text) {
    if (text.empty() || hps == NULLHANDLE) return {};
    RECTL extent{0, 0, 0x7FFF, 0x7FFF};
    WinDrawText(hps, static_cast<LONG>(text.size()), text.data(), &extent, CLR_BLACK, CLR_BACKGROUND,
                DT_LEFT | DT_BOTTOM | DT_QUERYEXTENT);
    return {std::max<LONG>(extent.xRight - extent.xLeft, 0), std::max<LONG>(extent.yTop - extent.yBottom, 0)};
}

SliderLayout layout_of(HWND hwnd, const Slider& slider, HPS hps) {
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    RECTL rect{};
    WinQueryWindowRect(hwnd, &rect);
    SliderLayout layout;
    layout.vertical = (style & SLS_VERTICAL) != 0;
    const LONG cx = std::max<LONG>(rect.xRight - rect.xLeft, 0),
               cy = std::max<LONG>(rect.yTop - rect.yBottom, 0);
    layout.length = layout.vertical ? cy : cx;
    layout.breadth = layout.vertical ? cx : cy;
    const ScaleRoom room = scale_room(hps, slider, layout.vertical);
    place_across(layout, style, room);
    place_along(layout, slider, style, room);
    return layout;
}

SliderLayout layout_of(HWND hwnd, const Slider& slider) {
    const HPS hps = WinGetPS(hwnd);
    const SliderLayout layout = layout_of(hwnd, slider, hps);
    if (hps != NULLHANDLE) WinReleasePS(hps);
    return layout;
}

LONG offset_of(const SliderLayout& layout, const Slider& slider, LONG position) {
    const LONG steps = slider.count() - 1;
    if (steps <= 0 || layout.travel <= 0) return 0;
    position = std::clamp<LONG>(position, 0, steps);
    return rounded_ratio(std::int64_t{position} * layout.travel, steps);
}

LONG position_near(const SliderLayout& layout, const Slider& slider, LONG offset) {
    const LONG steps = slider.count() - 1;
    if (steps <= 0 || layout.travel <= 0) return 0;
    offset = std::clamp<LONG>(offset, 0, layout.travel);
    return std::clamp<LONG>(rounded_ratio(std::int64_t{offset} * steps, layout.travel), 0, steps);
}

LONG arm_offset(const SliderLayout& layout, const Slider& slider) {
    if (slider.free_offset) return std::clamp<LONG>(*slider.free_offset, 0, layout.travel);
    return offset_of(layout, slider, slider.position);
}

LONG along_at(const SliderLayout& layout, LONG offset) { return layout.home + layout.direction * offset; }

LONG offset_at(const SliderLayout& layout, LONG along) { return (along - layout.home) * layout.direction; }

LONG along_of(const SliderLayout& layout, POINTL point) { return layout.vertical ? point.y : point.x; }

LONG across_of(const SliderLayout& layout, POINTL point) { return layout.vertical ? point.x : point.y; }

RECTL rect_of(const SliderLayout& layout, Stretch along, Stretch across) {
    if (layout.vertical) return RECTL{across.begin, along.begin, across.end, along.end};
    return RECTL{along.begin, across.begin, along.end, across.end};
}

RECTL arm_rect(const SliderLayout& layout, const Slider& slider) {
    const LONG middle = along_at(layout, arm_offset(layout, slider));
    return rect_of(layout, Stretch{middle - layout.arm_half, middle + layout.arm_half + 1}, layout.band);
}

}  // namespace pm::controls
