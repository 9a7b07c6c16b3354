// The utility routines for frames and strings: the title and the placements on real frames
// (1024 x 768 screen), given the client or the frame; the menu routines' exact messages to
// stand-in menus, and their effect on a real frame's system menu and action bar; ZeqIsDigits.
#include "window/zeq_utils.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "recording_control.h"
#include "support/menu_fixture.h"
#include "support/platform_fixture.h"

namespace {

using runtime_test::Mp;
using runtime_test::RecorderAnswer;
using runtime_test::recorders;
using runtime_test::Sent;

class ZeqUtilsFrameTest : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_TRUE(runtime_test::ResetRecorders(hab));
        ASSERT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
        ASSERT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
    }

    // A frame with the given frame controls and a client, at (5, 7).
    HWND MakeFrame(ULONG flCreate, LONG cx = 300, LONG cy = 200) {
        FRAMECDATA fcd = {sizeof(FRAMECDATA), flCreate, 0, 0};
        const HWND hwndFrame = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Frame", 0, 5, 7, cx, cy,
                                                     NULLHANDLE, HWND_TOP, 100, &fcd, nullptr));
        WinCreateWindow(hwndFrame, WC_STATIC, "", WS_VISIBLE, 0, 0, 10, 10, hwndFrame, HWND_TOP, FID_CLIENT,
                        nullptr, nullptr);
        WinSendMsg(hwndFrame, WM_UPDATEFRAME, 0, 0);
        return hwndFrame;
    }
};

std::string WindowText(HWND hwnd) {
    char sz[64] = {};
    WinQueryWindowText(hwnd, sizeof sz, sz);
    return sz;
}

TEST_F(ZeqUtilsFrameTest, SetFrameTextTitlesTheFrameOfAClient) {
    const HWND hwndFrame = MakeFrame(FCF_TITLEBAR);
    const HWND hwndClient = WinWindowFromID(hwndFrame, FID_CLIENT);
    char szTitle[] = "Quick help";
    EXPECT_TRUE(ZeqSetFrameText(hwndClient, szTitle));
    EXPECT_EQ(WindowText(hwndFrame), "Quick help");
    EXPECT_EQ(WindowText(hwndClient), "");

    char szOther[] = "Other";
    EXPECT_TRUE(ZeqSetFrameText(hwndFrame, szOther));
    EXPECT_EQ(WindowText(hwndFrame), "Other");
}

struct PlaceRow {
    const char* pszName;
    BOOL (*pfnPlace)(HWND);
    LONG cyBefore;      // the frame's height before; it is 300 wide, at (5, 7)
    BOOL fGiveClient;   // the client is passed instead of the frame
    LONG x, y, cx, cy;  // the frame afterwards
};

void PrintTo(const PlaceRow& row, std::ostream* pos) { *pos << row.pszName; }

class ZeqPlaceTest : public ZeqUtilsFrameTest, public ::testing::WithParamInterface<PlaceRow> {};

// Brings the shell's cascade of suggestions to the screen's top-left corner, so that its next
// suggestion is one step (32 right, 32 down) from there: 768 x 576 (three quarters of the
// screen) at (32, 768 - 576 - 32 = 160).
void ParkTaskCascadeAtTheCorner(HAB hab) {
    SWP swp = {};
    do {
        ASSERT_EQ(WinQueryTaskSizePos(hab, 0, &swp), static_cast<ULONG>(NO_ERROR));
    } while (swp.x != 0);
}

TEST_P(ZeqPlaceTest, Row) {
    const PlaceRow& row = GetParam();
    const HWND hwndFrame = MakeFrame(FCF_TITLEBAR | FCF_SYSMENU, 300, row.cyBefore);
    const HWND hwndAbove = MakeFrame(0, 50, 50);  // placing must leave it above
    ASSERT_NO_FATAL_FAILURE(ParkTaskCascadeAtTheCorner(hab));

    EXPECT_TRUE(row.pfnPlace(row.fGiveClient ? WinWindowFromID(hwndFrame, FID_CLIENT) : hwndFrame));

    SWP swp = {};
    WinQueryWindowPos(hwndFrame, &swp);
    EXPECT_EQ(swp.x, row.x);
    EXPECT_EQ(swp.y, row.y);
    EXPECT_EQ(swp.cx, row.cx);
    EXPECT_EQ(swp.cy, row.cy);
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), hwndAbove) << "the z-order changed";
}

const PlaceRow kPlaceRows[] = {
    {"MoveToTopLeft", ZeqMoveToTopLeft, 200, TRUE, 0, 568, 300, 200},
    {"MoveToTopLeftTallerThanTheScreen", ZeqMoveToTopLeft, 800, FALSE, 0, -32, 300, 800},
    {"SizeToScreen", ZeqSizeToScreen, 200, TRUE, 0, 0, 1024, 768},
    {"MoveToTaskPos", ZeqMoveToTaskPos, 200, TRUE, 32, 160, 300, 200},
    {"SetTaskSizePos", ZeqSetTaskSizePos, 200, TRUE, 32, 160, 768, 576},
    {"SetTaskSizePosGivenTheFrame", ZeqSetTaskSizePos, 200, FALSE, 32, 160, 768, 576},
    {"SizeToTaskSize", ZeqSizeToTaskSize, 200, TRUE, 5, 7, 768, 576},
};

INSTANTIATE_TEST_SUITE_P(Rows, ZeqPlaceTest, ::testing::ValuesIn(kPlaceRows),
                         [](const ::testing::TestParamInfo<PlaceRow>& rowInfo) {
                             return rowInfo.param.pszName;
                         });

// ---- Menus: the exact messages, to stand-in menus ----

constexpr USHORT kItemId = 0x8123;  // an id with the high bit set, as system commands have

// MM_SETITEMATTR and MM_QUERYITEMATTR on kItemId, searching the submenus too.
Sent SetAttr(USHORT usMask, USHORT usValue) {
    return {0, MM_SETITEMATTR, Mp(MPFROM2SHORT(kItemId, TRUE)), Mp(MPFROM2SHORT(usMask, usValue)), ""};
}
Sent QueryAttr(USHORT usMask) { return {0, MM_QUERYITEMATTR, Mp(MPFROM2SHORT(kItemId, TRUE)), usMask, ""}; }

struct MenuRow {
    const char* pszName;
    MRESULT (*pfnRoutine)(HWND);
    USHORT fsItemAttr;  // the item's attributes, for MM_QUERYITEMATTR
    USHORT idMenu;      // FID_SYSMENU or FID_MENU: the menu sent to
    std::vector<Sent> aExpected;
};

void PrintTo(const MenuRow& row, std::ostream* pos) { *pos << row.pszName; }

class ZeqMenuMessagesTest : public ZeqUtilsFrameTest, public ::testing::WithParamInterface<MenuRow> {};

TEST_P(ZeqMenuMessagesTest, Row) {
    const MenuRow& row = GetParam();
    // A bare frame whose system menu and menu bar are recorders.
    const HWND hwndFrame = MakeFrame(0);
    for (const int idMenu : {FID_SYSMENU, FID_MENU})
        ASSERT_NE(WinCreateWindow(hwndFrame, runtime_test::kRecorderClass, "", 0, 0, 0, 10, 10, hwndFrame,
                                  HWND_TOP, idMenu, nullptr, nullptr),
                  NULLHANDLE);
    recorders.aSent.clear();
    recorders.fsItemAttr = row.fsItemAttr;

    EXPECT_EQ(row.pfnRoutine(WinWindowFromID(hwndFrame, FID_CLIENT)), RecorderAnswer(MM_SETITEMATTR));

    std::vector<Sent> aExpected = row.aExpected;
    for (Sent& sent : aExpected) sent.hwnd = WinWindowFromID(hwndFrame, row.idMenu);
    EXPECT_EQ(recorders.aSent, aExpected);
}

const MenuRow kMenuRows[] = {
    {"DisableSysMenuItem",
     [](HWND h) { return ZeqDisableSysMenuItem(h, kItemId, TRUE); },
     0,
     FID_SYSMENU,
     {SetAttr(0x4000, 0x4000)}},
    {"EnableSysMenuItem",
     [](HWND h) { return ZeqDisableSysMenuItem(h, kItemId, FALSE); },
     0,
     FID_SYSMENU,
     {SetAttr(0x4000, 0xBFFF)}},
    {"DisableMenuItem",
     [](HWND h) { return ZeqDisableMenuItem(h, kItemId, 2); },
     0,
     FID_MENU,
     {SetAttr(0x4000, 0x4000)}},
    {"EnableMenuItem",
     [](HWND h) { return ZeqDisableMenuItem(h, kItemId, FALSE); },
     0,
     FID_MENU,
     {SetAttr(0x4000, 0xBFFF)}},
    {"CheckMenuItem",
     [](HWND h) { return ZeqCheckMenuItem(h, kItemId, 2); },
     0,
     FID_MENU,
     {SetAttr(0x2000, 0x2000)}},
    {"UncheckMenuItem",
     [](HWND h) { return ZeqCheckMenuItem(h, kItemId, FALSE); },
     0,
     FID_MENU,
     {SetAttr(0x2000, 0xDFFF)}},
    {"ToggleChecked",
     [](HWND h) { return ZeqToggleMenuCheck(h, kItemId); },
     MIA_CHECKED | MIA_DISABLED,
     FID_MENU,
     {QueryAttr(0x2000), SetAttr(0x2000, 0)}},
    {"ToggleUnchecked",
     [](HWND h) { return ZeqToggleMenuCheck(h, kItemId); },
     MIA_DISABLED,
     FID_MENU,
     {QueryAttr(0x2000), SetAttr(0x2000, 0x2000)}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ZeqMenuMessagesTest, ::testing::ValuesIn(kMenuRows),
                         [](const ::testing::TestParamInfo<MenuRow>& rowInfo) {
                             return rowInfo.param.pszName;
                         });

// ---- Menus: a real frame's ----

constexpr USHORT kChecked = 11;     // in the File pull-down, checked
constexpr USHORT kDisabled = 12;    // in the File pull-down, disabled
constexpr USHORT kCascaded = 14;    // in a cascade of the File pull-down
constexpr USHORT kBarCommand = 20;  // on the action bar itself

class ZeqRealMenuTest : public ZeqUtilsFrameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ZeqUtilsFrameTest::SetUp());
        hwndFrame = MakeFrame(FCF_TITLEBAR | FCF_SYSMENU);
        const std::vector<std::uint8_t> abMenu = menu_test::template_of({
            {menu_test::kSub,
             0,
             10,
             "~File",
             {{MIS_TEXT, MIA_CHECKED, kChecked, "~Checked", {}},
              {MIS_TEXT, MIA_DISABLED, kDisabled, "~Disabled", {}},
              {menu_test::kSub, 0, 13, "~More", {{MIS_TEXT, 0, kCascaded, "~Cascaded", {}}}}}},
            {MIS_TEXT, 0, kBarCommand, "~Now", {}},
        });
        hwndMenu = WinCreateMenu(hwndFrame, abMenu.data());
        ASSERT_NE(hwndMenu, NULLHANDLE);
        hwndSysMenu = WinWindowFromID(hwndFrame, FID_SYSMENU);
        ASSERT_NE(hwndSysMenu, NULLHANDLE);
        hwndClient = WinWindowFromID(hwndFrame, FID_CLIENT);
    }

    // The item's attributes among `usMask`, searched for in the submenus too.
    static USHORT Attr(HWND hwndInMenu, USHORT usId, USHORT usMask) {
        return SHORT1FROMMR(
            WinSendMsg(hwndInMenu, MM_QUERYITEMATTR, MPFROM2SHORT(usId, TRUE), MPFROMSHORT(usMask)));
    }

    HWND hwndFrame = NULLHANDLE;
    HWND hwndClient = NULLHANDLE;
    HWND hwndMenu = NULLHANDLE;
    HWND hwndSysMenu = NULLHANDLE;
};

TEST_F(ZeqRealMenuTest, ToggleMenuCheckTwiceLeavesTheItemAsItWas) {
    for (const USHORT usId : {kChecked, kCascaded, kBarCommand}) {
        SCOPED_TRACE(usId);
        const USHORT fsBefore = Attr(hwndMenu, usId, 0xFFFF);
        EXPECT_TRUE(LONGFROMMR(ZeqToggleMenuCheck(hwndClient, usId)));
        EXPECT_EQ(Attr(hwndMenu, usId, 0xFFFF), fsBefore ^ MIA_CHECKED);
        EXPECT_TRUE(LONGFROMMR(ZeqToggleMenuCheck(hwndFrame, usId)));
        EXPECT_EQ(Attr(hwndMenu, usId, 0xFFFF), fsBefore);
    }
}

// Setting one attribute leaves the item's other attributes as they were.
TEST_F(ZeqRealMenuTest, CheckAndDisableChangeOnlyTheirOwnBit) {
    EXPECT_TRUE(LONGFROMMR(ZeqCheckMenuItem(hwndClient, kDisabled, TRUE)));
    EXPECT_EQ(Attr(hwndMenu, kDisabled, 0xFFFF), MIA_CHECKED | MIA_DISABLED);
    EXPECT_TRUE(LONGFROMMR(ZeqDisableMenuItem(hwndClient, kDisabled, FALSE)));
    EXPECT_EQ(Attr(hwndMenu, kDisabled, 0xFFFF), MIA_CHECKED);
    EXPECT_TRUE(LONGFROMMR(ZeqCheckMenuItem(hwndClient, kDisabled, FALSE)));
    EXPECT_EQ(Attr(hwndMenu, kDisabled, 0xFFFF), 0);

    EXPECT_TRUE(LONGFROMMR(ZeqDisableMenuItem(hwndClient, kCascaded, TRUE)));
    EXPECT_EQ(Attr(hwndMenu, kCascaded, 0xFFFF), MIA_DISABLED);
}

TEST_F(ZeqRealMenuTest, DisableSysMenuItemWorksOnTheSystemMenuAlone) {
    EXPECT_TRUE(LONGFROMMR(ZeqDisableSysMenuItem(hwndClient, SC_CLOSE, TRUE)));
    EXPECT_EQ(Attr(hwndSysMenu, SC_CLOSE, MIA_DISABLED), MIA_DISABLED);
    EXPECT_EQ(Attr(hwndSysMenu, SC_MOVE, MIA_DISABLED), 0);
    // The menu bar has no such item, and its routine does not reach the system menu.
    EXPECT_FALSE(LONGFROMMR(ZeqDisableMenuItem(hwndClient, SC_CLOSE, FALSE)));
    EXPECT_EQ(Attr(hwndSysMenu, SC_CLOSE, MIA_DISABLED), MIA_DISABLED);
    // Nor does the system menu's routine reach the menu bar.
    EXPECT_FALSE(LONGFROMMR(ZeqDisableSysMenuItem(hwndClient, kBarCommand, TRUE)));
    EXPECT_EQ(Attr(hwndMenu, kBarCommand, MIA_DISABLED), 0);

    EXPECT_TRUE(LONGFROMMR(ZeqDisableSysMenuItem(hwndFrame, SC_CLOSE, FALSE)));
    EXPECT_EQ(Attr(hwndSysMenu, SC_CLOSE, MIA_DISABLED), 0);
}

// ---- Strings ----

TEST(ZeqIsDigitsTest, OnlyANonEmptyRunOfDigits) {
    struct Row {
        const char* psz;
        BOOL fDigits;
    };
    const Row aRows[] = {
        {"", FALSE},    {"0", TRUE},    {"0123456789", TRUE}, {"007", TRUE}, {" 1", FALSE},
        {"1 ", FALSE},  {"1 2", FALSE}, {"-1", FALSE},        {"+1", FALSE}, {"1.5", FALSE},
        {"12a", FALSE}, {"/", FALSE},   {":", FALSE},  // the characters on either side of '0' to '9'
    };
    for (const Row& row : aRows) {
        std::string str(row.psz);
        EXPECT_EQ(ZeqIsDigits(str.data()), row.fDigits) << '"' << row.psz << '"';
    }
    EXPECT_FALSE(ZeqIsDigits(nullptr));
}

}  // namespace
