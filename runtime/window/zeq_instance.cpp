// The instance record's lifetime, the message frame, the message mapping and the dispatcher
// contract (see zeq_instance.h).
#include "window/zeq_instance.h"

#include <cstdlib>

#include "window/zeq_client.h"

// The fields of one message's frame, as saved around a nested message.
struct ZeqSavedFrame {
    USHORT msg;
    MPARAM mp1;
    MPARAM mp2;
    MRESULT mresult;
    USHORT usCmd;
    USHORT usNotify;
    HWND hwndCtl;
    USHORT fsHandled;  // the ZEQ_STATE_HANDLED bit of `fsState`
};

// A new zero-filled record for `hwnd`, or NULL. A record the window word cannot hold (a class
// with fewer than 8 bytes of window words) is freed at once: the window then has none, as when
// the allocation fails, instead of a record nothing would ever free.
static ZeqInstance* CreateInstance(HWND hwnd) {
    ZeqInstance* pInst = static_cast<ZeqInstance*>(std::calloc(1, sizeof(ZeqInstance)));
    if (pInst != nullptr && !WinSetWindowPtr(hwnd, QWL_USER, pInst)) {
        std::free(pInst);
        pInst = nullptr;
    }
    return pInst;
}

// Calls a class's dispatcher or close action; FALSE when it destroyed the window and freed the
// record with it, so that the caller reads nothing more from the record.
static BOOL RunAction(ZeqInstance* pInst, PFNZEQACTION pfnAction) {
    const HWND hwnd = pInst->hwnd;
    pfnAction(pInst);
    return ZeqQueryInstance(hwnd) == pInst;
}

ZeqInstance* ZeqQueryInstance(HWND hwnd) {
    return static_cast<ZeqInstance*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

VOID ZeqFreeInstance(HWND hwnd) {
    ZeqInstance* pInst = ZeqQueryInstance(hwnd);
    if (pInst == nullptr) return;
    WinSetWindowPtr(hwnd, QWL_USER, nullptr);
    std::free(pInst);
}

MRESULT ZeqFrameMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, PFNZEQMESSAGE pfnMessage) {
    ZeqInstance* pInst = ZeqQueryInstance(hwnd);
    if (pInst == nullptr && msg == WM_CREATE) pInst = CreateInstance(hwnd);
    if (pInst == nullptr) return ZeqDefClientProc(hwnd, msg, mp1, mp2);

    const ZeqSavedFrame frame = {.msg = pInst->msg,
                                 .mp1 = pInst->mp1,
                                 .mp2 = pInst->mp2,
                                 .mresult = pInst->mresult,
                                 .usCmd = pInst->usCmd,
                                 .usNotify = pInst->usNotify,
                                 .hwndCtl = pInst->hwndCtl,
                                 .fsHandled = static_cast<USHORT>(pInst->fsState & ZEQ_STATE_HANDLED)};
    pInst->hwnd = hwnd;
    pInst->msg = static_cast<USHORT>(msg);
    pInst->mp1 = mp1;
    pInst->mp2 = mp2;
    pInst->mresult = 0;
    pInst->usCmd = 0;
    pInst->usNotify = 0;

    const MRESULT mresult = pfnMessage(pInst);

    // The message may have destroyed the window, and the record with it: then there is nothing
    // to put back.
    pInst = ZeqQueryInstance(hwnd);
    if (pInst != nullptr) {
        pInst->msg = frame.msg;
        pInst->mp1 = frame.mp1;
        pInst->mp2 = frame.mp2;
        pInst->mresult = frame.mresult;
        pInst->usCmd = frame.usCmd;
        pInst->usNotify = frame.usNotify;
        pInst->hwndCtl = frame.hwndCtl;
        // The handled bit belongs to the command being handled: a nested message's dispatcher
        // must not decide whether the outer command goes on to `ZeqDefClientProc` or, for
        // WM_CLOSE, to the close action. The other state bits are lasting.
        pInst->fsState = static_cast<USHORT>((pInst->fsState & ~ZEQ_STATE_HANDLED) | frame.fsHandled);
    }
    return mresult;
}

MRESULT ZeqMapMessage(ZeqInstance* pInst, PFNZEQACTION pfnCommand, PFNZEQACTION pfnClose) {
    switch (pInst->msg) {
        case WM_COMMAND:
        case WM_SYSCOMMAND:
        case WM_HELP:
            pInst->usCmd = SHORT1FROMMP(pInst->mp1);
            pInst->usNotify = 0;
            if (!RunAction(pInst, pfnCommand)) return 0;
            if (!(pInst->fsState & ZEQ_STATE_HANDLED))
                return ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
            return pInst->mresult;
        case WM_CONTROL:
            pInst->usCmd = SHORT1FROMMP(pInst->mp1);
            pInst->usNotify = SHORT2FROMMP(pInst->mp1);
            return RunAction(pInst, pfnCommand) ? pInst->mresult : 0;
        case WM_VSCROLL:
        case WM_HSCROLL:
            pInst->usCmd = SHORT1FROMMP(pInst->mp1);
            pInst->usNotify = SHORT2FROMMP(pInst->mp2);
            // The frame's own scroll bars are the frame's business, not a command of the class.
            if (pInst->usCmd == FID_VERTSCROLL || pInst->usCmd == FID_HORZSCROLL) return pInst->mresult;
            return RunAction(pInst, pfnCommand) ? pInst->mresult : 0;
        case WM_CLOSE:
            pInst->usCmd = 2;
            pInst->usNotify = 0;
            if (!RunAction(pInst, pfnCommand)) return 0;
            // A class that gives id 2 a routine takes over closing.
            if (!(pInst->fsState & ZEQ_STATE_HANDLED) && !RunAction(pInst, pfnClose)) return 0;
            return pInst->mresult;
        default: return ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
    }
}

VOID ZeqCommandBegin(ZeqInstance* pInst) {
    pInst->fsState = static_cast<USHORT>(pInst->fsState | ZEQ_STATE_HANDLED);
    pInst->hwndCtl = WinWindowFromID(pInst->hwnd, pInst->usCmd);
}

VOID ZeqCommandUnknown(ZeqInstance* pInst) {
    pInst->fsState = static_cast<USHORT>(pInst->fsState & ~ZEQ_STATE_HANDLED);
}
