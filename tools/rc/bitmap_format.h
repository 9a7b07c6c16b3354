// Bitmaps and pointers in the old 1.x bitmap formats of pm/bitmap_file.h: "BM" bitmaps and "CI"
// colour pointers, 4 bits a pixel with a 16-entry palette; two images make a "BA" array whose
// first image is for any display (0 by 0) and whose second is for a 1024 by 768 display.
#pragma once

#include <cstdint>
#include <vector>

#include "xpm.h"

namespace rc {

// One or two images (more are not written); a bitmap's images have no transparent pixels.
std::vector<std::uint8_t> write_bitmap(const std::vector<Image>& images);
// The hot spot is the XPM's, or the centre of the image.
std::vector<std::uint8_t> write_pointer(const std::vector<Image>& images);

}  // namespace rc
