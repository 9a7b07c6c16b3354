// The container's mini icons: a pointer larger than kCnrMiniIconSize shrunk by whole blocks of
// pixels. Each block becomes one pixel: the average colour of its colour pixels when they are
// at least half of it, else inverting when it has an inverting pixel, else transparent, so that
// thin outlines survive and the shape's edge stays clear.
#include <algorithm>

#include "controls/container.h"
#include "core/pointer_image.h"
#include "pm/resources.h"

namespace pm::controls {

namespace {

core::PointerImage shrink(const core::PointerImage& image, LONG block) {
    core::PointerImage mini;
    mini.cx = image.cx / block;
    mini.cy = image.cy / block;
    mini.hot_spot = POINTL{image.hot_spot.x / block, image.hot_spot.y / block};
    mini.pixels.assign(static_cast<std::size_t>(mini.cx * mini.cy), core::PointerPixel::kTransparent);
    mini.colours.assign(mini.pixels.size(), 0);
    for (LONG y = 0; y < mini.cy; ++y) {
        for (LONG x = 0; x < mini.cx; ++x) {
            ULONG red = 0, green = 0, blue = 0, coloured = 0;
            bool inverting = false;
            for (LONG dy = 0; dy < block; ++dy) {
                for (LONG dx = 0; dx < block; ++dx) {
                    const auto at = static_cast<std::size_t>((y * block + dy) * image.cx + x * block + dx);
                    if (image.pixels[at] == core::PointerPixel::kInverted) inverting = true;
                    if (image.pixels[at] != core::PointerPixel::kColour) continue;
                    const ULONG colour = image.colours[at];
                    red += (colour >> 16) & 0xFF;
                    green += (colour >> 8) & 0xFF;
                    blue += colour & 0xFF;
                    ++coloured;
                }
            }
            const auto at = static_cast<std::size_t>(y * mini.cx + x);
            if (coloured * 2 >= static_cast<ULONG>(block * block)) {
                mini.pixels[at] = core::PointerPixel::kColour;
                mini.colours[at] = (red / coloured) << 16 | (green / coloured) << 8 | blue / coloured;
            } else if (inverting) {
                mini.pixels[at] = core::PointerPixel::kInverted;
            }
        }
    }
    return mini;
}

}  // namespace

MiniIcons::~MiniIcons() {
    for (const auto& [pointer, mini] : made_) {
        if (mini != pointer) WinDestroyPointer(mini);
    }
}

HPOINTER MiniIcons::mini_of(HPOINTER pointer) {
    if (pointer == NULLHANDLE) return NULLHANDLE;
    const auto known = std::find_if(made_.begin(), made_.end(),
                                    [pointer](const auto& made) { return made.first == pointer; });
    if (known != made_.end()) return known->second;
    const std::shared_ptr<const core::PointerImage> image = core::pointer_image(pointer);
    if (!image) return NULLHANDLE;
    const LONG block = std::max<LONG>(std::max(image->cx, image->cy) / kCnrMiniIconSize, 1);
    HPOINTER mini = block > 1 ? core::create_pointer(shrink(*image, block)) : pointer;
    if (mini == NULLHANDLE) mini = pointer;  // the pointer table is full: drawn at its own size
    made_.emplace_back(pointer, mini);
    return mini;
}

}  // namespace pm::controls
