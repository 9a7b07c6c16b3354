// Pixel operations cairo has no operator for, done on the image surface's memory.
#pragma once

#include <cstdint>

#include "gfx/presentation_space.h"

namespace pm::gfx {

// Exclusive-or of the pixels of the window rectangle [x0, x1) x [y0, y1) with rgb, within the
// clip. Does nothing on a surface that is not a 32-bit image.
void xor_rect(PresentationSpace& space, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              ULONG rgb);

// A mask letting through every other device pixel, those where x + y is even: the checkerboard
// of halftoned (disabled) pictures and text. The calling thread's own; never null.
cairo_pattern_t* halftone_mask();

}  // namespace pm::gfx
