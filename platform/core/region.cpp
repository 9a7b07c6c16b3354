/*
 * Mirrors a region box by box and rebuilds a canonical region from the results.
 */
#include "core/region.h"

#include <vector>

namespace pm::core {

Region Region::flipped(LONG height) const {
    const auto source = boxes();
    std::vector<pixman_box32_t> mirrored;
    mirrored.reserve(source.size());
    // The ends swap: at height 100, y 10..30 becomes 70..90, still half-open.
    for (const pixman_box32_t& box : source)
        mirrored.push_back({box.x1, height - box.y2, box.x2, height - box.y1});
    Region result;
    // The init below overwrites the region the constructor made, so that one is ended first.
    pixman_region32_fini(&result.region_);
    pixman_region32_init_rects(&result.region_, mirrored.data(), static_cast<int>(mirrored.size()));
    return result;
}

}  // namespace pm::core
