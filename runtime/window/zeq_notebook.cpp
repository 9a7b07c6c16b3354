// Notebook pages: appending one, binding a page client to its page, and turning to it.
#include "window/zeq_frame.h"
#include "window/zeq_utils.h"

// The tab bitmap `idBitmap` of `hmod`, loaded at its own size through a presentation space of
// `hwndPS`, given to the page.
static VOID ZeqSetTabBitmap(HWND hwndNotebook, ULONG ulPageId, HWND hwndPS, HMODULE hmod, SHORT idBitmap) {
    const HPS hps = WinGetPS(hwndPS);
    const HBITMAP hbm = GpiLoadBitmap(hps, hmod, static_cast<ULONG>(idBitmap), 0, 0);
    WinSendMsg(hwndNotebook, BKM_SETTABBITMAP, MPFROMLONG(ulPageId), MPFROMLONG(hbm));
    WinReleasePS(hps);
}

// The tab text and the status-line text, each when the page's style asks for it.
static VOID ZeqSetPageTexts(HWND hwndNotebook, ULONG ulPageId, USHORT usStyle, PSZ pszTabText,
                            PSZ pszStatusText) {
    if (usStyle & BKA_TEXT)
        WinSendMsg(hwndNotebook, BKM_SETTABTEXT, MPFROMLONG(ulPageId), MPFROMP(pszTabText));
    if (usStyle & BKA_STATUSTEXTON)
        WinSendMsg(hwndNotebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(ulPageId), MPFROMP(pszStatusText));
}

MRESULT ZeqInsertNotebookPage(HWND hwndNotebook, HMODULE hmod, SHORT idBitmap, USHORT usStyle, PSZ pszTabText,
                              PSZ pszStatusText, ULONG ulPageData) {
    const USHORT usPageStyle = static_cast<USHORT>(usStyle | BKA_AUTOPAGESIZE);
    const ULONG ulPageId =
        LONGFROMMR(WinSendMsg(hwndNotebook, BKM_INSERTPAGE, MPVOID, MPFROM2SHORT(usPageStyle, BKA_LAST)));
    if (usPageStyle & BKA_BITMAP) ZeqSetTabBitmap(hwndNotebook, ulPageId, hwndNotebook, hmod, idBitmap);
    ZeqSetPageTexts(hwndNotebook, ulPageId, usPageStyle, pszTabText, pszStatusText);
    return WinSendMsg(hwndNotebook, BKM_SETPAGEDATA, MPFROMLONG(ulPageId), MPFROMLONG(ulPageData));
}

VOID ZeqBindNotebookPage(ZeqInstance* pInst) {
    ZeqNotebookPage* pPage = pInst->pNotebookPage;
    const HWND hwndNotebook = HWNDFROMMP(pInst->mp2);
    pPage->hwndNotebook = hwndNotebook;
    // The page shares the creation parameter of the client that holds the notebook. A notebook
    // whose parent has no record leaves the page's own parameter in place.
    const ZeqInstance* pHolder = ZeqQueryInstance(WinQueryWindow(hwndNotebook, QW_PARENT));
    if (pHolder != NULL) pInst->pCreateParams = pHolder->pCreateParams;
    pPage->ulPageId =
        LONGFROMMR(WinSendMsg(hwndNotebook, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_FIRST, 0)));
    for (SHORT sPage = 0; sPage < pPage->sPageIndex; ++sPage)
        pPage->ulPageId = LONGFROMMR(WinSendMsg(hwndNotebook, BKM_QUERYPAGEID, MPFROMLONG(pPage->ulPageId),
                                                MPFROM2SHORT(BKA_NEXT, 0)));
    if (pPage->usStyle & BKA_BITMAP)
        ZeqSetTabBitmap(hwndNotebook, pPage->ulPageId, pInst->hwnd, pInst->hmodRes, pPage->idBitmap);
    ZeqSetPageTexts(hwndNotebook, pPage->ulPageId, pPage->usStyle, pPage->pszTabText, pPage->pszStatusText);
    WinSendMsg(hwndNotebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pPage->ulPageId),
               MPFROMHWND(ZeqFrameOf(pInst->hwnd)));
}

BOOL ZeqTurnToNotebookPage(HWND hwnd) {
    const ZeqInstance* pInst = hwnd != NULLHANDLE ? ZeqQueryInstance(hwnd) : NULL;
    if (pInst == NULL || pInst->pNotebookPage == NULL) return FALSE;
    WinSendMsg(pInst->pNotebookPage->hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(pInst->pNotebookPage->ulPageId),
               MPVOID);
    return TRUE;
}
