// How a slider looks: on the dialog background, a shaft sunken into it
// (grey and white edges outside, a black and face-coloured line inside, the well in the face
// colour), filled from the home end to the arm in the highlight colour with SLS_RIBBONSTRIP; the
// arm a raised light grey block across the shaft; each position's tick mark a line of its length
// from the band outward, and its text beyond the ticks, centred under (or beside) the position.
// With the focus the arm carries a dotted rectangle. A disabled slider draws its ticks and texts
// in the disabled colour.
//
// Colours come from the window's presentation parameters where it (or, for the background and
// the text, its owner) has them: the background, the foreground (texts and ticks), the disabled
// foreground and the highlight background (the ribbon strip). The texts are in the window's font.
#include <algorithm>

#include "controls/control_look.h"
#include "controls/slider.h"
#include "pm/gpi.h"

namespace pm::controls {

namespace {

struct Colors {
    LONG back;
    LONG text;
    LONG ribbon;
};

Colors colors_of(HWND hwnd) {
    Colors colors{};
    colors.back = color_param(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND);
    colors.text =
        WinIsWindowEnabled(hwnd)
            ? color_param(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT)
            : color_param(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX, CLR_DARKGRAY);
    colors.ribbon =
        color_param(hwnd, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX, SYSCLR_HILITEBACKGROUND);
    return colors;
}

// The well between the edges, from the home end to the arm's middle: the ribbon strip.
void draw_ribbon(HPS hps, const SliderLayout& layout, const Slider& slider, const RECTL& well, LONG color) {
    const LONG middle = along_at(layout, arm_offset(layout, slider));
    RECTL ribbon = well;
    if (layout.vertical) {
        if (layout.direction > 0)
            ribbon.yTop = std::min(ribbon.yTop, middle + 1);
        else
            ribbon.yBottom = std::max(ribbon.yBottom, middle);
    } else {
        if (layout.direction > 0)
            ribbon.xRight = std::min(ribbon.xRight, middle + 1);
        else
            ribbon.xLeft = std::max(ribbon.xLeft, middle);
    }
    fill_rect(hps, ribbon, color);
}

void draw_shaft(HPS hps, ULONG style, const SliderLayout& layout, const Slider& slider,
                const Colors& colors) {
    const RECTL shaft = rect_of(layout, layout.shaft, layout.shaft_across);
    if (shaft.xRight - shaft.xLeft < 2 || shaft.yTop - shaft.yBottom < 2) return;
    draw_field_border(hps, shaft);
    const RECTL well = inset(shaft, 2);
    fill_rect(hps, well, SYSCLR_BUTTONMIDDLE);
    if ((style & SLS_RIBBONSTRIP) != 0) draw_ribbon(hps, layout, slider, well, colors.ribbon);
}

// Each tick mark starts next to the band and runs outward for its length.
void draw_ticks(HPS hps, const SliderLayout& layout, const Slider& slider, LONG color) {
    if (layout.ticks.length() <= 0) return;
    for (LONG at = 0; at < slider.count(); ++at) {
        const LONG length =
            std::min<LONG>(slider.scale[static_cast<std::size_t>(at)].tick, layout.ticks.length());
        if (length <= 0) continue;
        const LONG along = along_at(layout, offset_of(layout, slider, at));
        const Stretch across = layout.outward > 0 ? Stretch{layout.ticks.begin, layout.ticks.begin + length}
                                                  : Stretch{layout.ticks.end - length, layout.ticks.end};
        fill_rect(hps, rect_of(layout, Stretch{along, along + 1}, across), color);
    }
}

// Each text is centred on its position along (kept inside the window), under or beside its tick.
void draw_texts(HPS hps, const SliderLayout& layout, const Slider& slider, const Colors& colors) {
    if (layout.texts.length() <= 0) return;
    for (LONG at = 0; at < slider.count(); ++at) {
        const std::string& text = slider.scale[static_cast<std::size_t>(at)].text;
        if (text.empty()) continue;
        const TextSize size = text_size(hps, text);
        const LONG extent_along = layout.vertical ? size.cy : size.cx;
        const LONG extent_across = layout.vertical ? size.cx : layout.texts.length();
        const LONG middle = along_at(layout, offset_of(layout, slider, at));
        const LONG begin =
            std::clamp<LONG>(middle - extent_along / 2, 0, std::max<LONG>(layout.length - extent_along, 0));
        const Stretch across = layout.outward > 0
                                   ? Stretch{layout.texts.begin, layout.texts.begin + extent_across}
                                   : Stretch{layout.texts.end - extent_across, layout.texts.end};
        RECTL rect = rect_of(layout, Stretch{begin, begin + extent_along}, across);
        WinDrawText(hps, static_cast<LONG>(text.size()), text.data(), &rect, colors.text, colors.back,
                    DT_CENTER | DT_VCENTER);
    }
}

void draw_arm(HPS hps, const SliderLayout& layout, const Slider& slider, const Colors& colors) {
    const RECTL arm = arm_rect(layout, slider);
    if (arm.xRight <= arm.xLeft || arm.yTop <= arm.yBottom) return;
    draw_raised_face(hps, arm);
    if (slider.has_focus) draw_focus_rect(hps, inset(arm, 3), colors.text);
}

}  // namespace

void paint_slider(HWND hwnd, const Slider& slider) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (hps == NULLHANDLE) return;
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    const Colors colors = colors_of(hwnd);
    const SliderLayout layout = layout_of(hwnd, slider, hps);
    fill_rect(hps, all, colors.back);
    draw_shaft(hps, style, layout, slider, colors);
    draw_ticks(hps, layout, slider, colors.text);
    draw_texts(hps, layout, slider, colors);
    draw_arm(hps, layout, slider, colors);
    WinEndPaint(hps);
}

}  // namespace pm::controls
