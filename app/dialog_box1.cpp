/* The "Text" dialog: its modal run and its client. */
#include "dialog_box1.h"

#include "client_common.h"
#include "modal/zeq_modal.h"
#include "nelk.h"
#include "nelk_ids.h"
#include "window/zeq_client.h"
#include "window/zeq_frame.h"
#include "window/zeq_load.h"

HWND hwndDlgFrame = NULLHANDLE;
HWND hwndDlgClient = NULLHANDLE;

namespace {

constexpr ULONG cbDialogWords = 16; /* window words of the client class */

/* "~Return" push button: its command (0), BN_CLICKED or BN_DBLCLICKED. */
VOID ReturnButtonCommand(const ZeqInstance* pInst) {
    if (IsButtonPress(pInst->usNotify)) DialogBox1Dismiss(0);
}

/* Closing the dialog (Close in its system menu) ends the run like "~Return". */
VOID DialogBox1Close(ZeqInstance*) { DialogBox1Dismiss(0); }

/* The client's creation: the globals name the dialog and its record learns where its resources
 * come from. No `fsOptions`: the controls keep their size and moves do not repaint. The common
 * procedure is not called. */
MRESULT DialogBox1CreateMsg(ZeqInstance* pInst) {
    hwndDlgClient = pInst->hwnd;
    hwndDlgFrame = ZeqFrameOf(pInst->hwnd);
    pInst->hmodRes = hmodResources;
    pInst->hab = habMain;
    return 0;
}

/* After the common procedure's initialisation the frame is centred on the screen and its system
 * menu keeps only Move and Close. The result 0 lets window construction give the focus to the
 * first tab item, "~Return". */
MRESULT DialogBox1InitDlg(ZeqInstance* pInst) {
    ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
    pInst->mresult = 0;
    ZeqCenterWindow(hwndDlgFrame);
    ZeqTrimSysMenu(hwndDlgFrame);
    return pInst->mresult;
}

/* The globals stop naming the dialog; the common procedure then frees the record. */
MRESULT DialogBox1Destroy(ZeqInstance* pInst) {
    hwndDlgFrame = NULLHANDLE;
    hwndDlgClient = NULLHANDLE;
    return ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
}

}  // namespace

HWND DialogBox1Create(PVOID pCreateParams) {
    /* The first window word (QWL_USER) holds the client's instance record. The result is not
     * examined: every run registers the class again. */
    WinRegisterClass(habMain, "DialogBox1", fnwpDialogBox1,
                     CS_MOVENOTIFY | CS_SIZEREDRAW | CS_SYNCPAINT | CS_SAVEBITS | CS_CLIPSIBLINGS,
                     cbDialogWords);
    /* The client's WM_CREATE sets `hwndDlgFrame` too; a template that cannot be loaded leaves
     * NULLHANDLE. */
    hwndDlgFrame = ZeqLoadWindow(ID_TEXT_DIALOG, hmodResources, HWND_DESKTOP, HWND_DESKTOP, pCreateParams);
    return hwndDlgFrame;
}

/* Nothing is examined: without a dialog the calls act on NULLHANDLE and the run ends with the
 * next WM_QUIT the thread retrieves. */
ULONG DialogBox1Run(PVOID pCreateParams) {
    /* What the run changes and puts back; a run nested in another keeps the outer one's dialog
     * here. */
    const HWND hwndSysModal = WinQuerySysModalWindow(HWND_DESKTOP);
    const HWND hwndOuterFrame = hwndDlgFrame;
    const HWND hwndOuterClient = hwndDlgClient;
    const HWND hwndActive = WinQueryActiveWindow(HWND_DESKTOP);

    DialogBox1Create(pCreateParams);
    WinSetWindowPos(hwndDlgFrame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    WinShowWindow(hwndDlgClient, TRUE);
    /* Every window of the thread, the main window's included, is served inside the loop; the
     * input hook refuses clicks and keys aimed at the application's other frames. */
    const ULONG ulResult = ZeqProcessModal(hwndDlgFrame);
    /* The client's WM_DESTROY clears the globals. */
    WinDestroyWindow(hwndDlgFrame);

    WinSetActiveWindow(HWND_DESKTOP, hwndActive);
    hwndDlgFrame = hwndOuterFrame;
    hwndDlgClient = hwndOuterClient;
    WinSetSysModalWindow(HWND_DESKTOP, hwndSysModal);
    return ulResult;
}

VOID DialogBox1Dismiss(USHORT usResult) { ZeqDismissModal(hwndDlgFrame, usResult); }

MRESULT fnwpDialogBox1(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return ZeqFrameMessage(hwnd, msg, mp1, mp2, DialogBox1Message);
}

MRESULT DialogBox1Message(ZeqInstance* pInst) {
    switch (pInst->msg) {
        case WM_CREATE: return DialogBox1CreateMsg(pInst);
        case WM_INITDLG: return DialogBox1InitDlg(pInst);
        case WM_DESTROY: return DialogBox1Destroy(pInst);
        case WM_PAINT: return PaintClientBackground(pInst);
        default: return ZeqMapMessage(pInst, DialogBox1Command, DialogBox1Close);
    }
}

VOID DialogBox1Command(ZeqInstance* pInst) {
    ZeqCommandBegin(pInst);
    switch (pInst->usCmd) {
        case ID_BUTTON_RETURN: ReturnButtonCommand(pInst); break;
        default: ZeqCommandUnknown(pInst); break;
    }
}
