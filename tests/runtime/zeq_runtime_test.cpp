// The run-time's one-time initialisation, raced by many threads through its entry points in a
// fresh process; the rounding of the character cell; dialog units to pixels, negative values
// included.
#include "window/zeq_runtime.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <atomic>
#include <iterator>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "fresh_process.h"
#include "modal/zeq_hooks.h"
#include "modal/zeq_modal.h"
#include "modal/zeq_threads.h"

namespace {

ULONG SlotOf(HMTX hmtx) { return hmtx & 0xFFFFu; }

// The entry points that initialise the run-time when nothing has yet, each as a thread with an
// anchor block and a queue calls it first.
ULONG ReturnZero(ZEQPARAM) { return 0; }

using PFNENTRY = void (*)(HAB hab, HMQ hmq);
const PFNENTRY apfnEntries[] = {
    [](HAB, HMQ) { ZeqInitRuntime(); },
    [](HAB hab, HMQ hmq) { ZeqInstallHooks(hab, hmq); },
    [](HAB, HMQ) {
        ZeqCallInQueueThread(reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(ReturnZero)), 0, NULLHANDLE);
    },
    [](HAB, HMQ) { ZeqQueryThreadQueue(0); },
    [](HAB, HMQ) {
        ZeqLockModal();
        ZeqUnlockModal();
    },
};

// Many threads enter the run-time together, through every entry point, in a process where nothing
// has initialised it; each must come back to the whole state. The platform hands out fresh
// semaphore slots in order, so a probe made before and one made after tell how many semaphores
// were created in between.
std::string RaceIntoInit() {
    HAB hab = WinInitialize(0);
    HMTX hmtxBefore = NULLHANDLE;
    DosCreateMutexSem(nullptr, &hmtxBefore, 0, FALSE);
    if (fRuntimeReady) return "initialised before any call";

    constexpr int cThreads = 16;
    std::latch latchStart(cThreads);
    std::atomic<int> cPartialStates{0};
    auto fnEnter = [&latchStart, &cPartialStates](PFNENTRY pfnEntry) {
        HAB habThread = WinInitialize(0);
        HMQ hmqThread = WinCreateMsgQueue(habThread, 0);
        latchStart.arrive_and_wait();
        pfnEntry(habThread, hmqThread);
        if (!fRuntimeReady || hmtxModal == NULLHANDLE || hmtxFrames == NULLHANDLE || atomProcess == 0 ||
            cxChar == 0 || cyChar == 0)
            ++cPartialStates;
        WinDestroyMsgQueue(hmqThread);
        WinTerminate(habThread);
    };
    std::vector<std::thread> aThreads;
    for (int i = 0; i < cThreads; ++i)
        aThreads.emplace_back(fnEnter, apfnEntries[i % std::size(apfnEntries)]);
    for (std::thread& thread : aThreads) thread.join();

    HMTX hmtxAfter = NULLHANDLE;
    DosCreateMutexSem(nullptr, &hmtxAfter, 0, FALSE);
    std::string strFault;
    if (cPartialStates != 0) strFault += "an entry point returned before the state was whole; ";
    if (!fRuntimeReady) strFault += "fRuntimeReady not set; ";
    if (SlotOf(hmtxModal) != SlotOf(hmtxBefore) + 1 || SlotOf(hmtxFrames) != SlotOf(hmtxBefore) + 2)
        strFault += "hmtxModal and hmtxFrames are not the two semaphores made next, in that order; ";
    if (SlotOf(hmtxAfter) != SlotOf(hmtxBefore) + 3) strFault += "more than one pair of semaphores made; ";

    const HATOMTBL hatomtbl = WinQuerySystemAtomTable();
    if (atomProcess == 0 || WinFindAtom(hatomtbl, "ZeqAtomProcess") != atomProcess)
        strFault += "atomProcess is not the system atom ZeqAtomProcess; ";
    if (WinQueryAtomUsage(hatomtbl, atomProcess) != 1) strFault += "the atom was added more than once; ";

    // The cell is the screen font's, rounded, with width and height where they belong.
    FONTMETRICS fm{};
    HPS hps = WinGetScreenPS(HWND_DESKTOP);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    if (fm.lAveCharWidth <= 0 || cxChar - fm.lAveCharWidth < 0 || cxChar - fm.lAveCharWidth > 1 ||
        cxChar % 2 != 0)
        strFault += "cxChar is not the screen font's average width rounded up to even; ";
    if (fm.lMaxBaselineExt <= 0 || cyChar - fm.lMaxBaselineExt < 0 || cyChar - fm.lMaxBaselineExt > 3 ||
        cyChar % 4 != 0)
        strFault += "cyChar is not the screen font's baseline extent rounded up to a multiple of 4; ";
    WinTerminate(hab);
    return strFault;
}

TEST(ZeqInitRuntime, ManyThreadsRacingInThroughItsEntryPointsCreateOnePairOfSemaphoresAndOneAtom) {
    runtime_test::ExpectInFreshProcess(RaceIntoInit);
}

TEST(ZeqCharCell, WidthRoundsUpToEvenAndHeightToAMultipleOfFour) {
    struct Case {
        LONG lAveCharWidth, lMaxBaselineExt;
        SHORT cxExpected, cyExpected;
    };
    const Case aCases[] = {
        {6, 14, 6, 16},
        {7, 13, 8, 16},
        {8, 16, 8, 16},
        {8, 17, 8, 20},
        {0, 0, 0, 0},
        {1, 1, 2, 4},
        // Only the low 16 bits of the metrics count.
        {0x10007, 0x1000D, 8, 16},
    };
    for (const Case& c : aCases) {
        FONTMETRICS fm{};
        fm.lAveCharWidth = c.lAveCharWidth;
        fm.lMaxBaselineExt = c.lMaxBaselineExt;
        SHORT cy = -1;
        SHORT cx = -1;
        ZeqCharCellFromMetrics(&fm, &cy, &cx);
        EXPECT_EQ(cx, c.cxExpected) << "average width " << c.lAveCharWidth;
        EXPECT_EQ(cy, c.cyExpected) << "baseline extent " << c.lMaxBaselineExt;
    }
}

TEST(ZeqCharCell, QueryStoresHeightThroughTheFirstArgument) {
    FONTMETRICS fm{};
    HPS hps = WinGetScreenPS(HWND_DESKTOP);
    ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
    WinReleasePS(hps);
    SHORT cyExpected = 0;
    SHORT cxExpected = 0;
    ZeqCharCellFromMetrics(&fm, &cyExpected, &cxExpected);
    ASSERT_NE(cxExpected, cyExpected) << "the screen font cannot tell the two apart";

    SHORT cy = 0;
    SHORT cx = 0;
    ZeqQueryCharCell(&cy, &cx);
    EXPECT_EQ(cy, cyExpected);
    EXPECT_EQ(cx, cxExpected);
}

// The conversion reads the process-wide cell; each case sets it and the fixture puts it back.
class ZeqDlgUnits : public ::testing::Test {
  protected:
    void SetUp() override {
        ZeqInitRuntime();
        cxSaved = cxChar;
        cySaved = cyChar;
    }
    void TearDown() override {
        cxChar = cxSaved;
        cyChar = cySaved;
    }
    SHORT cxSaved = 0;
    SHORT cySaved = 0;
};

TEST_F(ZeqDlgUnits, ConvertInThirtyTwoBitsTruncatingTowardZero) {
    struct Case {
        SHORT cx, cy, sUnits;
        LONG lX, lY;
    };
    const Case aCases[] = {
        {7, 7, 3, 5, 2},
        {7, 7, -3, -5, -2},  // toward zero: not -6 and -3
        {6, 16, 4, 6, 8},    // 4 units are one cell wide
        {6, 16, 8, 12, 16},  // 8 units are one cell high
        {6, 16, -10, -15, -20},
        {13, 13, -1, -3, -1},    // not -4 and -2
        {13, 13, -9, -29, -14},  // not -30 and -15
        {7, 7, 0, 0, 0},
        {16, 16, -32768, -131072, -65536},  // beyond 16 bits
        {32767, 32767, 32767, 268419072, 134209536},
    };
    for (const Case& c : aCases) {
        cxChar = c.cx;
        cyChar = c.cy;
        EXPECT_EQ(ZeqDlgUnitsToPixelsX(c.sUnits), c.lX) << c.sUnits << " units, cell width " << c.cx;
        EXPECT_EQ(ZeqDlgUnitsToPixelsY(c.sUnits), c.lY) << c.sUnits << " units, cell height " << c.cy;
    }
}

}  // namespace
