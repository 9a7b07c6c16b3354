// WinLoadPointer: a colour pointer ("CI"), or a monochrome one ("IC", "PT"), made into a
// pointer object.
//
// A pointer's first image is its 1-bit mask, twice the pointer's height: read in file order,
// its first cy rows (the image's bottom half, rows being stored from the bottom up) are the AND
// mask and the next cy rows (its top half) the XOR mask, each from the pointer's bottom row up.
// A colour pointer's second image, right after the mask's palette, is its colour picture, of
// the pointer's own size. The hot spot is the mask's. Each pixel is
//   AND 1, XOR 0: transparent;   AND 1, XOR 1: inverts the screen;
//   AND 0: the colour picture's pixel (a monochrome pointer: black for XOR 0, white for XOR 1).
#include "core/pointer_image.h"
#include "res/bitmap_reader.h"
#include "res/resource_table.h"

namespace {

using pm::core::PointerImage;
using pm::core::PointerPixel;
using pm::res::ImageHeader;

bool is_pointer_type(std::uint16_t type) {
    return type == BFT_COLORPOINTER || type == pm::res::kIconType || type == pm::res::kPointerType;
}

// The pointer at offset at of resource; nothing for one that breaks the layout above.
std::optional<PointerImage> read_pointer(pm::res::Bytes resource, std::size_t at) {
    const std::optional<ImageHeader> mask = pm::res::read_image_header(resource, at);
    if (!mask || !is_pointer_type(mask->type) || mask->bit_count != 1 || mask->cy % 2 != 0)
        return std::nullopt;
    PointerImage pointer;
    pointer.cx = mask->cx;
    pointer.cy = mask->cy / 2;
    pointer.hot_spot = mask->hot_spot;
    std::vector<ULONG> colours;
    if (mask->type == BFT_COLORPOINTER) {
        const std::optional<ImageHeader> picture = pm::res::read_image_header(resource, mask->end);
        if (!picture || picture->type != mask->type || picture->cx != pointer.cx ||
            picture->cy != pointer.cy) {
            return std::nullopt;
        }
        colours = pm::res::image_rgb(resource, *picture);
    }
    const auto count = static_cast<std::size_t>(pointer.cx) * static_cast<std::size_t>(pointer.cy);
    pointer.pixels.reserve(count);
    pointer.colours.reserve(count);
    for (LONG y = 0; y < pointer.cy; ++y) {
        for (LONG x = 0; x < pointer.cx; ++x) {
            const bool and_bit = pm::res::pixel_value(resource, *mask, x, y) != 0;
            const bool xor_bit = pm::res::pixel_value(resource, *mask, x, y + pointer.cy) != 0;
            const std::size_t at_pixel = pointer.pixels.size();
            pointer.pixels.push_back(!and_bit  ? PointerPixel::kColour
                                     : xor_bit ? PointerPixel::kInverted
                                               : PointerPixel::kTransparent);
            pointer.colours.push_back(!colours.empty() ? colours[at_pixel] : xor_bit ? 0xFFFFFFu : 0);
        }
    }
    return pointer;
}

}  // namespace

// hwndDesktop is not examined: pointers belong to the process.
extern "C" HPOINTER WinLoadPointer(HWND, HMODULE hmod, ULONG idres) {
    pm::res::Bytes bytes;
    if (pm::res::find_resource(hmod, RT_POINTER, idres, &bytes) != NO_ERROR) return NULLHANDLE;
    const std::optional<std::size_t> at = pm::res::choose_image(
        bytes, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    std::optional<PointerImage> pointer = at ? read_pointer(bytes, *at) : std::nullopt;
    return pointer ? pm::core::create_pointer(std::move(*pointer)) : NULLHANDLE;
}
