// WinFillRect and WinDrawBorder: rectangles in a colour, borders inside a rectangle.
#include <algorithm>
#include <array>
#include <cstdint>

#include "gfx/colors.h"
#include "gfx/pixel_ops.h"
#include "gfx/presentation_space.h"

using pm::gfx::ColorRole;
using pm::gfx::LockedSpace;
using pm::gfx::PresentationSpace;
using pm::gfx::rgb_of;

namespace {

using Coord = std::int64_t;

constexpr LONG kBorderUnit = 1;  // pixels per unit of a DB_STANDARD border: the system's border width

struct Band {
    Coord x0, y0, x1, y1;
};

// The frame of thickness cx, cy just inside r, as four bands that do not overlap: bottom and
// top across the whole width, then the sides between them. Thicknesses beyond half the
// rectangle fill it.
std::array<Band, 4> frame_bands(const RECTL& r, Coord cx, Coord cy) {
    const Coord left = r.xLeft, bottom = r.yBottom, right = r.xRight, top = r.yTop;
    const Coord band = std::min(cy, (top - bottom + 1) / 2);
    const Coord side = std::min(cx, (right - left + 1) / 2);
    const Coord upper = std::max(top - band, bottom + band);
    return {Band{left, bottom, right, bottom + band}, Band{left, upper, right, top},
            Band{left, bottom + band, left + side, upper},
            Band{std::max(right - side, left + side), bottom + band, right, upper}};
}

}  // namespace

extern "C" BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor) {
    LockedSpace space(hps);
    if (!space || prcl == nullptr || !pm::gfx::is_valid_color(lColor)) return FALSE;
    space->add_rect(prcl->xLeft, prcl->yBottom, prcl->xRight, prcl->yTop);
    space->fill_path(rgb_of(lColor, ColorRole::kBackground));
    return TRUE;
}

// The border takes cx pixels at the left and right and cy at the bottom and top of the
// rectangle, in clrFore; DB_INTERIOR fills what is inside in clrBack. DB_PATINVERT combines the
// border with what is there by exclusive-or, DB_DESTINVERT inverts what is there.
extern "C" BOOL WinDrawBorder(HPS hps, PRECTL prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack,
                              ULONG flCmd) {
    LockedSpace space(hps);
    if (!space || prcl == nullptr || cx < 0 || cy < 0) return FALSE;
    if (!pm::gfx::is_valid_color(clrFore) || !pm::gfx::is_valid_color(clrBack)) return FALSE;
    // FIXME: DB_DLGBORDER draws the plain border; the raised look of dialog frames is the frame
    // control's to draw.
    const RECTL& r = *prcl;
    if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) return TRUE;
    const Coord width = Coord{cx} * kBorderUnit;
    const Coord height = Coord{cy} * kBorderUnit;
    if ((flCmd & DB_INTERIOR) != 0) {
        space->add_rect(r.xLeft + width, r.yBottom + height, r.xRight - width, r.yTop - height);
        space->fill_path(rgb_of(clrBack, ColorRole::kBackground));
    }
    const std::array<Band, 4> bands = frame_bands(r, width, height);
    const ULONG rop = flCmd & DB_ROP;
    if (rop == DB_PATINVERT || rop == DB_DESTINVERT) {
        const ULONG bits = rop == DB_PATINVERT ? rgb_of(clrFore) : 0xFFFFFFu;
        for (const Band& b : bands) pm::gfx::xor_rect(*space, b.x0, b.y0, b.x1, b.y1, bits);
        return TRUE;
    }
    // DB_PATCOPY and DB_AREAMIXMODE (whose mix mode is always overpaint).
    for (const Band& b : bands) space->add_rect(b.x0, b.y0, b.x1, b.y1);
    space->fill_path(rgb_of(clrFore));
    return TRUE;
}
