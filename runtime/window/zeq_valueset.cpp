// Value set items: an attribute turned on, or what an item shows (a text, an icon, a bitmap or a
// colour) set with the attribute that says how to read it, the attribute first.
#include "window/zeq_utils.h"

MRESULT ZeqSetValueSetAttr(HWND hwnd, SHORT id, MPARAM mpItem, USHORT usAttr) {
    return WinSendMsg(WinWindowFromID(hwnd, id), VM_SETITEMATTR, mpItem, MPFROM2SHORT(usAttr, TRUE));
}

// The item shows `mpValue`, read as `usAttr` says.
static MRESULT ZeqSetValueSetItem(HWND hwnd, SHORT id, MPARAM mpItem, USHORT usAttr, MPARAM mpValue) {
    ZeqSetValueSetAttr(hwnd, id, mpItem, usAttr);
    return WinSendMsg(WinWindowFromID(hwnd, id), VM_SETITEM, mpItem, mpValue);
}

MRESULT ZeqSetValueSetText(HWND hwnd, SHORT id, MPARAM mpItem, PSZ pszText) {
    return ZeqSetValueSetItem(hwnd, id, mpItem, VIA_TEXT, MPFROMP(pszText));
}

MRESULT ZeqSetValueSetIcon(HWND hwnd, SHORT id, MPARAM mpItem, SHORT idPointer, HMODULE hmod) {
    const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, hmod, static_cast<ULONG>(idPointer));
    return ZeqSetValueSetItem(hwnd, id, mpItem, VIA_ICON, MPFROMLONG(hptr));
}

BOOL ZeqSetValueSetBitmap(HWND hwnd, SHORT id, MPARAM mpItem, SHORT idBitmap, HMODULE hmod) {
    const HPS hps = WinGetPS(WinWindowFromID(hwnd, id));
    const HBITMAP hbm = GpiLoadBitmap(hps, hmod, static_cast<ULONG>(idBitmap), 0, 0);
    ZeqSetValueSetItem(hwnd, id, mpItem, VIA_BITMAP, MPFROMLONG(hbm));
    return WinReleasePS(hps);
}

MRESULT ZeqSetValueSetColor(HWND hwnd, SHORT id, MPARAM mpItem, LONG lColorIndex) {
    return ZeqSetValueSetItem(hwnd, id, mpItem, VIA_COLORINDEX, MPFROMLONG(lColorIndex));
}
