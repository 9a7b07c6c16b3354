// The program script_run_test runs under PM_DISPLAY=headless PM_SCRIPT=...: a visible red
// window of class "ScriptProbe", id 42, at (100, 200), 300 x 150, with a hidden child (id 43 at
// (10, 20), 30 x 40) and a 500 ms timer, in a WinGetMsg loop until WM_QUIT.
//
// It prints what it sees, one line each, flushed at once:
//   ready HWND            its windows are made (HWND of the main window)
//   button1down X Y       and button1up, button1dblclk: at X Y in the window's coordinates
//   window-char C         a WM_CHAR key press with character C (decimal) for the window
//   desktop-char C        one for the desktop, where keys go when no window has the focus
//   timer T               a WM_TIMER, with the message time T (ms); the text becomes "ticks N"
//   quit                  WM_QUIT ended the loop
// The window answers button presses itself, so a click does not activate it. A double click
// sounds one alarm (WinAlarm). Exit code 0, or 1 when the window system would not come up.
#include <pm/pm.h>

#include <cstdio>

namespace {

constexpr PCSZ kClass = "ScriptProbe";
// A quote, a backslash and a code page 850 byte (0x82, e acute), for the dump's escapes.
constexpr PCSZ kText = "Probe \"one\" \\ \x82";

HAB g_hab = NULLHANDLE;
int g_ticks = 0;

void say(const char* what, LONG a, LONG b) {
    std::printf("%s %ld %ld\n", what, static_cast<long>(a), static_cast<long>(b));
    std::fflush(stdout);
}

void say(const char* what, unsigned long value) {
    std::printf("%s %lu\n", what, value);
    std::fflush(stdout);
}

MRESULT probe_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: {
            RECTL rect;
            const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rect);
            WinFillRect(hps, &rect, CLR_RED);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_BUTTON1DOWN:
            say("button1down", static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1)));
            return MRFROMLONG(TRUE);
        case WM_BUTTON1UP:
            say("button1up", static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1)));
            return MRFROMLONG(TRUE);
        case WM_BUTTON1DBLCLK:
            say("button1dblclk", static_cast<SHORT>(SHORT1FROMMP(mp1)),
                static_cast<SHORT>(SHORT2FROMMP(mp1)));
            WinAlarm(HWND_DESKTOP, WA_NOTE);
            return MRFROMLONG(TRUE);
        case WM_CHAR:
            if ((SHORT1FROMMP(mp1) & KC_KEYUP) == 0) say("window-char", SHORT1FROMMP(mp2));
            return MRFROMLONG(TRUE);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

int main() {
    g_hab = WinInitialize(0);
    if (g_hab == NULLHANDLE) return 1;
    const HMQ hmq = WinCreateMsgQueue(g_hab, 0);
    if (hmq == NULLHANDLE || !WinRegisterClass(g_hab, kClass, probe_proc, 0, 0)) return 1;
    const HWND window = WinCreateWindow(HWND_DESKTOP, kClass, kText, WS_VISIBLE, 100, 200, 300, 150,
                                        NULLHANDLE, HWND_TOP, 42, nullptr, nullptr);
    const HWND child = WinCreateWindow(window, kClass, "hidden child", 0, 10, 20, 30, 40, window, HWND_TOP,
                                       43, nullptr, nullptr);
    if (window == NULLHANDLE || child == NULLHANDLE || WinStartTimer(g_hab, window, 1, 500) == 0) return 1;
    say("ready", window);

    QMSG qmsg;
    while (WinGetMsg(g_hab, &qmsg, NULLHANDLE, 0, 0)) {
        if (qmsg.msg == WM_TIMER && qmsg.hwnd == window) {
            say("timer", qmsg.time);
            char text[32];
            std::snprintf(text, sizeof text, "ticks %d", ++g_ticks);
            WinSetWindowText(window, text);
        }
        if (qmsg.msg == WM_CHAR && qmsg.hwnd == HWND_DESKTOP && (SHORT1FROMMP(qmsg.mp1) & KC_KEYUP) == 0) {
            say("desktop-char", SHORT1FROMMP(qmsg.mp2));
        }
        WinDispatchMsg(g_hab, &qmsg);
    }
    std::printf("quit\n");
    std::fflush(stdout);
    WinDestroyWindow(window);
    WinDestroyMsgQueue(hmq);
    WinTerminate(g_hab);
    return 0;
}
