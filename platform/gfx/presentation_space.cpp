// The presentation-space table and what every drawing call shares (see presentation_space.h).
#include "gfx/presentation_space.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "gfx/fonts.h"
#include "gfx/handle_table.h"

namespace pm::gfx {
namespace {

// Slot 0 is kept out of allocation by the table's default, so 4095 spaces can exist at once; one
// more makes allocate return 0.
constexpr std::size_t kMaxSpaces = 4096;

// HandleTable does no locking of its own, so spaces is touched only with lock held.
struct SpaceTable {
    std::mutex lock;
    HandleTable<PresentationSpace, kMaxSpaces> spaces;
};

SpaceTable& table() {
    static SpaceTable instance;
    return instance;
}

pixman_box32_t surface_bounds(cairo_surface_t* surface) {
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return {0, 0, INT_MAX, INT_MAX};
    return {0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
}

// An empty overlap is normalised to all zeros, even when only one axis is empty, so make_space can
// test x alone. For example, x ranges [0, 10) and [10, 20) give x1 = x2 = 10 and so the zero box.
pixman_box32_t intersect(const pixman_box32_t& a, const pixman_box32_t& b) {
    pixman_box32_t box{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2),
                       std::min(a.y2, b.y2)};
    if (box.x2 <= box.x1 || box.y2 <= box.y1) return {0, 0, 0, 0};
    return box;
}

// Clips cr to the boxes (device pixels); to nothing when there are none.
void clip_to(cairo_t* cr, const std::vector<pixman_box32_t>& boxes) {
    for (const pixman_box32_t& box : boxes) {
        cairo_rectangle(cr, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    }
    if (boxes.empty()) cairo_rectangle(cr, 0, 0, 0, 0);
    // cairo_clip also consumes the path, so the first add_rect starts from an empty one.
    cairo_clip(cr);
}

// Works without the table lock, since no other thread can know the space before it has a handle. A
// null result means nothing was registered.
std::unique_ptr<PresentationSpace> make_space(const PresentationSpaceTarget& target) {
    if (target.surface == nullptr || cairo_surface_status(target.surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    auto space = std::make_unique<PresentationSpace>();
    space->hwnd = target.hwnd;
    space->surface = share(target.surface);
    space->cr.reset(cairo_create(target.surface));
    if (cairo_status(space->cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    space->device_x = target.device_x;
    space->device_bottom = target.device_bottom;
    const pixman_box32_t bounds = surface_bounds(target.surface);
    if (target.clip == nullptr) {
        space->clip.push_back(bounds);
    } else {
        int count = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(target.clip, &count);
        for (int i = 0; i < count; ++i) {
            const pixman_box32_t box = intersect(boxes[i], bounds);
            if (box.x2 > box.x1) space->clip.push_back(box);
        }
    }
    space->clip_extents = {0, 0, 0, 0};
    for (const pixman_box32_t& box : space->clip) {
        pixman_box32_t& e = space->clip_extents;
        // The first box replaces the empty extents; a union with the zero box would stretch them
        // to the surface's origin.
        e = e.x2 > e.x1 ? pixman_box32_t{std::min(e.x1, box.x1), std::min(e.y1, box.y1),
                                         std::max(e.x2, box.x2), std::max(e.y2, box.y2)}
                        : box;
    }
    const pixman_box32_t& e = space->clip_extents;
    // The y axis flips, so the lower device edge gives yBottom: with device_bottom 100, device
    // rows 20 to 60 become window y 40 to 80. This is only the bounding box; gaps between clip
    // boxes are left to cairo's clip.
    space->visible = {e.x1 - space->device_x, space->device_bottom - e.y2, e.x2 - space->device_x,
                      space->device_bottom - e.y1};
    clip_to(space->cr.get(), space->clip);
    cairo_set_antialias(space->cr.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(space->cr.get(), CAIRO_FILL_RULE_WINDING);
    space->font = &font_for(target.font);
    if (space->font->scaled_font() != nullptr)
        cairo_set_scaled_font(space->cr.get(), space->font->scaled_font());
    space->glyphs.reserve(64);
    return space;
}

}  // namespace

// Cutting to visible comes before the casts, so the 64-bit edges fit a LONG by then. The top edge
// y1 becomes the device y: with device_bottom 100, window y 10 to 30 starts at device row 70 with
// height 20.
void PresentationSpace::add_rect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    x0 = std::max<std::int64_t>(x0, visible.xLeft);
    y0 = std::max<std::int64_t>(y0, visible.yBottom);
    x1 = std::min<std::int64_t>(x1, visible.xRight);
    y1 = std::min<std::int64_t>(y1, visible.yTop);
    if (x1 <= x0 || y1 <= y0) return;
    cairo_rectangle(cr.get(), device_x_of(static_cast<LONG>(x0)), device_y_of(static_cast<LONG>(y1)),
                    static_cast<double>(x1 - x0), static_cast<double>(y1 - y0));
}

// cairo_fill clears the path, so callers add all their rectangles first and fill once. drew is set
// even if every rectangle was cut away.
void PresentationSpace::fill_path(ULONG rgb) {
    cairo_set_source_rgb(cr.get(), ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    cairo_fill(cr.get());
    drew = true;
}

// lock_ is declared before space_, so the mutex is taken before the lookup. It is not recursive: a
// second LockedSpace on the same thread would deadlock, and so would calling
// presentation_space_window while holding one.
LockedSpace::LockedSpace(HPS hps) : lock_(table().lock), space_(table().spaces.find(hps)) {}

HPS create_presentation_space(const PresentationSpaceTarget& target) {
    std::unique_ptr<PresentationSpace> space = make_space(target);
    if (!space) return NULLHANDLE;
    std::lock_guard guard(table().lock);
    return table().spaces.allocate(std::move(space));
}

// The space is moved out under the lock but torn down after it is released. An unknown or stale
// handle returns false and leaves touched unwritten.
bool destroy_presentation_space(HPS hps, pixman_box32_t* touched) {
    std::unique_ptr<PresentationSpace> space;
    {
        std::lock_guard guard(table().lock);
        space = table().spaces.release(hps);
    }
    if (!space) return false;
    if (touched != nullptr) *touched = space->drew ? space->clip_extents : pixman_box32_t{0, 0, 0, 0};
    return true;
}

HWND presentation_space_window(HPS hps) {
    const LockedSpace space(hps);
    return space ? space->hwnd : NULLHANDLE;
}

}  // namespace pm::gfx
