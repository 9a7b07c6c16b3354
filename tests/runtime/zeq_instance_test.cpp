// The instance record and the message frame: when the record is created and ended, frames nested
// by re-entrant messages, messages that destroy the window (and free the record) inside a
// handler, and the message mapping's rows.
//
// Writes into a freed record are caught by the sanitizer build, which runs these tests too.
#include "window/zeq_instance.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

#include "support/platform_fixture.h"
#include "window/zeq_client.h"

namespace {

// One call of the test class's dispatcher, as the record stood when it began.
struct Dispatch {
    USHORT usCmd;
    USHORT usNotify;
    HWND hwndCtl;
};

std::vector<Dispatch> aDispatches;
std::vector<USHORT> aHandled;  // `msg` of every message the handler was given
LONG cCloses = 0;

// The test class: a handler that gives a test the first look at each message (returning TRUE when
// it has answered) and maps the rest, and a dispatcher with one routine per id in aRoutines.
std::function<BOOL(ZeqInstance*, MRESULT*)> fnFirstLook;
std::map<USHORT, std::function<VOID(ZeqInstance*)>> aRoutines;
std::function<VOID(ZeqInstance*)> fnCloseAction;

// The common client procedure answers HM_QUERY_KEYS_HELP with the keys-help panel only for a
// window with a record; without one WinDefWindowProc answers 0. So the answer tells whether a
// message reached the common procedure, and whether it found a record there.
constexpr ULONG kKeysPanel = 9999;

VOID TestCommand(ZeqInstance* pInst) {
    ZeqCommandBegin(pInst);
    aDispatches.push_back({pInst->usCmd, pInst->usNotify, pInst->hwndCtl});
    const auto it = aRoutines.find(pInst->usCmd);
    if (it == aRoutines.end()) {
        ZeqCommandUnknown(pInst);
        return;
    }
    it->second(pInst);
}

VOID TestClose(ZeqInstance* pInst) {
    ++cCloses;
    if (fnCloseAction) fnCloseAction(pInst);
}

MRESULT TestMessage(ZeqInstance* pInst) {
    aHandled.push_back(pInst->msg);
    MRESULT mresult = 0;
    if (fnFirstLook && fnFirstLook(pInst, &mresult)) return mresult;
    return ZeqMapMessage(pInst, TestCommand, TestClose);
}

MRESULT fnwpTest(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return ZeqFrameMessage(hwnd, msg, mp1, mp2, TestMessage);
}

constexpr PCSZ kClass = "ZeqInstanceTest";
constexpr PCSZ kNarrowClass = "ZeqInstanceTestNarrow";  // 4 bytes of window words: no room for a pointer
constexpr PCSZ kBareClass = "ZeqInstanceTestBare";      // the default procedure: never gets a record

constexpr USHORT kIdKnown = 10;    // has a routine and a child window
constexpr USHORT kIdUnknown = 11;  // neither
constexpr USHORT kIdInner = 12;    // has a routine and a child window

ULONG LongOf(MRESULT mr) { return LONGFROMMR(mr); }

class ZeqInstanceTest : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, kClass, fnwpTest, 0, 16));
        ASSERT_TRUE(WinRegisterClass(hab, kNarrowClass, fnwpTest, 0, 4));
        ASSERT_TRUE(WinRegisterClass(hab, kBareClass, WinDefWindowProc, 0, 16));
        aDispatches.clear();
        aHandled.clear();
        cCloses = 0;
        fnFirstLook = nullptr;
        aRoutines.clear();
        fnCloseAction = nullptr;
    }
    void TearDown() override {
        for (HWND hwnd : ahwnd) WinDestroyWindow(hwnd);
        fnFirstLook = nullptr;
        aRoutines.clear();
        fnCloseAction = nullptr;
        PlatformTest::TearDown();
    }

    HWND Create(PCSZ pszClass) {
        const HWND hwnd = WinCreateWindow(HWND_DESKTOP, pszClass, "", 0, 0, 0, 300, 200, NULLHANDLE, HWND_TOP,
                                          1, nullptr, nullptr);
        ahwnd.push_back(hwnd);
        return hwnd;
    }

    // A window of the test class with a record and the children kIdKnown and kIdInner.
    HWND CreateClient() {
        const HWND hwnd = Create(kClass);
        for (const USHORT id : {kIdKnown, kIdInner}) {
            WinCreateWindow(hwnd, WC_STATIC, "", 0, 0, 0, 10, 10, hwnd, HWND_TOP, id, nullptr, nullptr);
        }
        aHandled.clear();
        return hwnd;
    }

    std::vector<HWND> ahwnd;
};

// The record exists from WM_CREATE on, zero-filled but for the frame of the message in hand.
TEST_F(ZeqInstanceTest, RecordIsCreatedZeroFilledAtWmCreateOnly) {
    const HWND hwnd = Create(kBareClass);
    ASSERT_NE(hwnd, NULLHANDLE);
    ZeqInstance instAtCreate = {};
    fnFirstLook = [&](ZeqInstance* pInst, MRESULT*) {
        if (pInst->msg == WM_CREATE) instAtCreate = *pInst;
        return FALSE;
    };

    // Before WM_CREATE: no record, and the common procedure answers without the handler.
    const MPARAM mp1 = MPFROMLONG(0x1234);
    const MPARAM mp2 = MPFROMLONG(0x5678);
    EXPECT_EQ(LongOf(fnwpTest(hwnd, HM_QUERY_KEYS_HELP, mp1, mp2)), 0u);
    EXPECT_TRUE(aHandled.empty());
    EXPECT_EQ(ZeqQueryInstance(hwnd), nullptr);

    fnwpTest(hwnd, WM_CREATE, mp1, mp2);
    ZeqInstance* pInst = ZeqQueryInstance(hwnd);
    ASSERT_NE(pInst, nullptr);
    ASSERT_EQ(aHandled, std::vector<USHORT>{WM_CREATE});
    EXPECT_EQ(LongOf(fnwpTest(hwnd, HM_QUERY_KEYS_HELP, mp1, mp2)), kKeysPanel);
    aHandled.pop_back();
    EXPECT_EQ(instAtCreate.hwnd, hwnd);
    EXPECT_EQ(instAtCreate.msg, WM_CREATE);
    EXPECT_EQ(instAtCreate.mp1, mp1);
    EXPECT_EQ(instAtCreate.mp2, mp2);
    EXPECT_EQ(instAtCreate.hwndDefault, NULLHANDLE);
    EXPECT_EQ(instAtCreate.pCreateParams, nullptr);
    EXPECT_EQ(instAtCreate.mresult, nullptr);
    EXPECT_EQ(instAtCreate.hab, NULLHANDLE);
    EXPECT_EQ(instAtCreate.hmodRes, NULLHANDLE);
    EXPECT_EQ(instAtCreate.hps, NULLHANDLE);
    EXPECT_EQ(instAtCreate.usHelpId, 0);
    EXPECT_EQ(instAtCreate.lBackColor, 0);
    EXPECT_EQ(instAtCreate.lForeColor, 0);
    EXPECT_EQ(instAtCreate.usCmd, 0);
    EXPECT_EQ(instAtCreate.usNotify, 0);
    EXPECT_EQ(instAtCreate.fsOptions, 0);
    EXPECT_EQ(instAtCreate.fsState, 0);
    EXPECT_EQ(instAtCreate.rclPaint.xLeft | instAtCreate.rclPaint.yBottom | instAtCreate.rclPaint.xRight |
                  instAtCreate.rclPaint.yTop,
              0);
    EXPECT_EQ(instAtCreate.hwndCtl, NULLHANDLE);
    EXPECT_EQ(instAtCreate.pNotebookPage, nullptr);

    // A second WM_CREATE keeps the record it has.
    pInst->usHelpId = 7;
    fnwpTest(hwnd, WM_CREATE, mp1, mp2);
    EXPECT_EQ(ZeqQueryInstance(hwnd), pInst);
    EXPECT_EQ(pInst->usHelpId, 7);
    ZeqFreeInstance(hwnd);
    EXPECT_EQ(ZeqQueryInstance(hwnd), nullptr);
}

// A class whose window words cannot hold the record's address gets no record, and the record is
// not leaked (the sanitizer build's leak check would report it).
TEST_F(ZeqInstanceTest, ClassWithoutRoomForThePointerGetsNoRecord) {
    const HWND hwnd = Create(kNarrowClass);
    ASSERT_NE(hwnd, NULLHANDLE);
    EXPECT_EQ(ZeqQueryInstance(hwnd), nullptr);
    EXPECT_EQ(LongOf(WinSendMsg(hwnd, HM_QUERY_KEYS_HELP, 0, 0)), 0u);
    EXPECT_TRUE(aHandled.empty()) << "the handler ran without a record";
}

// WM_DESTROY ends the record in the common procedure: the frame returns the handler's value and
// writes nothing back; later messages go to the common procedure without a record.
TEST_F(ZeqInstanceTest, WmDestroyIsNotWrittenBack) {
    const HWND hwnd = CreateClient();
    fnFirstLook = [](ZeqInstance* pInst, MRESULT* pmr) {
        if (pInst->msg != WM_DESTROY) return FALSE;
        ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
        *pmr = MRFROMLONG(0x5A);  // the record is gone: answer without reading it
        return TRUE;
    };
    EXPECT_EQ(LongOf(WinSendMsg(hwnd, WM_DESTROY, 0, 0)), 0x5Au);
    EXPECT_EQ(ZeqQueryInstance(hwnd), nullptr);

    EXPECT_EQ(LongOf(WinSendMsg(hwnd, HM_QUERY_KEYS_HELP, 0, 0)), 0u);
    EXPECT_EQ(aHandled, std::vector<USHORT>{WM_DESTROY});
}

// A routine that destroys the window from a nested message: neither frame, nor the mapping after
// the dispatcher, reads or writes the freed record; each message answers 0.
TEST_F(ZeqInstanceTest, WindowDestroyedInsideNestedCommand) {
    const HWND hwnd = CreateClient();
    ULONG ulInner = 0xFFFF;
    aRoutines[kIdKnown] = [&](ZeqInstance* pInst) {
        pInst->mresult = MRFROMLONG(0x11);
        ulInner = LongOf(WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(kIdInner), 0));
    };
    aRoutines[kIdInner] = [&](ZeqInstance* pInst) {
        pInst->mresult = MRFROMLONG(0x22);
        WinDestroyWindow(hwnd);
    };
    EXPECT_EQ(LongOf(WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(kIdKnown), 0)), 0u);
    EXPECT_EQ(ulInner, 0u);
    EXPECT_FALSE(WinIsWindow(hab, hwnd));
    // WM_DESTROY reached the handler with the record, and the mapping gave it to the common
    // procedure, which ended the record (the sanitizer build's leak check would see it left).
    EXPECT_EQ(std::count(aHandled.begin(), aHandled.end(), USHORT{WM_DESTROY}), 1);
}

// The usual close action destroys the window; the mapping then reads nothing from the record.
TEST_F(ZeqInstanceTest, CloseActionThatDestroysTheWindow) {
    const HWND hwnd = CreateClient();
    fnCloseAction = [&](ZeqInstance* pInst) {
        pInst->mresult = MRFROMLONG(0x33);
        WinDestroyWindow(hwnd);
    };
    EXPECT_EQ(LongOf(WinSendMsg(hwnd, WM_CLOSE, 0, 0)), 0u);
    EXPECT_EQ(cCloses, 1);
    EXPECT_FALSE(WinIsWindow(hab, hwnd));
}

// What a message's frame holds: the seven fields and the handled bit.
struct FrameView {
    USHORT msg;
    MPARAM mp1;
    MPARAM mp2;
    MRESULT mresult;
    USHORT usCmd;
    USHORT usNotify;
    HWND hwndCtl;
    USHORT fsHandled;
};

FrameView ViewOf(const ZeqInstance* pInst) {
    return {.msg = pInst->msg,
            .mp1 = pInst->mp1,
            .mp2 = pInst->mp2,
            .mresult = pInst->mresult,
            .usCmd = pInst->usCmd,
            .usNotify = pInst->usNotify,
            .hwndCtl = pInst->hwndCtl,
            .fsHandled = static_cast<USHORT>(pInst->fsState & ZEQ_STATE_HANDLED)};
}

void ExpectSameFrame(const FrameView& a, const FrameView& b, const char* pszWhen) {
    EXPECT_EQ(a.msg, b.msg) << pszWhen;
    EXPECT_EQ(a.mp1, b.mp1) << pszWhen;
    EXPECT_EQ(a.mp2, b.mp2) << pszWhen;
    EXPECT_EQ(a.mresult, b.mresult) << pszWhen;
    EXPECT_EQ(a.usCmd, b.usCmd) << pszWhen;
    EXPECT_EQ(a.usNotify, b.usNotify) << pszWhen;
    EXPECT_EQ(a.hwndCtl, b.hwndCtl) << pszWhen;
    EXPECT_EQ(a.fsHandled, b.fsHandled) << pszWhen;
}

// A routine that sends its own window more messages while it handles a WM_COMMAND finds its own
// frame again after each: command, notification, control, parameters, result and handled bit.
// The inner messages each see a frame of their own; lasting fields changed inside stay changed.
TEST_F(ZeqInstanceTest, NestedMessagesKeepTheOuterFrame) {
    const HWND hwnd = CreateClient();
    const HWND hwndKnown = WinWindowFromID(hwnd, kIdKnown);
    const HWND hwndInner = WinWindowFromID(hwnd, kIdInner);
    const MPARAM mp2Outer = MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE);
    std::vector<FrameView> aInnerViews;
    ULONG ulInnerResult = 0;

    aRoutines[kIdInner] = [&](ZeqInstance* pInst) {
        aInnerViews.push_back(ViewOf(pInst));
        pInst->mresult = MRFROMLONG(0x22);
        pInst->usHelpId = 0x4444;
    };
    aRoutines[kIdKnown] = [&](ZeqInstance* pInst) {
        pInst->mresult = MRFROMLONG(0x11);
        const FrameView viewOuter = ViewOf(pInst);
        ulInnerResult = LongOf(WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(kIdInner), MPFROMLONG(9)));
        ExpectSameFrame(ViewOf(pInst), viewOuter, "after a known command");
        // An id without a routine clears the handled bit in its own frame only.
        WinSendMsg(hwnd, WM_CONTROL, MPFROM2SHORT(kIdUnknown, 5), 0);
        ExpectSameFrame(ViewOf(pInst), viewOuter, "after an unknown control notification");
        WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(kIdUnknown), 0);
        ExpectSameFrame(ViewOf(pInst), viewOuter, "after an unknown command");
        EXPECT_EQ(pInst->usHelpId, 0x4444) << "a lasting field was put back";
    };

    const MRESULT mr = WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(kIdKnown), mp2Outer);
    EXPECT_EQ(LongOf(mr), 0x11u);
    EXPECT_EQ(ulInnerResult, 0x22u);
    ASSERT_EQ(aInnerViews.size(), 1u);
    EXPECT_EQ(aInnerViews[0].usCmd, kIdInner);
    EXPECT_EQ(aInnerViews[0].hwndCtl, hwndInner);
    EXPECT_EQ(aInnerViews[0].mp2, MPFROMLONG(9));
    EXPECT_EQ(aInnerViews[0].mresult, nullptr) << "the inner frame did not start with mresult 0";
    ASSERT_FALSE(aDispatches.empty());
    EXPECT_EQ(aDispatches[0].hwndCtl, hwndKnown);

    // Between messages the record holds no message's frame but the one it started with.
    const ZeqInstance* pInst = ZeqQueryInstance(hwnd);
    ASSERT_NE(pInst, nullptr);
    EXPECT_EQ(pInst->usCmd, 0);
    EXPECT_EQ(pInst->mresult, nullptr);
}

// A class that takes over closing with a routine for id 2 keeps it when that routine sends a
// command the class does not know: the close action is not run.
TEST_F(ZeqInstanceTest, NestedUnknownCommandDoesNotCloseAClassThatTookOverClosing) {
    const HWND hwnd = CreateClient();
    aRoutines[2] = [&](ZeqInstance*) { WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(kIdUnknown), 0); };
    WinSendMsg(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(cCloses, 0);
}

// One row of the message mapping.
struct MappingRow {
    const char* pszName;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    BOOL fIdHasRoutine;  // the class has a routine for the row's id
    BOOL fDispatched;    // the dispatcher is called
    USHORT usCmd;        // as the dispatcher sees them
    USHORT usNotify;
    BOOL fCommonProc;  // the message goes on to ZeqDefClientProc
    BOOL fClose;       // the close action runs
    ULONG ulResult;    // the message's result
};

// Every message of these rows reaches the mapping with kResult in `mresult`: a result of kResult
// is `mresult`; the common procedure answers 0 to them all (WinDefWindowProc's answer), but
// kKeysPanel to HM_QUERY_KEYS_HELP.
constexpr ULONG kResult = 0x77;

// Failures name the row, not its bytes.
void PrintTo(const MappingRow& row, std::ostream* pos) { *pos << row.pszName; }

class ZeqMessageMapping : public ZeqInstanceTest, public ::testing::WithParamInterface<MappingRow> {};

TEST_P(ZeqMessageMapping, Row) {
    const MappingRow& row = GetParam();
    const HWND hwnd = CreateClient();
    const USHORT idRow = SHORT1FROMMP(row.mp1);
    fnFirstLook = [](ZeqInstance* pInst, MRESULT*) {
        pInst->mresult = MRFROMLONG(kResult);
        return FALSE;
    };
    if (row.fIdHasRoutine) aRoutines[row.msg == WM_CLOSE ? 2 : idRow] = [](ZeqInstance*) {};

    const MRESULT mr = WinSendMsg(hwnd, row.msg, row.mp1, row.mp2);

    EXPECT_EQ(LongOf(mr), row.ulResult);
    ASSERT_EQ(aDispatches.size(), row.fDispatched ? 1u : 0u);
    if (row.fDispatched) {
        EXPECT_EQ(aDispatches[0].usCmd, row.usCmd);
        EXPECT_EQ(aDispatches[0].usNotify, row.usNotify);
        EXPECT_EQ(aDispatches[0].hwndCtl, WinWindowFromID(hwnd, row.usCmd));
    }
    // Whose answer it is: the common procedure's, or `mresult`.
    const ULONG ulCommon = row.msg == HM_QUERY_KEYS_HELP ? kKeysPanel : 0;
    EXPECT_EQ(LongOf(mr), row.fCommonProc ? ulCommon : kResult);
    EXPECT_EQ(cCloses, row.fClose ? 1 : 0);
}

const MPARAM kMpButton = MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE);
const MPARAM kMpScroll = MPFROM2SHORT(40, SB_LINEDOWN);

const MappingRow kMappingRows[] = {
    {"CommandKnown", WM_COMMAND, MPFROMSHORT(kIdKnown), kMpButton, TRUE, TRUE, kIdKnown, 0, FALSE, FALSE,
     kResult},
    // The high half of a command's mp1 is not a notification.
    {"CommandUnknown", WM_COMMAND, MPFROM2SHORT(kIdUnknown, 3), kMpButton, FALSE, TRUE, kIdUnknown, 0, TRUE,
     FALSE, 0},
    {"SysCommandKnown", WM_SYSCOMMAND, MPFROMSHORT(kIdKnown), 0, TRUE, TRUE, kIdKnown, 0, FALSE, FALSE,
     kResult},
    {"SysCommandUnknown", WM_SYSCOMMAND, MPFROMSHORT(kIdUnknown), 0, FALSE, TRUE, kIdUnknown, 0, TRUE, FALSE,
     0},
    {"HelpKnown", WM_HELP, MPFROMSHORT(kIdKnown), 0, TRUE, TRUE, kIdKnown, 0, FALSE, FALSE, kResult},
    {"HelpUnknown", WM_HELP, MPFROMSHORT(kIdUnknown), 0, FALSE, TRUE, kIdUnknown, 0, TRUE, FALSE, 0},
    {"ControlKnown", WM_CONTROL, MPFROM2SHORT(kIdKnown, 5), 0, TRUE, TRUE, kIdKnown, 5, FALSE, FALSE,
     kResult},
    {"ControlUnknown", WM_CONTROL, MPFROM2SHORT(kIdUnknown, 0xFFFF), 0, FALSE, TRUE, kIdUnknown, 0xFFFF,
     FALSE, FALSE, kResult},
    // A scroll bar's id is in mp1, its command in the high half of mp2.
    {"VScrollChild", WM_VSCROLL, MPFROM2SHORT(kIdKnown, 9), kMpScroll, TRUE, TRUE, kIdKnown, SB_LINEDOWN,
     FALSE, FALSE, kResult},
    {"HScrollUnknownChild", WM_HSCROLL, MPFROMSHORT(kIdUnknown), kMpScroll, FALSE, TRUE, kIdUnknown,
     SB_LINEDOWN, FALSE, FALSE, kResult},
    // The frame's own scroll bars: no dispatcher, and `mresult` as the handler left it.
    {"VScrollFrameVert", WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), kMpScroll, TRUE, FALSE, 0, 0, FALSE, FALSE,
     kResult},
    {"VScrollFrameHorz", WM_VSCROLL, MPFROMSHORT(FID_HORZSCROLL), kMpScroll, TRUE, FALSE, 0, 0, FALSE, FALSE,
     kResult},
    {"HScrollFrameHorz", WM_HSCROLL, MPFROMSHORT(FID_HORZSCROLL), kMpScroll, TRUE, FALSE, 0, 0, FALSE, FALSE,
     kResult},
    // The scroll-bar exception is for those two ids only: the client id is dispatched.
    {"VScrollFidClient", WM_VSCROLL, MPFROMSHORT(FID_CLIENT), kMpScroll, FALSE, TRUE, FID_CLIENT, SB_LINEDOWN,
     FALSE, FALSE, kResult},
    {"CloseWithoutRoutine", WM_CLOSE, MPFROMLONG(0x00070009), 0, FALSE, TRUE, 2, 0, FALSE, TRUE, kResult},
    {"CloseTakenOver", WM_CLOSE, 0, 0, TRUE, TRUE, 2, 0, FALSE, FALSE, kResult},
    {"OtherMessage", WM_USER + 3, MPFROMSHORT(kIdKnown), kMpButton, TRUE, FALSE, 0, 0, TRUE, FALSE, 0},
    {"OtherMessageTheCommonProcedureAnswers", HM_QUERY_KEYS_HELP, MPFROMSHORT(kIdKnown), 0, TRUE, FALSE, 0, 0,
     TRUE, FALSE, kKeysPanel},
};

INSTANTIATE_TEST_SUITE_P(Rows, ZeqMessageMapping, ::testing::ValuesIn(kMappingRows),
                         [](const ::testing::TestParamInfo<MappingRow>& rowInfo) {
                             return rowInfo.param.pszName;
                         });

}  // namespace
