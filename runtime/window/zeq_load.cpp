// Window construction from dialog templates.
#include "window/zeq_load.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "modal/zeq_modal.h"
#include "window/zeq_presparams.h"
#include "window/zeq_runtime.h"
#include "window/zeq_template.h"

namespace {

// The old packed size of FRAMECDATA, which the frame takes as covering its flags.
constexpr USHORT cbFrameCData = 10;
// What a frame never loads itself: the run-time loads the menu, icon and accelerators, and the
// application adds the switch entry.
constexpr ULONG flFrameLoadsNothing = FCF_MENU | FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE;
// The text a static image is created with: the placeholder picture 2 of the executable.
constexpr PCSZ pszImagePlaceholder = "#2";

// A frame (owned by hwndOwner) or a control, as the item's class says.
HWND CreateItem(PBYTE pTemplate, DLGTITEM* pItem, HWND hwndParent, HWND hwndOwner, HMODULE hmod) {
    if (ZeqIsItemClass(pItem, WC_FRAME))
        return ZeqCreateFrameItem(pTemplate, pItem, hwndParent, hwndOwner, hmod);
    return ZeqCreateControlItem(pTemplate, pItem, hwndParent, hmod);
}

// Loads the cChildren items after pItem below hwnd; the address after the last one's subtree.
DLGTITEM* LoadChildren(PBYTE pTemplate, DLGTITEM* pItem, HWND hwnd, HMODULE hmod) {
    const USHORT cChildren = pItem->cChildren;
    DLGTITEM* pNext = pItem + 1;
    for (USHORT i = 0; i < cChildren; ++i) pNext = ZeqLoadItem(pTemplate, pNext, hwnd, hmod);
    return pNext;
}

PRESPARAMS* CopyItemPresParams(PBYTE pTemplate, const DLGTITEM* pItem) {
    PRESPARAMS* pPresParams = ZeqItemPresParams(pTemplate, pItem);
    return pPresParams != nullptr ? ZeqCopyPresParams(pPresParams) : nullptr;
}

// Controls read their data as a record, so they get it in a copy aligned for any record (the
// template may hold it at any offset); NULL for none. The caller frees it.
PVOID CopyItemCtlData(PBYTE pTemplate, const DLGTITEM* pItem) {
    const PBYTE pbCtlData = ZeqItemCtlData(pTemplate, pItem);
    if (pbCtlData == nullptr) return nullptr;
    const ULONG cb = ZeqCtlDataSize(pbCtlData);
    PVOID pCopy = std::malloc(cb);
    if (pCopy != nullptr) std::memcpy(pCopy, pbCtlData, cb);
    return pCopy;
}

// The image a static's text names: 0xFF then the id low byte first, or "#" then a decimal
// number (blanks skipped, optional sign, read as a 32-bit value); 0 for any other text.
ULONG StaticImageId(PCSZ pszText) {
    const auto* pb = reinterpret_cast<const BYTE*>(pszText);
    if (pb[0] == 0xFF) return static_cast<ULONG>(pb[1] | pb[2] << 8);
    if (pb[0] != '#') return 0;
    const long lId = std::clamp<long>(std::strtol(pszText + 1, nullptr, 10), std::numeric_limits<LONG>::min(),
                                      std::numeric_limits<LONG>::max());
    return static_cast<ULONG>(static_cast<LONG>(lId));
}

// Replaces the placeholder a static image was created with by image idImage of hmod.
VOID SetStaticImage(HWND hwnd, ULONG flKind, HMODULE hmod, ULONG idImage) {
    const ULONG hOld = LONGFROMMR(WinSendMsg(hwnd, SM_QUERYHANDLE, MPVOID, MPVOID));
    if (flKind == SS_ICON) {
        WinDestroyPointer(hOld);
        WinSendMsg(hwnd, SM_SETHANDLE, MPFROMLONG(WinLoadPointer(HWND_DESKTOP, hmod, idImage)), MPVOID);
    } else {
        GpiDeleteBitmap(hOld);
        HPS hps = WinGetPS(hwnd);
        WinSendMsg(hwnd, SM_SETHANDLE, MPFROMLONG(GpiLoadBitmap(hps, hmod, idImage, 0, 0)), MPVOID);
        WinReleasePS(hps);
    }
}

}  // namespace

HWND ZeqLoadWindow(SHORT idTemplate, HMODULE hmod, HWND hwndParent, HWND hwndOwner, PVOID pCreateParams) {
    const ULONG idResource = static_cast<ULONG>(static_cast<LONG>(idTemplate));
    PVOID pvTemplate = nullptr;
    if (DosGetResource(hmod, RT_DIALOG, idResource, &pvTemplate) != NO_ERROR) return NULLHANDLE;
    const PBYTE pTemplate = static_cast<PBYTE>(pvTemplate);
    ULONG cbTemplate = 0;
    if (DosQueryResourceSize(hmod, RT_DIALOG, idResource, &cbTemplate) != NO_ERROR ||
        !ZeqCheckTemplate(pTemplate, cbTemplate)) {
        DosFreeResource(pvTemplate);
        return NULLHANDLE;
    }

    DLGTITEM* pTop = ZeqTopItem(pTemplate);
    const LONG x = ZeqDlgUnitsToPixelsX(pTop->x);
    const LONG y = ZeqDlgUnitsToPixelsY(pTop->y);
    const LONG cx = ZeqDlgUnitsToPixelsX(pTop->cx);
    const LONG cy = ZeqDlgUnitsToPixelsY(pTop->cy);
    const HWND hwndTop = CreateItem(pTemplate, pTop, hwndParent, hwndOwner, hmod);
    LoadChildren(pTemplate, pTop, hwndTop, hmod);
    DosFreeResource(pvTemplate);

    if (hwndParent != HWND_OBJECT && hwndOwner != HWND_OBJECT) ZeqRegisterFrame(hwndTop);
    const HWND hwndClient = WinWindowFromID(hwndTop, FID_CLIENT);
    // For a frame this also lays out the frame controls and makes the client fill the rest.
    WinSetWindowPos(hwndTop, HWND_TOP, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_ZORDER);

    HWND hwndFirst = WinEnumDlgItem(hwndClient, NULLHANDLE, EDI_FIRSTTABITEM);
    const MRESULT mr = WinSendMsg(hwndClient, WM_INITDLG, MPFROMHWND(hwndFirst), MPFROMP(pCreateParams));
    if (SHORT1FROMMR(mr) == 0) {  // the client did not set the focus itself
        hwndFirst = WinEnumDlgItem(hwndClient, NULLHANDLE, EDI_FIRSTTABITEM);
        const HWND hwndObject = WinQueryObjectWindow(HWND_DESKTOP);
        if (WinQueryWindow(hwndTop, QW_PARENT) != hwndObject &&
            WinQueryWindow(hwndTop, QW_OWNER) != hwndObject)
            WinSetFocus(HWND_DESKTOP, hwndFirst);
    }
    if (WinQueryWindowULong(hwndClient, QWL_STYLE) & WS_VISIBLE)
        WinSendMsg(hwndClient, WM_SHOW, MPFROMLONG(TRUE), MPVOID);
    return hwndTop;
}

DLGTITEM* ZeqLoadItem(PBYTE pTemplate, DLGTITEM* pItem, HWND hwndParent, HMODULE hmod) {
    const HWND hwnd = CreateItem(pTemplate, pItem, hwndParent, NULLHANDLE, hmod);
    DLGTITEM* pNext = LoadChildren(pTemplate, pItem, hwnd, hmod);
    if (ZeqIsItemClass(pItem, WC_FRAME)) {
        const HWND hwndClient = WinWindowFromID(hwnd, FID_CLIENT);
        if (hwndClient != NULLHANDLE) WinSendMsg(hwndClient, WM_INITDLG, MPVOID, MPVOID);
    }
    return pNext;
}

HWND ZeqCreateFrameItem(PBYTE pTemplate, DLGTITEM* pItem, HWND hwndParent, HWND hwndOwner, HMODULE hmod) {
    const PCSZ pszText = ZeqItemText(pTemplate, pItem);
    const PBYTE pbCtlData = ZeqItemCtlData(pTemplate, pItem);
    FRAMECDATA fcdata{};
    fcdata.cb = cbFrameCData;
    fcdata.flCreateFlags = (pbCtlData != nullptr ? ZeqReadULong(pbCtlData) : 0) & ~flFrameLoadsNothing;
    fcdata.hmodResources = static_cast<USHORT>(hmod);
    fcdata.idResources = pItem->id;
    const ULONG flStyle = (pItem->flStyle & ~WS_VISIBLE) | WS_PARENTCLIP;

    PRESPARAMS* pPresParams = CopyItemPresParams(pTemplate, pItem);
    const HWND hwndFrame = WinCreateWindow(hwndParent, ZeqItemClass(pTemplate, pItem), pszText, flStyle, 0, 0,
                                           0, 0, hwndOwner, HWND_TOP, pItem->id, &fcdata, pPresParams);
    std::free(pPresParams);

    // The resources of the frame's id in hmod; any of them may be missing. The accelerator
    // table needs no anchor block.
    const HACCEL haccel = WinLoadAccelTable(static_cast<HAB>(1), hmod, pItem->id);
    if (haccel != NULLHANDLE) WinSetAccelTable(WinQueryAnchorBlock(hwndFrame), haccel, hwndFrame);
    WinLoadMenu(hwndFrame, hmod, pItem->id);
    WinSendMsg(hwndFrame, WM_SETICON, MPFROMLONG(WinLoadPointer(HWND_DESKTOP, hmod, pItem->id)), MPVOID);
    WinSetWindowText(hwndFrame, pszText);
    return hwndFrame;
}

HWND ZeqCreateControlItem(PBYTE pTemplate, DLGTITEM* pItem, HWND hwndParent, HMODULE hmod) {
    PCSZ pszText = ZeqItemText(pTemplate, pItem);
    const HWND hwndOwner = pItem->id == FID_CLIENT ? NULLHANDLE : hwndParent;
    PVOID pCtlData = CopyItemCtlData(pTemplate, pItem);
    PRESPARAMS* pPresParams = CopyItemPresParams(pTemplate, pItem);
    const LONG x = ZeqDlgUnitsToPixelsX(pItem->x);
    const LONG y = ZeqDlgUnitsToPixelsY(pItem->y);
    const LONG cx = ZeqDlgUnitsToPixelsX(pItem->cx);
    const LONG cy = ZeqDlgUnitsToPixelsY(pItem->cy);
    // A slider lays itself out at creation, so it is created at its place.
    const BOOL fSlider = ZeqIsItemClass(pItem, WC_SLIDER);

    const ULONG flImageKind = ZeqStaticImageKind(pItem);
    ULONG idImage = 0;
    if (flImageKind != 0) {
        idImage = StaticImageId(pszText);
        pszText = pszImagePlaceholder;
    }

    // At the bottom: the siblings lie in template order from the top, the order of the dialog
    // item walk and of the keyboard navigation.
    const HWND hwnd = WinCreateWindow(hwndParent, ZeqItemClass(pTemplate, pItem), pszText, pItem->flStyle,
                                      fSlider ? x : 0, fSlider ? y : 0, fSlider ? cx : 0, fSlider ? cy : 0,
                                      hwndOwner, HWND_BOTTOM, pItem->id, pCtlData, pPresParams);
    std::free(pCtlData);
    if (pPresParams != nullptr) {
        ZeqApplyPresParams(hwnd, pPresParams);
        std::free(pPresParams);
    }
    if (flImageKind != 0) SetStaticImage(hwnd, flImageKind, hmod, idImage);

    // A list box may change its height to whole items; every other control keeps its own.
    const ULONG fl =
        ZeqIsItemClass(pItem, WC_LISTBOX) ? SWP_MOVE | SWP_SIZE : SWP_MOVE | SWP_SIZE | SWP_NOADJUST;
    WinSetWindowPos(hwnd, NULLHANDLE, x, y, cx, cy, fl);
    return hwnd;
}
