// Pointers loaded from resources: how a colour pointer's mask is read (which half is AND, which
// XOR, rows from the bottom), monochrome pointers, arrays, malformed files; WinDrawPointer into
// a presentation space (normal, halftoned, inverted) and WinSetPointer on the screen; and
// WinDestroyPointer.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdint>
#include <vector>

#include "core/compositor.h"
#include "core/pointer.h"
#include "gfx/bitmaps.h"
#include "gfx/presentation_space.h"
#include "support/platform_fixture.h"
#include "support/resource_file.h"
#include "support/screen_probe.h"

namespace {

using test_support::ByteVector;
using test_support::Image;
using test_support::ModuleResources;
using test_support::resource_file;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGround = 0x336699;

// A 4 by 2 pointer made by hand, its mask's AND rows first in the file, then its XOR rows, each
// from the bottom row up. The bottom row shows each kind of pixel:
//   x = 0: AND 1, XOR 0 (transparent)   x = 1: AND 1, XOR 1 (inverts)
//   x = 2: AND 0, XOR 0 (red)           x = 3: AND 0, XOR 1 (green: XOR does not matter)
// and the top row is blue with AND 0, XOR 1 everywhere, which would read as inverting pixels
// if the halves were the other way round, and as a different row if the rows were top-down.
ByteVector hand_made_pointer() {
    const std::vector<std::uint32_t> and_mask = {1, 1, 0, 0, 0, 0, 0, 0};
    const std::vector<std::uint32_t> xor_mask = {0, 1, 0, 1, 1, 1, 1, 1};
    const std::vector<std::uint32_t> colours = {0, 0, 1, 2, 3, 3, 3, 3};
    ByteVector file;
    test_support::append_images(file, test_support::colour_pointer(4, 2, and_mask, xor_mask, 4,
                                                                   {0, kRed, kGreen, kBlue}, colours, 1, 0));
    return file;
}

using Kind = pm::core::PointerPixel;

class PointerImageTest : public test_support::PlatformTest {
  protected:
    void TearDown() override {
        WinSetPointer(HWND_DESKTOP, SPTR_ARROW);
        PlatformTest::TearDown();
    }

    // Pixel (x, y) of a bitmap, origin lower-left, 0xRRGGBB.
    static std::uint32_t bitmap_pixel(HBITMAP hbm, int x, int y) {
        const pm::gfx::SurfacePtr surface = pm::gfx::bitmap_surface(hbm);
        cairo_surface_flush(surface.get());
        const int cy = cairo_image_surface_get_height(surface.get());
        const unsigned char* row = cairo_image_surface_get_data(surface.get()) +
                                   (cy - 1 - y) * cairo_image_surface_get_stride(surface.get());
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    }

    // A cx by cy bitmap of the ground colour with hptr drawn at (x, y) with fs.
    static HBITMAP drawn(HPOINTER hptr, LONG x, LONG y, ULONG fs, LONG cx = 8, LONG cy = 6,
                         BOOL* result = nullptr) {
        const std::vector<ULONG> ground(static_cast<std::size_t>(cx * cy), kGround);
        const HBITMAP hbm = GpiCreateBitmapFromPixels(cx, cy, ground.data());
        const HPS hps = pm::gfx::create_bitmap_presentation_space(hbm);
        const BOOL drew = WinDrawPointer(hps, x, y, hptr, fs);
        if (result != nullptr) *result = drew;
        WinReleasePS(hps);
        return hbm;
    }
};

TEST_F(PointerImageTest, MaskIsAndRowsThenXorRowsEachFromTheBottomUp) {
    const ModuleResources module(resource_file({{RT_POINTER, 5, hand_made_pointer()}}));
    const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 5);
    ASSERT_NE(hptr, NULLHANDLE);
    const auto image = pm::core::pointer_image(hptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->cx, 4);
    EXPECT_EQ(image->cy, 2);
    EXPECT_EQ(image->hot_spot.x, 1);
    EXPECT_EQ(image->hot_spot.y, 0);
    EXPECT_EQ(image->pixels,
              (std::vector<Kind>{Kind::kTransparent, Kind::kInverted, Kind::kColour, Kind::kColour,
                                 Kind::kColour, Kind::kColour, Kind::kColour, Kind::kColour}));
    for (std::size_t at : {2u, 3u, 4u, 7u}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(image->colours[at],
                  (std::vector<std::uint32_t>{0, 0, kRed, kGreen, kBlue, kBlue, kBlue, kBlue}[at]));
    }
    EXPECT_TRUE(WinDestroyPointer(hptr));
}

TEST_F(PointerImageTest, DrawPointerShowsColourInvertsAndLetsTheGroundThrough) {
    const ModuleResources module(resource_file({{RT_POINTER, 5, hand_made_pointer()}}));
    const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 5);
    ASSERT_NE(hptr, NULLHANDLE);
    constexpr std::uint32_t kInvertedGround = kGround ^ 0xFFFFFFu;
    struct Case {
        const char* name;
        ULONG fs;
        std::vector<std::uint32_t> bottom;  // the pointer's bottom row, then its top row, as drawn
        std::vector<std::uint32_t> top;
    };
    // Drawn at (2, 1) of an 8 by 6 bitmap: the bottom row is device row 4, the top row device
    // row 3. Halftoning keeps the device pixels where x + y is even.
    const std::vector<Case> cases = {
        {"normal", DP_NORMAL, {kGround, kInvertedGround, kRed, kGreen}, {kBlue, kBlue, kBlue, kBlue}},
        {"halftoned", DP_HALFTONED, {kGround, kGround, kRed, kGround}, {kGround, kBlue, kGround, kBlue}},
        {"inverted",
         DP_INVERTED,
         {kGround, kInvertedGround, kRed ^ 0xFFFFFFu, kGreen ^ 0xFFFFFFu},
         {kBlue ^ 0xFFFFFFu, kBlue ^ 0xFFFFFFu, kBlue ^ 0xFFFFFFu, kBlue ^ 0xFFFFFFu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BOOL result = FALSE;
        const HBITMAP hbm = drawn(hptr, 2, 1, c.fs, 8, 6, &result);
        EXPECT_TRUE(result);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(bitmap_pixel(hbm, 2 + x, 1), c.bottom[static_cast<std::size_t>(x)]) << "x " << x;
            EXPECT_EQ(bitmap_pixel(hbm, 2 + x, 2), c.top[static_cast<std::size_t>(x)]) << "x " << x;
        }
        EXPECT_EQ(bitmap_pixel(hbm, 1, 1), kGround) << "nothing left of the pointer";
        EXPECT_EQ(bitmap_pixel(hbm, 2, 3), kGround) << "nothing above it";
        GpiDeleteBitmap(hbm);
    }
    // Partly outside the bitmap: only what is inside is drawn, and nothing breaks.
    const HBITMAP hbm = drawn(hptr, -2, 5, DP_NORMAL);
    EXPECT_EQ(bitmap_pixel(hbm, 0, 5), kRed);
    EXPECT_EQ(bitmap_pixel(hbm, 1, 5), kGreen);
    GpiDeleteBitmap(hbm);
    EXPECT_TRUE(WinDestroyPointer(hptr));
}

TEST_F(PointerImageTest, DrawPointerDrawsSystemPointersToo) {
    const HBITMAP hbm = drawn(SPTR_ARROW, 0, 0, DP_NORMAL, 32, 32);
    // The arrow's tip is one pixel in from the cell's top-left corner: black outline, white fill.
    EXPECT_EQ(bitmap_pixel(hbm, 1, 30), 0x000000u);
    EXPECT_EQ(bitmap_pixel(hbm, 3, 20), 0xFFFFFFu);
    EXPECT_EQ(bitmap_pixel(hbm, 25, 5), kGround);
    GpiDeleteBitmap(hbm);
    BOOL result = TRUE;
    GpiDeleteBitmap(drawn(0xDEAD0001, 0, 0, DP_NORMAL, 8, 6, &result));
    EXPECT_FALSE(result) << "no such pointer";
}

TEST_F(PointerImageTest, SetPointerShowsALoadedPointerAtItsHotSpot) {
    const ModuleResources module(resource_file({{RT_POINTER, 5, hand_made_pointer()}}));
    const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 5);
    ASSERT_NE(hptr, NULLHANDLE);
    test_support::park_pointer();
    std::vector<std::uint32_t> before;
    for (LONG x = 299; x < 303; ++x) before.push_back(test_support::screen_pixel(x, 300));
    pm::input::pointer_moved(POINTL{300, 300});
    ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, hptr));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), hptr);
    // Hot spot (1, 0): the bottom row runs from x = 299 on the pointer's row.
    EXPECT_EQ(test_support::screen_pixel(299, 300), before[0]);
    EXPECT_EQ(test_support::screen_pixel(300, 300), before[1] ^ 0xFFFFFFu);
    EXPECT_EQ(test_support::screen_pixel(301, 300), kRed);
    EXPECT_EQ(test_support::screen_pixel(302, 300), kGreen);
    EXPECT_EQ(test_support::screen_pixel(300, 301), kBlue);
    pm::input::pointer_moved(POINTL{200, 200});
    EXPECT_EQ(test_support::screen_pixel(300, 300), before[1]) << "moved away: the screen is whole again";
    EXPECT_EQ(test_support::screen_pixel(201, 200), kRed);

    // Destroying the pointer shown puts the arrow back.
    EXPECT_TRUE(WinDestroyPointer(hptr));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), static_cast<HPOINTER>(SPTR_ARROW));
    EXPECT_NE(test_support::screen_pixel(201, 200), kRed);
}

TEST_F(PointerImageTest, DestroyPointerTakesOnlyLoadedPointersAndOnlyOnce) {
    const ModuleResources module(resource_file({{RT_POINTER, 5, hand_made_pointer()}}));
    const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 5);
    ASSERT_NE(hptr, NULLHANDLE);
    EXPECT_FALSE(WinDestroyPointer(SPTR_ARROW));
    EXPECT_FALSE(WinDestroyPointer(NULLHANDLE));
    EXPECT_TRUE(WinDestroyPointer(hptr));
    EXPECT_FALSE(WinDestroyPointer(hptr));
    EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, hptr));
    EXPECT_EQ(pm::core::pointer_image(hptr), nullptr);
    const HPOINTER again = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 5);
    EXPECT_NE(again, hptr) << "a new pointer is a new handle";
    EXPECT_TRUE(WinDestroyPointer(again));
}

TEST_F(PointerImageTest, MonochromePointersAreBlackAndWhite) {
    for (const char* type : {"IC", "PT"}) {
        SCOPED_TRACE(type);
        // 3 by 1: AND 0 XOR 0 black, AND 0 XOR 1 white, AND 1 XOR 1 inverts.
        ByteVector file =
            test_support::bitmap_file(Image{{type[0], type[1]}, 3, 2, 1, {0, 0xFFFFFF}, {0, 0, 1, 0, 1, 1}});
        const ModuleResources module(resource_file({{RT_POINTER, 1, file}}));
        const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 1);
        ASSERT_NE(hptr, NULLHANDLE);
        const HBITMAP hbm = drawn(hptr, 0, 0, DP_NORMAL);
        EXPECT_EQ(bitmap_pixel(hbm, 0, 0), 0x000000u);
        EXPECT_EQ(bitmap_pixel(hbm, 1, 0), 0xFFFFFFu);
        EXPECT_EQ(bitmap_pixel(hbm, 2, 0), kGround ^ 0xFFFFFFu);
        GpiDeleteBitmap(hbm);
        WinDestroyPointer(hptr);
    }
}

TEST_F(PointerImageTest, AnArrayGivesThePointerForThisScreen) {
    auto solid = [](std::uint32_t rgb) {
        const std::vector<std::uint32_t> zeros(4, 0);
        return test_support::colour_pointer(2, 2, zeros, zeros, 24, {}, std::vector<std::uint32_t>(4, rgb));
    };
    const ModuleResources module(resource_file(
        {{RT_POINTER, 1, test_support::bitmap_array({{0, 0, solid(kRed)}, {1024, 768, solid(kGreen)}})}}));
    const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 1);
    ASSERT_NE(hptr, NULLHANDLE);
    EXPECT_EQ(pm::core::pointer_image(hptr)->colours[0], kGreen);
    WinDestroyPointer(hptr);
}

TEST_F(PointerImageTest, MalformedPointersGiveNothing) {
    const std::vector<std::uint32_t> zeros(4, 0);
    auto pointer = [&](unsigned mask_bits, unsigned mask_cy, char colour_type, unsigned colour_cx) {
        std::vector<Image> images = test_support::colour_pointer(2, 2, zeros, zeros, 24, {}, zeros);
        images[0].bit_count = mask_bits;
        images[0].cy = mask_cy;
        images[0].values.resize(2 * mask_cy, 0);
        images[1].type[0] = colour_type;
        images[1].cx = colour_cx;
        images[1].values.resize(2 * colour_cx, 0);
        ByteVector file;
        test_support::append_images(file, images);
        return file;
    };
    const ByteVector good = pointer(1, 4, 'C', 2);
    struct Case {
        const char* name;
        ByteVector file;
    };
    const std::vector<Case> cases = {
        {"a 4-bit mask", pointer(4, 4, 'C', 2)},
        {"a mask of odd height", pointer(1, 3, 'C', 2)},
        {"a colour image of another width", pointer(1, 4, 'C', 3)},
        {"a colour image of another type", pointer(1, 4, 'B', 2)},
        {"a bitmap",
         test_support::bitmap_file(Image{{'B', 'M'}, 2, 4, 1, {}, std::vector<std::uint32_t>(8, 0)})},
        {"truncated colour rows", ByteVector(good.begin(), good.end() - 1)},
        {"no colour image", ByteVector(good.begin(), good.begin() + 32)},
        {"empty", {}},
    };
    {
        const ModuleResources module(resource_file({{RT_POINTER, 1, good}}));
        const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 1);
        ASSERT_NE(hptr, NULLHANDLE) << "the unbroken pointer loads";
        WinDestroyPointer(hptr);
        EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 2), NULLHANDLE) << "no such id";
        EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 4, 1), NULLHANDLE) << "no such module";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModuleResources module(resource_file({{RT_POINTER, 1, c.file}}));
        EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 1), NULLHANDLE);
    }
}

}  // namespace
