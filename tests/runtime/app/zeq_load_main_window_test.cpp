// The program's main window built from template 10004 of the resources nelk carries, with a
// client class of the test's own registered under the template's class name "MainWindow": the
// frame, its client and six controls where the template puts them, the menu and accelerators of
// the frame's id, no icon, the registry, and the client's messages in order.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <vector>

#include "controls/frame.h"
#include "modal/zeq_modal.h"
#include "nelk_ids.h"
#include "window/zeq_load.h"
#include "window/zeq_runtime.h"
#include "window_rect.h"

namespace {

struct Event {
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    HWND hwndFocus;
};

std::vector<Event> aEvents;

MRESULT fnwpMainWindowRecorder(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE || msg == WM_INITDLG || msg == WM_SHOW)
        aEvents.push_back({msg, mp1, mp2, WinQueryFocus(HWND_DESKTOP)});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

using runtime_test::Converted;
using runtime_test::Rect;
using runtime_test::RectOf;

LONG BackgroundIndex(HWND hwnd) {
    LONG lColor = 0;
    WinQueryPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, 0, nullptr, sizeof lColor, &lColor, QPF_NOINHERIT);
    return lColor;
}

TEST(ZeqLoadMainWindow, Template10004BuildsTheMainWindowHidden) {
    const HAB hab = WinInitialize(0);
    ASSERT_NE(hab, NULLHANDLE);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, NULLHANDLE);
    ZeqInitRuntime();
    ASSERT_TRUE(WinRegisterClass(hab, "MainWindow", fnwpMainWindowRecorder, 0, 0));

    int iCreateParams = 0;
    const HWND hwndFrame = ZeqLoadWindow(ID_MAIN_FRAME, NULLHANDLE, HWND_DESKTOP, NULLHANDLE, &iCreateParams);
    ASSERT_NE(hwndFrame, NULLHANDLE);
    const HWND hwndClient = WinWindowFromID(hwndFrame, FID_CLIENT);
    ASSERT_NE(hwndClient, NULLHANDLE);

    // The frame: hidden, of the converted size, its flags without menu, icon, accelerators and
    // task list, and the client filling what the frame controls leave.
    EXPECT_EQ(WinQueryWindowULong(hwndFrame, QWL_STYLE) & WS_VISIBLE, 0u);
    EXPECT_FALSE(WinIsWindowVisible(hwndFrame));
    EXPECT_EQ(RectOf(hwndFrame), Converted(36, 70, 222, 89));
    EXPECT_EQ(pm::controls::frame_of(hwndFrame)->create_flags,
              FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON);
    const RECTL rcl = pm::controls::layout_frame(pm::controls::parts_of(hwndFrame)).client;
    EXPECT_EQ(RectOf(hwndClient),
              (Rect{rcl.xLeft, rcl.yBottom, rcl.xRight - rcl.xLeft, rcl.yTop - rcl.yBottom}));
    EXPECT_GT(rcl.xRight - rcl.xLeft, 0);
    char szTitle[64] = {};
    WinQueryWindowText(hwndFrame, sizeof szTitle, szTitle);
    EXPECT_STREQ(szTitle, "EXAMPLE of Flyhint with ZeQ");

    // The menu and accelerators of id 10004 are attached; there is no pointer 10004, so no icon.
    const HWND hwndMenu = WinWindowFromID(hwndFrame, FID_MENU);
    ASSERT_NE(hwndMenu, NULLHANDLE);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 2u);
    EXPECT_NE(WinQueryAccelTable(hab, hwndFrame), NULLHANDLE);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndFrame, WM_QUERYICON, MPVOID, MPVOID)), 0u);
    EXPECT_TRUE(ZeqIsAppFrame(hwndFrame));

    // The six controls, top to bottom in template order, at their converted rectangles.
    struct Control {
        USHORT id;
        SHORT x, y, cx, cy;
        LONG lBackground;  // 0: none of its own
    };
    const Control aExpected[] = {
        {ID_BUTTON_CHECK, 2, 52, 16, 12, 0},
        {ID_BUTTON_CROSS, 20, 52, 16, 12, 0},
        {ID_BUTTON_QUESTION, 38, 52, 16, 12, 0},
        {ID_ENTRY_FIELD, 58, 51, 64, 12, 0},
        {ID_BUTTON_DIALOG, 158, 50, 52, 12, SYSCLR_BUTTONMIDDLE},
        {ID_BUTTON_EXIT, 158, 35, 52, 12, SYSCLR_BUTTONMIDDLE},
    };
    std::vector<HWND> ahwndChildren;
    const HENUM henum = WinBeginEnumWindows(hwndClient);
    for (HWND hwnd; (hwnd = WinGetNextWindow(henum)) != NULLHANDLE;) ahwndChildren.push_back(hwnd);
    WinEndEnumWindows(henum);
    ASSERT_EQ(ahwndChildren.size(), std::size(aExpected));
    for (std::size_t i = 0; i < ahwndChildren.size(); ++i) {
        const Control& c = aExpected[i];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(WinQueryWindowUShort(ahwndChildren[i], QWS_ID), c.id);
        EXPECT_EQ(RectOf(ahwndChildren[i]), Converted(c.x, c.y, c.cx, c.cy));
        EXPECT_EQ(BackgroundIndex(ahwndChildren[i]), c.lBackground);
    }
    EXPECT_EQ(BackgroundIndex(hwndClient), SYSCLR_DIALOGBACKGROUND);

    // WM_CREATE, then WM_INITDLG with the first tab item (the entry field, the one tab stop) and
    // the creation parameters, then the focus on that item, then WM_SHOW.
    const HWND hwndEntry = WinWindowFromID(hwndClient, ID_ENTRY_FIELD);
    ASSERT_EQ(aEvents.size(), 3u);
    EXPECT_EQ(aEvents[0].msg, ULONG{WM_CREATE});
    EXPECT_EQ(aEvents[1].msg, ULONG{WM_INITDLG});
    EXPECT_EQ(HWNDFROMMP(aEvents[1].mp1), hwndEntry);
    EXPECT_EQ(aEvents[1].mp2, MPFROMP(&iCreateParams));
    EXPECT_NE(aEvents[1].hwndFocus, hwndEntry);
    EXPECT_EQ(aEvents[2].msg, ULONG{WM_SHOW});
    EXPECT_EQ(LONGFROMMP(aEvents[2].mp1), ULONG{TRUE});
    EXPECT_EQ(aEvents[2].hwndFocus, hwndEntry);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwndEntry);

    ZeqUnregisterFrame(hwndFrame);
    WinDestroyWindow(hwndFrame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

}  // namespace
