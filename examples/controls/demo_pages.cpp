/* The notebook's pages: each is a frame with a client of class "DemoPage", built inside the
 * notebook and bound to its page at WM_INITDLG. Keys a page leaves unprocessed reach the notebook
 * (Alt+PageDown turns the page). */
#include "controls_demo.h"
#include "controls_ids.h"
#include "window/zeq_client.h"
#include "window/zeq_frame.h"
#include "window/zeq_utils.h"

HWND hwndRecordsPage = NULLHANDLE;

namespace {

/* What each page binds: the first was given its tab when inserted; the second sets a bitmap tab
 * and a status line itself. */
ZeqNotebookPage aPages[] = {
    {NULLHANDLE, 0, 0, 0, NULL, NULL, 0},
    {NULLHANDLE, 0, BKA_BITMAP | BKA_STATUSTEXTON, ID_BITMAP_TAB, NULL,
     const_cast<PSZ>("Records in a container"), 1},
};

/* A scale from 0 to 10: texts at 0, 5 and 10, half ticks between, none at the odd steps. */
CHAR szScale[] = "0;~; ;~; ;5; ;~; ;~;10";

VOID FillSettings(HWND hwndPage) {
    ZeqSetSliderScale(hwndPage, ID_SLIDER, 8, 11, szScale);
    const LONG alColors[] = {CLR_RED, CLR_GREEN, CLR_BLUE, CLR_YELLOW};
    for (SHORT sColumn = 1; sColumn <= 4; ++sColumn) {
        ZeqSetValueSetColor(hwndPage, ID_VALUE_SET, MPFROM2SHORT(1, sColumn), alColors[sColumn - 1]);
    }
    ZeqSetValueSetText(hwndPage, ID_VALUE_SET, MPFROM2SHORT(2, 1), const_cast<PSZ>("Text"));
    ZeqSetValueSetIcon(hwndPage, ID_VALUE_SET, MPFROM2SHORT(2, 2), ID_POINTER_RECORD, hmodResources);
    ZeqSetValueSetBitmap(hwndPage, ID_VALUE_SET, MPFROM2SHORT(2, 3), ID_BITMAP_SWATCH, hmodResources);
    ZeqSetValueSetColor(hwndPage, ID_VALUE_SET, MPFROM2SHORT(2, 4), CLR_CYAN);
}

MRESULT DemoPageMessage(ZeqInstance* pInst) {
    switch (pInst->msg) {
        case WM_CREATE: {
            const USHORT idFrame = WinQueryWindowUShort(ZeqFrameOf(pInst->hwnd), QWS_ID);
            pInst->pNotebookPage = &aPages[idFrame == ID_PAGE_SETTINGS ? 0 : 1];
            /* The notebook sizes its page windows to its page area: the controls follow. */
            pInst->fsOptions = static_cast<USHORT>(pInst->fsOptions | ZEQ_OPT_SCALECHILDREN);
            pInst->hmodRes = hmodResources;
            pInst->hab = habMain;
            return 0;
        }
        case WM_INITDLG:
            ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
            ZeqBindNotebookPage(pInst);
            if (pInst->pNotebookPage == &aPages[0]) {
                FillSettings(pInst->hwnd);
            } else {
                hwndRecordsPage = pInst->hwnd;
                FillRecords(pInst->hwnd);
            }
            return 0;
        case WM_DESTROY:
            if (pInst->hwnd == hwndRecordsPage) hwndRecordsPage = NULLHANDLE;
            return ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
        case WM_PAINT: return PaintDemoBackground(pInst);
        default: return ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
    }
}

}  // namespace

MRESULT fnwpDemoPage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return ZeqFrameMessage(hwnd, msg, mp1, mp2, DemoPageMessage);
}
