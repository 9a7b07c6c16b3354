// Controls showing pictures from resources: a static whose text "#n" names a bitmap or pointer
// loads it at creation (and destroys it with itself), SS_ICON / SS_SYSICON statics draw their
// pointer, and a minimised frame draws its icon in the middle of its tile.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdint>
#include <vector>

#include "controls/controls.h"
#include "gfx/colors.h"
#include "support/platform_fixture.h"
#include "support/resource_file.h"
#include "support/screen_probe.h"

namespace {

using test_support::ByteVector;
using test_support::desktop_rect;
using test_support::Image;
using test_support::ModuleResources;
using test_support::resource_file;
using test_support::screen_pixel;

// Checks pictures loaded from resources down to single pixels on the composed screen. The fixture
// supplies a small module of red pointers and a green bitmap plus a canvas window; a test then
// makes a control, pumps its messages so that it has painted, and compares screen pixels with the
// picture's expected place. Ownership is checked by destroying the control first and then using
// the picture's handle: a picture the control loaded itself must be gone, one handed to it must
// still be there.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;
const std::uint32_t kGround = pm::gfx::rgb_of(SYSCLR_DIALOGBACKGROUND);

// A cx by cy red pointer whose left column is transparent.
ByteVector red_pointer(unsigned cx, unsigned cy) {
    // Both vectors are row by row, so index y * cx is column 0 of row y. The colour data is red in
    // that column too; the mask alone makes it transparent.
    std::vector<std::uint32_t> and_mask(cx * cy, 0);
    for (unsigned y = 0; y < cy; ++y) and_mask[y * cx] = 1;
    ByteVector file;
    test_support::append_images(
        file, test_support::colour_pointer(cx, cy, and_mask, std::vector<std::uint32_t>(cx * cy, 0), 24, {},
                                           std::vector<std::uint32_t>(cx * cy, kRed)));
    return file;
}

// Id 2 exists both as a pointer and as a bitmap, so the style of a static decides which of them
// "#2" names. The list runs by type and then by id, the order a resource file must keep to be
// accepted.
class ResourceControlsTest : public test_support::PlatformTest {
  protected:
    ResourceControlsTest()
        : module_(resource_file({
              {RT_POINTER, 2, red_pointer(4, 4)},
              {RT_POINTER, 3, red_pointer(8, 8)},
              {RT_BITMAP, 2,
               test_support::bitmap_file(
                   Image{{'B', 'M'}, 3, 2, 24, {}, std::vector<std::uint32_t>(6, kGreen)})},
          })) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        pm::controls::register_static(hab);
        pm::controls::register_frame(hab);
        ASSERT_TRUE(test_support::register_canvas(hab));
        // With the canvas at (100, 100), a static from make_static covers desktop points (120,
        // 120) up to, but not including, (140, 140).
        canvas = track(WinCreateWindow(HWND_DESKTOP, test_support::kCanvasClass, "", WS_VISIBLE, 100, 100,
                                       300, 200, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr));
        ASSERT_NE(canvas, NULLHANDLE);
        test_support::park_pointer();
    }

    // A 20 by 20 static at (20, 20) of the canvas.
    HWND make_static(ULONG style, PCSZ text) {
        const HWND hwnd = WinCreateWindow(canvas, WC_STATIC, text, style | WS_VISIBLE, 20, 20, 20, 20, canvas,
                                          HWND_TOP, 10, nullptr, nullptr);
        EXPECT_NE(hwnd, NULLHANDLE);
        // Painting happens while messages are handled, so pixels may be read only after this.
        EXPECT_TRUE(test_support::pump_all(hab));
        return hwnd;
    }
    // Asks the control itself for its picture; NULLHANDLE means that it has none.
    static LHANDLE handle_of(HWND hwnd) {
        return LONGFROMMR(WinSendMsg(hwnd, SM_QUERYHANDLE, MPVOID, MPVOID));
    }
    // The static's pixel (x, y), origin at its lower-left corner.
    static std::uint32_t pixel(HWND hwnd, LONG x, LONG y) {
        const RECTL r = desktop_rect(hwnd);
        return screen_pixel(r.xLeft + x, r.yBottom + y);
    }

    HWND canvas = NULLHANDLE;

  private:
    ModuleResources module_;
};

TEST_F(ResourceControlsTest, BitmapStaticLoadsTheBitmapItsTextNames) {
    const HWND hwnd = make_static(SS_BITMAP, "#2");
    const HBITMAP hbm = handle_of(hwnd);
    ASSERT_NE(hbm, NULLHANDLE);
    LONG cx = 0, cy = 0;
    EXPECT_TRUE(GpiQueryBitmapSize(hbm, &cx, &cy));
    EXPECT_EQ(cx, 3);
    EXPECT_EQ(cy, 2);
    // The 3 by 2 bitmap fills columns 0 to 2 of rows 18 and 19, the top two. (3, 17) is just off
    // its lower right corner.
    EXPECT_EQ(pixel(hwnd, 0, 19), kGreen) << "drawn at the upper left corner";
    EXPECT_EQ(pixel(hwnd, 3, 17), kGround);

    // This static lies on top of the first one at the same place, so the first one's pixels had to
    // be read before it was made.
    const HWND sized = make_static(SS_BITMAP | SS_AUTOSIZE, "#2");
    SWP swp{};
    WinQueryWindowPos(sized, &swp);
    EXPECT_EQ(swp.cx, 3);
    EXPECT_EQ(swp.cy, 2);
    // The top edge stays at 20 + 20 = 40 while the height shrinks from 20 to 2, which lifts the
    // bottom edge from 20 to 38.
    EXPECT_EQ(swp.y, 20 + 20 - 2) << "keeping its upper left corner";

    WinDestroyWindow(hwnd);
    EXPECT_FALSE(GpiQueryBitmapSize(hbm, &cx, &cy)) << "the static destroys the bitmap it loaded";
}

TEST_F(ResourceControlsTest, IconStaticDrawsItsPointerInTheMiddle) {
    const HWND hwnd = make_static(SS_ICON, "#2");
    const HPOINTER hptr = handle_of(hwnd);
    ASSERT_NE(hptr, NULLHANDLE);
    // 4 by 4 in 20 by 20: from (8, 8); its left column transparent.
    EXPECT_EQ(pixel(hwnd, 8, 8), kGround);
    // Red is left in columns 9 to 11 of rows 8 to 11. The two ground pixels below are one step
    // past the right edge and one step above the top.
    EXPECT_EQ(pixel(hwnd, 9, 8), kRed);
    EXPECT_EQ(pixel(hwnd, 11, 11), kRed);
    EXPECT_EQ(pixel(hwnd, 12, 11), kGround);
    EXPECT_EQ(pixel(hwnd, 9, 12), kGround);

    WinEnableWindow(hwnd, FALSE);
    EXPECT_TRUE(test_support::pump_all(hab));
    // Rows of three opaque pixels keep 2, 1, 2, 1 of them, or 1, 2, 1, 2, so the sum is 6
    // whichever pixel the halftone starts with.
    int red = 0;
    for (LONG y = 8; y < 12; ++y) {
        for (LONG x = 9; x < 12; ++x) red += pixel(hwnd, x, y) == kRed ? 1 : 0;
    }
    EXPECT_EQ(red, 6) << "disabled: halftoned, every other pixel of the 12";

    WinDestroyWindow(hwnd);
    EXPECT_FALSE(WinDestroyPointer(hptr)) << "the static destroyed the pointer it loaded";
}

TEST_F(ResourceControlsTest, OnlyATextOfANumberSignAndDigitsLoadsAPicture) {
    // Pointer 2 exists, so "2" and "#2x" would find it if the text were read loosely. "#7" is well
    // formed but names nothing in the module.
    for (PCSZ text : {"#7", "2", "#", "#2x", "#x2", "#70000", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(handle_of(make_static(SS_ICON, text)), NULLHANDLE);
    }
    // Here the number picks a system pointer, not a resource: the module has no pointer 1.
    EXPECT_EQ(handle_of(make_static(SS_SYSICON, "#1")), static_cast<LHANDLE>(SPTR_ARROW));
    EXPECT_EQ(handle_of(make_static(SS_TEXT, "#2")), NULLHANDLE) << "a text static shows its text";
}

TEST_F(ResourceControlsTest, HandlesSetLaterAreShownAndNotDestroyedWithTheStatic) {
    const HWND hwnd = make_static(SS_ICON, "");
    // The test loads this pointer itself, so it stays the owner after SM_SETHANDLE.
    const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 2);
    ASSERT_NE(hptr, NULLHANDLE);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(hwnd, SM_SETHANDLE, MPFROMLONG(hptr), MPVOID)));
    EXPECT_TRUE(test_support::pump_all(hab));
    EXPECT_EQ(handle_of(hwnd), hptr);
    EXPECT_EQ(pixel(hwnd, 10, 10), kRed);
    WinDestroyWindow(hwnd);
    EXPECT_TRUE(WinDestroyPointer(hptr)) << "still the setter's to destroy";
}

TEST_F(ResourceControlsTest, MinimisedFrameDrawsItsIconInTheMiddle) {
    FRAMECDATA data{sizeof(FRAMECDATA), 0, 0, 0};
    const HWND frame = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE | FS_DLGBORDER, 500, 300,
                                             200, 150, NULLHANDLE, HWND_TOP, 42, &data, nullptr));
    ASSERT_NE(frame, NULLHANDLE);
    const HPOINTER icon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 3);
    ASSERT_NE(icon, NULLHANDLE);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(frame, WM_SETICON, MPFROMLONG(icon), MPVOID)));
    // Without SWP_MOVE or SWP_SIZE the zeros for place and size are ignored.
    WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
    ASSERT_TRUE(test_support::pump_all(hab));
    ASSERT_TRUE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED);

    // The tile's rectangle is read after minimising, as the frame's place and size have changed by
    // then.
    const RECTL tile = desktop_rect(frame);
    const LONG left = (tile.xLeft + tile.xRight - 8) / 2;
    const LONG bottom = (tile.yBottom + tile.yTop - 8) / 2;
    // A point two pixels left of the icon gives the tile's own colour, so the test need not know
    // which colour that is.
    const std::uint32_t face = screen_pixel(left - 2, bottom);
    EXPECT_NE(face, kRed);
    EXPECT_EQ(screen_pixel(left, bottom), face) << "the icon's transparent column shows the tile";
    EXPECT_EQ(screen_pixel(left + 1, bottom), kRed);
    // The icon's upper right pixel. The next two checks step just past its right edge and its top
    // edge.
    EXPECT_EQ(screen_pixel(left + 7, bottom + 7), kRed);
    EXPECT_EQ(screen_pixel(left + 8, bottom + 7), face);
    EXPECT_EQ(screen_pixel(left + 1, bottom + 8), face);

    WinDestroyWindow(frame);
    EXPECT_TRUE(WinDestroyPointer(icon)) << "the frame only borrows its icon";
}

}  // namespace
