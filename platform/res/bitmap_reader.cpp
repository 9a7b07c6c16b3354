// Checking the 1.x bitmap headers, reading pixels through the palette, and choosing an
// array's image.
#include "res/bitmap_reader.h"

namespace pm::res {

namespace {

constexpr std::size_t kFileHeaderSize = sizeof(BITMAPFILEHEADER);
constexpr std::uint32_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr std::size_t kPaletteEntrySize = sizeof(RGB);

// Rows are padded to whole 32-bit words: 10 pixels of 4 bits make 40 bits, (40 + 31) / 32 gives 2
// words, so 8 bytes.
std::size_t row_bytes(const ImageHeader& image) {
    return (static_cast<std::size_t>(image.cx) * image.bit_count + 31) / 32 * 4;
}

// Depths 1, 4 and 8 give full palettes of 2, 16 and 256 entries, so no index read from a row can
// pass the palette's end.
std::size_t palette_entries(unsigned bit_count) { return bit_count == 24 ? 0 : std::size_t{1} << bit_count; }

}  // namespace

std::optional<ImageHeader> read_image_header(Bytes resource, std::size_t at) {
    ByteReader reader(resource, at);
    ImageHeader image;
    image.type = reader.u16();
    reader.u32();  // cbSize
    image.hot_spot.x = reader.s16();
    image.hot_spot.y = reader.s16();
    const std::uint32_t bits = reader.u32();
    const std::uint32_t info_size = reader.u32();
    image.cx = reader.u16();
    image.cy = reader.u16();
    const std::uint16_t planes = reader.u16();
    image.bit_count = reader.u16();
    // One test of ok() here covers all the reads above.
    if (!reader.ok() || info_size != kInfoHeaderSize || planes != 1 || image.cx == 0 || image.cy == 0) {
        return std::nullopt;
    }
    if (image.bit_count != 1 && image.bit_count != 4 && image.bit_count != 8 && image.bit_count != 24) {
        return std::nullopt;
    }
    image.palette = at + kFileHeaderSize + kInfoHeaderSize;
    const std::size_t palette_size = palette_entries(image.bit_count) * kPaletteEntrySize;
    image.end = image.palette + palette_size;
    // Counted from the start of the resource, while the palette's offset is counted from this
    // image's own header.
    image.rows = bits;
    // The size is multiplied in 64 bits: 65535 by 65535 pixels at 24 bits take about 12.9 billion
    // bytes, which would wrap in 32.
    if (!inside(resource, image.palette, palette_size) ||
        !inside(resource, image.rows,
                std::uint64_t{row_bytes(image)} * static_cast<std::uint64_t>(image.cy))) {
        return std::nullopt;
    }
    return image;
}

// Nothing is checked here: the header must come from read_image_header for this same resource,
// with x from 0 to cx - 1 and y from 0 to cy - 1.
ULONG pixel_value(Bytes resource, const ImageHeader& image, LONG x, LONG y) {
    const unsigned char* row = resource.data() + image.rows + static_cast<std::size_t>(y) * row_bytes(image);
    const auto column = static_cast<std::size_t>(x);
    switch (image.bit_count) {
        // The leftmost pixel is the highest bit: column 10 is in byte 1, shifted right by 7 - 2 =
        // 5.
        case 1: return (row[column / 8] >> (7 - column % 8)) & 1u;
        // Even columns are the high half of a byte: column 5 is the low half of byte 2.
        case 4: return (row[column / 2] >> (column % 2 == 0 ? 4 : 0)) & 0xFu;
        case 8: return row[column];
        default: {
            const unsigned char* bgr = row + column * 3;
            return ULONG{bgr[2]} << 16 | ULONG{bgr[1]} << 8 | bgr[0];
        }
    }
}

std::vector<ULONG> image_rgb(Bytes resource, const ImageHeader& image) {
    std::vector<ULONG> pixels;
    pixels.reserve(static_cast<std::size_t>(image.cx) * static_cast<std::size_t>(image.cy));
    for (LONG y = 0; y < image.cy; ++y) {
        for (LONG x = 0; x < image.cx; ++x) {
            const ULONG value = pixel_value(resource, image, x, y);
            if (image.bit_count == 24) {
                pixels.push_back(value);
                continue;
            }
            const unsigned char* bgr = resource.data() + image.palette + value * kPaletteEntrySize;
            pixels.push_back(ULONG{bgr[2]} << 16 | ULONG{bgr[1]} << 8 | bgr[0]);
        }
    }
    return pixels;
}

std::optional<std::size_t> choose_image(Bytes resource, LONG width, LONG height) {
    ByteReader first(resource);
    // A resource too short to hold a type also gives 0, and read_image_header then refuses it.
    if (first.u16() != BFT_BITMAPARRAY || !first.ok()) return std::size_t{0};
    std::optional<std::size_t> for_screen, independent, earliest;
    std::size_t at = 0;
    for (;;) {
        ByteReader header(resource, at);
        const std::uint16_t type = header.u16();
        header.u32();  // cbSize
        const std::uint32_t next = header.u32();
        const LONG cx_display = header.u16();
        const LONG cy_display = header.u16();
        // The walk goes on to the end even after a match, so a bad member anywhere rejects the
        // whole array.
        if (!header.ok() || type != BFT_BITMAPARRAY) return std::nullopt;
        const std::size_t image = header.at();
        if (!earliest) earliest = image;
        // Among members for the same display size the first one wins.
        if (!for_screen && cx_display == width && cy_display == height) for_screen = image;
        if (!independent && cx_display == 0 && cy_display == 0) independent = image;
        if (next == 0) break;
        if (next <= at) return std::nullopt;  // a chain that could loop
        at = next;
    }
    return for_screen ? for_screen : independent ? independent : earliest;
}

}  // namespace pm::res
