// The picture push buttons as the program draws them: user buttons on a canvas whose owner
// window hands each BN_PAINT to PaintPictureButton with the check-mark bitmap of the program's
// resources, read back from the composed screen.
#include "picture_button.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdint>
#include <string>

#include "nelk_ids.h"
#include "support/platform_fixture.h"
#include "support/screen_probe.h"

namespace {

using test_support::desktop_rect;
using test_support::pixels_box;

constexpr std::uint32_t kGreen = 0x00B000;  // the check mark's light green
constexpr PCSZ kOwnerClass = "Test.PictureOwner";

// Every notification of the buttons goes through PaintPictureButton, as the main window's
// dispatcher sends it; only BN_PAINT may draw.
MRESULT owner_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_CONTROL) return test_support::canvas_proc(hwnd, msg, mp1, mp2);
    ZeqInstance inst{};
    inst.hwnd = hwnd;
    inst.usCmd = SHORT1FROMMP(mp1);
    inst.usNotify = SHORT2FROMMP(mp1);
    inst.mp1 = mp1;
    inst.mp2 = mp2;
    PaintPictureButton(&inst, ID_BITMAP_CHECK);
    return 0;
}

class PictureButton : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, kOwnerClass, owner_proc, 0, 0));
        hwndOwner = track(WinCreateWindow(HWND_DESKTOP, kOwnerClass, "", WS_VISIBLE, 100, 100, 300, 200,
                                          NULLHANDLE, HWND_TOP, 1, nullptr, nullptr));
        ASSERT_NE(hwndOwner, NULLHANDLE);
        test_support::park_pointer();
    }

    // A shown user button of that size, style and text, painted.
    HWND button(LONG cx, LONG cy, ULONG flStyle = 0, PCSZ pszText = "", bool fDisabled = false) {
        const HWND hwnd = WinCreateWindow(hwndOwner, WC_BUTTON, pszText,
                                          WS_VISIBLE | BS_PUSHBUTTON | BS_USERBUTTON | flStyle, 20, 20, cx,
                                          cy, hwndOwner, HWND_TOP, 10005, nullptr, nullptr);
        if (fDisabled) WinEnableWindow(hwnd, FALSE);
        test_support::pump_all(hab);
        return hwnd;
    }

    static long count(const RECTL& area, std::uint32_t rgb) {
        long n = 0;
        pixels_box(area, [&](std::uint32_t pixel) {
            n += pixel == rgb ? 1 : 0;
            return false;
        });
        return n;
    }

    HWND hwndOwner = NULLHANDLE;
};

// The bitmap is stretched over the whole button, whatever its size: the check mark spans most of
// the button's width and height at 24 x 24 as at 96 x 60.
TEST_F(PictureButton, ThePictureFillsTheButtonAtAnySize) {
    for (const auto& [cx, cy] : {std::pair<LONG, LONG>{24, 24}, {96, 60}}) {
        const HWND hwnd = button(cx, cy);
        const test_support::Box mark =
            pixels_box(desktop_rect(hwnd), [](std::uint32_t p) { return p == kGreen; });
        ASSERT_FALSE(mark.empty()) << cx << " x " << cy;
        EXPECT_GT((mark.x1 - mark.x0) * 2, cx) << cx << " x " << cy;
        EXPECT_GT((mark.y1 - mark.y0) * 2, cy) << cx << " x " << cy;
        WinDestroyWindow(hwnd);
    }
}

// Disabled: the same picture halftoned, so about half its pixels are left out.
TEST_F(PictureButton, ADisabledButtonIsHalftoned) {
    const HWND hwndEnabled = button(48, 40);
    const long cEnabled = count(desktop_rect(hwndEnabled), kGreen);
    WinDestroyWindow(hwndEnabled);
    const HWND hwndDisabled = button(48, 40, 0, "", true);
    const long cDisabled = count(desktop_rect(hwndDisabled), kGreen);
    ASSERT_GT(cEnabled, 0);
    EXPECT_GT(cDisabled, cEnabled / 4);
    EXPECT_LT(cDisabled, cEnabled * 3 / 4);
}

// The default button gets a black line along its edge; another button does not.
TEST_F(PictureButton, TheDefaultButtonHasABlackBorder) {
    for (const bool fDefault : {false, true}) {
        const HWND hwnd = button(48, 40, fDefault ? BS_DEFAULT : 0);
        const RECTL rcl = desktop_rect(hwnd);
        const RECTL rclLeftEdge{rcl.xLeft, rcl.yBottom, rcl.xLeft + 1, rcl.yTop};
        EXPECT_EQ(count(rclLeftEdge, 0x000000) == rcl.yTop - rcl.yBottom, fDefault) << fDefault;
        WinDestroyWindow(hwnd);
    }
}

// A button's text is drawn over the picture: in window text (black), dark grey when disabled;
// the program's buttons have none, and then nothing but the picture is drawn.
TEST_F(PictureButton, TheTextIsDrawnOverThePicture) {
    struct Case {
        PCSZ pszText;
        bool fDisabled;
        std::uint32_t rgbText;
        bool fDrawn;
    };
    for (const Case& c : {Case{"Go", false, 0x000000, true}, Case{"Go", true, 0x808080, true},
                          Case{"", false, 0x000000, false}}) {
        const HWND hwnd = button(96, 60, 0, c.pszText, c.fDisabled);
        RECTL rcl = desktop_rect(hwnd);
        // Away from the picture's own shaded edges.
        const RECTL rclInside{rcl.xLeft + 6, rcl.yBottom + 6, rcl.xRight - 6, rcl.yTop - 6};
        EXPECT_EQ(count(rclInside, c.rgbText) > 0, c.fDrawn) << '"' << c.pszText << '"' << c.fDisabled;
        WinDestroyWindow(hwnd);
    }
}

}  // namespace
