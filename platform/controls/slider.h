// What the slider's behaviour (slider.cpp, slider_input.cpp), its geometry (slider_layout.cpp)
// and its drawing (slider_paint.cpp) share.
//
// The state lives in a Slider object owned by the window: made at WM_CREATE, kept at window word
// 0, destroyed at WM_DESTROY. The geometry is worked out afresh from the window's size, style,
// font and scale each time it is needed, so a resize or a new font only needs a repaint.
//
// Geometry speaks of two axes: "along" the shaft (x for a horizontal slider, y for a vertical
// one) and "across" it. Both are window coordinates, so along grows to the right or upwards
// whichever end the home (position 0) is at; an arm's "offset" is its distance in pixels from
// the home position's place, towards the last position.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pm/controls.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace pm::controls {

// The positions a slider has without control data, and the most it takes.
constexpr LONG kDefaultSliderPositions = 10;
constexpr LONG kMaxSliderPositions = 0x7FFF;

// One position of the scale.
struct ScaleMark {
    USHORT tick = 0;  // the tick mark's length in pixels, 0 for none
    std::string text;
};

struct Slider {
    std::vector<ScaleMark> scale;  // one per position, never empty
    LONG spacing = 0;              // pixels between positions, 0: spread over the shaft
    LONG position = 0;             // where the arm is, 0 .. count() - 1
    // Without SLS_SNAPTOINCREMENT the arm stays where a drag leaves it, between positions: its
    // offset then (position is the nearest one). Empty while the arm sits on its position.
    std::optional<LONG> free_offset;
    bool has_focus = false;
    bool dragging = false;  // button 1 went down on the arm and is still held
    LONG grab = 0;          // the pointer's distance along from the arm's middle
    LONG drag_start = 0;    // the position when the drag began

    LONG count() const { return static_cast<LONG>(scale.size()); }
    bool valid(LONG at) const { return at >= 0 && at < count(); }
};

// A stretch of one axis, [begin, end).
struct Stretch {
    LONG begin = 0;
    LONG end = 0;
    LONG length() const { return end - begin; }
    bool contains(LONG at) const { return at >= begin && at < end; }
};

struct SliderLayout {
    bool vertical = false;
    LONG length = 0;     // the window along
    LONG breadth = 0;    // the window across
    LONG direction = 1;  // +1: position 0 at the left or bottom, -1: at the right or top
    LONG home = 0;       // along: the middle of the arm at position 0
    LONG travel = 0;     // pixels from there to the middle of the arm at the last position
    LONG arm_half = 0;   // the arm reaches this far along either side of its middle pixel
    Stretch band;        // across: the arm
    Stretch shaft;       // along: the shaft, the arm's whole way
    Stretch shaft_across;
    LONG outward = -1;  // across, from the band towards the scale: -1 below or left, +1 above or right
    Stretch ticks;      // across: room for the longest tick mark, next to the band
    Stretch texts;      // across: room for the scale texts, beyond the ticks
};

// The geometry of the slider as it is now; hps (of the window, for its font) measures the texts.
SliderLayout layout_of(HWND hwnd, const Slider& slider, HPS hps);
// The same, with a presentation space of its own.
SliderLayout layout_of(HWND hwnd, const Slider& slider);

// The offset of a position, and the position nearest an offset (clamped into the scale).
LONG offset_of(const SliderLayout& layout, const Slider& slider, LONG position);
LONG position_near(const SliderLayout& layout, const Slider& slider, LONG offset);
// The arm's offset: where a drag left it, or its position's.
LONG arm_offset(const SliderLayout& layout, const Slider& slider);
// Along coordinate of an offset, and the offset of an along coordinate (not clamped).
LONG along_at(const SliderLayout& layout, LONG offset);
LONG offset_at(const SliderLayout& layout, LONG along);
// A point of the window on the two axes.
LONG along_of(const SliderLayout& layout, POINTL point);
LONG across_of(const SliderLayout& layout, POINTL point);
// The window rectangle of a stretch along by a stretch across.
RECTL rect_of(const SliderLayout& layout, Stretch along, Stretch across);
// The arm's rectangle in the window.
RECTL arm_rect(const SliderLayout& layout, const Slider& slider);
// How wide and high a text is in the presentation space's font.
struct TextSize {
    LONG cx = 0;
    LONG cy = 0;
};
TextSize text_size(HPS hps, const std::string& text);

// Paints the slider in response to WM_PAINT.
void paint_slider(HWND hwnd, const Slider& slider);

// Pointer and keyboard (slider_input.cpp). Each returns the window procedure's answer.
MRESULT slider_button_down(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT slider_mouse_move(HWND hwnd, MPARAM mp1, MPARAM mp2);
MRESULT slider_button_up(HWND hwnd);
MRESULT slider_char(HWND hwnd, MPARAM mp1, MPARAM mp2);
// Ends a drag (the button released, the focus or the window's enabling gone): the arm stays
// and the owner hears SLN_CHANGE if the position moved.
void end_slider_drag(HWND hwnd);

// Shared by behaviour and input (slider.cpp).
Slider* slider_of(HWND hwnd);
bool takes_input(HWND hwnd);
// Puts the arm on a position (clamped), off any free place; true when the position changed.
bool move_arm(HWND hwnd, Slider& slider, LONG position);
// Tells the owner: WM_CONTROL, mp1 = MPFROM2SHORT(id, code), mp2 = the position. False when the
// slider did not survive it.
bool notify_slider(HWND hwnd, USHORT code, LONG position);

}  // namespace pm::controls
