/* The controls demonstration's entry: start-up, the message loop and shutdown, in the shape of
 * a run-time application. Run it as build/controls_demo (PM_DISPLAY=sdl for a real window). */
#include "controls_demo.h"

#include <cstring>

#include "controls_ids.h"
#include "modal/zeq_hooks.h"
#include "window/zeq_frame.h"
#include "window/zeq_load.h"
#include "window/zeq_runtime.h"

/* The application globals the run-time reads. There is no help library: no help instance. */
HAB habMain;
HMODULE hmodResources = 0;
HWND hwndHelp = NULLHANDLE;
SWCNTRL swctlMain;
BOOL fAppQuickHelp = 1;

namespace {

constexpr ULONG cbClientWords = 16; /* window words of the client classes: the instance record */
constexpr ULONG flClientClass = CS_MOVENOTIFY | CS_SIZEREDRAW | CS_SYNCPAINT | CS_CLIPSIBLINGS;

/* The main frame's switch-list entry, whose title also captions the run-time's message boxes. */
VOID AddSwitchEntry(HWND hwndFrame) {
    PID pid = 0;
    TID tid = 0;
    WinQueryWindowProcess(hwndFrame, &pid, &tid);
    std::memset(&swctlMain, 0, sizeof swctlMain);
    swctlMain.hwnd = hwndFrame;
    swctlMain.idProcess = pid;
    swctlMain.uchVisibility = SWL_VISIBLE;
    swctlMain.fbJump = SWL_JUMPABLE;
    std::strncpy(swctlMain.szSwtitle, "Controls demonstration", sizeof swctlMain.szSwtitle - 1);
    WinAddSwitchEntry(&swctlMain);
}

}  // namespace

int main(int, char*[]) {
    habMain = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(habMain, 0);
    if (hmq == NULLHANDLE) return 1;
    ZeqInstallHooks(habMain, hmq);
    WinRegisterClass(habMain, "DemoWindow", fnwpDemoWindow, flClientClass, cbClientWords);
    WinRegisterClass(habMain, "DemoPage", fnwpDemoPage, flClientClass, cbClientWords);

    const HWND hwndFrame = ZeqLoadWindow(ID_DEMO_FRAME, hmodResources, HWND_DESKTOP, HWND_DESKTOP, NULL);
    if (hwndFrame == NULLHANDLE) return 1;
    ZeqCenterWindow(hwndFrame);
    AddSwitchEntry(hwndFrame);
    WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);

    QMSG qmsg;
    while (WinGetMsg(habMain, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(habMain, &qmsg);

    WinDestroyWindow(hwndFrame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(habMain);
    return 0;
}
