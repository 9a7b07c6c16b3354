/* Creating, showing and hiding the main window. */
#include "main_window.h"

#include "main_window_proc.h"
#include "modal/zeq_threads.h"
#include "nelk.h"
#include "nelk_ids.h"
#include "window/zeq_load.h"

namespace {

constexpr ULONG cbMainWindowWords = 16; /* window words of the client class */

/* `MainWindowShow` in the form the cross-thread call runs; its pointer-sized argument carries
 * the create parameters whole. */
ULONG MainWindowShowCall(ZEQPARAM ulCreateParams) {
    MainWindowShow(reinterpret_cast<PVOID>(ulCreateParams));
    return 0;
}

}  // namespace

HWND MainWindowCreate(PVOID pCreateParams) {
    /* The first window word (QWL_USER) holds the client's instance record. The result is not
     * examined: a second call registers the class again. */
    WinRegisterClass(habMain, "MainWindow", fnwpMainWindow,
                     CS_MOVENOTIFY | CS_SIZEREDRAW | CS_SYNCPAINT | CS_SAVEBITS | CS_CLIPSIBLINGS,
                     cbMainWindowWords);
    /* The frame comes back hidden, its client past WM_CREATE and WM_INITDLG. */
    hwndMainFrame = ZeqLoadWindow(ID_MAIN_FRAME, hmodResources, HWND_DESKTOP, HWND_DESKTOP, pCreateParams);
    return hwndMainFrame;
}

VOID MainWindowShow(PVOID pCreateParams) {
    if (hwndMainFrame == NULLHANDLE) MainWindowCreate(pCreateParams);
    WinSetWindowPos(hwndMainFrame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    WinShowWindow(hwndMainClient, TRUE);
}

VOID MainWindowHide(VOID) {
    WinSetWindowPos(hwndMainFrame, NULLHANDLE, 0, 0, 0, 0, SWP_HIDE | SWP_DEACTIVATE);
    WinShowWindow(hwndMainClient, FALSE);
}

/* Run at once when the caller owns `hmqMain` (so at start-up the window is shown when this
 * returns), otherwise posted to that queue; 0 either way. */
ULONG MainWindowRequestShow(PVOID pCreateParams) {
    ZeqCallInQueueThread(reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(MainWindowShowCall)),
                         reinterpret_cast<ZEQPARAM>(pCreateParams), hmqMain);
    return 0;
}
