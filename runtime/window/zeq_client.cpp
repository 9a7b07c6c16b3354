// The common client window procedure (see zeq_client.h). The procedure decodes and forwards; each
// message it acts on has a handler below, given the window's instance record.
#include "window/zeq_client.h"

#include "modal/zeq_modal.h"
#include "quickhelp/zeq_quickhelp.h"
#include "window/zeq_dlgchar.h"
#include "window/zeq_frame.h"
#include "window/zeq_instance.h"
#include "window/zeq_listitem.h"
#include "window/zeq_presparams.h"
#include "window/zeq_scale.h"

// The window id of the client's frame: the id quick help and help fall-backs use for the client.
static USHORT ZeqFrameIdOf(HWND hwnd) { return WinQueryWindowUShort(ZeqFrameOf(hwnd), QWS_ID); }

// Makes the next quick-help track go through, then tracks `usId`.
static VOID ZeqQuickHelpForce(ZeqInstance* pInst, USHORT usId) {
    pInst->usHelpId = ZEQ_HELPID_FORCE;
    ZeqQuickHelpTrack(pInst, usId);
}

// WM_INITDLG, sent once all the children exist. The association is made even without a help
// instance. `mresult` is returned as the application left it.
static MRESULT ZeqClientInitDlg(ZeqInstance* pInst, HWND hwnd, MPARAM mp2) {
    pInst->pCreateParams = mp2;
    WinAssociateHelpInstance(hwndHelp, ZeqFrameOf(hwnd));
    pInst->hwndDefault = ZeqFindDefaultButton(hwnd);
    pInst->lBackColor = ZeqPresColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_WINDOW);
    pInst->lForeColor = ZeqPresColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
    return pInst->mresult;
}

// WM_DESTROY: the frame leaves the registry and the record ends (window word 0, then freed).
static MRESULT ZeqClientDestroy(HWND hwnd) {
    ZeqUnregisterFrame(hwnd);
    ZeqFreeInstance(hwnd);
    return 0;
}

// WM_PAINT: quick help is refreshed with the window's current id.
static VOID ZeqClientPaint(ZeqInstance* pInst) { ZeqQuickHelpForce(pInst, pInst->usHelpId); }

// WM_TIMER: the closing timer stops itself and closes the client; other timers are ignored.
static MRESULT ZeqClientTimer(HWND hwnd, MPARAM mp1) {
    if (SHORT1FROMMP(mp1) == ZEQ_TIMER_CLOSE) {
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, ZEQ_TIMER_CLOSE);
        WinPostMsg(hwnd, WM_CLOSE, 0, 0);
    }
    return 0;
}

// WM_MENUEND: the action bar ending hides quick help; a pull-down ending changes nothing.
static VOID ZeqClientMenuEnd(ZeqInstance* pInst, MPARAM mp1) {
    if (SHORT1FROMMP(mp1) == FID_MENU) ZeqQuickHelpForce(pInst, 0);
}

// WM_CONTROLPOINTER: the control under the pointer, when it is a child of this client.
static VOID ZeqClientControlPointer(ZeqInstance* pInst, HWND hwnd, MPARAM mp1) {
    const USHORT usId = SHORT1FROMMP(mp1);
    if (WinWindowFromID(hwnd, usId) != NULLHANDLE) ZeqQuickHelpTrack(pInst, usId);
}

// WM_CHAR: dialog-style keys; what they leave unprocessed goes on to a bound notebook, whose
// answer is not kept; then quick help follows the focus.
static MRESULT ZeqClientChar(ZeqInstance* pInst, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    pInst->mresult = ZeqDlgChar(hwnd, msg, mp1, mp2);
    const USHORT usFocusId = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
    if (pInst->mresult == 0 && pInst->pNotebookPage != NULL) {
        WinSendMsg(pInst->pNotebookPage->hwndNotebook, WM_CHAR, mp1, mp2);
    }
    ZeqQuickHelpTrack(pInst, usFocusId);
    return pInst->mresult;
}

// HM_ERROR: running out of memory ends help for the rest of the run, with a box owned by the
// client; other errors are ignored.
static MRESULT ZeqClientHelpError(HWND hwnd, MPARAM mp1) {
    if (LONGFROMMP(mp1) == HMERR_NO_MEMORY) {
        WinMessageBox(HWND_DESKTOP, hwnd, "Help Terminated Due to Error", "Help Error", 1,
                      MB_OK | MB_MOVEABLE);
        WinDestroyHelpInstance(hwndHelp);
        hwndHelp = NULLHANDLE;
    }
    return 0;
}

// HM_HELPSUBITEM_NOT_FOUND: the topic's own panel first; then, for a menu item, the frame's panel
// and general help; for a window, the panels along the focus window's parents.
static MRESULT ZeqClientHelpSubitemNotFound(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const USHORT usFrameId = ZeqFrameIdOf(hwnd);
    const USHORT usTopic = SHORT1FROMMP(mp2);
    if (static_cast<SHORT>(SHORT1FROMMP(mp1)) == HLPM_MENU) {
        if (!ZeqDisplayHelpPanel(usTopic) && !ZeqDisplayHelpPanel(usFrameId))
            ZeqDisplayHelpPanel(ZEQ_PANEL_GENERAL);
    } else if (!ZeqDisplayHelpPanel(usTopic)) {
        ZeqDisplayHelpForWindow(WinQueryFocus(HWND_DESKTOP));
    }
    return MRFROMSHORT(TRUE);
}

MRESULT ZeqDefClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ZeqInstance* pInst = ZeqQueryInstance(hwnd);
    if (pInst == NULL) return WinDefWindowProc(hwnd, msg, mp1, mp2);

    switch (msg) {
        case WM_DESTROY: return ZeqClientDestroy(hwnd);
        case WM_MOVE:
            if (pInst->fsOptions & ZEQ_OPT_MOVEPAINT) WinPostMsg(hwnd, WM_PAINT, 0, 0);
            break;
        case WM_SIZE:
            if (pInst->fsOptions & ZEQ_OPT_SCALECHILDREN) ZeqScaleChildren(hwnd, mp1, mp2);
            break;
        case WM_PAINT: ZeqClientPaint(pInst); break;
        case WM_TIMER: return ZeqClientTimer(hwnd, mp1);
        case WM_MENUSELECT: ZeqQuickHelpTrack(pInst, SHORT1FROMMP(mp1)); break;
        case WM_MENUEND: ZeqClientMenuEnd(pInst, mp1); break;
        case WM_DRAWITEM: return ZeqDrawListItem(hwnd, mp1, mp2);
        case WM_MEASUREITEM: return ZeqMeasureListItem(hwnd, mp1, mp2);
        case WM_CONTROLPOINTER: ZeqClientControlPointer(pInst, hwnd, mp1); break;
        case WM_INITDLG: return ZeqClientInitDlg(pInst, hwnd, mp2);
        case WM_ERASEBACKGROUND: return 0;  // the application paints its own background
        case WM_MOUSEMOVE: ZeqQuickHelpTrack(pInst, ZeqFrameIdOf(hwnd)); break;
        case WM_CHAR: return ZeqClientChar(pInst, hwnd, msg, mp1, mp2);
        case HM_ERROR: return ZeqClientHelpError(hwnd, mp1);
        case HM_HELPSUBITEM_NOT_FOUND: return ZeqClientHelpSubitemNotFound(hwnd, mp1, mp2);
        case HM_QUERY_KEYS_HELP: return MRFROMSHORT(ZEQ_PANEL_KEYS);
        case HM_EXT_HELP_UNDEFINED: ZeqDisplayHelpPanel(ZEQ_PANEL_GENERAL); return 0;
        default: break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
