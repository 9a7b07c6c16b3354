// A demonstration of the window system until the program itself lands: a window on the
// desktop, painted with the platform's drawing calls, whose title line counts the ticks of a
// timer. It ends when the host window is closed, when a script ends, or, headless without a
// script, once everything is painted.
#include <pm/pm.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr ULONG kTimerId = 1;
constexpr LONG kWidth = 360;
constexpr LONG kHeight = 160;

ULONG cTicks = 0;

void PaintDemo(HWND hwnd) {
    RECTL rcl;
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    WinQueryWindowRect(hwnd, &rcl);
    WinFillRect(hps, &rcl, SYSCLR_DIALOGBACKGROUND);
    WinDrawBorder(hps, &rcl, 1, 1, CLR_BLACK, CLR_BLACK, DB_STANDARD);
    RECTL rclTitle{1, kHeight - 21, kWidth - 1, kHeight - 1};
    WinFillRect(hps, &rclTitle, SYSCLR_ACTIVETITLE);
    char szTitle[64];
    std::snprintf(szTitle, sizeof szTitle, "Nelk platform demonstration - tick %u", static_cast<unsigned>(cTicks));
    WinDrawText(hps, -1, szTitle, &rclTitle, SYSCLR_ACTIVETITLETEXT, SYSCLR_ACTIVETITLE, DT_CENTER | DT_VCENTER);
    RECTL rclText{10, 10, kWidth - 10, kHeight - 30};
    WinDrawText(hps, -1, "Windows, queues, timers, painting and the compositor of the window system.", &rclText,
                SYSCLR_WINDOWTEXT, SYSCLR_DIALOGBACKGROUND, DT_LEFT | DT_VCENTER | DT_WORDBREAK);
    WinEndPaint(hps);
}

MRESULT fnwpDemo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: PaintDemo(hwnd); return nullptr;
        case WM_TIMER:
            ++cTicks;
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return nullptr;
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

int main() {
    const HAB hab = WinInitialize(0);
    if (hab == NULLHANDLE) return 0;
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "Demo", fnwpDemo, CS_SIZEREDRAW, 0);
    const LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - kWidth) / 2;
    const LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - kHeight) / 2;
    const HWND hwnd = WinCreateWindow(HWND_DESKTOP, "Demo", "Nelk", WS_VISIBLE, x, y, kWidth, kHeight, NULLHANDLE,
                                      HWND_TOP, 1, nullptr, nullptr);
    WinStartTimer(hab, hwnd, kTimerId, 1000);

    // Headless without a script nothing would ever happen: paint once and end.
    const char* display = std::getenv("PM_DISPLAY");
    const bool headless = display != nullptr && std::string_view(display) == "headless";
    QMSG qmsg;
    if (headless && std::getenv("PM_SCRIPT") == nullptr) {
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
    } else {
        while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    }

    WinDestroyWindow(hwnd);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
