// The program's pictures: the picture buttons' bitmap arrays (the image GpiLoadBitmap picks for
// this screen, and the one for any display read from the resource), the placeholder bitmap and
// pointer, and the easel icon, checked at their button faces' edges, by their symbols' colours
// and, for pointers, by what WinDrawPointer lets through.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pm/bitmap_file.h>
#include <pm/pm.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/bitmaps.h"
#include "linked_resources.h"
#include "nelk_ids.h"
#include "support/platform_fixture.h"

namespace {

using app_test::Bytes;
using app_test::Reader;
using app_test::resource_bytes;

// Pixels 0xRRGGBB, origin at the lower-left corner.
struct Picture {
    int cx = 0;
    int cy = 0;
    std::vector<std::uint32_t> pixels;  // rows from the bottom up

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * cx + x)]; }
    std::size_t count(const std::function<bool(std::uint32_t)>& wanted) const {
        std::size_t n = 0;
        for (const std::uint32_t p : pixels) n += wanted(p) ? 1 : 0;
        return n;
    }
};

Picture picture_of(HBITMAP hbm) {
    Picture picture;
    const pm::gfx::SurfacePtr surface = pm::gfx::bitmap_surface(hbm);
    if (!surface) return picture;
    cairo_surface_flush(surface.get());
    picture.cx = cairo_image_surface_get_width(surface.get());
    picture.cy = cairo_image_surface_get_height(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < picture.cy; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + (picture.cy - 1 - y) * stride);
        for (int x = 0; x < picture.cx; ++x) picture.pixels.push_back(row[x] & 0xFFFFFFu);
    }
    return picture;
}

// The 4-bit "BM" image whose file header starts at at: the info header follows it, then the
// 16-entry palette (blue, green, red); the rows, bottom first, padded to 4 bytes, at offBits.
Picture decode_4_bit_image(const Bytes& bytes, std::size_t at) {
    Reader in(bytes);
    Picture picture;
    if (in.u16(at) != BFT_BMAP || in.u16(at + 24) != 4) return picture;
    const std::size_t bits = in.u32(at + 10);
    const int cx = static_cast<int>(in.u16(at + 18));
    const int cy = static_cast<int>(in.u16(at + 20));
    const std::size_t row_bytes = static_cast<std::size_t>((cx * 4 + 31) / 32 * 4);
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            const std::uint32_t byte =
                in.u8(bits + static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x / 2));
            const std::size_t entry = at + 26 + 3 * ((x % 2 == 0 ? byte >> 4 : byte) & 0xF);
            picture.pixels.push_back(in.u8(entry + 2) << 16 | in.u8(entry + 1) << 8 | in.u8(entry));
        }
    }
    if (in.ok()) {
        picture.cx = cx;
        picture.cy = cy;
    }
    return picture;
}

constexpr std::uint32_t kFace = 0xCCCCCC, kLightEdge = 0xFFFFFF, kDarkEdge = 0x808080;

// A raised light-grey button face: light along the top and left edges (the top-left corner
// included), dark along the bottom and right ones, the face colour just inside every corner.
void expect_button_face(const Picture& p) {
    ASSERT_GT(p.cx, 6);
    ASSERT_GT(p.cy, 6);
    const int right = p.cx - 1, top = p.cy - 1;
    EXPECT_EQ(p.at(0, top), kLightEdge) << "top-left corner";
    EXPECT_EQ(p.at(p.cx / 2, top), kLightEdge) << "top edge";
    EXPECT_EQ(p.at(0, p.cy / 2), kLightEdge) << "left edge";
    EXPECT_EQ(p.at(right, 0), kDarkEdge) << "bottom-right corner";
    EXPECT_EQ(p.at(p.cx / 2, 0), kDarkEdge) << "bottom edge";
    EXPECT_EQ(p.at(right, p.cy / 2), kDarkEdge) << "right edge";
    for (const auto& [x, y] : {std::pair{2, 2}, {right - 2, 2}, {2, top - 2}, {right - 2, top - 2}}) {
        EXPECT_EQ(p.at(x, y), kFace) << "inside the corner at " << x << ", " << y;
    }
}

int red(std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
int green(std::uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
bool greenish(std::uint32_t c) { return green(c) > red(c) + 64 && green(c) > blue(c) + 64; }
bool reddish(std::uint32_t c) { return red(c) > green(c) + 64 && red(c) > blue(c) + 64; }
bool yellowish(std::uint32_t c) { return red(c) > 160 && green(c) > 160 && blue(c) < 96; }

struct Symbol {
    const char* name;
    ULONG id;
    bool (*colour)(std::uint32_t);
};

const std::vector<Symbol> kSymbols = {
    {"green check mark", ID_BITMAP_CHECK, greenish},
    {"red cross", ID_BITMAP_CROSS, reddish},
    {"yellow question mark", ID_BITMAP_QUESTION, yellowish},
};

// The symbol covers a tenth of the picture or more, inside the button's edges, and shows no
// other symbol's colour.
void expect_symbol(const Picture& p, const Symbol& symbol) {
    const std::size_t own = p.count(symbol.colour);
    EXPECT_GE(own * 10, p.pixels.size());
    std::size_t inside = 0;
    for (int y = 2; y < p.cy - 2; ++y) {
        for (int x = 2; x < p.cx - 2; ++x) inside += symbol.colour(p.at(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(inside, own) << "the symbol stays off the edges";
    for (const Symbol& other : kSymbols) {
        if (other.colour == symbol.colour) continue;
        EXPECT_EQ(p.count(other.colour), 0u) << "colour of the " << other.name;
    }
}

class AppBitmapTest : public test_support::PlatformTest {};

TEST_F(AppBitmapTest, PictureButtonArraysHoldAnImageForAnyDisplayAndOneFor1024By768) {
    for (const Symbol& symbol : kSymbols) {
        SCOPED_TRACE(symbol.name);
        const Bytes bytes = resource_bytes(RT_BITMAP, symbol.id);
        Reader in(bytes);
        // Array header: usType, cbSize, offNext at 6, cxDisplay and cyDisplay at 10; its image at 14.
        const std::size_t second = in.u32(6);
        ASSERT_EQ(in.u16(0), BFT_BITMAPARRAY);
        EXPECT_EQ(in.u16(10), 0u);
        EXPECT_EQ(in.u16(12), 0u);
        ASSERT_EQ(in.u16(second), BFT_BITMAPARRAY);
        EXPECT_EQ(in.u16(second + 10), 1024u);
        EXPECT_EQ(in.u16(second + 12), 768u);
        EXPECT_EQ(in.u32(second + 6), 0u) << "two images only";
        ASSERT_TRUE(in.ok());

        const Picture any_display = decode_4_bit_image(bytes, 14);
        EXPECT_EQ(any_display.cx, 24);
        EXPECT_EQ(any_display.cy, 24);
        expect_button_face(any_display);
        expect_symbol(any_display, symbol);
        const Picture large = decode_4_bit_image(bytes, second + 14);
        EXPECT_EQ(large.cx, 32);
        EXPECT_EQ(large.cy, 30);
    }
}

TEST_F(AppBitmapTest, LoadedOnThisScreenTheyAre32By30ButtonFacesWithTheirSymbols) {
    ASSERT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
    ASSERT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
    for (const Symbol& symbol : kSymbols) {
        SCOPED_TRACE(symbol.name);
        const HBITMAP hbm = GpiLoadBitmap(NULLHANDLE, NULLHANDLE, symbol.id, 0, 0);
        ASSERT_NE(hbm, NULLHANDLE);
        LONG cx = 0, cy = 0;
        EXPECT_TRUE(GpiQueryBitmapSize(hbm, &cx, &cy));
        EXPECT_EQ(cx, 32);
        EXPECT_EQ(cy, 30);
        const Picture picture = picture_of(hbm);
        expect_button_face(picture);
        expect_symbol(picture, symbol);
        GpiDeleteBitmap(hbm);
    }
}

TEST_F(AppBitmapTest, PlaceholderBitmapIsOneLightGreySquare) {
    EXPECT_EQ(Reader(resource_bytes(RT_BITMAP, ID_PLACEHOLDER)).u16(0), BFT_BMAP) << "a single image";
    const HBITMAP hbm = GpiLoadBitmap(NULLHANDLE, NULLHANDLE, ID_PLACEHOLDER, 0, 0);
    ASSERT_NE(hbm, NULLHANDLE);
    const Picture picture = picture_of(hbm);
    EXPECT_EQ(picture.cx, 32);
    EXPECT_EQ(picture.cy, 32);
    EXPECT_EQ(picture.count([](std::uint32_t c) { return c == kFace; }), 32u * 32u);
    GpiDeleteBitmap(hbm);
}

class AppPointerTest : public test_support::PlatformTest {
  protected:
    static constexpr std::uint32_t kGround = 0x336699;

    // Pointer id drawn at (0, 0) of a 32 by 32 bitmap of the ground colour.
    static Picture drawn(ULONG id) {
        const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, id);
        EXPECT_NE(hptr, NULLHANDLE);
        const std::vector<ULONG> ground(32 * 32, kGround);
        const HBITMAP hbm = GpiCreateBitmapFromPixels(32, 32, ground.data());
        const HPS hps = pm::gfx::create_bitmap_presentation_space(hbm);
        EXPECT_TRUE(WinDrawPointer(hps, 0, 0, hptr, DP_NORMAL));
        WinReleasePS(hps);
        WinDestroyPointer(hptr);
        Picture picture = picture_of(hbm);
        GpiDeleteBitmap(hbm);
        return picture;
    }
};

TEST_F(AppPointerTest, PointersAreColourPointersOf32By32WithTheHotSpotInTheMiddle) {
    for (const ULONG id : {ID_PLACEHOLDER, ID_POINTER_EASEL}) {
        SCOPED_TRACE(id);
        const Bytes bytes = resource_bytes(RT_POINTER, id);
        Reader in(bytes);
        // The mask's file header at 0 (hot spot at 6 and 8), its info header at 14 (cx at 18, cy
        // at 20, bits at 24), its 2-entry palette at 26; then the colour image's headers at 32.
        for (const std::size_t header : {std::size_t{0}, std::size_t{32}}) {
            EXPECT_EQ(in.u16(header), BFT_COLORPOINTER);
            EXPECT_EQ(in.u16(header + 6), 16u) << "hot spot x";
            EXPECT_EQ(in.u16(header + 8), 16u) << "hot spot y";
            EXPECT_EQ(in.u16(header + 18), 32u);
        }
        EXPECT_EQ(in.u16(20), 64u) << "the AND and XOR masks";
        EXPECT_EQ(in.u16(24), 1u);
        EXPECT_EQ(in.u16(32 + 20), 32u);
        EXPECT_EQ(in.u16(32 + 24), 4u);
        EXPECT_TRUE(in.ok());
    }
}

TEST_F(AppPointerTest, PlaceholderPointerLetsTheGroundThroughEverywhere) {
    const Picture picture = drawn(ID_PLACEHOLDER);
    EXPECT_EQ(picture.count([](std::uint32_t c) { return c == kGround; }), 32u * 32u);
}

TEST_F(AppPointerTest, EaselIconCoversMuchOfItsSquareAndLeavesTheCornersClear) {
    const Picture picture = drawn(ID_POINTER_EASEL);
    ASSERT_EQ(picture.pixels.size(), 32u * 32u);
    EXPECT_GE(picture.count([](std::uint32_t c) { return c != kGround; }) * 3, picture.pixels.size());
    for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
        EXPECT_EQ(picture.at(x, y), kGround) << "corner " << x << ", " << y;
    }
}

}  // namespace
