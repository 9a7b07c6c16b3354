/* The program's entry routine: start-up, the message loop and shutdown.
 *
 * Every path ends through DosExit(EXIT_PROCESS, 0), so the exit code is always 0. Start-up
 * failures take the early exit: the queue and the anchor block are destroyed, a help instance
 * already created is left to end with the process. */
#include "nelk.h"

#include <cstdint>
#include <cstring>

#include "main_window.h"
#include "modal/zeq_hooks.h"
#include "nelk_ids.h"
#include "window/zeq_runtime.h"

namespace {

constexpr LONG cmsgQueue = 1024;      /* message-queue size */
constexpr USHORT usRequiredLevel = 2; /* the run-time interface level this program is built for */
constexpr size_t cchSwitchTitle = 63; /* longest switch-list title */

CHAR szAppName[] = "Nelk";
CHAR szHelpLibrary[] = "Nelk.Hlp";

/* The start-up message boxes: application-modal to the desktop, OK only, no icon, movable;
 * the answer is not examined. */
VOID StartupMessage(PCSZ pszText, PCSZ pszCaption) {
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, pszText, pszCaption, 1, MB_OK | MB_MOVEABLE);
}

/* Does not return. */
VOID EarlyExit(VOID) {
    WinDestroyMsgQueue(hmqMain);
    WinTerminate(habMain);
    DosExit(EXIT_PROCESS, 0);
}

/* The help instance from `hinit`; start-up goes on without one. Frames are associated with it
 * later, at their clients' WM_INITDLG. */
VOID CreateHelpInstance(HELPINIT& hinit) {
    hwndHelp = WinCreateHelpInstance(habMain, &hinit);
    if (hwndHelp == NULLHANDLE) {
        StartupMessage("Help Not Available", "Help Creation Error");
    } else if (hinit.ulReturnCode != 0) {
        StartupMessage("Help Terminated Due to Error", "Help Creation Error");
        WinDestroyHelpInstance(hwndHelp);
        hwndHelp = NULLHANDLE;
    }
}

/* The main frame's switch-list entry, titled with the application name. Its handle is not kept:
 * the entry goes away with the frame. */
VOID AddSwitchEntry(VOID) {
    const HPOINTER hptrIcon = LONGFROMMR(WinSendMsg(hwndMainFrame, WM_QUERYICON, MPVOID, MPVOID));
    PID pid = 0;
    TID tid = 0;
    WinQueryWindowProcess(hwndMainFrame, &pid, &tid);

    swctlMain.hwnd = hwndMainFrame;
    swctlMain.hwndIcon = hptrIcon;
    swctlMain.hprog = 0;
    swctlMain.idProcess = pid;
    swctlMain.idSession = 0;
    swctlMain.uchVisibility = SWL_VISIBLE;
    swctlMain.fbJump = SWL_JUMPABLE;
    std::memset(swctlMain.szSwtitle, 0, sizeof swctlMain.szSwtitle);
    std::strncpy(swctlMain.szSwtitle, pszAppName, cchSwitchTitle);
    WinAddSwitchEntry(&swctlMain);
}

/* Until a WM_QUIT is retrieved; nothing else sets `fQuit`. */
VOID RunMessageLoop(VOID) {
    QMSG qmsg;
    while (!fQuit) {
        if (WinGetMsg(habMain, &qmsg, NULLHANDLE, 0, 0)) {
            WinDispatchMsg(habMain, &qmsg);
        } else {
            fQuit = TRUE;
        }
    }
}

/* The main window (its client's WM_DESTROY clears `hwndMainFrame` and `hwndMainClient`), then the
 * help instance, then the queue. */
VOID Shutdown(VOID) {
    WinDestroyWindow(hwndMainFrame);
    if (hwndHelp != NULLHANDLE) WinDestroyHelpInstance(hwndHelp);
    WinDestroyMsgQueue(hmqMain);
    WinTerminate(habMain);
    DosExit(EXIT_PROCESS, 0);
}

}  // namespace

/* The arguments are accepted and not used. The results of WinInitialize and WinCreateMsgQueue
 * are not examined: a failure there leaves the main window unbuilt and ends in the early exit. */
VOID NelkMain(int, char*[]) {
    fQuit = FALSE;
    hwndHelp = NULLHANDLE;
    hmodResources = 0;
    pszAppName = szAppName;

    habMain = WinInitialize(0);
    hmqMain = WinCreateMsgQueue(habMain, cmsgQueue);
    /* The wait pointer; start-up does not set it back itself. */
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    ZeqInstallHooks(habMain, hmqMain);

    HELPINIT hinit = {
        .cb = HELPINIT_CB_OLD,
        .ulReturnCode = 0,
        .pszTutorialName = NULL,
        /* 0xFFFF in the high 16 bits: resource 10000 of hmodHelpTableModule, not a table in memory. */
        .phtHelpTable = reinterpret_cast<PHELPTABLE>(static_cast<uintptr_t>(0xFFFF0000u | ID_HELP_TABLE)),
        .hmodHelpTableModule = hmodResources,
        .hmodAccelActionBarModule = 0,
        .idAccelTable = 0,
        .idActionBar = 0,
        .pszHelpWindowTitle = pszAppName,
        .fShowPanelId = CMIC_HIDE_PANEL_ID,
        .pszHelpLibraryName = szHelpLibrary,
    };

    if (ZeqQueryLevel() != usRequiredLevel) {
        StartupMessage("Zeq Verion Error", "Invalid K4R Level");
        EarlyExit();
    }
    CreateHelpInstance(hinit);

    MainWindowCreate(NULL);
    if (hwndMainFrame == NULLHANDLE || hwndMainClient == NULLHANDLE) EarlyExit();
    AddSwitchEntry();
    MainWindowRequestShow(NULL);

    RunMessageLoop();
    Shutdown();
}
