// WinDrawBitmap: a bitmap, or part of it, at a point or stretched to a rectangle.
#include <algorithm>
#include <cstdint>

#include "gfx/bitmaps.h"
#include "gfx/colors.h"
#include "gfx/pixel_ops.h"
#include "gfx/presentation_space.h"

using pm::gfx::LockedSpace;

namespace {

using Coord = std::int64_t;

struct Area {
    Coord x0, y0, x1, y1;  // [x0, x1) x [y0, y1), origin lower-left
    Coord width() const { return x1 - x0; }
    Coord height() const { return y1 - y0; }
};

}  // namespace

// Our bitmaps are all in colour, so clrFore and clrBack (the colours of a monochrome bitmap's
// two values) change nothing, with DBM_IMAGEATTRS or without. Stretching takes the nearest
// source pixel, so that pictures stay sharp.
extern "C" BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG, LONG,
                              ULONG fl) {
    const pm::gfx::SurfacePtr bitmap = pm::gfx::bitmap_surface(hbm);
    LockedSpace space(hpsDst);
    if (!space || !bitmap || pptlDst == nullptr) return FALSE;
    const Coord cx = cairo_image_surface_get_width(bitmap.get());
    const Coord cy = cairo_image_surface_get_height(bitmap.get());
    Area source{0, 0, cx, cy};
    if (pwrcSrc != nullptr) {
        source = Area{std::max<Coord>(pwrcSrc->xLeft, 0), std::max<Coord>(pwrcSrc->yBottom, 0),
                      std::min<Coord>(pwrcSrc->xRight, cx), std::min<Coord>(pwrcSrc->yTop, cy)};
    }
    if (source.width() <= 0 || source.height() <= 0) return TRUE;
    Area target{pptlDst->x, pptlDst->y, pptlDst->x + source.width(), pptlDst->y + source.height()};
    if ((fl & DBM_STRETCH) != 0) {
        const auto* rect = reinterpret_cast<const RECTL*>(pptlDst);
        target = Area{rect->xLeft, rect->yBottom, rect->xRight, rect->yTop};
    }
    if (!space->shows(target.x0, target.y0, target.x1, target.y1)) return TRUE;

    cairo_t* cr = space->cr.get();
    cairo_save(cr);
    space->add_rect(target.x0, target.y0, target.x1, target.y1);
    cairo_clip(cr);
    // From device pixels to the bitmap's surface pixels (y downwards from its top row).
    const double sx = static_cast<double>(source.width()) / static_cast<double>(target.width());
    const double sy = static_cast<double>(source.height()) / static_cast<double>(target.height());
    cairo_matrix_t to_bitmap;
    cairo_matrix_init_translate(&to_bitmap, static_cast<double>(source.x0),
                                static_cast<double>(cy - source.y1));
    cairo_matrix_scale(&to_bitmap, sx, sy);
    cairo_matrix_translate(&to_bitmap, -space->device_x_of(0) - static_cast<double>(target.x0),
                           -space->device_y_of(0) + static_cast<double>(target.y1));
    pm::gfx::PatternPtr pattern(cairo_pattern_create_for_surface(bitmap.get()));
    cairo_pattern_set_matrix(pattern.get(), &to_bitmap);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern.get());
    if ((fl & DBM_HALFTONE) != 0) {
        cairo_mask(cr, pm::gfx::halftone_mask());
    } else {
        cairo_paint(cr);
    }
    cairo_restore(cr);
    space->drew = true;
    if ((fl & DBM_INVERT) != 0)
        pm::gfx::xor_rect(*space, target.x0, target.y0, target.x1, target.y1, 0xFFFFFFu);
    return TRUE;
}
