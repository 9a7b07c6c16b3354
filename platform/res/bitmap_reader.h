// Reading the old 1.x bitmap formats that bitmaps and pointers are stored in (pm/bitmap_file.h
// gives the layouts): an image's headers, checked against the resource's size, its pixels
// through its palette, and the image an array gives for a screen. Besides 4 bits, images of 1,
// 8 and 24 bits (no palette; a pixel is blue, green, red) are read too. cbSize is not relied on.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pm/bitmap_file.h"
#include "res/resource_table.h"

namespace pm::res {

// The monochrome pointer types, beside the BFT_ types of pm/bitmap_file.h.
constexpr std::uint16_t kIconType = 0x4349;     // "IC"
constexpr std::uint16_t kPointerType = 0x5450;  // "PT"

// An image's headers, checked: its palette and rows lie inside the resource.
struct ImageHeader {
    std::uint16_t type = 0;
    POINTL hot_spot{0, 0};  // from the lower-left corner
    LONG cx = 0;
    LONG cy = 0;
    unsigned bit_count = 0;
    std::size_t palette = 0;  // offset of the first palette entry
    std::size_t rows = 0;     // offset of the bottom row
    std::size_t end = 0;      // offset just after the palette, where a pointer's second image starts
};

// The image header at offset at of resource; nothing for one that breaks the layout: an info
// header other than 12 bytes, planes other than 1, a depth other than 1, 4, 8 or 24, no width or
// height, a palette or rows past the end.
std::optional<ImageHeader> read_image_header(Bytes resource, std::size_t at);

// Pixel (x, y) of a checked image, origin at the lower-left: its palette index, or 0xRRGGBB for
// 24 bits.
ULONG pixel_value(Bytes resource, const ImageHeader& image, LONG x, LONG y);
// The image's pixels as 0xRRGGBB, rows from the bottom up.
std::vector<ULONG> image_rgb(Bytes resource, const ImageHeader& image);

// Where the image to use starts: for an array, the image of the member made for a screen of
// width by height, else the device-independent one (display 0 by 0), else the first; otherwise
// offset 0. Nothing for an array whose chain leaves the resource or runs backwards.
std::optional<std::size_t> choose_image(Bytes resource, LONG width, LONG height);

}  // namespace pm::res
