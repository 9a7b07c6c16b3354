// A container's view, and one emphasis set or cleared on all of its records.
#include "window/zeq_utils.h"

// The view bits (CV_TEXT, CV_NAME, CV_ICON, CV_DETAIL, CV_FLOW, CV_MINI, CV_TREE) and the tree
// lines, which a new view replaces.
#define ZEQ_CNR_VIEW_BITS \
    (CV_TEXT | CV_NAME | CV_ICON | CV_DETAIL | CV_FLOW | CV_MINI | CV_TREE | CA_TREELINE)

MRESULT ZeqSetContainerView(HWND hwndDlg, SHORT id, ULONG flView) {
    CNRINFO cnri = {};
    WinSendDlgItemMsg(hwndDlg, id, CM_QUERYCNRINFO, MPFROMP(&cnri), MPFROMLONG(sizeof(cnri)));
    cnri.flWindowAttr = (cnri.flWindowAttr & ~ZEQ_CNR_VIEW_BITS) | flView;
    return WinSendDlgItemMsg(hwndDlg, id, CM_SETCNRINFO, MPFROMP(&cnri), MPFROMLONG(CMA_FLWINDOWATTR));
}

// The walk ends with no record, or with the container's answer for a record it no longer holds
// (one taken out while its emphasis was changed), which would otherwise come back for ever.
#define ZEQ_CNR_NOT_A_RECORD ((MRESULT)(intptr_t)-1)

MRESULT ZeqSetAllRecordsEmphasis(HWND hwnd, SHORT id, USHORT usEmphasis, USHORT fSet) {
    const HWND hwndCnr = WinWindowFromID(hwnd, id);
    MRESULT mrRecord = WinSendMsg(hwndCnr, CM_QUERYRECORD, MPVOID, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER));
    while (mrRecord != NULL && mrRecord != ZEQ_CNR_NOT_A_RECORD) {
        WinSendMsg(hwndCnr, CM_SETRECORDEMPHASIS, mrRecord, MPFROM2SHORT(fSet, usEmphasis));
        mrRecord = WinSendMsg(hwndCnr, CM_QUERYRECORD, mrRecord, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER));
    }
    return mrRecord;
}
