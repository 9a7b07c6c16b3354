// The program sdl_input_e2e.sh runs on the SDL2 display: one visible window of class
// "InputProbe" at (100, 200), 300 x 200 on the desktop, with the keyboard focus, in a WinGetMsg
// loop until WM_QUIT (the host window's close).
//
// It prints what its window is sent, one line each, flushed at once:
//   ready                           after its first paint
//   mousemove X Y                   and button1down, button1up, button1click, button1dblclk,
//                                   button2down, button2up, button2click: at X Y in the
//                                   window's coordinates (mp1)
//   char FLAGS SCAN CHAR VK         a WM_CHAR: KC_* flags and scan code in hexadecimal, the
//                                   character and the virtual key in decimal
//   quit                            WM_QUIT ended the loop
// Exit code 0, or 1 when the window system would not come up.
#include <pm/pm.h>

#include <cstdio>

namespace {

constexpr PCSZ kClass = "InputProbe";

bool g_painted = false;

void say_point(const char* what, MPARAM mp1) {
    std::printf("%s %d %d\n", what, static_cast<SHORT>(SHORT1FROMMP(mp1)),
                static_cast<SHORT>(SHORT2FROMMP(mp1)));
    std::fflush(stdout);
}

void say_char(MPARAM mp1, MPARAM mp2) {
    std::printf("char 0x%04x 0x%02x %u %u\n", static_cast<unsigned>(SHORT1FROMMP(mp1)),
                static_cast<unsigned>(CHAR4FROMMP(mp1)), static_cast<unsigned>(SHORT1FROMMP(mp2)),
                static_cast<unsigned>(SHORT2FROMMP(mp2)));
    std::fflush(stdout);
}

void paint(HWND hwnd) {
    RECTL rect;
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rect);
    WinFillRect(hps, &rect, CLR_YELLOW);
    WinEndPaint(hps);
    if (!g_painted) {
        g_painted = true;
        std::printf("ready\n");
        std::fflush(stdout);
    }
}

const char* pointer_message_name(ULONG msg) {
    switch (msg) {
        case WM_MOUSEMOVE: return "mousemove";
        case WM_BUTTON1DOWN: return "button1down";
        case WM_BUTTON1UP: return "button1up";
        case WM_BUTTON1CLICK: return "button1click";
        case WM_BUTTON1DBLCLK: return "button1dblclk";
        case WM_BUTTON2DOWN: return "button2down";
        case WM_BUTTON2UP: return "button2up";
        case WM_BUTTON2CLICK: return "button2click";
        default: return nullptr;
    }
}

MRESULT probe_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (const char* name = pointer_message_name(msg)) say_point(name, mp1);
    switch (msg) {
        case WM_PAINT: paint(hwnd); return nullptr;
        case WM_CHAR: say_char(mp1, mp2); return MRFROMLONG(TRUE);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

int main() {
    const HAB hab = WinInitialize(0);
    if (hab == NULLHANDLE) return 1;
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (hmq == NULLHANDLE || !WinRegisterClass(hab, kClass, probe_proc, 0, 0)) return 1;
    const HWND window = WinCreateWindow(HWND_DESKTOP, kClass, "input probe", WS_VISIBLE, 100, 200, 300, 200,
                                        NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    if (window == NULLHANDLE || !WinSetFocus(HWND_DESKTOP, window)) return 1;

    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    std::printf("quit\n");
    std::fflush(stdout);
    WinDestroyWindow(window);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
