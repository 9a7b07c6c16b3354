/* The main window's client: its procedure, message handler, command dispatcher and the routine
 * behind each command of its menu and controls. */
#include "main_window_proc.h"

#include "client_common.h"
#include "dialog_box1.h"
#include "nelk.h"
#include "nelk_ids.h"
#include "picture_button.h"
#include "window/zeq_client.h"
#include "window/zeq_frame.h"

namespace {

/* The general help panel: the last resort of help, named by the help table's id. */
constexpr ULONG idGeneralHelpPanel = ID_HELP_TABLE;

/* Ends the message loop of start-up; the window is destroyed at shutdown, not here. */
VOID PostQuit(HWND hwnd) { WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID); }

/* A help command acts only for a command (no notification) and while there is a help instance. */
BOOL HelpCommandActs(const ZeqInstance* pInst) { return pInst->usNotify == 0 && hwndHelp != NULLHANDLE; }

/* Panel `idPanel` by its resource id; 0 when it was shown. */
MRESULT DisplayHelpPanel(ULONG idPanel) {
    return WinSendMsg(hwndHelp, HM_DISPLAY_HELP, MPFROMLONG(idPanel), MPFROMSHORT(HM_RESOURCEID));
}

/* "~Exit" push button. */
VOID ExitButtonCommand(const ZeqInstance* pInst) {
    if (IsButtonPress(pInst->usNotify)) PostQuit(hwndMainClient);
}

/* "~Dialog" push button: runs the "Text" dialog; its result is not used. */
VOID DialogButtonCommand(const ZeqInstance* pInst) {
    if (IsButtonPress(pInst->usNotify)) DialogBox1Run(NULL);
}

/* File "~Exit" and its accelerator F3. */
VOID ExitMenuCommand(const ZeqInstance* pInst) {
    if (pInst->usNotify == 0) PostQuit(hwndMainClient);
}

/* "~Help for help...": panel 0 is the help manager's own help for help. */
VOID HelpForHelpCommand(const ZeqInstance* pInst) {
    if (HelpCommandActs(pInst)) WinSendMsg(hwndHelp, HM_DISPLAY_HELP, MPVOID, MPVOID);
}

/* "~Extended help...": the general panel directly, not the frame's extended-help panel. */
VOID ExtendedHelpCommand(const ZeqInstance* pInst) {
    if (HelpCommandActs(pInst)) DisplayHelpPanel(idGeneralHelpPanel);
}

/* "~Keys help...": the general panel when the keys help itself fails (a non-zero result). */
VOID KeysHelpCommand(const ZeqInstance* pInst) {
    if (HelpCommandActs(pInst) && WinSendMsg(hwndHelp, HM_KEYS_HELP, MPVOID, MPVOID) != 0) {
        DisplayHelpPanel(idGeneralHelpPanel);
    }
}

/* "Help ~Index...". */
VOID HelpIndexCommand(const ZeqInstance* pInst) {
    if (HelpCommandActs(pInst)) WinSendMsg(hwndHelp, HM_HELP_INDEX, MPVOID, MPVOID);
}

/* "~Tutorial Help...": the contents, since the help instance names no tutorial. */
VOID TutorialHelpCommand(const ZeqInstance* pInst) {
    if (HelpCommandActs(pInst)) WinSendMsg(hwndHelp, HM_HELP_CONTENTS, MPVOID, MPVOID);
}

/* Closing the main window ends the message loop, like the exit commands. */
VOID MainWindowClose(ZeqInstance* pInst) { PostQuit(pInst->hwnd); }

/* The client's creation: its record learns where its resources come from, the children follow
 * the window's size, and the application globals name the window. The common procedure is not
 * called. */
MRESULT MainWindowCreateMsg(ZeqInstance* pInst) {
    pInst->fsOptions = static_cast<USHORT>(pInst->fsOptions | ZEQ_OPT_SCALECHILDREN);
    hwndMainClient = pInst->hwnd;
    hwndMainFrame = ZeqFrameOf(pInst->hwnd);
    pInst->hmodRes = hmodResources;
    pInst->hab = habMain;
    return 0;
}

/* After the common procedure's initialisation (creation parameter, colours, default button), the
 * frame is centred on the screen, once, before it is first shown. The result 0 lets window
 * construction give the focus to the first tab item. */
MRESULT MainWindowInitDlg(ZeqInstance* pInst) {
    ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
    pInst->mresult = 0;
    ZeqCenterWindow(hwndMainFrame);
    return pInst->mresult;
}

/* The globals stop naming the window; the common procedure then frees the record. */
MRESULT MainWindowDestroy(ZeqInstance* pInst) {
    hwndMainFrame = NULLHANDLE;
    hwndMainClient = NULLHANDLE;
    return ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
}

}  // namespace

MRESULT fnwpMainWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return ZeqFrameMessage(hwnd, msg, mp1, mp2, MainWindowMessage);
}

MRESULT MainWindowMessage(ZeqInstance* pInst) {
    switch (pInst->msg) {
        case WM_CREATE: return MainWindowCreateMsg(pInst);
        case WM_INITDLG: return MainWindowInitDlg(pInst);
        case WM_DESTROY: return MainWindowDestroy(pInst);
        case WM_PAINT: return PaintClientBackground(pInst);
        default: return ZeqMapMessage(pInst, MainWindowCommand, MainWindowClose);
    }
}

VOID MainWindowCommand(ZeqInstance* pInst) {
    ZeqCommandBegin(pInst);
    switch (pInst->usCmd) {
        case ID_BUTTON_CHECK: PaintPictureButton(pInst, ID_BITMAP_CHECK); break;
        case ID_BUTTON_CROSS: PaintPictureButton(pInst, ID_BITMAP_CROSS); break;
        case ID_BUTTON_QUESTION: PaintPictureButton(pInst, ID_BITMAP_QUESTION); break;
        case ID_BUTTON_DIALOG: DialogButtonCommand(pInst); break;
        case ID_BUTTON_EXIT: ExitButtonCommand(pInst); break;
        case ID_MENU_EXIT: ExitMenuCommand(pInst); break;
        case ID_MENU_HELP_FOR_HELP: HelpForHelpCommand(pInst); break;
        case ID_MENU_EXTENDED_HELP: ExtendedHelpCommand(pInst); break;
        case ID_MENU_KEYS_HELP: KeysHelpCommand(pInst); break;
        case ID_MENU_HELP_INDEX: HelpIndexCommand(pInst); break;
        case ID_MENU_TUTORIAL_HELP: TutorialHelpCommand(pInst); break;
        default: ZeqCommandUnknown(pInst); break;
    }
}
