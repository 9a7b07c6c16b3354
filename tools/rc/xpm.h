// Pictures in XPM, the X pixmap text format, so that a diff shows the image: a C array of
// strings, the first "width height colours 1 [x_hot y_hot]", then one line per colour, "k c
// #RRGGBB" or "k c None" (transparent) for the pixel character k, then the rows, one character
// per pixel, top row first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"

namespace rc {

constexpr std::size_t kMaxColours = 16;  // the images are 4 bits a pixel

struct Image {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint32_t> palette;      // 0xRRGGBB, at most kMaxColours
    std::vector<int> pixels;                 // rows top first, a palette index or kTransparent
    std::optional<Location> transparent_at;  // the colour line that says None, if any
    // The XPM's hot spot, from the upper-left corner.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> hot_spot;

    static constexpr int kTransparent = -1;
    int at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    }
};

// Throws CompileError at the XPM's own file, line and column.
Image read_xpm(std::string_view text, const std::string& file);

}  // namespace rc
