// The default push button's emphasis in a client window: where it is, taking it away, giving it
// back to the remembered default, and moving it with the focus.
#include "window/zeq_dlgchar.h"
#include "window/zeq_instance.h"

ULONG ZeqQueryDlgCode(HWND hwndChild) {
    QMSG qmsgScratch = {};  // the sender's scratch record: nothing in it is meaningful
    return LONGFROMMR(WinSendMsg(hwndChild, WM_QUERYDLGCODE, MPFROMP(&qmsgScratch), MPVOID)) & 0xFFu;
}

HWND ZeqFindDefaultButton(HWND hwnd) {
    for (HWND hwndChild = WinQueryWindow(hwnd, QW_TOP); hwndChild != NULLHANDLE;
         hwndChild = WinQueryWindow(hwndChild, QW_NEXT)) {
        if ((ZeqQueryDlgCode(hwndChild) & DLGC_DEFAULT) != 0) return hwndChild;
    }
    return NULLHANDLE;
}

VOID ZeqClearDefaultEmphasis(HWND hwnd) {
    for (HWND hwndChild = WinQueryWindow(hwnd, QW_TOP); hwndChild != NULLHANDLE;
         hwndChild = WinQueryWindow(hwndChild, QW_NEXT)) {
        if ((ZeqQueryDlgCode(hwndChild) & DLGC_DEFAULT) != 0) {
            WinSendMsg(hwndChild, BM_SETDEFAULT, MPFROMSHORT(FALSE), MPVOID);
        }
    }
}

VOID ZeqRestoreDefaultButton(HWND hwnd) {
    const ZeqInstance* pInst = ZeqQueryInstance(hwnd);
    if (pInst == nullptr || pInst->hwndDefault == NULLHANDLE) {
        ZeqClearDefaultEmphasis(hwnd);
        return;
    }
    if (ZeqFindDefaultButton(hwnd) == pInst->hwndDefault) return;
    ZeqClearDefaultEmphasis(hwnd);
    WinSendMsg(pInst->hwndDefault, BM_SETDEFAULT, MPFROMSHORT(TRUE), MPVOID);
}

VOID ZeqSetDefaultEmphasis(HWND hwnd, HWND hwndTarget) {
    const ULONG ulCode = ZeqQueryDlgCode(hwndTarget);
    if ((ulCode & DLGC_DEFAULT) != 0) return;  // it carries the emphasis already
    if ((ulCode & DLGC_PUSHBUTTON) != 0) {
        ZeqClearDefaultEmphasis(hwnd);
        WinSendMsg(hwndTarget, BM_SETDEFAULT, MPFROMSHORT(TRUE), MPVOID);
        return;
    }
    ZeqRestoreDefaultButton(hwnd);
}
