/* Drawing a picture push button. The bitmap is loaded at the button's size, drawn and deleted on
 * every paint: nothing is cached, so a resized button gets its picture at its new size. */
#include "picture_button.h"

#include "nelk.h"

VOID PaintPictureButton(ZeqInstance* pInst, USHORT idBitmap) {
    if (pInst->usNotify != BN_PAINT) return;
    const USERBUTTON* pub = static_cast<const USERBUTTON*>(PVOIDFROMMP(pInst->mp2));
    const BOOL fDisabled = (pub->fsState & BDS_DISABLED) != 0;

    SWP swp;
    WinQueryWindowPos(pub->hwnd, &swp);
    RECTL rclButton;
    WinQueryWindowRect(pub->hwnd, &rclButton);

    const HBITMAP hbm = GpiLoadBitmap(pub->hps, hmodResources, idBitmap, swp.cx, swp.cy);
    POINTL ptlOrigin = {0, 0};
    WinDrawBitmap(pub->hps, hbm, NULL, &ptlOrigin, 0, 0, DBM_IMAGEATTRS | (fDisabled ? DBM_HALFTONE : 0));
    GpiDeleteBitmap(hbm);

    if (pub->fsState & BDS_DEFAULT)
        WinDrawBorder(pub->hps, &rclButton, 1, 1, CLR_BLACK, CLR_BLACK, DB_STANDARD);

    CHAR szText[64];
    const LONG cchText = WinQueryWindowText(pub->hwnd, sizeof szText, szText);
    if (cchText > 0) {
        WinDrawText(pub->hps, cchText, szText, &rclButton, fDisabled ? CLR_DARKGRAY : SYSCLR_WINDOWTEXT,
                    SYSCLR_WINDOW, DT_CENTER | DT_VCENTER);
    }
}
