// Proportional resizing of a client's children on WM_SIZE.
#include "window/zeq_scale.h"

#include <cstdint>

namespace {

constexpr ULONG ulReferenceSize = MAKEULONG(1000, 1000);  // for a size not to scale from or to
constexpr USHORT cxyMinScalable = 64;  // a smaller width or height counts as the reference size
constexpr LONG lScaleUnit = 32000;     // the factor of an unchanged dimension

// The reference size in place of a size with a width or a height below the smallest usable.
ULONG ZeqScalableSize(ULONG ulSize) {
    if (LOUSHORT(ulSize) < cxyMinScalable || HIUSHORT(ulSize) < cxyMinScalable) return ulReferenceSize;
    return ulSize;
}

// The factor from one extent to the other, in scale units.
LONG ZeqScaleFactor(USHORT usOld, USHORT usNew) {
    return (static_cast<LONG>(usNew) + 1) * lScaleUnit / (static_cast<LONG>(usOld) + 1);
}

// A coordinate times the factor, rounded, truncated toward zero and cut to a signed 16-bit value.
// The product is taken in 64 bits, so large coordinates and factors do not overflow.
SHORT ZeqScaleCoordinate(LONG lValue, LONG lFactor) {
    const std::int64_t llScaled = (std::int64_t{lValue} * lFactor + lScaleUnit / 2) / lScaleUnit;
    return static_cast<SHORT>(static_cast<USHORT>(llScaled));
}

}  // namespace

VOID ZeqScaleChildren(HWND hwnd, MPARAM mpOldSize, MPARAM mpNewSize) {
    const HWND hwndFrame = WinQueryWindow(hwnd, QW_PARENT);
    ULONG ulOld = LONGFROMMP(mpOldSize);
    ULONG ulNew = LONGFROMMP(mpNewSize);
    if (WinQueryWindowULong(hwndFrame, QWL_STYLE) & WS_MINIMIZED) ulNew = ulReferenceSize;
    if (ulOld == 0) {
        // Old size 0: a new frame, without a restore size, keeps its children where they were put;
        // a frame that has one (one coming back from minimised) scales from the reference size.
        if (WinQueryWindowUShort(hwndFrame, QWS_CXRESTORE) == 0 ||
            WinQueryWindowUShort(hwndFrame, QWS_CYRESTORE) == 0)
            return;
        ulOld = ulReferenceSize;
    }
    ulOld = ZeqScalableSize(ulOld);
    ulNew = ZeqScalableSize(ulNew);
    if (ulOld == ulNew) return;

    const LONG fx = ZeqScaleFactor(LOUSHORT(ulOld), LOUSHORT(ulNew));
    const LONG fy = ZeqScaleFactor(HIUSHORT(ulOld), HIUSHORT(ulNew));
    const HENUM henum = WinBeginEnumWindows(hwnd);
    for (HWND hwndChild; (hwndChild = WinGetNextWindow(henum)) != NULLHANDLE;) {
        SWP swp = {};
        WinQueryWindowPos(hwndChild, &swp);
        WinSetWindowPos(hwndChild, HWND_TOP, ZeqScaleCoordinate(swp.x, fx), ZeqScaleCoordinate(swp.y, fy),
                        ZeqScaleCoordinate(swp.cx, fx), ZeqScaleCoordinate(swp.cy, fy),
                        SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
    }
    WinEndEnumWindows(henum);
    WinInvalidateRect(hwnd, NULL, TRUE);
}
