// A region of pixels: a thin owner of a pixman region. Boxes are half-open, x1 <= x < x2,
// y1 <= y < y2; whether y grows up (window coordinates) or down (device pixels) is the user's.
#pragma once

#include <pixman.h>

#include <span>

#include "core/coordinates.h"
#include "pm/types.h"

namespace pm::core {

class Region {
  public:
    Region() { pixman_region32_init(&region_); }
    explicit Region(const pixman_box32_t& box) { pixman_region32_init_with_extents(&region_, &box); }
    // The rectangle's pixels, in the same orientation (xLeft..xRight, yBottom..yTop), but none
    // further out than a window reaches (core/coordinates.h), so that moving them by a window's
    // place stays within a LONG.
    static Region from_rect(const RECTL& r) {
        const pixman_box32_t box{clamped_position(r.xLeft), clamped_position(r.yBottom),
                                 clamped_position(r.xRight), clamped_position(r.yTop)};
        if (box.x2 <= box.x1 || box.y2 <= box.y1) return Region();
        return Region(box);
    }
    Region(const Region& other) {
        pixman_region32_init(&region_);
        pixman_region32_copy(&region_, &other.region_);
    }
    Region& operator=(const Region& other) {
        if (this != &other) pixman_region32_copy(&region_, &other.region_);
        return *this;
    }
    ~Region() { pixman_region32_fini(&region_); }

    bool empty() const { return !pixman_region32_not_empty(&region_); }
    pixman_box32_t extents() const { return *pixman_region32_extents(&region_); }
    std::span<const pixman_box32_t> boxes() const {
        int count = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &count);
        return {boxes, static_cast<std::size_t>(count)};
    }
    bool contains(LONG x, LONG y) const { return pixman_region32_contains_point(&region_, x, y, nullptr); }

    Region& unite(const Region& other) {
        pixman_region32_union(&region_, &region_, &other.region_);
        return *this;
    }
    Region& intersect(const Region& other) {
        pixman_region32_intersect(&region_, &region_, &other.region_);
        return *this;
    }
    Region& subtract(const Region& other) {
        pixman_region32_subtract(&region_, &region_, &other.region_);
        return *this;
    }
    Region& translate(LONG dx, LONG dy) {
        pixman_region32_translate(&region_, dx, dy);
        return *this;
    }
    void clear() { pixman_region32_clear(&region_); }
    // The same pixels with y mirrored about height: window rows (y up) to device rows (y down).
    Region flipped(LONG height) const;

    const pixman_region32_t* get() const { return &region_; }

  private:
    pixman_region32_t region_;
};

}  // namespace pm::core
