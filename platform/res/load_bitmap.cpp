// GpiLoadBitmap: a "BM" bitmap, or the best image of a "BA" array, made into a memory bitmap,
// stretched (nearest pixel) when a size is asked for.
#include <vector>

#include "res/bitmap_reader.h"
#include "res/resource_table.h"

namespace {

// A stretched bitmap larger than this a side is refused rather than allocated.
constexpr LONG kMaxStretch = 4096;

std::vector<ULONG> stretch(const std::vector<ULONG>& pixels, LONG cx, LONG cy, LONG to_cx, LONG to_cy) {
    std::vector<ULONG> stretched;
    stretched.reserve(static_cast<std::size_t>(to_cx) * static_cast<std::size_t>(to_cy));
    for (LONG y = 0; y < to_cy; ++y) {
        // The source pixel whose middle is nearest to the middle of the target's.
        const auto from_y =
            static_cast<std::size_t>((2 * static_cast<std::int64_t>(y) + 1) * cy / (2 * to_cy));
        for (LONG x = 0; x < to_cx; ++x) {
            const auto from_x =
                static_cast<std::size_t>((2 * static_cast<std::int64_t>(x) + 1) * cx / (2 * to_cx));
            stretched.push_back(pixels[from_y * static_cast<std::size_t>(cx) + from_x]);
        }
    }
    return stretched;
}

}  // namespace

// Memory bitmaps do not belong to a presentation space here, so hps is not examined.
extern "C" HBITMAP GpiLoadBitmap(HPS, HMODULE hmod, ULONG id, LONG cx, LONG cy) {
    const bool stretched = cx != 0 && cy != 0;
    if (stretched && (cx < 0 || cy < 0 || cx > kMaxStretch || cy > kMaxStretch)) return NULLHANDLE;
    pm::res::Bytes bytes;
    if (pm::res::find_resource(hmod, RT_BITMAP, id, &bytes) != NO_ERROR) return NULLHANDLE;
    const std::optional<std::size_t> at = pm::res::choose_image(
        bytes, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    const std::optional<pm::res::ImageHeader> image =
        at ? pm::res::read_image_header(bytes, *at) : std::nullopt;
    if (!image || image->type != BFT_BMAP) return NULLHANDLE;
    std::vector<ULONG> pixels = pm::res::image_rgb(bytes, *image);
    if (!stretched) return GpiCreateBitmapFromPixels(image->cx, image->cy, pixels.data());
    pixels = stretch(pixels, image->cx, image->cy, cx, cy);
    return GpiCreateBitmapFromPixels(cx, cy, pixels.data());
}
