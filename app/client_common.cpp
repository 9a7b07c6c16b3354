/*
 * Filters button notifications and fills client backgrounds, keeping no state beyond the instance
 * record.
 */
#include "client_common.h"

#include "window/zeq_client.h"

BOOL IsButtonPress(USHORT usNotify) {
    return usNotify == 0 || usNotify == BN_CLICKED || usNotify == BN_DBLCLICKED;
}

// Fills only the update rectangle, which WinBeginPaint stores in `rclPaint`.
MRESULT PaintClientBackground(ZeqInstance* pInst) {
    pInst->hps = WinBeginPaint(pInst->hwnd, NULLHANDLE, &pInst->rclPaint);
    WinFillRect(pInst->hps, &pInst->rclPaint, pInst->lBackColor);
    WinEndPaint(pInst->hps);
    return ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
}
