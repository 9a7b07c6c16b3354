// The window registry, the modal stack and the modal loop. Lock order: `hmtxModal`, then
// `hmtxFrames` (see zeq_modal.h).
#include "modal/zeq_modal.h"

#include "window/zeq_frame.h"
#include "window/zeq_runtime.h"

HWND ahwndAppFrames[ZEQ_MAX_APP_FRAMES];
LONG cAppFrames = 0;
HWND ahwndModal[ZEQ_MAX_MODAL];
LONG iModalTop = 0;

// Initialises the run-time when that has not been done (which creates the semaphore), then
// waits for the semaphore while still running the messages sent to this thread.
static VOID RequestRuntimeMutex(const HMTX& hmtx) {
    ZeqEnsureRuntime();
    WinRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT);
}

VOID ZeqLockModal(VOID) { RequestRuntimeMutex(hmtxModal); }

VOID ZeqUnlockModal(VOID) { DosReleaseMutexSem(hmtxModal); }

VOID ZeqLockFrames(VOID) { RequestRuntimeMutex(hmtxFrames); }

VOID ZeqUnlockFrames(VOID) { DosReleaseMutexSem(hmtxFrames); }

// The registry slot below the high-water mark that holds `hwndFrame`, or -1. NULLHANDLE is no
// frame: it would otherwise match every empty slot. The caller holds `hmtxFrames`.
static LONG FindAppFrame(HWND hwndFrame) {
    if (hwndFrame == NULLHANDLE) return -1;
    for (LONG i = 0; i < cAppFrames; ++i) {
        if (ahwndAppFrames[i] == hwndFrame) return i;
    }
    return -1;
}

VOID ZeqRegisterFrame(HWND hwnd) {
    HWND hwndFrame = ZeqFrameOf(hwnd);
    if (hwndFrame == NULLHANDLE) return;
    ZeqLockFrames();
    // A full mark drops the registration even when removals have left empty slots below it.
    if (cAppFrames < ZEQ_MAX_APP_FRAMES) {
        LONG iFree = -1;
        BOOL fFound = FALSE;
        for (LONG i = 0; i < cAppFrames && !fFound; ++i) {
            if (ahwndAppFrames[i] == hwndFrame)
                fFound = TRUE;
            else if (ahwndAppFrames[i] == NULLHANDLE)
                iFree = i;  // the highest empty slot wins
        }
        if (!fFound) ahwndAppFrames[iFree >= 0 ? iFree : cAppFrames++] = hwndFrame;
    }
    ZeqUnlockFrames();
}

VOID ZeqUnregisterFrame(HWND hwnd) {
    HWND hwndFrame = ZeqFrameOf(hwnd);
    ZeqLockFrames();
    LONG i = FindAppFrame(hwndFrame);
    if (i >= 0) ahwndAppFrames[i] = NULLHANDLE;
    ZeqUnlockFrames();
}

BOOL ZeqIsAppFrame(HWND hwnd) {
    HWND hwndFrame = ZeqFrameOf(hwnd);
    ZeqLockFrames();
    BOOL fRegistered = FindAppFrame(hwndFrame) >= 0;
    ZeqUnlockFrames();
    return fRegistered;
}

VOID ZeqPushModal(HWND hwnd) {
    ZeqLockModal();
    // Slot 0 is never used, so a full stack has its top at the last slot.
    if (iModalTop < ZEQ_MAX_MODAL - 1) {
        HWND hwndFrame = ZeqFrameOf(hwnd);
        ahwndModal[++iModalTop] = hwndFrame;
        ZeqRegisterFrame(hwndFrame);
        HWND hwndClient = WinWindowFromID(hwndFrame, FID_CLIENT);
        HWND hwndItems = hwndClient != NULLHANDLE ? hwndClient : hwndFrame;
        WinSetFocus(HWND_DESKTOP, WinEnumDlgItem(hwndItems, NULLHANDLE, EDI_FIRSTTABITEM));
    }
    ZeqUnlockModal();
}

VOID ZeqPopModal(HWND hwnd) {
    ZeqLockModal();
    if (iModalTop > 0) {
        HWND hwndFrame = ZeqFrameOf(hwnd);
        for (LONG i = 1; i <= iModalTop; ++i) {
            if (ahwndModal[i] == hwndFrame) ahwndModal[i] = NULLHANDLE;
        }
        // Also drops the holes that earlier removals left just below the old top.
        while (iModalTop > 0 && ahwndModal[iModalTop] == NULLHANDLE) --iModalTop;
    }
    ZeqUnlockModal();
}

ULONG ZeqProcessModal(HWND hwnd) {
    HAB hab = WinQueryAnchorBlock(hwnd);
    QMSG qmsg{};
    ZeqPushModal(hwnd);
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    ZeqPopModal(hwnd);
    return SHORT1FROMMP(qmsg.mp1);
}

BOOL ZeqDismissModal(HWND hwnd, USHORT usResult) {
    return WinPostMsg(hwnd, WM_QUIT, MPFROMSHORT(usResult), nullptr);
}

BOOL ZeqRedirectToModal(HAB hab, HWND hwnd) {
    ZeqLockModal();
    HWND hwndDesktop = WinQueryDesktopWindow(hab, NULLHANDLE);
    HWND hwndTop = ahwndModal[iModalTop];
    BOOL fRedirected = FALSE;
    // With the stack empty (it may have emptied since the caller looked) there is no modal frame
    // to bring forward, and nothing is refused.
    if (hwndTop != NULLHANDLE) {
        // Climb from the window through its parents: the top modal frame lets the input through,
        // any other registered frame refuses it, the desktop (or no parent) lets it through.
        for (HWND hwndFrame = ZeqFrameOf(hwnd); hwndFrame != hwndTop; hwndFrame = ZeqFrameOf(hwnd)) {
            if (ZeqIsAppFrame(hwndFrame)) {
                WinSetWindowPos(hwndTop, HWND_TOP, 0, 0, 0, 0,
                                SWP_RESTORE | SWP_ACTIVATE | SWP_SHOW | SWP_ZORDER);
                fRedirected = TRUE;
                break;
            }
            hwnd = WinQueryWindow(hwndFrame, QW_PARENT);
            if (hwnd == NULLHANDLE || hwnd == hwndDesktop) break;
        }
    }
    ZeqUnlockModal();
    return fRedirected;
}
