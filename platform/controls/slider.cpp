// The slider control (WC_SLIDER): its scale (positions, tick marks, texts), the arm's position,
// the messages that set and query them, and what it tells its owner. The pointer and the keys
// are in slider_input.cpp, geometry in slider_layout.cpp, drawing in slider_paint.cpp.
//
// Notifications go to the owner by WM_CONTROL and are the last thing a handler does: the owner
// may destroy the slider while it handles one.
#include "controls/slider.h"

#include <algorithm>
#include <memory>

#include "controls/control_data.h"
#include "controls/controls.h"
#include "core/copy_text.h"

namespace pm::controls {

Slider* slider_of(HWND hwnd) { return static_cast<Slider*>(WinQueryWindowPtr(hwnd, 0)); }

bool takes_input(HWND hwnd) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & (WS_DISABLED | SLS_READONLY)) == 0;
}

bool notify_slider(HWND hwnd, USHORT code, LONG position) {
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    if (owner != NULLHANDLE) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), MPFROMLONG(position));
    return WinIsWindow(WinQueryAnchorBlock(hwnd), hwnd) != FALSE && slider_of(hwnd) != nullptr;
}

bool move_arm(HWND hwnd, Slider& slider, LONG position) {
    position = std::clamp<LONG>(position, 0, slider.count() - 1);
    const bool changed = position != slider.position;
    if (changed || slider.free_offset) WinInvalidateRect(hwnd, nullptr, FALSE);
    slider.position = position;
    slider.free_offset.reset();
    return changed;
}

namespace {

void repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

// A position in the low half of mp1 (signed, so that -1 is off the scale like any other).
LONG position_of(MPARAM mp) { return static_cast<SHORT>(SHORT1FROMMP(mp)); }

// The scale from the control data (read by copying; it may lie unaligned in a template), or the
// default when there is none, it is too short or it asks for no positions.
MRESULT on_create(HWND hwnd, MPARAM mp1) {
    auto slider = std::make_unique<Slider>();
    LONG count = kDefaultSliderPositions;
    if (SLDCDATA data{}; read_control_data(mp1, data) && data.usScale1Increments > 0) {
        count = std::min<LONG>(data.usScale1Increments, kMaxSliderPositions);
        slider->spacing = data.usScale1Spacing;
    }
    slider->scale.resize(static_cast<std::size_t>(count));
    WinSetWindowPtr(hwnd, 0, slider.release());
    return MRFROMLONG(FALSE);
}

MRESULT on_destroy(HWND hwnd) {
    const std::unique_ptr<Slider> slider(slider_of(hwnd));
    WinSetWindowPtr(hwnd, 0, nullptr);
    if (slider && slider->dragging && WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    return nullptr;
}

MRESULT on_paint(HWND hwnd, const Slider& slider) {
    paint_slider(hwnd, slider);
    return nullptr;
}

MRESULT on_set_scale_text(HWND hwnd, Slider& slider, MPARAM mp1, MPARAM mp2) {
    const LONG at = position_of(mp1);
    if (!slider.valid(at)) return MRFROMLONG(FALSE);
    const char* text = static_cast<const char*>(mp2);
    slider.scale[static_cast<std::size_t>(at)].text = text != nullptr ? text : "";
    repaint(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT on_query_scale_text(const Slider& slider, MPARAM mp1, MPARAM mp2) {
    const LONG at = position_of(mp1);
    const LONG cch = SHORT2FROMMP(mp1);
    char* buffer = static_cast<char*>(mp2);
    if (!slider.valid(at)) return MRFROMLONG(core::copy_text("", cch, buffer));
    return MRFROMLONG(core::copy_text(slider.scale[static_cast<std::size_t>(at)].text, cch, buffer));
}

MRESULT on_set_tick_size(HWND hwnd, Slider& slider, MPARAM mp1) {
    const USHORT at = SHORT1FROMMP(mp1);
    const USHORT length = SHORT2FROMMP(mp1);
    if (at == SMA_SETALLTICKS) {
        for (ScaleMark& mark : slider.scale) mark.tick = length;
    } else if (slider.valid(static_cast<SHORT>(at))) {
        slider.scale[at].tick = length;
    } else {
        return MRFROMLONG(FALSE);
    }
    repaint(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT on_query_tick_size(const Slider& slider, MPARAM mp1) {
    const LONG at = position_of(mp1);
    return MRFROMLONG(slider.valid(at) ? slider.scale[static_cast<std::size_t>(at)].tick : 0);
}

// The arm as a position (SMA_INCREMENTVALUE) or, on a slider without SLS_SNAPTOINCREMENT, as an
// offset in pixels from the home position's place (SMA_RANGEVALUE).
MRESULT on_set_slider_info(HWND hwnd, Slider& slider, MPARAM mp1, MPARAM mp2) {
    if (SHORT1FROMMP(mp1) != SMA_SLIDERARMPOSITION) return MRFROMLONG(FALSE);
    const USHORT kind = SHORT2FROMMP(mp1);
    if (kind != SMA_INCREMENTVALUE && kind != SMA_RANGEVALUE) return MRFROMLONG(FALSE);
    bool changed = false;
    if (kind == SMA_INCREMENTVALUE) {
        changed = move_arm(hwnd, slider, position_of(mp2));
    } else {
        const SliderLayout layout = layout_of(hwnd, slider);
        const LONG offset = std::clamp<LONG>(position_of(mp2), 0, layout.travel);
        changed = move_arm(hwnd, slider, position_near(layout, slider, offset));
        const bool snaps = (WinQueryWindowULong(hwnd, QWL_STYLE) & SLS_SNAPTOINCREMENT) != 0;
        if (!snaps && offset != offset_of(layout, slider, slider.position)) slider.free_offset = offset;
        repaint(hwnd);
    }
    if (changed) notify_slider(hwnd, SLN_CHANGE, slider.position);
    return MRFROMLONG(TRUE);
}

MRESULT on_query_slider_info(HWND hwnd, const Slider& slider, MPARAM mp1) {
    if (SHORT1FROMMP(mp1) != SMA_SLIDERARMPOSITION) return MRFROMLONG(0);
    if (SHORT2FROMMP(mp1) == SMA_INCREMENTVALUE) return MRFROMLONG(slider.position);
    if (SHORT2FROMMP(mp1) != SMA_RANGEVALUE) return MRFROMLONG(0);
    const SliderLayout layout = layout_of(hwnd, slider);
    return MRFROM2SHORT(arm_offset(layout, slider), layout.travel);
}

// The focus emphasis follows the focus; a drag ends with it.
MRESULT on_set_focus(HWND hwnd, Slider& slider, MPARAM mp2) {
    const bool gaining = SHORT1FROMMP(mp2) != 0;
    if (slider.has_focus == gaining) return nullptr;
    slider.has_focus = gaining;
    repaint(hwnd);
    if (!gaining && slider.dragging) {
        end_slider_drag(hwnd);
        if (slider_of(hwnd) != &slider) return nullptr;  // the owner destroyed it meanwhile
    }
    notify_slider(hwnd, gaining ? SLN_SETFOCUS : SLN_KILLFOCUS, slider.position);
    return nullptr;
}

MRESULT on_enable(HWND hwnd, const Slider& slider) {
    repaint(hwnd);
    if (slider.dragging && !WinIsWindowEnabled(hwnd)) end_slider_drag(hwnd);
    return nullptr;
}

// A new size puts an arm that a drag left between positions back on its position.
MRESULT on_size(HWND hwnd, Slider& slider) {
    slider.free_offset.reset();
    repaint(hwnd);
    return nullptr;
}

// A new font moves the texts and may move the shaft's ends.
MRESULT on_pres_param_changed(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const MRESULT result = WinDefWindowProc(hwnd, WM_PRESPARAMCHANGED, mp1, mp2);
    repaint(hwnd);
    return result;
}

MRESULT slider_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) return on_create(hwnd, mp1);
    Slider* const state = slider_of(hwnd);
    if (state == nullptr) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    Slider& slider = *state;
    switch (msg) {
        case WM_DESTROY: return on_destroy(hwnd);
        case WM_PAINT: return on_paint(hwnd, slider);
        case WM_SIZE: return on_size(hwnd, slider);
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: return slider_button_down(hwnd, msg, mp1, mp2);
        case WM_MOUSEMOVE: return slider_mouse_move(hwnd, mp1, mp2);
        case WM_BUTTON1UP: return slider_button_up(hwnd);
        case WM_CHAR: return slider_char(hwnd, mp1, mp2);
        case WM_SETFOCUS: return on_set_focus(hwnd, slider, mp2);
        case WM_ENABLE: return on_enable(hwnd, slider);
        case WM_PRESPARAMCHANGED: return on_pres_param_changed(hwnd, mp1, mp2);
        case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_SCROLLBAR);  // a tab stop that keeps its arrow keys
        case SLM_SETSCALETEXT: return on_set_scale_text(hwnd, slider, mp1, mp2);
        case SLM_QUERYSCALETEXT: return on_query_scale_text(slider, mp1, mp2);
        case SLM_SETTICKSIZE: return on_set_tick_size(hwnd, slider, mp1);
        case SLM_QUERYTICKSIZE: return on_query_tick_size(slider, mp1);
        case SLM_SETSLIDERINFO: return on_set_slider_info(hwnd, slider, mp1, mp2);
        case SLM_QUERYSLIDERINFO: return on_query_slider_info(hwnd, slider, mp1);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void register_slider(HAB hab) {
    WinRegisterClass(hab, WC_SLIDER, slider_proc, CS_SIZEREDRAW, sizeof(Slider*));
}

}  // namespace pm::controls
