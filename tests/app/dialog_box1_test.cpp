// The "Text" dialog's modal run inside one process: the program's dialog code over the
// resources nelk carries, with the run-time's hooks, beside a main window built from template
// 10004 with a client class of the test's own. A driver window (under the object window) acts from inside the
// runs, through messages it posts itself: it opens a second run inside the first, and ends each run as a user
// would, by "~Return" and by closing the frame.
#include "dialog_box1.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include "modal/zeq_hooks.h"
#include "nelk.h"
#include "nelk_ids.h"
#include "window/zeq_load.h"
#include "window/zeq_runtime.h"

namespace {

constexpr ULONG WM_OUTER_RUN = WM_USER + 1;  // inside the first run
constexpr ULONG WM_INNER_RUN = WM_USER + 2;  // inside the second
constexpr ULONG idWatchdog = 1;

struct DialogGlobals {
    HWND hwndFrame = NULLHANDLE;
    HWND hwndClient = NULLHANDLE;
    bool operator==(const DialogGlobals&) const = default;
};

DialogGlobals Current() { return {hwndDlgFrame, hwndDlgClient}; }

struct Seen {
    DialogGlobals outer, inner, outerAfterInner;
    HWND hwndActiveInOuter = NULLHANDLE, hwndActiveInInner = NULLHANDLE, hwndActiveAfterInner = NULLHANDLE;
    ULONG ulInnerResult = 99;
    int cMainPaints = 0;
    int cMainChars = 0;
    bool fEndOuterOnPaint = false;
    bool fWatchdogFired = false;
};

Seen seen;
HWND hwndMainClientOfTest = NULLHANDLE;

// The main window's client: counts its paints and the characters that reach it. Once armed, its
// next paint closes the dialog, so the outer run ends only when the main window was repainted
// inside it.
MRESULT fnwpMainClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: {
            RECTL rcl;
            const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
            WinFillRect(hps, &rcl, CLR_PALEGRAY);
            WinEndPaint(hps);
            ++seen.cMainPaints;
            if (seen.fEndOuterOnPaint) {
                seen.fEndOuterOnPaint = false;
                WinPostMsg(hwndDlgClient, WM_CLOSE, MPVOID, MPVOID);
            }
            return 0;
        }
        case WM_CHAR: ++seen.cMainChars; return MRFROMLONG(TRUE);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT fnwpDriver(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_OUTER_RUN:
            seen.outer = Current();
            seen.hwndActiveInOuter = WinQueryActiveWindow(HWND_DESKTOP);
            WinPostMsg(hwnd, WM_INNER_RUN, MPVOID, MPVOID);
            seen.ulInnerResult = DialogBox1Run(nullptr);
            seen.outerAfterInner = Current();
            seen.hwndActiveAfterInner = WinQueryActiveWindow(HWND_DESKTOP);
            // A key aimed at the main window (its client has the focus) is refused while the
            // dialog runs; a repaint is not.
            WinSetFocus(HWND_DESKTOP, hwndMainClientOfTest);
            WinPostMsg(hwndMainClientOfTest, WM_CHAR, MPFROMSH2CH(0, 1, 0), MPFROM2SHORT('x', 0));
            seen.fEndOuterOnPaint = true;
            WinInvalidateRect(hwndMainClientOfTest, nullptr, FALSE);
            return 0;
        case WM_INNER_RUN:
            seen.inner = Current();
            seen.hwndActiveInInner = WinQueryActiveWindow(HWND_DESKTOP);
            WinPostMsg(hwndDlgClient, WM_COMMAND, MPFROMSHORT(ID_BUTTON_RETURN),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
            return 0;
        case WM_TIMER:
            // Should the outer run not end by itself, the test ends it, and says so.
            WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, idWatchdog);
            seen.fWatchdogFired = true;
            DialogBox1Dismiss(7);
            return 0;
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

TEST(DialogBox1Run, NestedRunsRestoreEachOthersGlobalsAndTheMainWindowKeepsPainting) {
    habMain = WinInitialize(0);
    ASSERT_NE(habMain, NULLHANDLE);
    const HMQ hmq = WinCreateMsgQueue(habMain, 0);
    ASSERT_NE(hmq, NULLHANDLE);
    ZeqInitRuntime();
    ZeqInstallHooks(habMain, hmq);
    ASSERT_TRUE(WinRegisterClass(habMain, "MainWindow", fnwpMainClient, CS_SIZEREDRAW, 0));
    ASSERT_TRUE(WinRegisterClass(habMain, "TestDriver", fnwpDriver, 0, 0));

    const HWND hwndMain = ZeqLoadWindow(ID_MAIN_FRAME, NULLHANDLE, HWND_DESKTOP, NULLHANDLE, nullptr);
    ASSERT_NE(hwndMain, NULLHANDLE);
    hwndMainClientOfTest = WinWindowFromID(hwndMain, FID_CLIENT);
    WinSetWindowPos(hwndMain, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    const HWND hwndDriver = WinCreateWindow(HWND_OBJECT, "TestDriver", "", 0, 0, 0, 0, 0, NULLHANDLE,
                                            HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(hwndDriver, NULLHANDLE);
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hwndMain);

    WinPostMsg(hwndDriver, WM_OUTER_RUN, MPVOID, MPVOID);
    WinStartTimer(habMain, hwndDriver, idWatchdog, 5000);
    const int cPaintsBefore = seen.cMainPaints;
    const ULONG ulResult = DialogBox1Run(nullptr);

    EXPECT_FALSE(seen.fWatchdogFired) << "the outer run did not end when the main window repainted";
    EXPECT_EQ(ulResult, 0u);
    EXPECT_EQ(seen.ulInnerResult, 0u);
    EXPECT_GT(seen.cMainPaints, cPaintsBefore);
    EXPECT_EQ(seen.cMainChars, 0) << "a key reached the main window during the run";

    // Each run names its own dialog, active while it runs; the inner run gives the outer one's
    // back, and the outer run leaves none.
    EXPECT_NE(seen.outer.hwndFrame, NULLHANDLE);
    EXPECT_NE(seen.outer.hwndClient, NULLHANDLE);
    EXPECT_NE(seen.inner.hwndFrame, NULLHANDLE);
    EXPECT_NE(seen.inner.hwndFrame, seen.outer.hwndFrame);
    EXPECT_NE(seen.inner.hwndClient, seen.outer.hwndClient);
    EXPECT_EQ(seen.hwndActiveInOuter, seen.outer.hwndFrame);
    EXPECT_EQ(seen.hwndActiveInInner, seen.inner.hwndFrame);
    EXPECT_EQ(seen.outerAfterInner, seen.outer);
    EXPECT_EQ(seen.hwndActiveAfterInner, seen.outer.hwndFrame);
    EXPECT_FALSE(WinIsWindow(habMain, seen.inner.hwndFrame));
    EXPECT_EQ(Current(), DialogGlobals{});
    EXPECT_FALSE(WinIsWindow(habMain, seen.outer.hwndFrame));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hwndMain);

    WinDestroyWindow(hwndDriver);
    WinDestroyWindow(hwndMain);
    WinDestroyMsgQueue(hmq);
    WinTerminate(habMain);
}

}  // namespace
