// Resource files made in memory for the tests: a little-endian byte writer, the resource file
// itself (entries written in the order given, so that tests can also write broken ones),
// string bundles, and 1.x bitmaps, bitmap arrays and pointers built from pixel values. The
// fixture's ModuleResources puts a file in as module 0's for as long as it lives.
#pragma once

#include <pm/pm.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "res/resource_table.h"

namespace test_support {

using ByteVector = std::vector<unsigned char>;

inline void put8(ByteVector& out, unsigned value) { out.push_back(static_cast<unsigned char>(value)); }
inline void put16(ByteVector& out, unsigned value) {
    put8(out, value & 0xFF);
    put8(out, (value >> 8) & 0xFF);
}
inline void put32(ByteVector& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
inline void patch32(ByteVector& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

struct Resource {
    unsigned type;
    unsigned id;
    ByteVector bytes;
};

// A resource file holding resources, their entries in the order given.
inline ByteVector resource_file(const std::vector<Resource>& resources) {
    ByteVector out{'N', 'R', 'E', 'S'};
    put16(out, 1);
    put16(out, static_cast<unsigned>(resources.size()));
    auto offset = static_cast<std::uint32_t>(8 + 12 * resources.size());
    for (const Resource& r : resources) {
        put16(out, r.type);
        put16(out, r.id);
        put32(out, offset);
        put32(out, static_cast<std::uint32_t>(r.bytes.size()));
        offset += static_cast<std::uint32_t>(r.bytes.size());
    }
    for (const Resource& r : resources) out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    return out;
}

// Module 0's resources are file while this lives; none after.
class ModuleResources {
  public:
    explicit ModuleResources(ByteVector file) : file_(std::move(file)) {
        pm::res::use_module0_resources(file_);
    }
    ~ModuleResources() { pm::res::use_module0_resources({}); }
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;

  private:
    ByteVector file_;
};

// A bundle of 16 strings; an id without a string is written as the old compiler does (length 1).
inline ByteVector string_bundle(const std::vector<std::optional<std::string>>& strings) {
    ByteVector out;
    put16(out, 850);
    for (std::size_t i = 0; i < 16; ++i) {
        const std::string text = i < strings.size() && strings[i] ? *strings[i] : std::string();
        put8(out, static_cast<unsigned>(text.size() + 1));
        out.insert(out.end(), text.begin(), text.end());
        put8(out, 0);
    }
    return out;
}

// One image of a 1.x bitmap file: values are palette indexes (0xRRGGBB for 24 bits), rows from
// the bottom up.
struct Image {
    char type[2] = {'B', 'M'};
    unsigned cx = 1;
    unsigned cy = 1;
    unsigned bit_count = 1;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB, padded with black to 2^bit_count entries
    std::vector<std::uint32_t> values;
    int hot_x = 0;
    int hot_y = 0;
};

inline void put_rows(ByteVector& out, const Image& image) {
    const std::size_t row_bytes = (image.cx * image.bit_count + 31) / 32 * 4;
    for (unsigned y = 0; y < image.cy; ++y) {
        ByteVector row(row_bytes, 0);
        for (unsigned x = 0; x < image.cx; ++x) {
            const std::uint32_t v = image.values[y * image.cx + x];
            switch (image.bit_count) {
                case 1: row[x / 8] = static_cast<unsigned char>(row[x / 8] | (v & 1) << (7 - x % 8)); break;
                case 4:
                    row[x / 2] = static_cast<unsigned char>(row[x / 2] | (v & 0xF) << (x % 2 == 0 ? 4 : 0));
                    break;
                case 8: row[x] = static_cast<unsigned char>(v); break;
                default:
                    row[3 * x] = static_cast<unsigned char>(v);
                    row[3 * x + 1] = static_cast<unsigned char>(v >> 8);
                    row[3 * x + 2] = static_cast<unsigned char>(v >> 16);
                    break;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

// Appends images as one bitmap file does (a pointer's mask then its colour picture): every
// header with its palette, then every image's rows; offBits count from the start of out.
inline void append_images(ByteVector& out, const std::vector<Image>& images) {
    std::vector<std::size_t> offbits_at;
    for (const Image& image : images) {
        put8(out, static_cast<unsigned char>(image.type[0]));
        put8(out, static_cast<unsigned char>(image.type[1]));
        put32(out, 0);  // cbSize, not relied on
        put16(out, static_cast<unsigned>(image.hot_x));
        put16(out, static_cast<unsigned>(image.hot_y));
        offbits_at.push_back(out.size());
        put32(out, 0);
        put32(out, 12);
        put16(out, image.cx);
        put16(out, image.cy);
        put16(out, 1);
        put16(out, image.bit_count);
        const std::size_t entries = image.bit_count == 24 ? 0 : std::size_t{1} << image.bit_count;
        for (std::size_t i = 0; i < entries; ++i) {
            const std::uint32_t rgb = i < image.palette.size() ? image.palette[i] : 0;
            put8(out, rgb & 0xFF);
            put8(out, (rgb >> 8) & 0xFF);
            put8(out, (rgb >> 16) & 0xFF);
        }
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        patch32(out, offbits_at[i], static_cast<std::uint32_t>(out.size()));
        put_rows(out, images[i]);
    }
}

inline ByteVector bitmap_file(const Image& image) {
    ByteVector out;
    append_images(out, {image});
    return out;
}

// A member of a bitmap array: the display it is made for and its images.
struct ArrayMember {
    unsigned cx_display;
    unsigned cy_display;
    std::vector<Image> images;
};

inline ByteVector bitmap_array(const std::vector<ArrayMember>& members) {
    ByteVector out;
    std::size_t previous_next = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) patch32(out, previous_next, static_cast<std::uint32_t>(out.size()));
        put8(out, 'B');
        put8(out, 'A');
        put32(out, 0);  // cbSize
        previous_next = out.size();
        put32(out, 0);  // offNext, patched when a member follows
        put16(out, members[i].cx_display);
        put16(out, members[i].cy_display);
        append_images(out, members[i].images);
    }
    return out;
}

// A colour pointer's two images: its mask (AND rows, then XOR rows, each from the bottom up)
// and its colour picture.
inline std::vector<Image> colour_pointer(unsigned cx, unsigned cy, const std::vector<std::uint32_t>& and_mask,
                                         const std::vector<std::uint32_t>& xor_mask, unsigned bit_count,
                                         const std::vector<std::uint32_t>& palette,
                                         const std::vector<std::uint32_t>& colours, int hot_x = 0,
                                         int hot_y = 0) {
    Image mask{{'C', 'I'}, cx, 2 * cy, 1, {0x000000, 0xFFFFFF}, and_mask, hot_x, hot_y};
    mask.values.insert(mask.values.end(), xor_mask.begin(), xor_mask.end());
    return {mask, Image{{'C', 'I'}, cx, cy, bit_count, palette, colours, hot_x, hot_y}};
}

// A cx by cy colour pointer of one colour everywhere.
inline ByteVector solid_pointer(unsigned cx, unsigned cy, std::uint32_t rgb) {
    const std::vector<std::uint32_t> zeros(cx * cy, 0);
    ByteVector out;
    append_images(out,
                  colour_pointer(cx, cy, zeros, zeros, 24, {}, std::vector<std::uint32_t>(cx * cy, rgb)));
    return out;
}

}  // namespace test_support
