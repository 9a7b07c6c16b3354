// What a slider does with the pointer and the keys. Button 1 on the arm drags it: the slider holds
// the pointer, the arm follows it (from position to position with SLS_SNAPTOINCREMENT, else
// pixel by pixel, resting where it is let go) and the owner hears SLN_SLIDERTRACK each time the
// arm's position changes, then SLN_CHANGE on the release if the position moved. Button 1 on the
// shaft beside the arm moves the arm one position toward the pointer. With the focus, the arrow
// keys along the shaft move it one position, Home and End to the ends; the other keys, the
// arrows across the shaft included, go on to the owner (a dialog's navigation). A press gives the
// slider the focus. A disabled or SLS_READONLY slider takes neither.
#include <algorithm>
#include <optional>

#include "controls/slider.h"

namespace pm::controls {

namespace {

POINTL point_of(MPARAM mp1) {
    return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

bool snaps(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & SLS_SNAPTOINCREMENT) != 0; }

bool inside(const RECTL& rect, POINTL point) {
    return point.x >= rect.xLeft && point.x < rect.xRight && point.y >= rect.yBottom && point.y < rect.yTop;
}

// The position one step from the arm: toward the last position (step +1) or home (-1). An arm
// that rests between positions goes to the next one on that side.
LONG step_from_arm(const SliderLayout& layout, const Slider& slider, LONG step) {
    if (!slider.free_offset) return slider.position + step;
    const LONG offset = arm_offset(layout, slider);
    const LONG nearest = position_near(layout, slider, offset);
    const LONG nearest_offset = offset_of(layout, slider, nearest);
    if (step > 0) return nearest_offset > offset ? nearest : nearest + 1;
    return nearest_offset < offset ? nearest : nearest - 1;
}

void move_and_tell(HWND hwnd, Slider& slider, LONG position) {
    if (move_arm(hwnd, slider, position)) notify_slider(hwnd, SLN_CHANGE, slider.position);
}

void start_drag(HWND hwnd, Slider& slider, const SliderLayout& layout, LONG along) {
    slider.dragging = true;
    slider.grab = along - along_at(layout, arm_offset(layout, slider));
    slider.drag_start = slider.position;
    WinSetCapture(HWND_DESKTOP, hwnd);
}

// A press on the shaft beside the arm: one position toward the pointer.
void step_toward(HWND hwnd, Slider& slider, const SliderLayout& layout, LONG along) {
    const LONG pointer = offset_at(layout, along), arm = arm_offset(layout, slider);
    if (pointer == arm) return;
    move_and_tell(hwnd, slider, step_from_arm(layout, slider, pointer > arm ? 1 : -1));
}

// Where a key takes the arm; nothing for a key the slider leaves to its owner.
std::optional<LONG> key_target(HWND hwnd, const Slider& slider, USHORT virtual_key) {
    const SliderLayout layout = layout_of(hwnd, slider);
    LONG along = 0;  // the arrow's way along the shaft, in window coordinates
    switch (virtual_key) {
        case VK_HOME: return 0;
        case VK_END: return slider.count() - 1;
        case VK_LEFT: along = layout.vertical ? 0 : -1; break;
        case VK_RIGHT: along = layout.vertical ? 0 : 1; break;
        case VK_DOWN: along = layout.vertical ? -1 : 0; break;
        case VK_UP: along = layout.vertical ? 1 : 0; break;
        default: return std::nullopt;
    }
    if (along == 0) return std::nullopt;
    return step_from_arm(layout, slider, along * layout.direction);
}

}  // namespace

MRESULT slider_button_down(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
    WinDefWindowProc(hwnd, msg, mp1, mp2);  // activates the window the slider lies in
    if (!takes_input(hwnd)) return MRFROMLONG(TRUE);
    if (WinQueryFocus(HWND_DESKTOP) != hwnd) WinSetFocus(HWND_DESKTOP, hwnd);
    Slider* slider = slider_of(hwnd);  // it may be gone, taking the focus
    if (slider == nullptr || slider->dragging) return MRFROMLONG(TRUE);
    const SliderLayout layout = layout_of(hwnd, *slider);
    const POINTL point = point_of(mp1);
    const LONG along = along_of(layout, point);
    if (inside(arm_rect(layout, *slider), point)) {
        start_drag(hwnd, *slider, layout, along);
    } else if (layout.band.contains(across_of(layout, point)) && layout.shaft.contains(along)) {
        step_toward(hwnd, *slider, layout, along);
    }
    return MRFROMLONG(TRUE);
}

MRESULT slider_mouse_move(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    Slider* slider = slider_of(hwnd);
    if (slider == nullptr || !slider->dragging) return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
    const SliderLayout layout = layout_of(hwnd, *slider);
    const LONG middle = along_of(layout, point_of(mp1)) - slider->grab;
    const LONG offset = std::clamp<LONG>(offset_at(layout, middle), 0, layout.travel);
    const LONG was_offset = arm_offset(layout, *slider), was_position = slider->position;
    slider->position = position_near(layout, *slider, offset);
    slider->free_offset.reset();
    if (!snaps(hwnd) && offset != offset_of(layout, *slider, slider->position)) slider->free_offset = offset;
    if (arm_offset(layout, *slider) != was_offset) WinInvalidateRect(hwnd, nullptr, FALSE);
    if (slider->position != was_position && !notify_slider(hwnd, SLN_SLIDERTRACK, slider->position)) {
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);  // the pointer shape, asked of the owner
}

MRESULT slider_button_up(HWND hwnd) {
    end_slider_drag(hwnd);
    return MRFROMLONG(TRUE);
}

void end_slider_drag(HWND hwnd) {
    Slider* slider = slider_of(hwnd);
    if (slider == nullptr || !slider->dragging) return;
    slider->dragging = false;
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    if (slider->position != slider->drag_start) notify_slider(hwnd, SLN_CHANGE, slider->position);
}

MRESULT slider_char(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    Slider* slider = slider_of(hwnd);
    const bool plain = (flags & KC_VIRTUALKEY) != 0 && (flags & (KC_SHIFT | KC_CTRL | KC_ALT)) == 0;
    const std::optional<LONG> target = plain && slider != nullptr && takes_input(hwnd)
                                           ? key_target(hwnd, *slider, SHORT2FROMMP(mp2))
                                           : std::nullopt;
    if (!target) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if ((flags & KC_KEYUP) == 0 && !slider->dragging) move_and_tell(hwnd, *slider, *target);
    return MRFROMLONG(TRUE);
}

}  // namespace pm::controls
