// Help panels for the common client procedure's fall-backs (see zeq_client.h).
#include "window/zeq_client.h"

BOOL ZeqDisplayHelpPanel(USHORT usPanel) {
    return WinSendMsg(hwndHelp, HM_DISPLAY_HELP, MPFROMSHORT(usPanel), MPFROMSHORT(HM_RESOURCEID)) == 0;
}

// The walk stops at the desktop, which is not tried, and also where a chain ends without reaching
// it (a window under the object window), so it always ends.
VOID ZeqDisplayHelpForWindow(HWND hwnd) {
    const HAB hab = WinQueryAnchorBlock(hwnd);
    if (hab == NULLHANDLE || hwndHelp == NULLHANDLE) return;
    const HWND hwndDesktop = WinQueryDesktopWindow(hab, NULLHANDLE);
    for (HWND hwndAt = hwnd; hwndAt != NULLHANDLE && hwndAt != hwndDesktop;
         hwndAt = WinQueryWindow(hwndAt, QW_PARENT)) {
        const USHORT usId = WinQueryWindowUShort(hwndAt, QWS_ID);
        if (usId != FID_CLIENT && ZeqDisplayHelpPanel(usId)) return;
    }
    ZeqDisplayHelpPanel(ZEQ_PANEL_GENERAL);
}
