// Presentation parameters: blocks copied with font sizes filled in and applied, and colours read.
#include "window/zeq_presparams.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "window/zeq_template.h"

namespace {

constexpr ULONG cbParamHeader = 2 * sizeof(ULONG);  // an entry's id and cb
constexpr ULONG cbMaxSizedFont = 64;                // longest font entry whose size is filled in
constexpr ULONG cchSizeWanted = 3;                  // "XX."

// The entry at *pulOffset of the block's entries, advancing *pulOffset past it; NULL when the
// entry's header or value would reach past the block's cb.
PBYTE NextParam(PRESPARAMS* pPresParams, ULONG* pulOffset) {
    const PBYTE pbBlock = reinterpret_cast<PBYTE>(pPresParams);
    const ULONG cbLeft = ZeqReadULong(pbBlock) - *pulOffset;
    if (cbLeft < cbParamHeader) return nullptr;
    const PBYTE pbParam = pbBlock + sizeof(ULONG) + *pulOffset;
    const ULONG cbValue = ZeqReadULong(pbParam + sizeof(ULONG));
    if (cbValue > cbLeft - cbParamHeader) return nullptr;
    *pulOffset += cbParamHeader + cbValue;
    return pbParam;
}

BOOL WantsFontSize(const BYTE* pbValue, ULONG cbValue) {
    return cbValue >= cchSizeWanted && cbValue <= cbMaxSizedFont && std::toupper(pbValue[0]) == 'X' &&
           std::toupper(pbValue[1]) == 'X' && pbValue[2] == '.';
}

// The prefix for the nominal size of the face's first public font.
PCSZ FontSizePrefix(PCSZ pszFace) {
    FONTMETRICS fm{};  // left as it is (size 0) when the face has no public font
    LONG cFonts = 1;
    HPS hps = WinGetPS(HWND_DESKTOP);
    GpiQueryFonts(hps, QF_PUBLIC, pszFace, &cFonts, sizeof fm, &fm);
    WinReleasePS(hps);
    switch (fm.sNominalPointSize / 10) {
        case 8: return "8.";
        case 10: return "10.";
        case 12: return "12.";
        default: return "14.";
    }
}

// Rewrites "XX.face" as the face's size and the face. The new text is never longer than the old
// (no prefix is longer than "XX."), so it stays inside the entry; a value without a NUL inside
// its cb keeps none.
VOID FillFontSize(PBYTE pbValue, ULONG cbValue) {
    CHAR szFace[cbMaxSizedFont + 1];
    ULONG cchFace = 0;
    while (cchSizeWanted + cchFace < cbValue && pbValue[cchSizeWanted + cchFace] != '\0') {
        szFace[cchFace] = static_cast<CHAR>(pbValue[cchSizeWanted + cchFace]);
        ++cchFace;
    }
    szFace[cchFace] = '\0';
    CHAR szValue[cbMaxSizedFont + 2];
    std::strcpy(szValue, FontSizePrefix(szFace));
    std::strcat(szValue, szFace);
    const ULONG cbNew = static_cast<ULONG>(std::strlen(szValue)) + 1;
    std::memcpy(pbValue, szValue, cbNew < cbValue ? cbNew : cbValue);
}

}  // namespace

PRESPARAMS* ZeqCopyPresParams(PRESPARAMS* pPresParams) {
    const ULONG cbEntries = ZeqReadULong(reinterpret_cast<PBYTE>(pPresParams));
    auto* pCopy = static_cast<PRESPARAMS*>(std::malloc(static_cast<size_t>(cbEntries) + 20));
    if (pCopy == nullptr) return nullptr;
    std::memcpy(pCopy, pPresParams, static_cast<size_t>(cbEntries) + sizeof(ULONG));
    ULONG ulOffset = 0;
    for (PBYTE pbParam; (pbParam = NextParam(pCopy, &ulOffset)) != nullptr;) {
        const ULONG cbValue = ZeqReadULong(pbParam + sizeof(ULONG));
        PBYTE pbValue = pbParam + cbParamHeader;
        if (ZeqReadULong(pbParam) == PP_FONTNAMESIZE && WantsFontSize(pbValue, cbValue))
            FillFontSize(pbValue, cbValue);
    }
    return pCopy;
}

VOID ZeqApplyPresParams(HWND hwnd, PRESPARAMS* pPresParams) {
    if (pPresParams == nullptr) return;
    ULONG ulOffset = 0;
    for (PBYTE pbParam; (pbParam = NextParam(pPresParams, &ulOffset)) != nullptr;)
        WinSetPresParam(hwnd, ZeqReadULong(pbParam), ZeqReadULong(pbParam + sizeof(ULONG)),
                        pbParam + cbParamHeader);
}

// The index query names the index attribute as id2 with QPF_ID1COLORINDEX, so it gives the index
// itself, not its RGB.
LONG ZeqPresColor(HWND hwnd, ULONG idRgb, ULONG idIndex, LONG lDefault) {
    LONG lColor = lDefault;
    LONG lValue = 0;
    if (WinQueryPresParam(hwnd, idRgb, 0, NULL, sizeof lValue, &lValue, 0) != 0) lColor = lValue;
    if (WinQueryPresParam(hwnd, 0, idIndex, NULL, sizeof lValue, &lValue, QPF_ID1COLORINDEX) != 0)
        lColor = lValue;
    return lColor;
}
