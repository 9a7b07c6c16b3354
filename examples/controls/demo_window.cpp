/* The demonstration's main window: a list box whose items are rows of columns (drawn by the
 * common client procedure), and a notebook whose two pages are windows of their own, built from
 * templates and bound to their pages. The Records menu works the container on the second page. */
#include "controls_demo.h"
#include "controls_ids.h"
#include "window/zeq_client.h"
#include "window/zeq_frame.h"
#include "window/zeq_load.h"
#include "window/zeq_msgbox.h"
#include "window/zeq_utils.h"

namespace {

/* Rows of the list: a left-aligned name column and a right-aligned count column (it begins with
 * a blank), each ended by the column separator 0xFF. Names are padded to one width so that the
 * counts line up. */
const char* const apszRows[] = {
    "Apples\xFF 120\xFF", "Pears \xFF  45\xFF", "Plums \xFF   7\xFF",
    "Limes \xFF 900\xFF", "Dates \xFF   0\xFF", "Figs  \xFF  33\xFF",
};

/* The container's views, by menu item; the current one is checked. */
struct ViewItem {
    USHORT idMenu;
    ULONG flView;
};
const ViewItem aViews[] = {
    {ID_MENU_VIEW_ICON, CV_ICON},
    {ID_MENU_VIEW_NAME, CV_NAME},
    {ID_MENU_VIEW_TEXT, CV_TEXT},
    {ID_MENU_VIEW_TREE, CV_TREE | CA_TREELINE},
};

ULONG flCurrentView = CV_ICON;

VOID FillList(HWND hwndList) {
    for (const char* pszRow : apszRows) {
        WinSendMsg(hwndList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(pszRow));
    }
}

/* Page 1 gets its tab text and status line when it is inserted; page 2 is inserted with a status
 * line but no tab, and its client gives it a bitmap tab and the status text when it binds itself. Each page
 * window is then built inside the notebook, which it receives as its creation parameter. */
VOID BuildNotebook(HWND hwndNotebook) {
    ZeqInsertNotebookPage(hwndNotebook, hmodResources, 0, BKA_MAJOR | BKA_TEXT | BKA_STATUSTEXTON,
                          const_cast<PSZ>("~Settings"), const_cast<PSZ>("Slider and value set"), 1);
    ZeqInsertNotebookPage(hwndNotebook, hmodResources, 0, BKA_MAJOR | BKA_STATUSTEXTON, NULL, NULL, 2);
    const PVOID pNotebook = PVOIDFROMMP(MPFROMHWND(hwndNotebook));
    ZeqLoadWindow(ID_PAGE_SETTINGS, hmodResources, hwndNotebook, hwndNotebook, pNotebook);
    ZeqLoadWindow(ID_PAGE_RECORDS, hmodResources, hwndNotebook, hwndNotebook, pNotebook);
}

VOID ShowView(HWND hwndMenuOwner, ULONG flView) {
    flCurrentView = flView;
    const BOOL fFlow =
        LONGFROMMR(WinSendMsg(WinWindowFromID(ZeqFrameOf(hwndMenuOwner), FID_MENU), MM_QUERYITEMATTR,
                              MPFROM2SHORT(ID_MENU_FLOW, TRUE), MPFROMSHORT(MIA_CHECKED))) != 0;
    ZeqSetContainerView(hwndRecordsPage, ID_CONTAINER, flView | (fFlow ? CV_FLOW : 0));
    for (const ViewItem& view : aViews) ZeqCheckMenuItem(hwndMenuOwner, view.idMenu, view.flView == flView);
}

VOID DemoWindowCommand(ZeqInstance* pInst) {
    ZeqCommandBegin(pInst);
    switch (pInst->usCmd) {
        case ID_MENU_VIEW_ICON:
        case ID_MENU_VIEW_NAME:
        case ID_MENU_VIEW_TEXT:
        case ID_MENU_VIEW_TREE:
            for (const ViewItem& view : aViews) {
                if (view.idMenu == pInst->usCmd) ShowView(pInst->hwnd, view.flView);
            }
            break;
        case ID_MENU_FLOW:
            ZeqToggleMenuCheck(pInst->hwnd, ID_MENU_FLOW);
            ShowView(pInst->hwnd, flCurrentView);
            break;
        case ID_MENU_SELECT_ALL:
        case ID_MENU_DESELECT_ALL:
            ZeqSetAllRecordsEmphasis(hwndRecordsPage, ID_CONTAINER, CRA_SELECTED,
                                     pInst->usCmd == ID_MENU_SELECT_ALL);
            break;
        case ID_MENU_ABOUT: ZeqMessageBox(ID_STRING_ABOUT); break;
        case ID_MENU_EXIT: WinPostMsg(pInst->hwnd, WM_QUIT, MPVOID, MPVOID); break;
        case ID_ITEM_LIST:
        case ID_NOTEBOOK: break; /* their notifications need nothing */
        default: ZeqCommandUnknown(pInst); break;
    }
}

VOID DemoWindowClose(ZeqInstance* pInst) { WinPostMsg(pInst->hwnd, WM_QUIT, MPVOID, MPVOID); }

MRESULT DemoWindowMessage(ZeqInstance* pInst) {
    switch (pInst->msg) {
        case WM_CREATE:
            pInst->fsOptions = static_cast<USHORT>(pInst->fsOptions | ZEQ_OPT_SCALECHILDREN);
            pInst->hmodRes = hmodResources;
            pInst->hab = habMain;
            return 0;
        case WM_INITDLG:
            ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
            FillList(WinWindowFromID(pInst->hwnd, ID_ITEM_LIST));
            BuildNotebook(WinWindowFromID(pInst->hwnd, ID_NOTEBOOK));
            ShowView(pInst->hwnd, CV_ICON);
            return 0;
        case WM_PAINT: return PaintDemoBackground(pInst);
        default: return ZeqMapMessage(pInst, DemoWindowCommand, DemoWindowClose);
    }
}

}  // namespace

MRESULT PaintDemoBackground(ZeqInstance* pInst) {
    pInst->hps = WinBeginPaint(pInst->hwnd, NULLHANDLE, &pInst->rclPaint);
    WinFillRect(pInst->hps, &pInst->rclPaint, pInst->lBackColor);
    WinEndPaint(pInst->hps);
    return ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
}

MRESULT fnwpDemoWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return ZeqFrameMessage(hwnd, msg, mp1, mp2, DemoWindowMessage);
}
