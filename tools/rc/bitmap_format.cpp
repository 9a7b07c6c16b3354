/*
 * Writes images as the bytes of a platform bitmap or colour pointer file. write_images() either
 * writes a single image bare or chains several behind array headers, calling the bitmap or pointer
 * writer for each. Those writers add headers, palettes and pixel rows to one shared ByteWriter.
 * Offsets to pixel rows count from the start of the whole output, so they are computed from the
 * writer's size before the image's first header.
 */
#include "bitmap_format.h"

#include <pm/bitmap_file.h>

#include <algorithm>

#include "formats/byte_writer.h"

namespace rc {

using formats::ByteWriter;

namespace {

constexpr std::uint32_t kFileHeaderBytes = sizeof(BITMAPFILEHEADER);
constexpr std::uint32_t kInfoHeaderBytes = sizeof(BITMAPINFOHEADER);
constexpr std::uint32_t kArrayHeaderBytes = sizeof(BITMAPARRAYFILEHEADER);
// The headers are written field by field while these sizes go into the offsets, so a structure
// with padding would make the offsets disagree with the bytes.
static_assert(kFileHeaderBytes == 14 && kInfoHeaderBytes == 12 && kArrayHeaderBytes == 14);

// The displays the images of an array are made for, in order.
constexpr std::uint16_t kDisplays[][2] = {{0, 0}, {1024, 768}};

// Rows are rounded up to whole 32-bit units: 20 pixels at 4 bits are 80 bits, so 3 units or 12
// bytes; at 1 bit they take 4 bytes.
std::uint32_t row_bytes(std::uint32_t width, std::uint32_t bits) { return (width * bits + 31) / 32 * 4; }

struct HotSpot {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// From the XPM's upper-left origin to the platform's lower-left one.
HotSpot pointer_hot_spot(const Image& image) {
    // Without a hot spot the centre is used. Otherwise y is flipped: in an image 32 high, row 0 at
    // the top becomes 31.
    if (!image.hot_spot)
        return {static_cast<std::int16_t>(image.width / 2), static_cast<std::int16_t>(image.height / 2)};
    return {static_cast<std::int16_t>(image.hot_spot->first),
            static_cast<std::int16_t>(image.height - 1 - image.hot_spot->second)};
}

void file_header(ByteWriter& out, std::uint16_t type, HotSpot hot, std::uint32_t off_bits) {
    out.u16(type);
    out.u32(kFileHeaderBytes + kInfoHeaderBytes);
    out.u16(static_cast<std::uint16_t>(hot.x));
    out.u16(static_cast<std::uint16_t>(hot.y));
    out.u32(off_bits);
}

void info_header(ByteWriter& out, std::uint16_t cx, std::uint16_t cy, std::uint16_t bits) {
    out.u32(kInfoHeaderBytes);
    out.u16(cx);
    out.u16(cy);
    out.u16(1);
    out.u16(bits);
}

void palette16(ByteWriter& out, const Image& image) {
    for (std::size_t i = 0; i < 16; ++i) {
        // The table always has 16 entries, black beyond the image's own, because the offsets count
        // on 16 * 3 bytes. The low byte goes first: 0x112233 is written as 33 22 11.
        const std::uint32_t rgb = i < image.palette.size() ? image.palette[i] : 0;
        out.u8(static_cast<std::uint8_t>(rgb));
        out.u8(static_cast<std::uint8_t>(rgb >> 8));
        out.u8(static_cast<std::uint8_t>(rgb >> 16));
    }
}

// 4-bit rows, bottom row first; transparent pixels take index 0.
void colour_bits(ByteWriter& out, const Image& image) {
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < image.width; x += 2) {
            const int left = std::max(image.at(x, y), 0);
            const int right = x + 1 < image.width ? std::max(image.at(x + 1, y), 0) : 0;
            // The left pixel takes the high half of the byte, so indices 3 and 10 give 0x3A.
            // Indices must stay below 16, or the right one would spill into the left. An odd width
            // leaves the last low half 0.
            out.u8(static_cast<std::uint8_t>(left << 4 | right));
        }
        out.pad_to(start + row_bytes(image.width, 4));
    }
}

// 1-bit rows, bottom row first, of the pixels for which bit_of is true.
template <typename BitOf>
void mask_bits(ByteWriter& out, const Image& image, BitOf bit_of) {
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < image.width; x += 8) {
            std::uint8_t byte = 0;
            for (int bit = 0; bit < 8 && x + bit < image.width; ++bit) {
                // The leftmost pixel is the highest bit. With a width of 10, the second byte uses
                // only its top two bits.
                if (bit_of(image.at(x + bit, y))) byte = static_cast<std::uint8_t>(byte | 0x80 >> bit);
            }
            out.u8(byte);
        }
        out.pad_to(start + row_bytes(image.width, 1));
    }
}

void write_bitmap_image(ByteWriter& out, const Image& image) {
    const auto base = static_cast<std::uint32_t>(out.size());
    // The rows start 74 bytes after base: 14 and 12 for the headers, 48 for the palette.
    file_header(out, BFT_BMAP, {}, base + kFileHeaderBytes + kInfoHeaderBytes + 16 * 3);
    info_header(out, image.width, image.height, 4);
    palette16(out, image);
    colour_bits(out, image);
}

// The mask's headers and 2-entry palette, the colour image's headers and palette, then the
// mask's AND and XOR rows and the colour rows.
void write_pointer_image(ByteWriter& out, const Image& image) {
    const auto base = static_cast<std::uint32_t>(out.size());
    const HotSpot hot = pointer_hot_spot(image);
    // Must match what is written before the first row: 52 bytes of headers, 6 of mask palette and
    // 48 of colour palette, 106 in all. For a 32 by 32 image the mask takes 2 * 32 * 4 = 256
    // bytes, so the colour rows start at base + 362.
    const std::uint32_t headers = 2 * (kFileHeaderBytes + kInfoHeaderBytes) + 2 * 3 + 16 * 3;
    const std::uint32_t mask_size = 2 * image.height * row_bytes(image.width, 1);
    file_header(out, BFT_COLORPOINTER, hot, base + headers);
    // Twice the height, since the one mask bitmap holds both the AND and the XOR rows.
    info_header(out, image.width, static_cast<std::uint16_t>(2 * image.height), 1);
    for (int i = 0; i < 3; ++i) out.u8(0x00);
    for (int i = 0; i < 3; ++i) out.u8(0xFF);
    file_header(out, BFT_COLORPOINTER, hot, base + headers + mask_size);
    info_header(out, image.width, image.height, 4);
    palette16(out, image);
    // A set AND bit with a clear XOR bit leaves the screen showing through, so only transparent
    // pixels are set here and the XOR rows are all zero.
    mask_bits(out, image, [](int index) { return index == Image::kTransparent; });
    mask_bits(out, image, [](int) { return false; });
    colour_bits(out, image);
}

template <typename WriteImage>
std::vector<std::uint8_t> write_images(const std::vector<Image>& images, WriteImage write_image) {
    ByteWriter out;
    if (images.size() == 1) {
        write_image(out, images[0]);
        return out.take();
    }
    // Images beyond the entries of kDisplays are not written, and an empty list gives empty
    // output.
    for (std::size_t i = 0; i < images.size() && i < std::size(kDisplays); ++i) {
        const std::size_t header = out.size();
        out.u16(BFT_BITMAPARRAY);
        out.u32(kArrayHeaderBytes + kFileHeaderBytes + kInfoHeaderBytes);
        out.u32(0);  // offNext, patched once the next header's place is known
        out.u16(kDisplays[i][0]);
        out.u16(kDisplays[i][1]);
        write_image(out, images[i]);
        // offNext lies 6 bytes into the header, after the 2-byte type and 4-byte size. The next
        // header starts at the current end of the output; the last one keeps 0, which ends the
        // chain.
        if (i + 1 < images.size() && i + 1 < std::size(kDisplays))
            out.patch_u32(header + 6, static_cast<std::uint32_t>(out.size()));
    }
    return out.take();
}

}  // namespace

std::vector<std::uint8_t> write_bitmap(const std::vector<Image>& images) {
    return write_images(images, write_bitmap_image);
}

// Each image gets its hot spot from its own size, so images of different heights are flipped
// correctly.
std::vector<std::uint8_t> write_pointer(const std::vector<Image>& images) {
    return write_images(images, write_pointer_image);
}

}  // namespace rc
