// The common client procedure: what each message it acts on does to the instance record, quick
// help, the help manager, the window registry and the queue, on a frame with a client of a class
// that runs the frame procedure and passes every message on (WM_CLOSE excepted: it is recorded).
#include "window/zeq_client.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "input/input.h"
#include "modal/zeq_modal.h"
#include "quickhelp/zeq_quickhelp.h"
#include "support/platform_fixture.h"
#include "support/resource_file.h"
#include "window/zeq_instance.h"

namespace {

using test_support::ByteVector;

constexpr PCSZ kClientClass = "ZeqClientTest.Client";
constexpr PCSZ kRecorderClass = "ZeqClientTest.Recorder";
constexpr PCSZ kBareClass = "ZeqClientTest.Bare";  // window words, but never a record in them

constexpr USHORT kFrameId = 10004;
constexpr USHORT kPlainId = 101;    // push button, no default style
constexpr USHORT kDefaultId = 102;  // push button with BS_DEFAULT
constexpr USHORT kGroupId = 103;    // a static holding kInnerId
constexpr USHORT kInnerId = 104;    // a push button inside kGroupId
constexpr USHORT kMenuItem = 10009;
constexpr USHORT kPullDown = 10006;
constexpr USHORT kNoSuchChild = 999;

// One message the client's handler was given, with the result the common procedure gave it.
struct Seen {
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    MRESULT mr;
};
std::vector<Seen> aClientSeen;

// Messages a recorder window was sent (a stand-in notebook or help instance), and which
// HM_DISPLAY_HELP panels it has: those answer 0, the others HMERR_PANEL_NOT_FOUND.
std::vector<Seen> aRecorded;
std::set<USHORT> aPanels;
MRESULT mrRecorderChar = MRFROMLONG(TRUE);  // a notebook's answer to WM_CHAR

MRESULT ClientMessage(ZeqInstance* pInst) {
    if (pInst->msg == WM_CREATE) pInst->hab = WinQueryAnchorBlock(pInst->hwnd);
    // As an application does, the client paints before it passes WM_PAINT on.
    if (pInst->msg == WM_PAINT) WinEndPaint(WinBeginPaint(pInst->hwnd, NULLHANDLE, nullptr));
    if (pInst->msg == WM_CLOSE) {
        aClientSeen.push_back({pInst->msg, pInst->mp1, pInst->mp2, 0});
        return 0;
    }
    const ULONG msg = pInst->msg;
    const MPARAM mp1 = pInst->mp1, mp2 = pInst->mp2;
    const MRESULT mr = ZeqDefClientProc(pInst->hwnd, msg, mp1, mp2);
    aClientSeen.push_back({msg, mp1, mp2, mr});
    return mr;
}

MRESULT fnwpClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return ZeqFrameMessage(hwnd, msg, mp1, mp2, ClientMessage);
}

MRESULT fnwpRecorder(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case HM_DISPLAY_HELP:
            aRecorded.push_back({msg, mp1, mp2, 0});
            return aPanels.contains(SHORT1FROMMP(mp1)) ? 0 : MRFROMLONG(HMERR_PANEL_NOT_FOUND);
        case WM_CHAR: aRecorded.push_back({msg, mp1, mp2, 0}); return mrRecorderChar;
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Quick-help descriptions: a 9-character prefix, then the text.
ByteVector QuickHelpStrings() {
    // `idFirst` is a multiple of 16; every id lies below idFirst + 16.
    auto bundle = [](unsigned idFirst, std::vector<std::pair<unsigned, std::string>> entries) {
        std::vector<std::optional<std::string>> strings(16);
        for (const auto& [id, text] : entries) strings[id - idFirst] = "000000000" + text;
        return test_support::Resource{RT_STRING, idFirst / 16 + 1, test_support::string_bundle(strings)};
    };
    return test_support::resource_file(
        {bundle(96, {{kPlainId, "Plain"}, {kDefaultId, "Default"}, {kInnerId, "Inner"}}),
         bundle(992, {{kNoSuchChild, "None"}}),
         bundle(10000, {{kFrameId, "Frame"}, {kMenuItem, "Menu item"}})});
}

std::vector<USHORT> PanelsAsked() {
    std::vector<USHORT> aIds;
    for (const Seen& seen : aRecorded) {
        EXPECT_EQ(seen.msg, static_cast<ULONG>(HM_DISPLAY_HELP));
        EXPECT_EQ(LONGFROMMP(seen.mp2), static_cast<ULONG>(HM_RESOURCEID));
        aIds.push_back(SHORT1FROMMP(seen.mp1));
    }
    return aIds;
}

// Its windows are public: the case tables name them by member.
class ZeqClientTest : public test_support::PlatformTest {
  public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, kClientClass, fnwpClient, 0, 8));
        ASSERT_TRUE(WinRegisterClass(hab, kRecorderClass, fnwpRecorder, 0, 0));
        ASSERT_TRUE(WinRegisterClass(hab, kBareClass, WinDefWindowProc, 0, 8));
        FRAMECDATA fcd{sizeof(FRAMECDATA), 0, 0, 0};
        hwndFrame = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Client test", WS_VISIBLE, 100, 100, 400,
                                          300, NULLHANDLE, HWND_TOP, kFrameId, &fcd, nullptr));
        ASSERT_NE(hwndFrame, NULLHANDLE);
        hwndClient = WinCreateWindow(hwndFrame, kClientClass, "", WS_VISIBLE, 0, 0, 400, 300, hwndFrame,
                                     HWND_TOP, FID_CLIENT, nullptr, nullptr);
        ASSERT_NE(hwndClient, NULLHANDLE);
        pInst = ZeqQueryInstance(hwndClient);
        ASSERT_NE(pInst, nullptr);
        // Children in z-order from the top: plain button, default button, group with a button.
        hwndPlain = Child(hwndClient, WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, kPlainId, HWND_BOTTOM);
        hwndDefault =
            Child(hwndClient, WC_BUTTON, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP, kDefaultId, HWND_BOTTOM);
        const HWND hwndGroup = Child(hwndClient, WC_STATIC, SS_TEXT, kGroupId, HWND_BOTTOM);
        hwndInner = Child(hwndGroup, WC_BUTTON, BS_PUSHBUTTON, kInnerId, HWND_TOP);
        hwndRecorder = track(WinCreateWindow(HWND_OBJECT, kRecorderClass, "", 0, 0, 0, 0, 0, NULLHANDLE,
                                             HWND_TOP, 0, nullptr, nullptr));
        ASSERT_NE(hwndRecorder, NULLHANDLE);
        ASSERT_EQ(WinQueryWindow(hwndClient, QW_TOP), hwndPlain);
        szQuickHelpText[0] = '\0';
        aClientSeen.clear();
        aRecorded.clear();
        aPanels.clear();
        mrRecorderChar = MRFROMLONG(TRUE);
        hwndHelp = NULLHANDLE;
    }
    void TearDown() override {
        hwndHelp = NULLHANDLE;
        PlatformTest::TearDown();
        hwndQuickHelp = NULLHANDLE;  // destroyed with the queue's windows, its parking hook with the queue
        fQuickHelpParked = FALSE;
    }

    HWND Child(HWND hwndParent, PCSZ pszClass, ULONG flStyle, USHORT id, HWND hwndBehind) {
        return WinCreateWindow(hwndParent, pszClass, "", WS_VISIBLE | flStyle, 10, 10, 60, 20, hwndClient,
                               hwndBehind, id, nullptr, nullptr);
    }

    void Pump() {
        QMSG qmsg;
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
    }

    // The messages the client's handler has been given, by number.
    LONG CountSeen(ULONG msg) const {
        LONG c = 0;
        for (const Seen& seen : aClientSeen) c += seen.msg == msg ? 1 : 0;
        return c;
    }

    HWND hwndFrame = NULLHANDLE;
    HWND hwndClient = NULLHANDLE;
    HWND hwndPlain = NULLHANDLE;
    HWND hwndDefault = NULLHANDLE;
    HWND hwndInner = NULLHANDLE;
    HWND hwndRecorder = NULLHANDLE;
    ZeqInstance* pInst = nullptr;
};

// ---- A window without a record ----

// Every message, WM_DESTROY and the closing timer among them, goes to WinDefWindowProc alone.
TEST_F(ZeqClientTest, WithoutRecordEverythingIsTheDefault) {
    const HWND hwndBare = track(WinCreateWindow(HWND_DESKTOP, kBareClass, "", 0, 0, 0, 10, 10, NULLHANDLE,
                                                HWND_TOP, 7, nullptr, nullptr));
    ZeqRegisterFrame(hwndBare);
    ASSERT_TRUE(ZeqIsAppFrame(hwndBare));
    const struct {
        ULONG msg;
        MPARAM mp1;
        MPARAM mp2;
    } aCases[] = {
        {WM_DESTROY, 0, 0},
        {WM_TIMER, MPFROMSHORT(ZEQ_TIMER_CLOSE), 0},
        {HM_QUERY_KEYS_HELP, 0, 0},
        {HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(HLPM_WINDOW), MPFROMSHORT(5)},
        {WM_CONTROLPOINTER, MPFROMSHORT(1), MPFROMLONG(0x1234)},
    };
    hwndHelp = hwndRecorder;
    for (const auto& c : aCases) {
        EXPECT_EQ(ZeqDefClientProc(hwndBare, c.msg, c.mp1, c.mp2),
                  WinDefWindowProc(hwndBare, c.msg, c.mp1, c.mp2))
            << std::hex << c.msg;
    }
    EXPECT_TRUE(ZeqIsAppFrame(hwndBare)) << "WM_DESTROY without a record unregistered the frame";
    EXPECT_TRUE(aRecorded.empty());
    QMSG qmsg;
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, hwndBare, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    ZeqUnregisterFrame(hwndBare);
}

// ---- WM_INITDLG ----

// The creation parameter, the default push button and the result as the application left it.
TEST_F(ZeqClientTest, InitDlgRecordsCreateParamsAndDefaultButton) {
    for (const ULONG ulResult : {ULONG{0}, ULONG{1}, ULONG{0x55}}) {
        pInst->mresult = MRFROMLONG(ulResult);  // as an application does before passing it on
        int iParam = 0;
        EXPECT_EQ(LONGFROMMR(ZeqDefClientProc(hwndClient, WM_INITDLG, MPFROMLONG(0x42), &iParam)), ulResult);
        EXPECT_EQ(pInst->pCreateParams, &iParam);
        EXPECT_EQ(pInst->hwndDefault, hwndDefault);
    }
    // Without a default push button, none is remembered.
    WinDestroyWindow(hwndDefault);
    ZeqDefClientProc(hwndClient, WM_INITDLG, 0, 0);
    EXPECT_EQ(pInst->hwndDefault, NULLHANDLE);
    EXPECT_EQ(pInst->pCreateParams, nullptr);
}

// The frame is tied to `hwndHelp`, and untied when there is no help instance.
TEST_F(ZeqClientTest, InitDlgAssociatesTheFrameWithTheHelpInstance) {
    HELPINIT helpinit{};
    helpinit.cb = sizeof(HELPINIT);
    helpinit.pszHelpLibraryName = const_cast<PSZ>("ZeqClientTest.NoSuchLibrary.Hlp");
    const HWND hwndInstance = WinCreateHelpInstance(hab, &helpinit);
    ASSERT_NE(hwndInstance, NULLHANDLE);
    ASSERT_EQ(WinQueryHelpInstance(hwndFrame), NULLHANDLE);

    hwndHelp = hwndInstance;
    ZeqDefClientProc(hwndClient, WM_INITDLG, 0, 0);
    EXPECT_EQ(WinQueryHelpInstance(hwndFrame), hwndInstance);
    EXPECT_EQ(WinQueryHelpInstance(hwndPlain), hwndInstance);

    hwndHelp = NULLHANDLE;
    ZeqDefClientProc(hwndClient, WM_INITDLG, 0, 0);
    EXPECT_EQ(WinQueryHelpInstance(hwndFrame), NULLHANDLE);
    WinDestroyHelpInstance(hwndInstance);
}

struct ColorCase {
    const char* pszName;
    HWND ZeqClientTest::*pOn;  // the window the parameters are set on
    std::vector<std::pair<ULONG, LONG>> aParams;
    LONG lBack;
    LONG lFore;
};

class ZeqClientColors : public ZeqClientTest, public ::testing::WithParamInterface<ColorCase> {};

// Colours from presentation parameters, the index one winning; defaults without any.
TEST_P(ZeqClientColors, AtInitDlg) {
    const ColorCase& c = GetParam();
    for (auto [id, lValue] : c.aParams)
        ASSERT_TRUE(WinSetPresParam(this->*c.pOn, id, sizeof lValue, &lValue));
    ZeqDefClientProc(hwndClient, WM_INITDLG, 0, 0);
    EXPECT_EQ(pInst->lBackColor, c.lBack);
    EXPECT_EQ(pInst->lForeColor, c.lFore);
}

const ColorCase kColorCases[] = {
    {"None", &ZeqClientTest::hwndClient, {}, SYSCLR_WINDOW, SYSCLR_WINDOWTEXT},
    {"BackRgb", &ZeqClientTest::hwndClient, {{PP_BACKGROUNDCOLOR, 0x102030}}, 0x102030, SYSCLR_WINDOWTEXT},
    {"BackIndex",
     &ZeqClientTest::hwndClient,
     {{PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND}},
     SYSCLR_DIALOGBACKGROUND,
     SYSCLR_WINDOWTEXT},
    {"BackBothIndexWins",
     &ZeqClientTest::hwndClient,
     {{PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND}, {PP_BACKGROUNDCOLOR, 0x102030}},
     SYSCLR_DIALOGBACKGROUND,
     SYSCLR_WINDOWTEXT},
    {"ForeRgb", &ZeqClientTest::hwndClient, {{PP_FOREGROUNDCOLOR, 0xABCDEF}}, SYSCLR_WINDOW, 0xABCDEF},
    {"ForeBothIndexWins",
     &ZeqClientTest::hwndClient,
     {{PP_FOREGROUNDCOLOR, 0xABCDEF}, {PP_FOREGROUNDCOLORINDEX, CLR_RED}},
     SYSCLR_WINDOW,
     CLR_RED},
    {"BothColours",
     &ZeqClientTest::hwndClient,
     {{PP_BACKGROUNDCOLOR, 0x010203}, {PP_FOREGROUNDCOLORINDEX, CLR_BLUE}},
     0x010203,
     CLR_BLUE},
    // The client inherits the frame's parameters.
    {"InheritedFromTheFrame",
     &ZeqClientTest::hwndFrame,
     {{PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND}},
     SYSCLR_DIALOGBACKGROUND,
     SYSCLR_WINDOWTEXT},
    // A child's parameters are not the client's.
    {"OnAChildOnly",
     &ZeqClientTest::hwndPlain,
     {{PP_BACKGROUNDCOLOR, 0x102030}},
     SYSCLR_WINDOW,
     SYSCLR_WINDOWTEXT},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZeqClientColors, ::testing::ValuesIn(kColorCases),
                         [](const ::testing::TestParamInfo<ColorCase>& caseInfo) {
                             return caseInfo.param.pszName;
                         });

// ---- Quick help ----

struct QuickHelpCase {
    const char* pszName;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    USHORT usHelpIdBefore;
    USHORT usHelpIdAfter;
    const char* pszText;  // szQuickHelpText afterwards; it is "stale" before
};

class ZeqClientQuickHelp : public ZeqClientTest, public ::testing::WithParamInterface<QuickHelpCase> {};

// The id each message gives quick help, and WinDefWindowProc's result for the message.
TEST_P(ZeqClientQuickHelp, IdAndDefaultResult) {
    const QuickHelpCase& c = GetParam();
    const test_support::ModuleResources resources(QuickHelpStrings());
    pInst->usHelpId = c.usHelpIdBefore;
    std::strcpy(szQuickHelpText, "stale");
    hwndQuickHelpText = hwndClient;  // the stale text is this client's own description

    const MRESULT mr = ZeqDefClientProc(hwndClient, c.msg, c.mp1, c.mp2);

    EXPECT_EQ(pInst->usHelpId, c.usHelpIdAfter);
    EXPECT_STREQ(szQuickHelpText, c.pszText);
    if (c.msg != WM_PAINT) {
        EXPECT_EQ(mr, WinDefWindowProc(hwndClient, c.msg, c.mp1, c.mp2));
    }
}

const QuickHelpCase kQuickHelpCases[] = {
    {"ControlPointerChild", WM_CONTROLPOINTER, MPFROMSHORT(kPlainId), MPFROMLONG(0x77), 0, kPlainId, "Plain"},
    // The id of a grandchild, or of no window, is not a child's: quick help is left alone.
    {"ControlPointerGrandchild", WM_CONTROLPOINTER, MPFROMSHORT(kInnerId), MPFROMLONG(0x77), kPlainId,
     kPlainId, "stale"},
    {"ControlPointerNoChild", WM_CONTROLPOINTER, MPFROMSHORT(kNoSuchChild), MPFROMLONG(0x77), kPlainId,
     kPlainId, "stale"},
    {"MouseMoveGivesTheFrameId", WM_MOUSEMOVE, MPFROM2SHORT(5, 5), 0, kPlainId, kFrameId, "Frame"},
    {"MenuSelect", WM_MENUSELECT, MPFROM2SHORT(kMenuItem, FALSE), 0, kFrameId, kMenuItem, "Menu item"},
    {"MenuSelectSameIdChangesNothing", WM_MENUSELECT, MPFROM2SHORT(kMenuItem, FALSE), 0, kMenuItem, kMenuItem,
     "stale"},
    // The action bar ending clears the id even when it was 0 already (the pop-up is hidden).
    {"MenuEndOfTheActionBar", WM_MENUEND, MPFROMSHORT(FID_MENU), 0, kMenuItem, 0, "stale"},
    {"MenuEndOfAPullDown", WM_MENUEND, MPFROMSHORT(kPullDown), 0, kMenuItem, kMenuItem, "stale"},
    // A repaint reloads the current description, though the id is unchanged.
    {"PaintRefreshes", WM_PAINT, 0, 0, kDefaultId, kDefaultId, "Default"},
    {"PaintWithForcedIdChangesNothing", WM_PAINT, 0, 0, ZEQ_HELPID_FORCE, ZEQ_HELPID_FORCE, "stale"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZeqClientQuickHelp, ::testing::ValuesIn(kQuickHelpCases),
                         [](const ::testing::TestParamInfo<QuickHelpCase>& caseInfo) {
                             return caseInfo.param.pszName;
                         });

// The action bar's end hides a pop-up that is showing.
TEST_F(ZeqClientTest, MenuEndOfTheActionBarHidesThePopUp) {
    const test_support::ModuleResources resources(QuickHelpStrings());
    ZeqDefClientProc(hwndClient, WM_MENUSELECT, MPFROM2SHORT(kMenuItem, FALSE), 0);
    ASSERT_NE(hwndQuickHelp, NULLHANDLE);
    WinShowWindow(hwndQuickHelp, TRUE);
    ZeqDefClientProc(hwndClient, WM_MENUEND, MPFROMSHORT(kPullDown), 0);
    EXPECT_TRUE(WinIsWindowVisible(hwndQuickHelp));
    ZeqDefClientProc(hwndClient, WM_MENUEND, MPFROMSHORT(FID_MENU), 0);
    EXPECT_FALSE(WinIsWindowVisible(hwndQuickHelp));
}

// ---- WM_CHAR ----

void TypeKey(pm::input::Key key) {
    pm::input::key_pressed(key.virtual_key, key.scan_code, key.character);
    pm::input::key_released(key.virtual_key, key.scan_code, key.character);
}

constexpr pm::input::Key kTab{VK_TAB, 0x0F, '\t'};
constexpr pm::input::Key kLetterQ{0, 0x10, 'q'};  // no control has this mnemonic

struct CharCase {
    const char* pszName;
    pm::input::Key key;
    BOOL fNotebook;
    USHORT usFocusAfter;
};

class ZeqClientChar : public ZeqClientTest, public ::testing::WithParamInterface<CharCase> {};

// Keys reach the client from the focused control; keyboard navigation decides the result, keys it
// leaves unprocessed go to a bound notebook (its answer dropped), and quick help follows the focus.
TEST_P(ZeqClientChar, NavigationNotebookAndQuickHelp) {
    const CharCase& c = GetParam();
    const test_support::ModuleResources resources(QuickHelpStrings());
    ZeqNotebookPage page{};
    page.hwndNotebook = hwndRecorder;
    if (c.fNotebook) pInst->pNotebookPage = &page;
    WinSetFocus(HWND_DESKTOP, hwndPlain);
    Pump();
    aClientSeen.clear();

    TypeKey(c.key);
    Pump();

    EXPECT_EQ(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID), c.usFocusAfter);
    std::vector<const Seen*> aUnprocessed;
    for (const Seen& seen : aClientSeen) {
        if (seen.msg == WM_CHAR && seen.mr == 0) aUnprocessed.push_back(&seen);
    }
    ASSERT_GE(CountSeen(WM_CHAR), 2) << "press and release reach the client";
    EXPECT_FALSE(aUnprocessed.empty()) << "the release is never used";
    ASSERT_EQ(aRecorded.size(), c.fNotebook ? aUnprocessed.size() : 0u);
    for (std::size_t i = 0; i < aRecorded.size(); ++i) {
        EXPECT_EQ(aRecorded[i].msg, static_cast<ULONG>(WM_CHAR));
        EXPECT_EQ(aRecorded[i].mp1, aUnprocessed[i]->mp1);
        EXPECT_EQ(aRecorded[i].mp2, aUnprocessed[i]->mp2);
    }
    EXPECT_EQ(pInst->usHelpId, c.usFocusAfter);
    EXPECT_STREQ(szQuickHelpText, c.usFocusAfter == kPlainId ? "Plain" : "Default");
}

const CharCase kCharCases[] = {
    {"TabMovesFocus", kTab, FALSE, kDefaultId},
    {"TabWithNotebookForwardsOnlyTheRelease", kTab, TRUE, kDefaultId},
    {"UnknownLetter", kLetterQ, FALSE, kPlainId},
    {"UnknownLetterWithNotebook", kLetterQ, TRUE, kPlainId},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZeqClientChar, ::testing::ValuesIn(kCharCases),
                         [](const ::testing::TestParamInfo<CharCase>& caseInfo) {
                             return caseInfo.param.pszName;
                         });

// Tab is processed (TRUE) and never forwarded; whatever the notebook answers, an unprocessed key
// gives 0.
TEST_F(ZeqClientTest, CharResultIsNavigationsNotTheNotebooks) {
    ZeqNotebookPage page{};
    page.hwndNotebook = hwndRecorder;
    pInst->pNotebookPage = &page;
    mrRecorderChar = MRFROMLONG(0x99);
    WinSetFocus(HWND_DESKTOP, hwndPlain);
    Pump();
    aClientSeen.clear();
    TypeKey(kTab);
    Pump();
    bool fProcessed = false;
    for (const Seen& seen : aClientSeen) {
        if (seen.msg != WM_CHAR) continue;
        EXPECT_TRUE(seen.mr == 0 || LONGFROMMR(seen.mr) == TRUE) << LONGFROMMR(seen.mr);
        fProcessed = fProcessed || LONGFROMMR(seen.mr) == TRUE;
    }
    EXPECT_TRUE(fProcessed);
    EXPECT_EQ(pInst->mresult, nullptr) << "the frame put back the outer message's result";
}

// ---- Timers, moves, destruction ----

// The closing timer stops itself and posts WM_CLOSE to the client; other timers do nothing.
TEST_F(ZeqClientTest, ClosingTimer) {
    using std::chrono::milliseconds;
    ASSERT_TRUE(WinStartTimer(hab, hwndClient, 5, 10));
    ASSERT_TRUE(WinStartTimer(hab, hwndClient, ZEQ_TIMER_CLOSE, 10));
    for (int i = 0; i < 3; ++i) {
        pm::core::Clock::advance(milliseconds(10));
        Pump();
    }
    LONG cCloseTicks = 0, cOtherTicks = 0;
    for (const Seen& seen : aClientSeen) {
        if (seen.msg != WM_TIMER) continue;
        EXPECT_EQ(seen.mr, nullptr);
        (SHORT1FROMMP(seen.mp1) == ZEQ_TIMER_CLOSE ? cCloseTicks : cOtherTicks) += 1;
    }
    EXPECT_EQ(cCloseTicks, 1) << "the closing timer was not stopped";
    EXPECT_EQ(cOtherTicks, 3);
    EXPECT_EQ(CountSeen(WM_CLOSE), 1);
    EXPECT_TRUE(WinIsWindow(hab, hwndFrame));
    WinStopTimer(hab, hwndClient, 5);

    // Sent directly: any other id posts nothing.
    aClientSeen.clear();
    EXPECT_EQ(WinSendMsg(hwndClient, WM_TIMER, MPFROMSHORT(0x7FFE), 0), nullptr);
    Pump();
    EXPECT_EQ(CountSeen(WM_CLOSE), 0);
}

// WM_MOVE posts WM_PAINT to the client only with the repaint-on-move option.
TEST_F(ZeqClientTest, MoveRepaintsOnlyWithTheOption) {
    for (const USHORT fsOptions : {USHORT{0}, USHORT{ZEQ_OPT_SCALECHILDREN}, USHORT{ZEQ_OPT_MOVEPAINT},
                                   USHORT{ZEQ_OPT_MOVEPAINT | ZEQ_OPT_SCALECHILDREN}}) {
        Pump();
        pInst->fsOptions = fsOptions;
        ZeqDefClientProc(hwndClient, WM_MOVE, 0, 0);
        QMSG qmsg;
        const BOOL fPosted =
            WinPeekMsg(hab, &qmsg, hwndClient, WM_PAINT, WM_PAINT, PM_REMOVE) && qmsg.hwnd == hwndClient;
        EXPECT_EQ(fPosted, (fsOptions & ZEQ_OPT_MOVEPAINT) != 0) << fsOptions;
    }
}

// WM_SIZE rescales the children only with the resizing option, and gets the default processing in
// every case. 400 to 800 wide: x 10 -> 20, cx 60 -> 120; y and cy stay.
TEST_F(ZeqClientTest, SizeScalesTheChildrenOnlyWithTheOption) {
    const MPARAM mpOld = MPFROM2SHORT(400, 300), mpNew = MPFROM2SHORT(800, 300);
    for (const USHORT fsOptions : {USHORT{0}, USHORT{ZEQ_OPT_MOVEPAINT}, USHORT{ZEQ_OPT_SCALECHILDREN}}) {
        ASSERT_TRUE(WinSetWindowPos(hwndPlain, HWND_TOP, 10, 10, 60, 20, SWP_MOVE | SWP_SIZE | SWP_NOADJUST));
        pInst->fsOptions = fsOptions;
        EXPECT_EQ(ZeqDefClientProc(hwndClient, WM_SIZE, mpOld, mpNew),
                  WinDefWindowProc(hwndClient, WM_SIZE, mpOld, mpNew));
        const bool fScaled = (fsOptions & ZEQ_OPT_SCALECHILDREN) != 0;
        SWP swp{};
        WinQueryWindowPos(hwndPlain, &swp);
        EXPECT_EQ(swp.x, fScaled ? 20 : 10) << fsOptions;
        EXPECT_EQ(swp.cx, fScaled ? 120 : 60) << fsOptions;
        EXPECT_EQ(swp.y, 10) << fsOptions;
        EXPECT_EQ(swp.cy, 20) << fsOptions;
    }
}

// WM_DESTROY unregisters the frame and ends the record without the default processing; the real
// destruction later finds no record.
TEST_F(ZeqClientTest, DestroyUnregistersTheFrameAndFreesTheRecord) {
    ZeqRegisterFrame(hwndFrame);
    ASSERT_TRUE(ZeqIsAppFrame(hwndFrame));
    EXPECT_EQ(WinSendMsg(hwndClient, WM_DESTROY, 0, 0), nullptr);
    EXPECT_EQ(ZeqQueryInstance(hwndClient), nullptr);
    EXPECT_FALSE(ZeqIsAppFrame(hwndFrame));
    EXPECT_TRUE(WinIsWindow(hab, hwndClient));
    // Later messages have no record: the keys-help panel is no longer answered.
    EXPECT_EQ(WinSendMsg(hwndClient, HM_QUERY_KEYS_HELP, 0, 0), nullptr);
    WinDestroyWindow(hwndFrame);
}

// ---- The help manager's messages ----

TEST_F(ZeqClientTest, QueryKeysHelpAndExtHelpUndefined) {
    hwndHelp = hwndRecorder;
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndClient, HM_QUERY_KEYS_HELP, 0, 0)), ZEQ_PANEL_KEYS);
    EXPECT_TRUE(aRecorded.empty());
    // The general panel, whether the library has it or not.
    for (const BOOL fHasPanel : {FALSE, TRUE}) {
        aRecorded.clear();
        aPanels.clear();
        if (fHasPanel) aPanels.insert(ZEQ_PANEL_GENERAL);
        EXPECT_EQ(WinSendMsg(hwndClient, HM_EXT_HELP_UNDEFINED, 0, 0), nullptr);
        EXPECT_EQ(PanelsAsked(), std::vector<USHORT>{ZEQ_PANEL_GENERAL});
    }
}

struct SubitemCase {
    const char* pszName;
    SHORT sKind;
    USHORT usTopic;
    HWND ZeqClientTest::*pFocus;
    std::set<USHORT> aPanels;
    std::vector<USHORT> aAsked;
};

class ZeqClientSubitem : public ZeqClientTest, public ::testing::WithParamInterface<SubitemCase> {};

// The fall-back chains: panels asked for, in order, until one is shown.
TEST_P(ZeqClientSubitem, FallBack) {
    const SubitemCase& c = GetParam();
    hwndHelp = hwndRecorder;
    aPanels = c.aPanels;
    WinSetFocus(HWND_DESKTOP, this->*c.pFocus);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), this->*c.pFocus);
    const MRESULT mr = WinSendMsg(hwndClient, HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(c.sKind),
                                  MPFROM2SHORT(c.usTopic, 0x5555));
    EXPECT_EQ(LONGFROMMR(mr), static_cast<ULONG>(TRUE));
    EXPECT_EQ(PanelsAsked(), c.aAsked);
}

const SubitemCase kSubitemCases[] = {
    // A menu item: the topic, the frame, general help.
    {"MenuTopicHasPanel",
     HLPM_MENU,
     kMenuItem,
     &ZeqClientTest::hwndPlain,
     {kMenuItem, kFrameId},
     {kMenuItem}},
    {"MenuFramePanel",
     HLPM_MENU,
     kMenuItem,
     &ZeqClientTest::hwndPlain,
     {kFrameId, kPlainId},
     {kMenuItem, kFrameId}},
    {"MenuGeneral",
     HLPM_MENU,
     kMenuItem,
     &ZeqClientTest::hwndPlain,
     {kPlainId},
     {kMenuItem, kFrameId, 10000}},
    {"MenuGeneralMissingToo",
     HLPM_MENU,
     kMenuItem,
     &ZeqClientTest::hwndPlain,
     {},
     {kMenuItem, kFrameId, 10000}},
    // A window: the topic, then the focus window and its parents, the client skipped.
    {"WindowTopicHasPanel", HLPM_WINDOW, kPlainId, &ZeqClientTest::hwndPlain, {kPlainId}, {kPlainId}},
    {"WindowFocusPanel", HLPM_WINDOW, 555, &ZeqClientTest::hwndPlain, {kPlainId, kFrameId}, {555, kPlainId}},
    {"WindowFramePanel", HLPM_WINDOW, 555, &ZeqClientTest::hwndPlain, {kFrameId}, {555, kPlainId, kFrameId}},
    {"WindowThroughAGroup",
     HLPM_WINDOW,
     555,
     &ZeqClientTest::hwndInner,
     {kFrameId},
     {555, kInnerId, kGroupId, kFrameId}},
    {"WindowGeneral",
     HLPM_WINDOW,
     555,
     &ZeqClientTest::hwndInner,
     {},
     {555, kInnerId, kGroupId, kFrameId, 10000}},
    // A frame is served like a window; with the focus on the client only the frame is tried.
    {"FrameKind", HLPM_FRAME, kFrameId, &ZeqClientTest::hwndClient, {}, {kFrameId, kFrameId, 10000}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZeqClientSubitem, ::testing::ValuesIn(kSubitemCases),
                         [](const ::testing::TestParamInfo<SubitemCase>& caseInfo) {
                             return caseInfo.param.pszName;
                         });

// Without a help instance, or for a window that is none, the walk shows nothing.
TEST_F(ZeqClientTest, DisplayHelpForWindowNeedsAnInstanceAndAWindow) {
    hwndHelp = NULLHANDLE;
    ZeqDisplayHelpForWindow(hwndPlain);
    hwndHelp = hwndRecorder;
    ZeqDisplayHelpForWindow(NULLHANDLE);
    ZeqDisplayHelpForWindow(static_cast<HWND>(0x7FFFFF));
    EXPECT_TRUE(aRecorded.empty());
    // A window under the object window: it and the object window (both id 0) are tried, the
    // chain ends there, then general help.
    ZeqDisplayHelpForWindow(hwndRecorder);
    EXPECT_EQ(PanelsAsked(), (std::vector<USHORT>{0, 0, ZEQ_PANEL_GENERAL}));
}

// The message box's title and owner, seen from inside its loop, which Enter then ends.
struct BoxSeen {
    int cCalls = 0;
    std::string strTitle;
    HWND hwndOwner = NULLHANDLE;
};
BoxSeen boxSeen;

BOOL BoxHook(HAB, PQMSG, ULONG msgf) {
    if (msgf != MSGF_MESSAGEBOX || boxSeen.cCalls++ != 0) return FALSE;
    const HWND hwndBox = WinQueryActiveWindow(HWND_DESKTOP);
    CHAR sz[100] = "";
    WinQueryWindowText(hwndBox, sizeof sz, sz);
    boxSeen.strTitle = sz;
    boxSeen.hwndOwner = WinQueryWindow(hwndBox, QW_OWNER);
    TypeKey({VK_ENTER, 0x1C, '\r'});
    return FALSE;
}

PFN AsPfn(BOOL (*pfn)(HAB, PQMSG, ULONG)) { return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(pfn)); }

// Running out of memory ends help after a box owned by the client; other errors change nothing.
TEST_F(ZeqClientTest, HelpErrors) {
    HELPINIT helpinit{};
    helpinit.cb = sizeof(HELPINIT);
    helpinit.pszHelpLibraryName = const_cast<PSZ>("ZeqClientTest.NoSuchLibrary.Hlp");
    const HWND hwndInstance = WinCreateHelpInstance(hab, &helpinit);
    ASSERT_NE(hwndInstance, NULLHANDLE);
    hwndHelp = hwndInstance;
    boxSeen = {};
    ASSERT_TRUE(WinSetHook(hab, hmq, HK_MSGFILTER, AsPfn(BoxHook), NULLHANDLE));

    for (const ULONG ulError :
         {ULONG{HMERR_PANEL_NOT_FOUND}, ULONG{HMERR_OPEN_LIB_FILE}, ULONG{HMERR_HELPITEM_NOT_FOUND}}) {
        EXPECT_EQ(WinSendMsg(hwndClient, HM_ERROR, MPFROMLONG(ulError), 0), nullptr);
        EXPECT_EQ(hwndHelp, hwndInstance);
    }
    EXPECT_EQ(boxSeen.cCalls, 0);
    EXPECT_TRUE(WinIsWindow(hab, hwndInstance));

    EXPECT_EQ(WinSendMsg(hwndClient, HM_ERROR, MPFROMLONG(HMERR_NO_MEMORY), 0), nullptr);
    WinReleaseHook(hab, hmq, HK_MSGFILTER, AsPfn(BoxHook), NULLHANDLE);
    EXPECT_GT(boxSeen.cCalls, 0);
    EXPECT_EQ(boxSeen.strTitle, "Help Error");
    EXPECT_EQ(boxSeen.hwndOwner, hwndClient);
    EXPECT_EQ(hwndHelp, NULLHANDLE);
    EXPECT_FALSE(WinIsWindow(hab, hwndInstance));
}

}  // namespace
