// A demonstration of the window-system core until the program itself lands: a thread sets up
// its queue, makes a window, lets a timer tick three times, talks to a second thread, and quits.
#include <pm/pm.h>

#include <cstdio>
#include <thread>

namespace {

constexpr ULONG kTimerId = 1;
constexpr ULONG kTicks = 3;
constexpr ULONG WM_DEMO_GREET = WM_USER + 1;

ULONG cTicks = 0;

MRESULT fnwpDemo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_TIMER:
            std::printf("tick %u of timer %u\n", static_cast<unsigned>(++cTicks), static_cast<unsigned>(LONGFROMMP(mp1)));
            if (cTicks == kTicks) WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
            return nullptr;
        case WM_DEMO_GREET: return MRFROMLONG(LONGFROMMP(mp1) * 2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

int main() {
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "Demo", fnwpDemo, 0, 4);
    const HWND hwnd = WinCreateWindow(HWND_DESKTOP, "Demo", "Nelk platform core", 0, 0, 0, 320, 200, NULLHANDLE,
                                      HWND_TOP, 1, nullptr, nullptr);
    char text[64];
    WinQueryWindowText(hwnd, sizeof text, text);
    std::printf("window %#x \"%s\"\n", static_cast<unsigned>(hwnd), text);

    std::thread other([hwnd] {
        const MRESULT answer = WinSendMsg(hwnd, WM_DEMO_GREET, MPFROMLONG(21), MPVOID);
        std::printf("another thread sent 21 and got %u back\n", static_cast<unsigned>(LONGFROMMR(answer)));
    });

    WinStartTimer(hab, hwnd, kTimerId, 200);
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    other.join();

    WinDestroyWindow(hwnd);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
