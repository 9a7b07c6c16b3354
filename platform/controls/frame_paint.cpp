// How a frame looks: the platform's raised 3-D border (a sizing border with a groove inside
// it, a dialog border as a thick raised edge, a thin border as a line), in the active or the
// inactive border colour, and the dialog background wherever the frame controls leave the frame
// uncovered. A minimised frame is a raised tile with its icon in the middle.
#include "controls/control_look.h"
#include "controls/frame.h"
#include "core/pointer_image.h"
#include "pm/gpi.h"

namespace pm::controls {

namespace {

void outline(HPS hps, const RECTL& r, LONG color) {
    GpiSetColor(hps, color);
    POINTL corner{r.xLeft, r.yBottom};
    GpiMove(hps, &corner);
    POINTL opposite{r.xRight - 1, r.yTop - 1};
    GpiBox(hps, DRO_OUTLINE, &opposite, 0, 0);
}

void paint_border(HPS hps, const RECTL& all, ULONG style, bool active) {
    const LONG width = border_width(style);
    if (width <= 0) return;
    if ((style & (FS_SIZEBORDER | FS_DLGBORDER)) == 0) {
        outline(hps, all, SYSCLR_WINDOWFRAME);
        return;
    }
    RECTL ring = all;
    WinFillRect(hps, &ring, active ? SYSCLR_ACTIVEBORDER : SYSCLR_INACTIVEBORDER);
    if (style & FS_SIZEBORDER) {
        // Raised outside, sunk inside: the groove of a border that can be dragged.
        draw_edge(hps, all, true, 1);
        draw_edge(hps, inset(all, width - 1), false, 1);
    } else {
        draw_edge(hps, all, true, width - 1);
        outline(hps, inset(all, width - 1), SYSCLR_BUTTONDARK);
    }
}

}  // namespace

void paint_frame(HWND hwnd, const Frame& state) {
    RECTL update{};
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
    if (hps == NULLHANDLE) return;
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    if (style & WS_MINIMIZED) {
        draw_raised_face(hps, all);
        if (const auto icon = core::pointer_image(state.icon)) {
            WinDrawPointer(hps, (all.xLeft + all.xRight - icon->cx) / 2,
                           (all.yBottom + all.yTop - icon->cy) / 2, state.icon, DP_NORMAL);
        }
        WinEndPaint(hps);
        return;
    }
    RECTL inside = inset(all, border_width(style));
    WinFillRect(hps, &inside, SYSCLR_DIALOGBACKGROUND);
    paint_border(hps, all, style, state.active);
    WinEndPaint(hps);
}

}  // namespace pm::controls
