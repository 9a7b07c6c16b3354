/* The quick-help pop-up: a borderless one-line box that shows, follows and hides itself on the
 * ticks of the timer that tracking (re)starts. */
#include <cstring>

#include "quickhelp/zeq_quickhelp.h"

/* Layout constants. */
#define QH_PAD_X 8  /* added to the text width */
#define QH_PAD_Y 4  /* added to the text height */
#define QH_TEXT_X 4 /* text origin inside the pop-up */
#define QH_TEXT_Y 4
#define QH_BELOW 40  /* the pop-up's bottom edge lies this far below the pointer */
#define QH_MARGIN 10 /* kept free at the screen's right edge */
#define QH_ROUND 2   /* corner rounding, both ways */

LONG cxScreen = 0;
LONG cxQuickHelp = 0;
LONG cyQuickHelp = 0;
POINTL ptlQuickHelpLast = {0, 0};
BOOL fQuickHelpParked = FALSE;

static LONG QuickHelpTextLength(VOID) { return static_cast<LONG>(std::strlen(szQuickHelpText)); }

/* The timer stops, and no client's description is current any more: the next track, even of
 * the id a client tracked last, starts the timer again. */
static VOID QuickHelpStop(HWND hwnd) {
    WinStopTimer(habQuickHelp, hwnd, ZEQ_QUICKHELP_TIMER);
    hwndQuickHelpText = NULLHANDLE;
}

/* While parked, the first pointer movement away from where the last tick acted starts the timer
 * again. Every pointer movement reaches this thread's queue as a WM_MOUSEMOVE: for its windows,
 * the capture window or the desktop. Never discards the message. */
static BOOL QuickHelpMoveHook(HAB hab, PQMSG pQmsg, ULONG fs) {
    (VOID) fs;
    if (pQmsg->msg == WM_MOUSEMOVE &&
        (pQmsg->ptl.x != ptlQuickHelpLast.x || pQmsg->ptl.y != ptlQuickHelpLast.y))
        ZeqQuickHelpStartTimer(hab);
    return FALSE;
}

static PFN QuickHelpMoveHookFn(VOID) {
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(QuickHelpMoveHook));
}

/* An unmoved tick changes nothing, and every later tick would change nothing until the pointer
 * moves: so the timer is parked, stopped with a hook that starts it again at the first movement.
 * Quick help then behaves as if it had kept ticking, and a program at rest sleeps. Without the
 * hook (the queue's hook table full) the timer just keeps running. */
static VOID QuickHelpPark(HWND hwnd) {
    if (fQuickHelpParked || !WinSetHook(habQuickHelp, HMQ_CURRENT, HK_INPUT, QuickHelpMoveHookFn(), 0))
        return;
    fQuickHelpParked = TRUE;
    WinStopTimer(habQuickHelp, hwnd, ZEQ_QUICKHELP_TIMER);
}

VOID ZeqQuickHelpStartTimer(HAB hab) {
    if (fQuickHelpParked) {
        WinReleaseHook(hab, HMQ_CURRENT, HK_INPUT, QuickHelpMoveHookFn(), 0);
        fQuickHelpParked = FALSE;
    }
    WinStartTimer(hab, hwndQuickHelp, ZEQ_QUICKHELP_TIMER, ZEQ_QUICKHELP_PERIOD);
}

/* Shows the pop-up at the pointer, or hides it and stops the timer when the window under the
 * pointer has no description. A tick with the pointer where it last acted changes nothing (and
 * parks the timer). */
static VOID QuickHelpTick(HWND hwnd) {
    POINTL ptl;
    POINTL aptl[TXTBOX_COUNT] = {};

    WinQueryPointerPos(HWND_DESKTOP, &ptl);
    if (ptl.x == ptlQuickHelpLast.x && ptl.y == ptlQuickHelpLast.y) {
        QuickHelpPark(hwnd);
        return;
    }
    ptlQuickHelpLast = ptl;

    if (!ZeqQuickHelpTextUnderPointer()) {
        WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_HIDE);
        QuickHelpStop(hwnd);
        return;
    }

    const HPS hps = WinGetPS(hwnd);
    GpiQueryTextBox(hps, QuickHelpTextLength(), szQuickHelpText, TXTBOX_COUNT, aptl);
    WinReleasePS(hps);

    const LONG cx = aptl[TXTBOX_TOPRIGHT].x - aptl[TXTBOX_TOPLEFT].x + QH_PAD_X;
    const LONG cy = aptl[TXTBOX_TOPRIGHT].y - aptl[TXTBOX_BOTTOMRIGHT].y + QH_PAD_Y;
    /* Left edge at the pointer unless that runs into the right margin; no clamp on the left. */
    const LONG x = ptl.x + cx >= cxScreen - QH_MARGIN ? cxScreen - cx - QH_MARGIN : ptl.x;
    /* Below the pointer, but never under the screen's bottom; no clamp at the top. */
    const LONG y = ptl.y - QH_BELOW < 0 ? 0 : ptl.y - QH_BELOW;

    /* The window text is what the box shows, so that the dump and assistive technology read it;
     * painting draws `szQuickHelpText` itself. */
    WinSetWindowText(hwnd, szQuickHelpText);
    WinSetWindowPos(hwnd, HWND_TOP, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW);
    WinInvalidateRegion(hwnd, NULLHANDLE, FALSE);
}

/* The whole box, whatever the update rectangle: entry-field fill, black outline, black text. */
static VOID QuickHelpPaint(HWND hwnd) {
    RECTL rclUpdate;
    POINTL ptlOrigin = {0, 0};
    POINTL ptlCorner = {cxQuickHelp - 1, cyQuickHelp - 1};
    POINTL ptlText = {QH_TEXT_X, QH_TEXT_Y};

    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rclUpdate);
    GpiMove(hps, &ptlOrigin);
    GpiSetColor(hps, SYSCLR_ENTRYFIELD);
    GpiBox(hps, DRO_FILL, &ptlCorner, QH_ROUND, QH_ROUND);
    GpiSetColor(hps, CLR_BLACK);
    GpiBox(hps, DRO_OUTLINE, &ptlCorner, QH_ROUND, QH_ROUND);
    GpiCharStringAt(hps, &ptlText, QuickHelpTextLength(), szQuickHelpText);
    WinEndPaint(hps);
}

MRESULT fnwpQuickHelp(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE: cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN); return 0;
        case WM_TIMER: QuickHelpTick(hwnd); return 0; /* whatever the timer id */
        case WM_PAINT: QuickHelpPaint(hwnd); return 0;
        case WM_SIZE:
            cxQuickHelp = SHORT1FROMMP(mp2);
            cyQuickHelp = SHORT2FROMMP(mp2);
            return 0;
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
