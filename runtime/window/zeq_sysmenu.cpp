// Trimming a frame's system menu to Move and Close.
#include "window/zeq_frame.h"

VOID ZeqTrimSysMenu(HWND hwnd) {
    const HWND hwndSysMenu = WinWindowFromID(ZeqFrameOf(hwnd), FID_SYSMENU);
    // Zeroed, so that without a system menu the pull-down is NULLHANDLE and the messages below
    // go nowhere.
    MENUITEM mi = {};
    WinSendMsg(hwndSysMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&mi));
    const USHORT cItems = SHORT1FROMMR(WinSendMsg(mi.hwndSubMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID));
    // From the last position down, so the positions still to be visited stay valid as items go.
    for (LONG iItem = static_cast<LONG>(cItems) - 1; iItem >= 0; --iItem) {
        const USHORT id =
            SHORT1FROMMR(WinSendMsg(mi.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(iItem), MPVOID));
        if (id != SC_MOVE && id != SC_CLOSE)
            WinSendMsg(mi.hwndSubMenu, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), MPVOID);
    }
}
