// Frame routines on real frames: `ZeqCenterWindow` on the 1024 x 768 screen (frames smaller,
// larger and odd-sized, given the frame or its client) and `ZeqTrimSysMenu` on the frame's own
// system menu, twice, and on a frame without one.
#include "window/zeq_frame.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/platform_fixture.h"

namespace {

class ZeqFrameTest : public test_support::PlatformTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp()); }
    void TearDown() override {
        for (HWND hwnd : ahwndFrames) WinDestroyWindow(hwnd);
        PlatformTest::TearDown();
    }

    // A frame with the given frame controls and a client, at (5, 7).
    HWND MakeFrame(ULONG flCreate, LONG cx, LONG cy) {
        FRAMECDATA fcd = {sizeof(FRAMECDATA), flCreate, 0, 0};
        const HWND hwndFrame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Frame", 0, 5, 7, cx, cy, NULLHANDLE,
                                               HWND_TOP, 100, &fcd, nullptr);
        WinCreateWindow(hwndFrame, WC_STATIC, "", WS_VISIBLE, 0, 0, 10, 10, hwndFrame, HWND_TOP, FID_CLIENT,
                        nullptr, nullptr);
        WinSendMsg(hwndFrame, WM_UPDATEFRAME, 0, 0);
        ahwndFrames.push_back(hwndFrame);
        return hwndFrame;
    }

    std::vector<HWND> ahwndFrames;
};

struct CenterRow {
    const char* pszName;
    LONG cx;
    LONG cy;
    BOOL fGiveClient;  // the client is passed instead of the frame
    LONG x;            // where the frame's lower-left corner goes
    LONG y;
};

// Failures name the row, not its bytes.
void PrintTo(const CenterRow& row, std::ostream* pos) { *pos << row.pszName; }

class ZeqCenterWindowTest : public ZeqFrameTest, public ::testing::WithParamInterface<CenterRow> {};

TEST_P(ZeqCenterWindowTest, Row) {
    const CenterRow& row = GetParam();
    ASSERT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
    ASSERT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
    const HWND hwndFrame = MakeFrame(FCF_TITLEBAR | FCF_SYSMENU, row.cx, row.cy);
    const HWND hwndClient = WinWindowFromID(hwndFrame, FID_CLIENT);
    // Another frame above it, which centring must leave above.
    const HWND hwndAbove = MakeFrame(0, 50, 50);
    SWP swpClient = {};
    WinQueryWindowPos(hwndClient, &swpClient);

    EXPECT_TRUE(ZeqCenterWindow(row.fGiveClient ? hwndClient : hwndFrame));

    SWP swp = {};
    WinQueryWindowPos(hwndFrame, &swp);
    EXPECT_EQ(swp.x, row.x);
    EXPECT_EQ(swp.y, row.y);
    EXPECT_EQ(swp.cx, row.cx);
    EXPECT_EQ(swp.cy, row.cy);
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), hwndAbove) << "the z-order changed";
    SWP swpClientAfter = {};
    WinQueryWindowPos(hwndClient, &swpClientAfter);
    EXPECT_EQ(swpClientAfter.x, swpClient.x) << "the client moved inside its frame";
    EXPECT_EQ(swpClientAfter.y, swpClient.y) << "the client moved inside its frame";
}

const CenterRow kCenterRows[] = {
    {"Normal", 400, 300, FALSE, 312, 234},
    {"GivenTheClient", 400, 300, TRUE, 312, 234},
    {"ScreenSized", 1024, 768, FALSE, 0, 0},
    // Halves of odd differences are truncated toward zero, on either side of 0.
    {"OddDifference", 401, 301, FALSE, 311, 233},
    {"WiderThanTheScreenBy7", 1031, 300, FALSE, -3, 234},
    {"TallerThanTheScreenBy3", 300, 771, TRUE, 362, -1},
};

INSTANTIATE_TEST_SUITE_P(Rows, ZeqCenterWindowTest, ::testing::ValuesIn(kCenterRows),
                         [](const ::testing::TestParamInfo<CenterRow>& rowInfo) {
                             return rowInfo.param.pszName;
                         });

TEST_F(ZeqFrameTest, CenterWindowWithoutAWindowFails) { EXPECT_FALSE(ZeqCenterWindow(NULLHANDLE)); }

// The ids of a menu's items, in order.
std::vector<USHORT> ItemIds(HWND hwndMenu) {
    std::vector<USHORT> aid;
    const LONG cItems = static_cast<LONG>(LONGFROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMCOUNT, 0, 0)));
    for (LONG i = 0; i < cItems; ++i)
        aid.push_back(SHORT1FROMMR(WinSendMsg(hwndMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), 0)));
    return aid;
}

// The pull-down of `idItem` in `hwndMenu`.
HWND PullDownOf(HWND hwndMenu, USHORT idItem) {
    MENUITEM mi = {};
    WinSendMsg(hwndMenu, MM_QUERYITEM, MPFROM2SHORT(idItem, FALSE), MPFROMP(&mi));
    return mi.hwndSubMenu;
}

TEST_F(ZeqFrameTest, TrimSysMenuKeepsMoveAndCloseAndTrimmingAgainDeletesNothing) {
    const HWND hwndFrame = MakeFrame(FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX, 300, 200);
    const HWND hwndPullDown = PullDownOf(WinWindowFromID(hwndFrame, FID_SYSMENU), SC_SYSMENU);
    ASSERT_NE(hwndPullDown, NULLHANDLE);
    // The standard menu, separators (id 0) included, with Move and Close not at its ends.
    const std::vector<USHORT> aidBefore = ItemIds(hwndPullDown);
    ASSERT_EQ(aidBefore.size(), 10u);
    ASSERT_EQ(aidBefore[1], SC_MOVE);
    ASSERT_EQ(aidBefore[7], SC_CLOSE);

    ZeqTrimSysMenu(WinWindowFromID(hwndFrame, FID_CLIENT));
    const std::vector<USHORT> aidTrimmed{SC_MOVE, SC_CLOSE};
    EXPECT_EQ(ItemIds(hwndPullDown), aidTrimmed);

    ZeqTrimSysMenu(hwndFrame);
    EXPECT_EQ(ItemIds(hwndPullDown), aidTrimmed);
}

// A menu template (the layout of ctl_menu.h) of text items; an item with a non-empty `aidSub`
// gets a pull-down of text items with those ids.
struct TemplateItem {
    USHORT id;
    std::vector<USHORT> aidSub;
};

void PutUShort(std::vector<BYTE>& ab, USHORT us) {
    ab.push_back(static_cast<BYTE>(us & 0xFF));
    ab.push_back(static_cast<BYTE>(us >> 8));
}

std::vector<BYTE> MenuTemplate(const std::vector<TemplateItem>& aItems) {
    std::vector<BYTE> ab;
    PutUShort(ab, 0);  // cb, filled in below
    PutUShort(ab, 0);
    PutUShort(ab, 850);
    PutUShort(ab, static_cast<USHORT>(aItems.size()));
    for (const TemplateItem& item : aItems) {
        PutUShort(ab, static_cast<USHORT>(item.aidSub.empty() ? MIS_TEXT : MIS_TEXT | MIS_SUBMENU));
        PutUShort(ab, 0);
        PutUShort(ab, item.id);
        for (const char ch : std::string("item")) ab.push_back(static_cast<BYTE>(ch));
        ab.push_back(0);
        if (!item.aidSub.empty()) {
            std::vector<TemplateItem> aSub;
            for (const USHORT id : item.aidSub) aSub.push_back({id, {}});
            const std::vector<BYTE> abSub = MenuTemplate(aSub);
            ab.insert(ab.end(), abSub.begin(), abSub.end());
        }
    }
    ab[0] = static_cast<BYTE>(ab.size() & 0xFF);
    ab[1] = static_cast<BYTE>(ab.size() >> 8);
    return ab;
}

// Without a system menu nothing is trimmed, not even an action bar whose item has the system
// menu's id and a pull-down of window commands.
TEST_F(ZeqFrameTest, TrimSysMenuLeavesAFrameWithoutASystemMenuAlone) {
    const HWND hwndFrame = MakeFrame(FCF_TITLEBAR, 300, 200);
    ASSERT_EQ(WinWindowFromID(hwndFrame, FID_SYSMENU), NULLHANDLE);
    const std::vector<BYTE> abTemplate =
        MenuTemplate({{SC_SYSMENU, {SC_RESTORE, SC_MOVE, SC_SIZE}}, {10, {}}});
    const HWND hwndMenu = WinCreateMenu(hwndFrame, abTemplate.data());
    ASSERT_NE(hwndMenu, NULLHANDLE);
    const HWND hwndPullDown = PullDownOf(hwndMenu, SC_SYSMENU);
    ASSERT_NE(hwndPullDown, NULLHANDLE);

    ZeqTrimSysMenu(hwndFrame);
    ZeqTrimSysMenu(NULLHANDLE);

    EXPECT_EQ(ItemIds(hwndMenu), (std::vector<USHORT>{SC_SYSMENU, 10}));
    EXPECT_EQ(ItemIds(hwndPullDown), (std::vector<USHORT>{SC_RESTORE, SC_MOVE, SC_SIZE}));
}

}  // namespace
