// A pointer's picture, and making pointers of pictures: what resource loading and the controls
// that show icons need of the pointer, without the drawing (cairo) or the screen regions.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pm/win.h"

namespace pm::core {

// What a pointer shows at one of its pixels.
enum class PointerPixel : std::uint8_t { kTransparent, kInverted, kColour };

// A pointer's picture: cx by cy pixels, rows from the bottom up.
struct PointerImage {
    LONG cx = 0;
    LONG cy = 0;
    POINTL hot_spot{0, 0};  // the pixel that points, from the lower-left corner
    std::vector<PointerPixel> pixels;
    std::vector<ULONG> colours;  // 0xRRGGBB, for the kColour pixels
};

// Makes a pointer of image; NULLHANDLE when the table is full.
HPOINTER create_pointer(PointerImage image);
// The picture of a system pointer or of a made one; null for any other handle.
std::shared_ptr<const PointerImage> pointer_image(HPOINTER pointer);

}  // namespace pm::core
