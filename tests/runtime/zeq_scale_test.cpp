// Proportional resizing: the children of a client in a real frame, scaled from one size to another
// directly and through WM_SIZE, with the sizes that count as the reference size, the first sizing,
// rounding and large coordinates.
#include "window/zeq_scale.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdlib>
#include <vector>

#include "support/platform_fixture.h"
#include "window/zeq_client.h"
#include "window/zeq_instance.h"
#include "window_rect.h"

namespace {

using runtime_test::Rect;
using runtime_test::RectOf;

constexpr PCSZ kClientClass = "ZeqScaleTest.Client";

LONG cClientPaints = 0;

// The client paints nothing but counts its paints; everything else goes to the common procedure.
MRESULT ClientMessage(ZeqInstance* pInst) {
    if (pInst->msg == WM_PAINT) {
        WinEndPaint(WinBeginPaint(pInst->hwnd, NULLHANDLE, nullptr));
        ++cClientPaints;
        return 0;
    }
    return ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
}

MRESULT fnwpClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return ZeqFrameMessage(hwnd, msg, mp1, mp2, ClientMessage);
}

struct Size {
    USHORT cx, cy;
};

MPARAM Packed(Size size) { return MPFROM2SHORT(size.cx, size.cy); }

class ZeqScaleTest : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, kClientClass, fnwpClient, 0, 8));
        FRAMECDATA fcd{sizeof(FRAMECDATA), 0, 0, 0};
        hwndFrame = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Scale test", WS_VISIBLE, 100, 100, 300,
                                          150, NULLHANDLE, HWND_TOP, 10004, &fcd, nullptr));
        ASSERT_NE(hwndFrame, NULLHANDLE);
        hwndClient = WinCreateWindow(hwndFrame, kClientClass, "", WS_VISIBLE, 0, 0, 300, 150, hwndFrame,
                                     HWND_TOP, FID_CLIENT, nullptr, nullptr);
        ASSERT_NE(hwndClient, NULLHANDLE);
        pInst = ZeqQueryInstance(hwndClient);
        ASSERT_NE(pInst, nullptr);
    }

    HWND Child(const Rect& rect) {
        const HWND hwnd = WinCreateWindow(hwndClient, WC_STATIC, "", WS_VISIBLE | SS_TEXT, rect.x, rect.y,
                                          rect.cx, rect.cy, hwndClient, HWND_BOTTOM,
                                          static_cast<ULONG>(aChildren.size() + 1), nullptr, nullptr);
        EXPECT_NE(hwnd, NULLHANDLE);
        aChildren.push_back(hwnd);
        return hwnd;
    }

    std::vector<Rect> ChildRects() const {
        std::vector<Rect> aRects;
        for (const HWND hwnd : aChildren) aRects.push_back(RectOf(hwnd));
        return aRects;
    }

    // Runs fn with everything painted before, and tells whether it left the client to repaint.
    template <typename Fn>
    bool Repaints(Fn fn) {
        Pump();
        cClientPaints = 0;
        fn();
        Pump();
        return cClientPaints != 0;
    }

    void Pump() {
        QMSG qmsg;
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
    }

    HWND hwndFrame = NULLHANDLE;
    HWND hwndClient = NULLHANDLE;
    ZeqInstance* pInst = nullptr;
    std::vector<HWND> aChildren;
};

struct ScaleCase {
    const char* pszName;
    Size old, now;
    std::vector<Rect> aBefore, aAfter;  // aAfter equal to aBefore: nothing is touched
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.pszName; }

class ZeqScale : public ZeqScaleTest, public ::testing::WithParamInterface<ScaleCase> {};

// Each child from its own place, the client repainted whenever the sizes differ.
TEST_P(ZeqScale, Children) {
    const ScaleCase& c = GetParam();
    for (const Rect& rect : c.aBefore) Child(rect);
    const bool fRepainted = Repaints([&] { ZeqScaleChildren(hwndClient, Packed(c.old), Packed(c.now)); });
    EXPECT_EQ(ChildRects(), c.aAfter);
    EXPECT_EQ(fRepainted, c.aAfter != c.aBefore);
}

const ScaleCase kScaleCases[] = {
    // fx = 801 * 32000 / 401 = 63920, fy = 32000: an unchanged dimension still rounds toward zero.
    {"Widened",
     {400, 200},
     {800, 200},
     {{100, 20, 50, 30}, {0, -10, 30, 20}},
     {{200, 20, 100, 30}, {0, -9, 60, 20}}},
    // An old width below 64 counts as 1000 x 1000: f = 501 * 32000 / 1001 = 16015.
    {"OldNarrowIsTheReference", {50, 300}, {500, 500}, {{100, 100, 40, 40}}, {{50, 50, 20, 20}}},
    // A new height below 64 counts as 1000 x 1000: f = 1001 * 32000 / 501 = 63936.
    {"NewLowIsTheReference", {500, 500}, {300, 40}, {{50, 50, 20, 20}}, {{100, 100, 40, 40}}},
    {"BothBelowTheSmallest", {50, 300}, {300, 40}, {{50, 50, 20, 20}}, {{50, 50, 20, 20}}},
    {"SameSize", {400, 200}, {400, 200}, {{-10, 50, 20, 20}}, {{-10, 50, 20, 20}}},
    // f = 641 * 32000 / 65 = 315569: 8000 * f passes 2^31. The quotients 78892 and -78891 are cut
    // to 16 bits.
    {"LargeProductsDoNotOverflow", {64, 64}, {640, 640}, {{8000, -8000, 10, 10}}, {{13356, -13355, 99, 99}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZeqScale, ::testing::ValuesIn(kScaleCases),
                         [](const ::testing::TestParamInfo<ScaleCase>& caseInfo) {
                             return caseInfo.param.pszName;
                         });

// Old size 0 is the first sizing: without a restore width and height nothing is touched; with both,
// the old size counts as 1000 x 1000 (f = 16015 for 500 x 500).
TEST_F(ZeqScaleTest, FirstSizingNeedsARestoreSize) {
    const Rect rect{100, 100, 40, 40};
    const HWND hwndChild = Child(rect);
    const struct {
        USHORT cx, cy;
        bool fScaled;
    } aRestores[] = {{0, 0, false}, {300, 0, false}, {0, 150, false}, {300, 150, true}};
    for (const auto& restore : aRestores) {
        WinSetWindowPos(hwndChild, HWND_TOP, rect.x, rect.y, rect.cx, rect.cy,
                        SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
        ASSERT_TRUE(WinSetWindowUShort(hwndFrame, QWS_CXRESTORE, restore.cx));
        ASSERT_TRUE(WinSetWindowUShort(hwndFrame, QWS_CYRESTORE, restore.cy));
        const bool fRepainted = Repaints([&] { ZeqScaleChildren(hwndClient, 0, Packed({500, 500})); });
        EXPECT_EQ(RectOf(hwndChild), (restore.fScaled ? Rect{50, 50, 20, 20} : rect))
            << restore.cx << "x" << restore.cy;
        EXPECT_EQ(fRepainted, restore.fScaled) << restore.cx << "x" << restore.cy;
    }
}

// Minimising and restoring the frame, through the client's WM_SIZE: the children grow to the
// reference size and come back within rounding.
TEST_F(ZeqScaleTest, MinimiseAndRestoreGiveTheLayoutBack) {
    ASSERT_EQ(RectOf(hwndClient), (Rect{0, 0, 300, 150}));
    const std::vector<Rect> aLayout = {{10, 10, 80, 20}, {150, 60, 120, 30}, {0, 120, 300, 30}};
    for (const Rect& rect : aLayout) Child(rect);
    pInst->fsOptions = ZEQ_OPT_SCALECHILDREN;

    ASSERT_TRUE(WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE));
    // x by 1001/301 and y by 1001/151, from each child's place.
    EXPECT_EQ(RectOf(aChildren[1]), (Rect{499, 398, 399, 199}));

    ASSERT_TRUE(WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE));
    ASSERT_EQ(RectOf(hwndClient), (Rect{0, 0, 300, 150}));
    const std::vector<Rect> aRestored = ChildRects();
    for (std::size_t i = 0; i < aLayout.size(); ++i) {
        const Rect &was = aLayout[i], &now = aRestored[i];
        EXPECT_LE(std::abs(now.x - was.x) + std::abs(now.y - was.y) + std::abs(now.cx - was.cx) +
                      std::abs(now.cy - was.cy),
                  2)
            << i << ": " << now << " for " << was;
    }
}

}  // namespace
