// GpiLoadBitmap: decoding tiny hand-made 1.x bitmaps of each depth (pixel values after the
// load), the image an array gives for this screen, stretching, and the malformed files that
// give no bitmap.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdint>
#include <vector>

#include "gfx/bitmaps.h"
#include "support/resource_file.h"

namespace {

using test_support::ArrayMember;
using test_support::ByteVector;
using test_support::Image;
using test_support::ModuleResources;
using test_support::resource_file;

// The bitmap's pixels as 0xRRGGBB, rows from the bottom up, as they were given.
std::vector<std::uint32_t> pixels_of(HBITMAP hbm) {
    // An empty result stands for "no bitmap" throughout these tests, so a bitmap without a surface
    // reads the same as a failed load.
    const pm::gfx::SurfacePtr surface = pm::gfx::bitmap_surface(hbm);
    if (!surface) return {};
    // Cairo must finish any pending drawing before its pixel memory is read directly.
    cairo_surface_flush(surface.get());
    const int cx = cairo_image_surface_get_width(surface.get());
    const int cy = cairo_image_surface_get_height(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < cy; ++y) {
        // Cairo stores the top row first, so the row index is turned round: with cy 2, y 0 reads
        // row 1. The stride counts bytes, so it is applied before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + (cy - 1 - y) * stride);
        // The mask drops the top byte, which carries no colour, so that pixels compare equal to
        // plain 0xRRGGBB values.
        for (int x = 0; x < cx; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
    }
    return pixels;
}

// Loads bitmap 1 of a module holding only bytes, and deletes it after reading its pixels.
std::vector<std::uint32_t> load_pixels(const ByteVector& bytes, LONG cx = 0, LONG cy = 0,
                                       LONG* width = nullptr) {
    // The module stays in scope until the function returns, so its resources are there for the
    // load below.
    const ModuleResources module(resource_file({{RT_BITMAP, 1, bytes}}));
    const HBITMAP hbm = GpiLoadBitmap(NULLHANDLE, NULLHANDLE, 1, cx, cy);
    // On failure width is left as the caller set it; only the empty vector tells of the failure.
    if (hbm == NULLHANDLE) return {};
    LONG bx = 0, by = 0;
    GpiQueryBitmapSize(hbm, &bx, &by);
    if (width != nullptr) *width = bx;
    std::vector<std::uint32_t> pixels = pixels_of(hbm);
    GpiDeleteBitmap(hbm);
    return pixels;
}

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0xCCCCCC,
                        kWhite = 0xFFFFFF;

TEST(ResourceBitmapTest, DecodesEachDepthThroughItsPalette) {
    // 3 by 2, so that every row is padded; the bottom row comes first.
    struct Case {
        const char* name;
        Image image;
    };
    // Three pixels take 3 bits, 12 bits, 3 bytes or 9 bytes, none a multiple of the 4 bytes that
    // rows are padded to. The values differ between the two rows, so swapped rows or misread
    // padding show up.
    const std::vector<Case> cases = {
        {"1 bit", Image{{'B', 'M'}, 3, 2, 1, {kRed, kGreen}, {0, 1, 1, 1, 0, 0}}},
        {"4 bits", Image{{'B', 'M'},
                         3,
                         2,
                         4,
                         {0, kRed, kGreen, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kBlue},
                         {1, 2, 15, 15, 2, 1}}},
        {"8 bits",
         Image{{'B', 'M'}, 3, 2, 8, std::vector<std::uint32_t>{0, kRed, kGreen, kBlue}, {1, 2, 3, 3, 2, 1}}},
        {"24 bits", Image{{'B', 'M'}, 3, 2, 24, {}, {kRed, kGreen, kBlue, kGrey, kWhite, 0x123456}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> expected;
        // At 24 bits a value is the colour itself and the palette is empty, so it must not be
        // indexed. At the other depths it is an index: at 4 bits, 1, 2, 15 become red, green,
        // blue.
        for (const std::uint32_t v : c.image.values)
            expected.push_back(c.image.bit_count == 24 ? v : c.image.palette[v]);
        LONG width = 0;
        EXPECT_EQ(load_pixels(test_support::bitmap_file(c.image), 0, 0, &width), expected);
        EXPECT_EQ(width, 3);
    }
}

// At 24 bits no palette is needed, and the single colour tells which array member was loaded.
Image solid(unsigned cx, unsigned cy, std::uint32_t rgb) {
    return Image{{'B', 'M'}, cx, cy, 24, {}, std::vector<std::uint32_t>(cx * cy, rgb)};
}

TEST(ResourceBitmapTest, AnArrayGivesTheImageForThisScreenElseTheIndependentOneElseTheFirst) {
    // The cases below name 1024 by 768 as this screen's size, so they mean nothing on another one.
    ASSERT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
    ASSERT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
    struct Case {
        const char* name;
        std::vector<ArrayMember> members;
        std::uint32_t colour;
    };
    // The expected member stands second in the first two cases, so taking the first one fails
    // them. In "first", 1024 by 600 matches the screen's width alone, which is not enough.
    const std::vector<Case> cases = {
        {"this screen's",
         {{0, 0, {solid(2, 2, kRed)}}, {1024, 768, {solid(3, 3, kGreen)}}, {640, 480, {solid(1, 1, kBlue)}}},
         kGreen},
        {"independent", {{640, 480, {solid(1, 1, kBlue)}}, {0, 0, {solid(2, 2, kRed)}}}, kRed},
        {"first", {{640, 480, {solid(1, 1, kBlue)}}, {1024, 600, {solid(2, 2, kRed)}}}, kBlue},
        {"one member", {{0, 0, {solid(2, 1, kGrey)}}}, kGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> pixels = load_pixels(test_support::bitmap_array(c.members));
        // This must stop the test, since front and back are undefined on an empty vector.
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(pixels.front(), c.colour);
        EXPECT_EQ(pixels.back(), c.colour);
    }
}

TEST(ResourceBitmapTest, StretchesToTheSizeAskedForWhenBothSidesAreGiven) {
    // 2 by 2 with four colours: bottom row red, green; top row blue, white.
    const ByteVector file =
        test_support::bitmap_file(Image{{'B', 'M'}, 2, 2, 24, {}, {kRed, kGreen, kBlue, kWhite}});
    LONG width = 0;
    // Each source pixel becomes a 2 by 2 block, still listed from the bottom row up.
    EXPECT_EQ(load_pixels(file, 4, 4, &width),
              (std::vector<std::uint32_t>{kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen,  //
                                          kBlue, kBlue, kWhite, kWhite, kBlue, kBlue, kWhite, kWhite}));
    EXPECT_EQ(width, 4);
    // The one column's middle maps to 0.5 * 2 / 1 = 1, the right column. The rows' middles map to
    // 0.33, 1 and 1.67, so rows 0, 1 and 1: green, white, white.
    EXPECT_EQ(load_pixels(file, 1, 3), (std::vector<std::uint32_t>{kGreen, kWhite, kWhite}))
        << "each pixel's middle falls on a boundary of the source's, taking the pixel above and right";
    EXPECT_EQ(load_pixels(file, 8, 0, &width).size(), 4u) << "one side alone does not stretch";
    EXPECT_TRUE(load_pixels(file, -2, 2).empty());
}

TEST(ResourceBitmapTest, MalformedBitmapsGiveNoBitmap) {
    const ByteVector good = test_support::bitmap_file(Image{{'B', 'M'}, 3, 2, 4, {kRed}, {0, 0, 0, 0, 0, 0}});
    // File header: type 0, cbSize 2, hot spot 6, offBits 10; info header: cbFix 14, cx 18, cy 20,
    // planes 22, bits 24; the palette from 26, 16 entries of 3; the rows from 74, 2 of 4 bytes.
    auto with = [&](std::size_t at, std::vector<unsigned char> bytes) {
        // Each case changes its own copy of the good file. The writes are not bounds-checked, so
        // at plus the byte count must stay within its 82 bytes.
        ByteVector file = good;
        for (std::size_t i = 0; i < bytes.size(); ++i) file[at + i] = bytes[i];
        return file;
    };
    // The offsets used below hold only for this layout: 26 bytes of headers, 48 of palette and 8
    // of rows.
    ASSERT_EQ(good.size(), 82u);
    // The unchanged file has to load, or the empty results below would prove nothing.
    ASSERT_FALSE(load_pixels(good).empty());
    // Array headers: type 0, cbSize 2, offNext 6, display 10; the first member's image at 14.
    const ByteVector two =
        test_support::bitmap_array({{0, 0, {solid(1, 1, kRed)}}, {1, 1, {solid(1, 1, kRed)}}});
    // The low two bytes of the first member's offNext, little-endian, give where the second member
    // starts, counted from the start of the file.
    const std::size_t second = two[6] | two[7] << 8;
    auto array_with_next = [&](std::size_t member, std::uint32_t next) {
        ByteVector file = two;
        test_support::patch32(file, member + 6, next);
        return file;
    };
    struct Case {
        const char* name;
        ByteVector file;
    };
    // Rows at 76 would end at 84, past the 82 bytes; three rows from 74 would end at 86. With
    // 0xFFFFFFFF, adding the 8 bytes of rows in 32 bits would wrap to 7 and seem to fit. In the
    // cases with a bad offNext the first member is still a whole, screen-independent image, yet
    // the broken chain must void the array.
    const std::vector<Case> cases = {
        {"not a bitmap", with(0, {'X', 'X'})},
        {"a pointer", with(0, {'C', 'I'})},
        {"a new info header", with(14, {40})},
        {"two planes", with(22, {2})},
        {"16 bits", with(24, {16})},
        {"no width", with(18, {0, 0})},
        {"no height", with(20, {0, 0})},
        {"rows past the end", with(10, {76, 0, 0, 0})},
        {"rows far past the end", with(10, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"taller than its rows", with(20, {3, 0})},
        {"truncated rows", ByteVector(good.begin(), good.end() - 1)},
        {"truncated palette", ByteVector(good.begin(), good.begin() + 40)},
        {"truncated header", ByteVector(good.begin(), good.begin() + 20)},
        {"empty", {}},
        {"array member pointing at itself", array_with_next(second, static_cast<std::uint32_t>(second))},
        {"array running backwards", array_with_next(second, 1)},
        {"array past the end", array_with_next(0, 5000)},
        {"array truncated", ByteVector(two.begin(), two.begin() + 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(load_pixels(c.file).empty());
    }
}

TEST(ResourceBitmapTest, MissingIdsAndOtherModulesGiveNoBitmap) {
    const ModuleResources module(
        resource_file({{RT_BITMAP, 1, test_support::bitmap_file(solid(1, 1, kRed))}}));
    // Bitmap 1 itself is well formed, so each failure here comes from the id or the module handle.
    EXPECT_EQ(GpiLoadBitmap(NULLHANDLE, NULLHANDLE, 2, 0, 0), NULLHANDLE);
    EXPECT_EQ(GpiLoadBitmap(NULLHANDLE, 1, 1, 0, 0), NULLHANDLE);
    // The low 16 bits of this id are 1, so cutting it down to 16 bits would wrongly find the
    // bitmap.
    EXPECT_EQ(GpiLoadBitmap(NULLHANDLE, NULLHANDLE, 0x10001, 0, 0), NULLHANDLE);
}

}  // namespace
