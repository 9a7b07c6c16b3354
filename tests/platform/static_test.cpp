// The static control: where its text's ink lands for each alignment, word breaking, colours from
// presentation parameters, the group box's frame, pictures set with SM_SETHANDLE, the rectangle
// kinds, and what it answers a dialog (dialog code, mnemonics, hit testing).
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "gfx/colors.h"
#include "support/platform_fixture.h"
#include "support/screen_probe.h"

namespace {

using test_support::Box;
using test_support::desktop_rect;
using test_support::kCanvasRgb;
using test_support::pixels_box;
using test_support::screen_pixel;

// Puts static controls on a plain canvas window and checks them by reading back desktop pixels and
// message answers. A pixel test creates a control with make_static, calls paint() to let the
// queued drawing happen, then compares screen_pixel or the box from pixels_box with the system
// colours below. Coordinates grow upwards from the lower left, and the right and top edges of
// rectangles and boxes are exclusive, so the last pixel is at xRight - 1 or yTop - 1. After a
// change to a control, paint() has to run before pixels are read again.
const std::uint32_t kGround = pm::gfx::rgb_of(SYSCLR_DIALOGBACKGROUND);
const std::uint32_t kText = pm::gfx::rgb_of(SYSCLR_WINDOWSTATICTEXT);
const std::uint32_t kDark = pm::gfx::rgb_of(SYSCLR_BUTTONDARK);
const std::uint32_t kLight = pm::gfx::rgb_of(SYSCLR_BUTTONLIGHT);

// Each test gets its own canvas, 400 by 300 pixels at (100, 100) on the desktop. Statics are
// placed relative to its lower left corner, and the places used by the tests all lie inside it.
class StaticTest : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns only from that function, so the macro is
        // needed to stop here before hab is used.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        pm::controls::register_static(hab);
        ASSERT_TRUE(test_support::register_canvas(hab));
        // The class has to be registered before this call. The canvas is visible, since the tests
        // read what is really on the screen.
        canvas = track(WinCreateWindow(HWND_DESKTOP, test_support::kCanvasClass, "", WS_VISIBLE, 100, 100,
                                       400, 300, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr));
        ASSERT_NE(canvas, NULLHANDLE);
        test_support::park_pointer();
    }

    // The canvas is both parent and owner. The check is an EXPECT because ASSERT cannot be used in
    // a function that returns a value, so after a failed creation the test goes on with
    // NULLHANDLE.
    HWND make_static(ULONG style, PCSZ text, LONG x = 20, LONG y = 20, LONG cx = 240, LONG cy = 60,
                     ULONG id = 10) {
        const HWND hwnd = WinCreateWindow(canvas, WC_STATIC, text, style | WS_VISIBLE, x, y, cx, cy, canvas,
                                          HWND_TOP, id, nullptr, nullptr);
        EXPECT_NE(hwnd, NULLHANDLE);
        return hwnd;
    }
    // Drawing is driven by messages, so nothing new can be relied on in the pixels until the queue
    // is pumped. A failed ASSERT here leaves only this helper, not the calling test.
    void paint() { ASSERT_TRUE(test_support::pump_all(hab)); }

    // The box of the static's pixels that are neither its ground nor the canvas.
    static Box ink_of(HWND hwnd) {
        // The ground is the default dialog background. A static given another background colour
        // would count as ink all over, so such a control has to be searched for exact colours
        // instead.
        return pixels_box(desktop_rect(hwnd),
                          [](std::uint32_t p) { return p != kGround && p != kCanvasRgb; });
    }

    HWND canvas = NULLHANDLE;
};

// ---- Text ----

TEST_F(StaticTest, TextAlignmentPlacesTheInk) {
    // One set of names serves both axes: kEnd is the right side horizontally and the bottom
    // vertically.
    enum class At { kStart, kMiddle, kEnd };
    struct Case {
        const char* name;
        ULONG flags;
        At horizontal;
        At vertical;  // kStart is the top
    };
    // Between them the rows use each horizontal and each vertical placement at least once, though
    // not all nine combinations.
    const std::vector<Case> cases = {
        {"left top", DT_LEFT | DT_TOP, At::kStart, At::kStart},
        {"centre top", DT_CENTER | DT_TOP, At::kMiddle, At::kStart},
        {"right top", DT_RIGHT | DT_TOP, At::kEnd, At::kStart},
        {"left middle", DT_LEFT | DT_VCENTER, At::kStart, At::kMiddle},
        {"centre middle", DT_CENTER | DT_VCENTER, At::kMiddle, At::kMiddle},
        {"right bottom", DT_RIGHT | DT_BOTTOM, At::kEnd, At::kEnd},
    };
    constexpr LONG kNear = 6;  // ink starts this close to the side it is placed against
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hwnd = make_static(SS_TEXT | c.flags, "Label");
        paint();
        const RECTL r = desktop_rect(hwnd);
        const Box ink = ink_of(hwnd);
        // An empty box has no edges worth comparing, so the case stops here.
        ASSERT_FALSE(ink.empty());
        switch (c.horizontal) {
            case At::kStart: EXPECT_LE(ink.x0 - r.xLeft, kNear) << ink; break;
            // Both sides are twice a middle, which avoids halving odd sums. For a static from 120
            // to 360 the sum is 480, and the tolerance of 4 lets the ink's middle be 2 pixels off
            // 240.
            case At::kMiddle: EXPECT_NEAR(ink.mid_x2(), r.xLeft + r.xRight, 4) << ink; break;
            case At::kEnd: EXPECT_LE(r.xRight - ink.x1, kNear) << ink; break;
        }
        switch (c.vertical) {
            case At::kStart: EXPECT_LE(r.yTop - ink.y1, kNear) << ink; break;
            // The tolerance is 4 real pixels, wider than across: "Label" has ascenders but no
            // descenders, so its ink need not be centred within its line.
            case At::kMiddle: EXPECT_NEAR(ink.mid_y2(), r.yBottom + r.yTop, 8) << ink; break;
            case At::kEnd: EXPECT_LE(ink.y0 - r.yBottom, kNear) << ink; break;
        }
        // The rest of the static is its ground, not the canvas (no case puts the text low left).
        EXPECT_EQ(screen_pixel(r.xLeft + 1, r.yBottom + 1), kGround);
        // The next case puts its static in the same place, so this one must be gone first.
        WinDestroyWindow(hwnd);
    }
}

TEST_F(StaticTest, WordBreakTakesMoreLinesAndMnemonicHidesTheTilde) {
    const std::string text = "a rather long label that cannot fit on one line";
    // Both controls are 90 wide and 80 high and stand side by side, so only the word break flag
    // can make their ink differ.
    const HWND one_line = make_static(SS_TEXT | DT_LEFT | DT_TOP, text.c_str(), 20, 200, 90, 80);
    const HWND broken =
        make_static(SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, text.c_str(), 200, 200, 90, 80);
    paint();
    const Box single = ink_of(one_line), several = ink_of(broken);
    ASSERT_FALSE(single.empty());
    ASSERT_FALSE(several.empty());
    // Height of ink stands in for a line count. If the single line inks 12 pixels, the broken text
    // must ink more than 24.
    EXPECT_GT(several.y1 - several.y0, 2 * (single.y1 - single.y0)) << single << " " << several;

    // "~" shown as such without DT_MNEMONIC, as an underline under the next letter with it.
    const HWND plain = make_static(SS_TEXT, "~W", 20, 20, 60, 40);
    // The widths tell the two apart: without the flag two glyphs are drawn, with it only the "W",
    // and the underline beneath it adds height rather than a second glyph's width.
    const HWND marked = make_static(SS_TEXT | DT_MNEMONIC, "~W", 200, 20, 60, 40);
    paint();
    EXPECT_GT(ink_of(plain).x1 - ink_of(plain).x0, ink_of(marked).x1 - ink_of(marked).x0);
}

TEST_F(StaticTest, ColoursComeFromPresentationParameters) {
    const HWND hwnd = make_static(SS_TEXT | DT_CENTER | DT_VCENTER, "Coloured");
    paint();
    // The rectangle is read once and used to the end, which holds because only colours change.
    const RECTL r = desktop_rect(hwnd);
    EXPECT_EQ(screen_pixel(r.xLeft + 1, r.yBottom + 1), kGround);
    EXPECT_FALSE(pixels_box(r, [](std::uint32_t p) { return p == kText; }).empty());

    constexpr ULONG kRed = 0xC00000, kYellow = 0xF0F000;
    // The parameter is passed by address with its size. Nothing invalidates the window explicitly,
    // so setting the parameters must itself lead to the repaint seen after paint().
    ASSERT_TRUE(WinSetPresParam(hwnd, PP_FOREGROUNDCOLOR, sizeof kRed, const_cast<ULONG*>(&kRed)));
    ASSERT_TRUE(WinSetPresParam(hwnd, PP_BACKGROUNDCOLOR, sizeof kYellow, const_cast<ULONG*>(&kYellow)));
    paint();
    EXPECT_EQ(screen_pixel(r.xLeft + 1, r.yBottom + 1), kYellow);
    EXPECT_FALSE(pixels_box(r, [](std::uint32_t p) { return p == kRed; }).empty());
    // No pixel of the default colour may remain, which shows that the old text was replaced and
    // not just drawn over in part.
    EXPECT_TRUE(pixels_box(r, [](std::uint32_t p) { return p == kText; }).empty());
}

TEST_F(StaticTest, NewTextIsShown) {
    const HWND hwnd = make_static(SS_TEXT, "");
    paint();
    // With empty text the whole control is ground, so ink found later can only come from the new
    // text.
    EXPECT_TRUE(ink_of(hwnd).empty());
    ASSERT_TRUE(WinSetWindowText(hwnd, "Now"));
    paint();
    EXPECT_FALSE(ink_of(hwnd).empty());
}

// ---- Group box ----

TEST_F(StaticTest, GroupBoxIsAnEtchedFrameWithItsTextInTheTopEdge) {
    const HWND hwnd = make_static(SS_GROUPBOX, "~Group", 20, 20, 200, 150);
    paint();
    const RECTL r = desktop_rect(hwnd);
    const LONG mid_y = (r.yBottom + r.yTop) / 2, mid_x = (r.xLeft + r.xRight) / 2;
    // Left and bottom edges: dark outside, light inside.
    EXPECT_EQ(screen_pixel(r.xLeft, mid_y), kDark);
    EXPECT_EQ(screen_pixel(r.xLeft + 1, mid_y), kLight);
    // The frame reads as a dark outline with a light one shifted a pixel right and down. On the
    // left, dark is column 0 and light column 1; at the bottom, light is row 0 and dark row 1; on
    // the right, light is the last column.
    EXPECT_EQ(screen_pixel(mid_x, r.yBottom + 1), kDark);
    EXPECT_EQ(screen_pixel(mid_x, r.yBottom), kLight);
    EXPECT_EQ(screen_pixel(r.xRight - 1, mid_y), kLight);
    // The inside is left to the window beneath.
    EXPECT_EQ(screen_pixel(mid_x, mid_y), static_cast<std::uint32_t>(kCanvasRgb));
    // The text lies in the top band, over the frame's top edge, near the left.
    const Box text = pixels_box(r, [](std::uint32_t p) { return p == kText; });
    ASSERT_FALSE(text.empty());
    // The lowest text pixel is above the middle and the rightmost one left of it, so the text lies
    // wholly in the upper left quarter.
    EXPECT_GT(text.y0, mid_y);
    EXPECT_LT(text.x1, mid_x);
    // The top edge runs on right of the text, between the text's top and bottom.
    const Box top_edge = pixels_box(RECTL{text.x1 + 4, text.y0, r.xRight - 2, r.yTop},
                                    [](std::uint32_t p) { return p == kDark; });
    ASSERT_FALSE(top_edge.empty());
    // The strip searched stops two columns short of the right edge. The frame's vertical side
    // would otherwise stretch the box, and a height of 1 could not show that the dark line is a
    // single row.
    EXPECT_EQ(top_edge.y1 - top_edge.y0, 1);
}

// ---- Pictures ----

TEST_F(StaticTest, SetHandleIsQueriedBackAndTheBitmapDrawn) {
    constexpr LONG kCx = 8, kCy = 6;
    std::vector<ULONG> pixels(kCx * kCy, 0x20C040);
    pixels[0] = 0xE00000;              // lower-left corner
    // Rows run from the bottom up: index 47 is 5 * 8 + 7, the last pixel of the top row. Different
    // colours in opposite corners reveal a flipped or mirrored picture.
    pixels[kCx * kCy - 1] = 0x0000E0;  // upper-right corner
    const HBITMAP bitmap = GpiCreateBitmapFromPixels(kCx, kCy, pixels.data());
    ASSERT_NE(bitmap, NULLHANDLE);

    const HWND named = make_static(SS_BITMAP, "#5", 20, 20, 40, 40);
    const HWND shown = make_static(SS_BITMAP, "#5", 100, 20, 40, 40);
    // The text "#5" gives the control no handle by itself; the query answers 0 until one is set.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(shown, SM_QUERYHANDLE, MPVOID, MPVOID)), 0u);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(shown, SM_SETHANDLE, MPFROMLONG(bitmap), MPVOID)));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(shown, SM_QUERYHANDLE, MPVOID, MPVOID)), bitmap);
    paint();

    // "#n" alone shows nothing but the ground.
    const RECTL n = desktop_rect(named);
    EXPECT_TRUE(pixels_box(n, [](std::uint32_t p) { return p != kGround; }).empty());
    // The bitmap at the upper left corner, the ground around it.
    const RECTL s = desktop_rect(shown);
    // Only the ground is left out here, so the box covers the whole bitmap, whose three colours
    // must all differ from the ground.
    const Box picture = pixels_box(s, [](std::uint32_t p) { return p != kGround; });
    EXPECT_EQ(picture.x0, s.xLeft);
    EXPECT_EQ(picture.y1, s.yTop);
    EXPECT_EQ(picture.x1 - picture.x0, kCx);
    EXPECT_EQ(picture.y1 - picture.y0, kCy);
    // In a control 40 high the 6 bitmap rows take rows 34 to 39, so the bitmap's lower left pixel
    // is at yTop - 6.
    EXPECT_EQ(screen_pixel(s.xLeft, s.yTop - kCy), 0xE00000u);
    EXPECT_EQ(screen_pixel(s.xLeft + kCx - 1, s.yTop - 1), 0x0000E0u);

    // Taking the handle away shows the ground again; the bitmap is still the caller's.
    WinSendMsg(shown, SM_SETHANDLE, MPVOID, MPVOID);
    paint();
    EXPECT_TRUE(pixels_box(s, [](std::uint32_t p) { return p != kGround; }).empty());
    WinDestroyWindow(shown);
    LONG cx = 0, cy = 0;
    // The query comes after both the clearing and the destruction of the window, so its success
    // shows that neither deleted the bitmap. The test deletes it itself.
    EXPECT_TRUE(GpiQueryBitmapSize(bitmap, &cx, &cy));
    EXPECT_TRUE(GpiDeleteBitmap(bitmap));
}

TEST_F(StaticTest, AutoSizeTakesTheBitmapsSizeKeepingTheTop) {
    const std::vector<ULONG> pixels(12 * 9, 0x102030);
    const HBITMAP bitmap = GpiCreateBitmapFromPixels(12, 9, pixels.data());
    ASSERT_NE(bitmap, NULLHANDLE);
    const HWND hwnd = make_static(SS_BITMAP | SS_AUTOSIZE, "#2", 20, 20, 40, 40);
    // No paint() follows, so the new size must be in place when the message returns.
    WinSendMsg(hwnd, SM_SETHANDLE, MPFROMLONG(bitmap), MPVOID);
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
    EXPECT_EQ(swp.cx, 12);
    EXPECT_EQ(swp.cy, 9);
    EXPECT_EQ(swp.x, 20);
    // The control began at y 20 with height 40, its top at 60. At height 9 it must therefore move
    // up to y 51.
    EXPECT_EQ(swp.y + swp.cy, 60);
    // The window goes first because it still holds the bitmap's handle.
    WinDestroyWindow(hwnd);
    GpiDeleteBitmap(bitmap);
}

// ---- Rectangles and frames ----

TEST_F(StaticTest, RectanglesAreFilledAndFramesOutlined) {
    struct Case {
        const char* name;
        ULONG kind;
        LONG color;
        bool filled;
    };
    const std::vector<Case> cases = {
        {"foreground rectangle", SS_FGNDRECT, SYSCLR_WINDOWFRAME, true},
        {"halftone rectangle", SS_HALFTONERECT, SYSCLR_BUTTONDARK, true},
        {"background rectangle", SS_BKGNDRECT, SYSCLR_DIALOGBACKGROUND, true},
        {"foreground frame", SS_FGNDFRAME, SYSCLR_WINDOWFRAME, false},
        {"halftone frame", SS_HALFTONEFRAME, SYSCLR_BUTTONDARK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hwnd = make_static(c.kind, "", 20, 20, 50, 30);
        paint();
        const RECTL r = desktop_rect(hwnd);
        const std::uint32_t color = pm::gfx::rgb_of(c.color);
        // Two opposite corners are outline in either kind; only the middle, at (25, 15) of 50 by
        // 30, separates a filled rectangle from a frame.
        EXPECT_EQ(screen_pixel(r.xLeft, r.yBottom), color);
        EXPECT_EQ(screen_pixel(r.xRight - 1, r.yTop - 1), color);
        EXPECT_EQ(screen_pixel(r.xLeft + 25, r.yBottom + 15),
                  c.filled ? color : static_cast<std::uint32_t>(kCanvasRgb));
        WinDestroyWindow(hwnd);
        // The canvas must repaint the vacated place. Otherwise the middle of the next frame could
        // still show the fill of the rectangle before it.
        paint();
    }
}

// ---- What it answers ----

TEST_F(StaticTest, AnswersTheDialogCodeOfAStaticAndIsTransparentToHitTests) {
    for (const ULONG kind : {SS_TEXT, SS_GROUPBOX, SS_BITMAP, SS_FGNDRECT}) {
        const HWND hwnd = make_static(kind, "x");
        // Only the low byte of the answer is compared; higher bits may hold anything.
        EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, MPVOID, MPVOID)) & 0xFFu, DLGC_STATIC) << kind;
        // HT_TRANSPARENT is negative, so the unsigned answer is cast to LONG before comparing.
        EXPECT_EQ(static_cast<LONG>(LONGFROMMR(WinSendMsg(hwnd, WM_HITTEST, MPFROM2SHORT(5, 5), MPVOID))),
                  HT_TRANSPARENT);
        // Still found under the pointer, so that what describes it by its id can be shown.
        const RECTL r = desktop_rect(hwnd);
        POINTL inside{r.xLeft + 5, r.yBottom + 5};
        // The point is in desktop coordinates to match HWND_DESKTOP, and TRUE extends the search
        // to descendants, such as this child of the canvas.
        EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &inside, TRUE), hwnd);
        WinDestroyWindow(hwnd);
    }
}

TEST_F(StaticTest, MatchesTheMnemonicOfItsText) {
    struct Case {
        ULONG style;
        const char* text;
        USHORT character;
        bool matches;
    };
    // The letter after a single tilde matches in either case, even without DT_MNEMONIC, which thus
    // governs drawing and not matching. A doubled tilde marks no letter, character 0 matches
    // nothing, and rectangles and bitmaps ignore their text.
    const std::vector<Case> cases = {
        {SS_TEXT | DT_MNEMONIC, "~Name:", 'n', true},
        {SS_TEXT | DT_MNEMONIC, "~Name:", 'N', true},
        {SS_TEXT | DT_MNEMONIC, "Na~me:", 'm', true},
        {SS_TEXT | DT_MNEMONIC, "~Name:", 'a', false},
        {SS_TEXT, "~Name:", 'n', true},
        {SS_TEXT | DT_MNEMONIC, "Name:", 'n', false},
        {SS_TEXT | DT_MNEMONIC, "~~Name:", 'n', false},
        {SS_TEXT | DT_MNEMONIC, "~Name:", 0, false},
        {SS_GROUPBOX, "~Options", 'o', true},
        {SS_GROUPBOX, "~Options", 'p', false},
        {SS_FGNDRECT, "~Options", 'o', false},
        {SS_BITMAP, "~Options", 'o', false},
    };
    for (const Case& c : cases) {
        const HWND hwnd = make_static(c.style, c.text);
        // Any non-zero answer counts as a match.
        EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_MATCHMNEMONIC, MPFROMSHORT(c.character), MPVOID)) != 0,
                  c.matches)
            << c.text << " '" << static_cast<char>(c.character) << "' style " << c.style;
        WinDestroyWindow(hwnd);
    }
}

}  // namespace
