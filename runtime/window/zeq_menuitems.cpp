// Disabling and checking menu items of a frame's system menu or menu bar. Items are named with
// the search flag set, so items of pull-downs are found as well as those of the menu itself.
#include "window/zeq_frame.h"
#include "window/zeq_utils.h"

// MM_SETITEMATTR on the item `usId` of the frame's menu `idMenu`: the bits of `usMask` take
// their values from `usValue`.
static MRESULT ZeqSetMenuItemAttr(HWND hwnd, USHORT idMenu, USHORT usId, USHORT usMask, USHORT usValue) {
    const HWND hwndMenu = WinWindowFromID(ZeqFrameOf(hwnd), idMenu);
    return WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(usId, TRUE), MPFROM2SHORT(usMask, usValue));
}

// The value of `usBit` alone: the bit when fOn, otherwise every other bit.
static USHORT ZeqAttrValue(USHORT usBit, BOOL fOn) { return static_cast<USHORT>(fOn ? usBit : ~usBit); }

MRESULT ZeqDisableSysMenuItem(HWND hwnd, USHORT usId, BOOL fDisable) {
    return ZeqSetMenuItemAttr(hwnd, FID_SYSMENU, usId, MIA_DISABLED, ZeqAttrValue(MIA_DISABLED, fDisable));
}

MRESULT ZeqDisableMenuItem(HWND hwnd, USHORT usId, BOOL fDisable) {
    return ZeqSetMenuItemAttr(hwnd, FID_MENU, usId, MIA_DISABLED, ZeqAttrValue(MIA_DISABLED, fDisable));
}

MRESULT ZeqCheckMenuItem(HWND hwnd, USHORT usId, BOOL fCheck) {
    return ZeqSetMenuItemAttr(hwnd, FID_MENU, usId, MIA_CHECKED, ZeqAttrValue(MIA_CHECKED, fCheck));
}

MRESULT ZeqToggleMenuCheck(HWND hwnd, USHORT usId) {
    const HWND hwndMenu = WinWindowFromID(ZeqFrameOf(hwnd), FID_MENU);
    const BOOL fChecked = LONGFROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(usId, TRUE),
                                                MPFROMSHORT(MIA_CHECKED))) != 0;
    return ZeqSetMenuItemAttr(hwnd, FID_MENU, usId, MIA_CHECKED, fChecked ? 0 : MIA_CHECKED);
}
