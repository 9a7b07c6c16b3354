/* The input and message-filter hooks and the table of the messages they act on. */
#include "modal/zeq_hooks.h"

#include "modal/zeq_modal.h"
#include "modal/zeq_threads.h"
#include "window/zeq_frame.h"
#include "window/zeq_runtime.h"

namespace {

/* What a hook does with a message of a table row when its target is protected. */
enum ZeqBlock { zbPass, zbBlock, zbBlockBeep };

/* Whether a row's target is the window under the pointer or the focus window. */
enum ZeqTarget { ztPointer, ztFocus };

struct ZeqHookRow {
    ULONG msgFirst;
    ULONG msgLast;
    ZeqTarget target;
    ZeqBlock blkInput;
    ZeqBlock blkFilter;
};

/* The messages the hooks block; every other message passes both. */
const ZeqHookRow aHookRows[] = {
    {WM_BUTTON1DOWN, WM_BUTTON1DOWN, ztPointer, zbBlockBeep, zbBlockBeep},
    {WM_BUTTON2DOWN, WM_BUTTON2DOWN, ztPointer, zbBlockBeep, zbBlockBeep},
    {WM_BUTTON3DOWN, WM_BUTTON3DOWN, ztPointer, zbBlockBeep, zbBlockBeep},
    {WM_BUTTON1DBLCLK, WM_BUTTON1DBLCLK, ztPointer, zbBlockBeep, zbBlockBeep},
    {WM_BUTTON2DBLCLK, WM_BUTTON2DBLCLK, ztPointer, zbBlockBeep, zbBlockBeep},
    {WM_BUTTON3DBLCLK, WM_BUTTON3DBLCLK, ztPointer, zbBlockBeep, zbBlockBeep},
    {WM_BUTTON1UP, WM_BUTTON1UP, ztPointer, zbBlock, zbPass},
    {WM_BUTTON2UP, WM_BUTTON2UP, ztPointer, zbBlock, zbPass},
    {WM_BUTTON3UP, WM_BUTTON3UP, ztPointer, zbBlock, zbPass},
    {WM_BEGINDRAG, WM_ENDSELECT, ztPointer, zbBlock, zbPass},
    {WM_CHAR, WM_CHAR, ztFocus, zbBlockBeep, zbBlockBeep},
};

const ZeqHookRow* ZeqHookRowOf(ULONG msg) {
    for (const ZeqHookRow& row : aHookRows) {
        if (msg >= row.msgFirst && msg <= row.msgLast) return &row;
    }
    return nullptr;
}

/* The deepest window under a mouse message's pointer position (mp1, unsigned, in the message
 * window's coordinates); NULLHANDLE when there is none but the desktop. */
HWND ZeqPointerTarget(PQMSG pQmsg) {
    POINTL ptl = {SHORT1FROMMP(pQmsg->mp1), SHORT2FROMMP(pQmsg->mp1)};
    WinMapWindowPoints(pQmsg->hwnd, HWND_DESKTOP, &ptl, 1);
    const HWND hwnd = WinWindowFromPoint(HWND_DESKTOP, &ptl, TRUE);
    return hwnd == HWND_DESKTOP ? NULLHANDLE : hwnd;
}

/* The last step both hooks share: by the message's row and the hook's column, find the target
 * and ask `pfnProtects` whether it is protected; beep when a beeping row discards. */
BOOL ZeqBlockInput(HAB hab, PQMSG pQmsg, ZeqBlock ZeqHookRow::*pblk, BOOL (*pfnProtects)(HAB, HWND)) {
    const ZeqHookRow* prow = ZeqHookRowOf(pQmsg->msg);
    if (prow == nullptr || prow->*pblk == zbPass) return FALSE;
    HWND hwndTarget;
    if (prow->target == ztFocus) {
        hwndTarget = WinQueryFocus(HWND_DESKTOP);
        if (hwndTarget == NULLHANDLE) return TRUE;
    } else {
        hwndTarget = ZeqPointerTarget(pQmsg);
        if (hwndTarget == NULLHANDLE) return FALSE;
    }
    const BOOL fBlocked = pfnProtects(hab, hwndTarget);
    if (fBlocked && prow->*pblk == zbBlockBeep) WinAlarm(HWND_DESKTOP, WA_WARNING);
    return fBlocked;
}

template <typename Hook>
PFN ZeqHookAddress(Hook pfnHook) {
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(pfnHook));
}

}  // namespace

VOID ZeqInstallHooks(HAB hab, HMQ hmq) {
    ZeqEnsureRuntime();
    WinSetHook(hab, hmq, HK_INPUT, ZeqHookAddress(ZeqInputHook), NULLHANDLE);
    WinSetHook(hab, hmq, HK_MSGFILTER, ZeqHookAddress(ZeqMsgFilterHook), NULLHANDLE);
    /* A handle that is no queue has no thread to record. */
    MQINFO mqinfo = {};
    if (!WinQueryQueueInfo(hmq, &mqinfo, sizeof mqinfo) || mqinfo.tid >= ZEQ_MAX_THREADS) return;
    ahabThread[mqinfo.tid] = hab;
    ahmqThread[mqinfo.tid] = hmq;
}

BOOL ZeqInputHook(HAB hab, PQMSG pQmsg, ULONG fs) {
    if (pQmsg->msg == atomProcess) {
        ZeqRunPostedCall(pQmsg);
        return TRUE;
    }
    if (fs == PM_NOREMOVE || pQmsg->hwnd == NULLHANDLE) return FALSE;

    /* Slot 0 is never written, so an empty stack reads NULLHANDLE too. */
    ZeqLockModal();
    const HWND hwndTop = ahwndModal[iModalTop];
    ZeqUnlockModal();
    if (hwndTop == NULLHANDLE || pQmsg->hwnd == hwndTop) return FALSE;

    if (WinQueryCapture(HWND_DESKTOP) != NULLHANDLE || WinQuerySysModalWindow(HWND_DESKTOP) != NULLHANDLE) {
        return FALSE;
    }
    return ZeqBlockInput(hab, pQmsg, &ZeqHookRow::blkInput, ZeqRedirectToModal);
}

BOOL ZeqMsgFilterHook(HAB hab, PQMSG pQmsg, ULONG msgf) {
    if (msgf != MSGF_DIALOGBOX && msgf != MSGF_MESSAGEBOX) return FALSE;
    if (pQmsg->hwnd == NULLHANDLE || WinQuerySysModalWindow(HWND_DESKTOP) != NULLHANDLE) return FALSE;
    return ZeqBlockInput(hab, pQmsg, &ZeqHookRow::blkFilter, ZeqIsInAppFrame);
}

BOOL ZeqIsInAppFrame(HAB hab, HWND hwnd) {
    const HWND hwndDesktop = WinQueryDesktopWindow(hab, NULLHANDLE);
    for (;;) {
        const HWND hwndFrame = ZeqFrameOf(hwnd);
        if (ZeqIsAppFrame(hwndFrame)) return TRUE;
        hwnd = WinQueryWindow(hwndFrame, QW_PARENT);
        if (hwnd == hwndDesktop || hwnd == NULLHANDLE) return FALSE;
    }
}
