// A PNG file (a shot of the screen, a picture a tool made) as 0xRRGGBB pixels, rows from the top.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

struct Screen {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Empty when the file cannot be read as a PNG.
inline Screen read_png(const std::filesystem::path& file) {
    Screen screen;
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(png);
        screen.width = cairo_image_surface_get_width(png);
        screen.height = cairo_image_surface_get_height(png);
        const unsigned char* data = cairo_image_surface_get_data(png);
        const int stride = cairo_image_surface_get_stride(png);
        for (int y = 0; y < screen.height; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < screen.width; ++x) screen.pixels.push_back(row[x] & 0xFFFFFFu);
        }
    }
    cairo_surface_destroy(png);
    return screen;
}

}  // namespace test_support
