// The window registry and the modal stack: the frame rule, slot reuse and the 2048 mark, pushing
// and popping with holes and the 1023 cap, where the focus goes, which windows
// `ZeqRedirectToModal` refuses, and `ZeqProcessModal` ended by `ZeqDismissModal`, nested.
//
// Both tables are process-wide. Each test undoes its pushes and registrations; removals leave
// holes, so the registry tests reason from where their own frames landed, and the tests that
// fill the registry for good, or race two threads into it, run in a process of their own.
#include "modal/zeq_modal.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "fresh_process.h"
#include "support/platform_fixture.h"

namespace {

constexpr ULONG kDriveNested = WM_USER + 1;

// A frame with, when asked, a client (id FID_CLIENT); a tab-stop push button goes into the client,
// or into the frame itself without one.
struct TestFrame {
    HWND hwndFrame = NULLHANDLE;
    HWND hwndClient = NULLHANDLE;
    HWND hwndButton = NULLHANDLE;
};

class ZeqModal : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_EQ(iModalTop, 0) << "an earlier test left frames on the modal stack";
    }
    void TearDown() override {
        for (const TestFrame& f : aFrames) {
            ZeqPopModal(f.hwndFrame);
            ZeqUnregisterFrame(f.hwndFrame);
            WinDestroyWindow(f.hwndFrame);
        }
        PlatformTest::TearDown();
    }

    TestFrame MakeFrame(BOOL fClient = TRUE) {
        TestFrame f;
        const LONG x = 20 * static_cast<LONG>(aFrames.size());
        f.hwndFrame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, x, x, 200, 150, NULLHANDLE,
                                      HWND_TOP, 1, nullptr, nullptr);
        HWND hwndParent = f.hwndFrame;
        if (fClient) {
            f.hwndClient = WinCreateWindow(f.hwndFrame, WC_STATIC, "", WS_VISIBLE, 0, 0, 200, 150,
                                           f.hwndFrame, HWND_TOP, FID_CLIENT, nullptr, nullptr);
            hwndParent = f.hwndClient;
        }
        // A control without a tab stop first, so the focus has to skip it.
        WinCreateWindow(hwndParent, WC_STATIC, "label", WS_VISIBLE | SS_TEXT, 5, 60, 50, 20, hwndParent,
                        HWND_TOP, 9, nullptr, nullptr);
        f.hwndButton = WinCreateWindow(hwndParent, WC_BUTTON, "b", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 5,
                                       5, 50, 20, hwndParent, HWND_TOP, 10, nullptr, nullptr);
        aFrames.push_back(f);
        return f;
    }

    std::vector<TestFrame> aFrames;
};

LONG SlotOf(HWND hwndFrame) {
    const HWND* phwnd = std::find(ahwndAppFrames, ahwndAppFrames + cAppFrames, hwndFrame);
    return phwnd == ahwndAppFrames + cAppFrames ? -1 : static_cast<LONG>(phwnd - ahwndAppFrames);
}

LONG EntriesOf(HWND hwndFrame) {
    return static_cast<LONG>(std::count(ahwndAppFrames, ahwndAppFrames + cAppFrames, hwndFrame));
}

TEST_F(ZeqModal, ClientAndFrameNameOneRegistryEntry) {
    const TestFrame a = MakeFrame();
    const TestFrame b = MakeFrame();
    ZeqRegisterFrame(a.hwndClient);
    ZeqRegisterFrame(a.hwndFrame);
    EXPECT_EQ(EntriesOf(a.hwndFrame), 1);
    EXPECT_EQ(EntriesOf(a.hwndClient), 0);
    EXPECT_TRUE(ZeqIsAppFrame(a.hwndFrame));
    EXPECT_TRUE(ZeqIsAppFrame(a.hwndClient));
    // Only FID_CLIENT maps to the parent: a control stands for itself.
    EXPECT_FALSE(ZeqIsAppFrame(a.hwndButton));
    EXPECT_FALSE(ZeqIsAppFrame(b.hwndFrame));

    ZeqUnregisterFrame(a.hwndClient);
    EXPECT_FALSE(ZeqIsAppFrame(a.hwndFrame));
    EXPECT_EQ(SlotOf(a.hwndFrame), -1);
    // The removal left an empty slot; NULLHANDLE is still no frame.
    EXPECT_FALSE(ZeqIsAppFrame(NULLHANDLE));
}

TEST_F(ZeqModal, RegistrationReusesTheHighestEmptySlotBelowTheMark) {
    const TestFrame a = MakeFrame();
    const TestFrame b = MakeFrame();
    const TestFrame c = MakeFrame();
    const TestFrame d = MakeFrame();
    const TestFrame e = MakeFrame();
    for (const TestFrame& f : {a, b, c}) ZeqRegisterFrame(f.hwndFrame);
    const LONG iA = SlotOf(a.hwndFrame);
    const LONG iB = SlotOf(b.hwndFrame);
    ASSERT_GE(iA, 0);
    ASSERT_GE(iB, 0);
    const LONG cMark = cAppFrames;

    ZeqUnregisterFrame(a.hwndFrame);
    ZeqUnregisterFrame(b.hwndFrame);
    ZeqRegisterFrame(d.hwndFrame);
    EXPECT_EQ(SlotOf(d.hwndFrame), std::max(iA, iB));
    ZeqRegisterFrame(e.hwndFrame);
    EXPECT_EQ(SlotOf(e.hwndFrame), std::min(iA, iB));
    EXPECT_EQ(cAppFrames, cMark);
}

// Stands-in for frames: handles of no window, whose id reads as 0, so each is its own frame.
std::string FillTheRegistry() {
    const HWND hwndFirst = 0x7FFF0000u;
    for (ULONG i = 0; i < ZEQ_MAX_APP_FRAMES; ++i) ZeqRegisterFrame(hwndFirst + i);
    if (cAppFrames != ZEQ_MAX_APP_FRAMES) return "2048 frames did not fill the registry";
    if (!ZeqIsAppFrame(hwndFirst + ZEQ_MAX_APP_FRAMES - 1)) return "the last slot was not used";
    ZeqUnregisterFrame(hwndFirst + 5);
    ZeqRegisterFrame(hwndFirst + ZEQ_MAX_APP_FRAMES);
    std::string strFault;
    if (ZeqIsAppFrame(hwndFirst + ZEQ_MAX_APP_FRAMES)) strFault += "registered past the mark of 2048; ";
    if (ahwndAppFrames[5] != NULLHANDLE) strFault += "the emptied slot was filled; ";
    if (cAppFrames != ZEQ_MAX_APP_FRAMES) strFault += "the mark moved; ";
    return strFault;
}

TEST(ZeqRegistry, AtTheMarkOf2048RegistrationsAreDroppedDespiteEmptySlots) {
    runtime_test::ExpectInFreshProcess(FillTheRegistry);
}

// Two threads register, look up, unregister and register again 300 stand-in frames each, at the
// same time. Each one unregisters before it registers again, so there is always a hole for the
// new registration and the mark ends at 600: nothing is lost, doubled or put past the mark.
std::string RegisterFromTwoThreads() {
    constexpr ULONG cEach = 300;
    const HWND ahwndFirst[2] = {0x7FFE0000u, 0x7FFD0000u};
    std::latch latchStart(2);
    std::latch latchRegistered(2);
    std::atomic<int> cUnseen{0};
    auto fnRun = [&](HWND hwndFirst) {
        const HAB hab = WinInitialize(0);
        latchStart.arrive_and_wait();
        for (ULONG i = 0; i < cEach; ++i) ZeqRegisterFrame(hwndFirst + i);
        for (ULONG i = 0; i < cEach; ++i)
            if (!ZeqIsAppFrame(hwndFirst + i)) ++cUnseen;
        latchRegistered.arrive_and_wait();
        for (ULONG i = 0; i < cEach; i += 2) ZeqUnregisterFrame(hwndFirst + i);
        for (ULONG i = 0; i < cEach; i += 2) ZeqRegisterFrame(hwndFirst + i);
        WinTerminate(hab);
    };
    std::thread thread1(fnRun, ahwndFirst[0]);
    std::thread thread2(fnRun, ahwndFirst[1]);
    thread1.join();
    thread2.join();

    std::string strFault;
    if (cUnseen != 0)
        strFault += std::to_string(cUnseen.load()) + " frames not seen right after registering; ";
    if (cAppFrames != 2 * static_cast<LONG>(cEach))
        strFault += "the mark is " + std::to_string(cAppFrames) + "; ";
    for (const HWND hwndFirst : ahwndFirst)
        for (ULONG i = 0; i < cEach; ++i)
            if (EntriesOf(hwndFirst + i) != 1) {
                strFault += "a frame has " + std::to_string(EntriesOf(hwndFirst + i)) + " entries; ";
                return strFault;
            }
    return strFault;
}

TEST(ZeqRegistry, TwoThreadsRegisteringAtOnceLoseAndDoubleNothing) {
    runtime_test::ExpectInFreshProcess(RegisterFromTwoThreads);
}

TEST_F(ZeqModal, PushRegistersAndFocusesTheFirstTabStopItem) {
    for (const BOOL fClient : {TRUE, FALSE}) {
        const TestFrame f = MakeFrame(fClient);
        WinSetFocus(HWND_DESKTOP, NULLHANDLE);
        ZeqPushModal(f.hwndFrame);
        EXPECT_EQ(iModalTop, 1);
        EXPECT_EQ(ahwndModal[1], f.hwndFrame);
        EXPECT_TRUE(ZeqIsAppFrame(f.hwndFrame));
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), f.hwndButton) << (fClient ? "in the client" : "in the frame");
        ZeqPopModal(f.hwndFrame);
        EXPECT_EQ(iModalTop, 0);
        EXPECT_TRUE(ZeqIsAppFrame(f.hwndFrame)) << "popping unregistered the frame";
    }
}

TEST_F(ZeqModal, PushingTwiceGivesTwoEntriesThatOnePopRemoves) {
    const TestFrame f = MakeFrame();
    ZeqPushModal(f.hwndClient);
    ZeqPushModal(f.hwndFrame);
    EXPECT_EQ(iModalTop, 2);
    EXPECT_EQ(ahwndModal[1], f.hwndFrame);
    EXPECT_EQ(ahwndModal[2], f.hwndFrame);
    EXPECT_EQ(EntriesOf(f.hwndFrame), 1);
    ZeqPopModal(f.hwndClient);
    EXPECT_EQ(iModalTop, 0);
    EXPECT_EQ(ahwndModal[1], NULLHANDLE);
    EXPECT_EQ(ahwndModal[2], NULLHANDLE);
}

TEST_F(ZeqModal, PoppingBelowTheTopLeavesAHoleThatTheTopsPopDrops) {
    const TestFrame a = MakeFrame();
    const TestFrame b = MakeFrame();
    const TestFrame c = MakeFrame();
    const TestFrame d = MakeFrame();
    for (const TestFrame& f : {a, b, c}) ZeqPushModal(f.hwndFrame);

    ZeqPopModal(b.hwndFrame);
    EXPECT_EQ(iModalTop, 3);
    EXPECT_EQ(ahwndModal[2], NULLHANDLE);
    EXPECT_EQ(ahwndModal[3], c.hwndFrame);

    ZeqPopModal(d.hwndFrame);  // not on the stack
    EXPECT_EQ(iModalTop, 3);
    EXPECT_EQ(ahwndModal[1], a.hwndFrame);
    EXPECT_EQ(ahwndModal[3], c.hwndFrame);

    ZeqPopModal(c.hwndFrame);
    EXPECT_EQ(iModalTop, 1);
    EXPECT_EQ(ahwndModal[1], a.hwndFrame);
    EXPECT_EQ(ahwndModal[0], NULLHANDLE);
}

TEST_F(ZeqModal, PushOnAStackOf1023IsDropped) {
    const TestFrame f = MakeFrame();
    const TestFrame g = MakeFrame();
    for (LONG i = 0; i < ZEQ_MAX_MODAL - 1; ++i) ZeqPushModal(f.hwndFrame);
    ASSERT_EQ(iModalTop, 1023);
    WinSetFocus(HWND_DESKTOP, NULLHANDLE);

    ZeqPushModal(g.hwndFrame);
    EXPECT_EQ(iModalTop, 1023);
    EXPECT_EQ(ahwndModal[1023], f.hwndFrame);
    EXPECT_FALSE(ZeqIsAppFrame(g.hwndFrame));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), NULLHANDLE);

    ZeqPopModal(f.hwndFrame);
    EXPECT_EQ(iModalTop, 0);
}

TEST_F(ZeqModal, RedirectRefusesOnlyOtherRegisteredFrames) {
    const TestFrame modal = MakeFrame();
    const TestFrame other = MakeFrame();
    const TestFrame outside = MakeFrame();
    ZeqRegisterFrame(other.hwndFrame);
    ZeqPushModal(modal.hwndFrame);

    struct Case {
        const char* pszWhat;
        HWND hwnd;
        BOOL fRefused;
    };
    const Case aCases[] = {
        {"a control of the modal frame's client", modal.hwndButton, FALSE},
        {"the modal frame's client", modal.hwndClient, FALSE},
        {"the modal frame", modal.hwndFrame, FALSE},
        {"a control of another registered frame", other.hwndButton, TRUE},
        {"another registered frame's client", other.hwndClient, TRUE},
        {"another registered frame", other.hwndFrame, TRUE},
        {"a control of an unregistered frame", outside.hwndButton, FALSE},
        {"the desktop", HWND_DESKTOP, FALSE},
        {"no window", NULLHANDLE, FALSE},
    };
    for (const Case& c : aCases) {
        WinSetWindowPos(outside.hwndFrame, HWND_TOP, 0, 0, 0, 0, SWP_ACTIVATE | SWP_ZORDER);
        ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), outside.hwndFrame);
        EXPECT_EQ(ZeqRedirectToModal(hab, c.hwnd), c.fRefused) << c.pszWhat;
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), c.fRefused ? modal.hwndFrame : outside.hwndFrame)
            << c.pszWhat;
    }

    // With the stack empty there is no modal frame to bring forward, and nothing is refused.
    ZeqPopModal(modal.hwndFrame);
    EXPECT_FALSE(ZeqRedirectToModal(hab, other.hwndButton));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), outside.hwndFrame);
}

TEST_F(ZeqModal, ProcessModalReturnsTheLowSixteenBitsOfTheQuit) {
    const TestFrame f = MakeFrame();
    struct Case {
        BOOL fDismiss;  // through ZeqDismissModal, else a WM_QUIT posted to the queue
        ULONG ulValue;
        ULONG ulExpected;
    };
    const Case aCases[] = {
        {TRUE, 0, 0},
        {TRUE, 1, 1},
        {TRUE, 0x8000, 0x8000},
        {TRUE, 65535, 65535},
        {FALSE, 0x12345678, 0x5678},
        {FALSE, 0xFFFF0000, 0},
    };
    for (const Case& c : aCases) {
        if (c.fDismiss)
            ASSERT_TRUE(ZeqDismissModal(f.hwndClient, static_cast<USHORT>(c.ulValue)));
        else
            ASSERT_TRUE(WinPostQueueMsg(hmq, WM_QUIT, MPFROMLONG(c.ulValue), nullptr));
        EXPECT_EQ(ZeqProcessModal(f.hwndClient), c.ulExpected) << c.ulValue;
        EXPECT_EQ(iModalTop, 0);
        EXPECT_TRUE(WinIsWindow(hab, f.hwndFrame)) << "the loop destroyed its window";
    }
}

// Run inside the outer modal loop: the inner loop for the second frame, then the outer's end.
struct Nested {
    HWND hwndOuter, hwndInner;
    LONG iTopSeen;
    HWND hwndTopSeen;
    ULONG ulInner;
    LONG iTopAfterInner;
    HWND hwndTopAfterInner;
};
Nested g_nested;

MRESULT fnwpDriver(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != kDriveNested) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    g_nested.iTopSeen = iModalTop;
    g_nested.hwndTopSeen = ahwndModal[iModalTop];
    ZeqDismissModal(g_nested.hwndInner, 0xBEEF);
    g_nested.ulInner = ZeqProcessModal(g_nested.hwndInner);
    g_nested.iTopAfterInner = iModalTop;
    g_nested.hwndTopAfterInner = ahwndModal[iModalTop];
    ZeqDismissModal(g_nested.hwndOuter, 0x1234);
    return nullptr;
}

TEST_F(ZeqModal, NestedLoopsEachReturnTheirOwnDismissal) {
    const TestFrame outer = MakeFrame();
    const TestFrame inner = MakeFrame();
    ASSERT_TRUE(WinRegisterClass(hab, "ZeqModalTest.Driver", fnwpDriver, 0, 0));
    const HWND hwndDriver = WinCreateWindow(outer.hwndClient, "ZeqModalTest.Driver", "", 0, 0, 0, 1, 1,
                                            NULLHANDLE, HWND_TOP, 20, nullptr, nullptr);
    ASSERT_NE(hwndDriver, NULLHANDLE);
    g_nested = Nested{outer.hwndFrame, inner.hwndFrame, -1, NULLHANDLE, 0, -1, NULLHANDLE};

    ASSERT_TRUE(WinPostMsg(hwndDriver, kDriveNested, nullptr, nullptr));
    EXPECT_EQ(ZeqProcessModal(outer.hwndFrame), 0x1234u);
    EXPECT_EQ(g_nested.iTopSeen, 1);
    EXPECT_EQ(g_nested.hwndTopSeen, outer.hwndFrame);
    EXPECT_EQ(g_nested.ulInner, 0xBEEFu);
    EXPECT_EQ(g_nested.iTopAfterInner, 1);
    EXPECT_EQ(g_nested.hwndTopAfterInner, outer.hwndFrame);
    EXPECT_EQ(iModalTop, 0);
}

}  // namespace
