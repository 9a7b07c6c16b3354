/*
 * Flips pixel bits straight in a space's image memory, and supplies a checkerboard mask as a
 * repeating cairo pattern. The first bypasses the space's cairo context, so it has to apply the
 * clip boxes itself and set the space's drew flag. The mask depends on no space and is built once
 * per thread, then handed out by pointer. Both write pixels between a cairo flush and a mark-dirty
 * call, so that cairo's view and the memory agree.
 */
#include "gfx/pixel_ops.h"

#include <algorithm>
#include <cstdint>

namespace pm::gfx {

void xor_rect(PresentationSpace& space, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              ULONG rgb) {
    cairo_surface_t* surface = space.surface.get();
    if (x1 <= x0 || y1 <= y0 || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (data == nullptr) return;
    const int stride = cairo_image_surface_get_stride(surface);
    const std::int64_t left = space.device_x + x0;
    const std::int64_t right = space.device_x + x1;
    // Window y grows upwards and device rows downwards, so y1 gives the top: with device_bottom
    // 100, y0 = 10 and y1 = 30 cover rows 70 to 89.
    const std::int64_t top = space.device_bottom - y1;
    const std::int64_t bottom = space.device_bottom - y0;
    // The top byte of each pixel is left alone; a second call with the same arguments restores the
    // pixels.
    const std::uint32_t bits = rgb & 0xFFFFFFu;
    for (const pixman_box32_t& box : space.clip) {
        const auto bx0 = static_cast<LONG>(std::max<std::int64_t>(box.x1, left));
        const auto bx1 = static_cast<LONG>(std::min<std::int64_t>(box.x2, right));
        const auto by0 = static_cast<LONG>(std::max<std::int64_t>(box.y1, top));
        const auto by1 = static_cast<LONG>(std::min<std::int64_t>(box.y2, bottom));
        if (bx1 <= bx0 || by1 <= by0) continue;
        for (LONG row = by0; row < by1; ++row) {
            // The stride counts bytes, so the row offset is added before the cast and the column
            // after it.
            auto* pixel =
                reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride) + bx0;
            for (LONG column = bx0; column < bx1; ++column) *pixel++ ^= bits;
        }
        cairo_surface_mark_dirty_rectangle(surface, bx0, by0, bx1 - bx0, by1 - by0);
        space.drew = true;
    }
}

cairo_pattern_t* halftone_mask() {
    thread_local const PatternPtr mask = [] {
        SurfacePtr cells(cairo_image_surface_create(CAIRO_FORMAT_A8, 2, 2));
        cairo_surface_flush(cells.get());
        unsigned char* data = cairo_image_surface_get_data(cells.get());
        if (data != nullptr) {
            const int stride = cairo_image_surface_get_stride(cells.get());
            data[0] = 0xFF;
            data[1] = 0x00;
            data[stride] = 0x00;
            data[stride + 1] = 0xFF;
        }
        cairo_surface_mark_dirty(cells.get());
        PatternPtr pattern(cairo_pattern_create_for_surface(cells.get()));
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
        return pattern;
    }();
    return mask.get();
}

}  // namespace pm::gfx
