// Owner-drawn list box items as rows of columns: measuring and drawing.
#include "window/zeq_listitem.h"

#include <cstdlib>
#include <cstring>

#include "window/zeq_presparams.h"

namespace {

constexpr PCSZ pszListBoxClass = "#7";  // the class name of the predefined list box class
constexpr LONG cchClassName = 15;
constexpr CHAR chColumnEnd = '\xFF';
constexpr CHAR chRightAligned = ' ';  // a column that begins with it is right-aligned
constexpr CHAR szDots[] = "..................................";  // a right-aligned column that does not fit
constexpr LONG cxCellExtra = 3;     // a character cell is the average width plus this
constexpr ULONG cbStackText = 256;  // text buffers up to this size are on the stack, not allocated

// The child of the client with the id in the low 16 bits of mp1, when it is a list box;
// NULLHANDLE for any other control and for an id that names no child.
HWND ZeqListBoxOf(HWND hwnd, MPARAM mp1) {
    const HWND hwndControl = WinWindowFromID(hwnd, SHORT1FROMMP(mp1));
    CHAR szClass[cchClassName] = "";
    WinQueryClassName(hwndControl, cchClassName, szClass);
    return std::strcmp(szClass, pszListBoxClass) == 0 ? hwndControl : NULLHANDLE;
}

// The width of a column character cell in the presentation space's font.
SHORT ZeqColumnCharWidth(const FONTMETRICS* pfm) {
    return static_cast<SHORT>(pfm->lAveCharWidth + cxCellExtra);
}

struct ZeqItemColors {
    LONG lBack;
    LONG lFore;
};

// The colours the item is drawn in, from the list box's presentation parameters: the selected
// colours for a selected item (also in a disabled list box), else the disabled colours in a
// disabled list box, else the normal ones.
ZeqItemColors ZeqItemColorsOf(const OWNERITEM* pItem) {
    const HWND hwndList = pItem->hwnd;
    ZeqItemColors colors;
    colors.lBack = ZeqPresColor(hwndList, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_ENTRYFIELD);
    colors.lFore = ZeqPresColor(hwndList, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
    const LONG lHiliteBack =
        ZeqPresColor(hwndList, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX, CLR_DARKGRAY);
    const LONG lHiliteFore =
        ZeqPresColor(hwndList, PP_HILITEFOREGROUNDCOLOR, PP_HILITEFOREGROUNDCOLORINDEX, CLR_WHITE);
    const LONG lDisabledBack =
        ZeqPresColor(hwndList, PP_DISABLEDBACKGROUNDCOLOR, PP_DISABLEDBACKGROUNDCOLORINDEX, colors.lBack);
    const LONG lDisabledFore =
        ZeqPresColor(hwndList, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX, colors.lFore);
    if (WinQueryWindowULong(hwndList, QWL_STYLE) & WS_DISABLED) colors = {lDisabledBack, lDisabledFore};
    if (pItem->fsState != 0) colors = {lHiliteBack, lHiliteFore};
    return colors;
}

// The item's background; a bottom edge at or below 0 is raised to 1.
VOID ZeqFillItem(const OWNERITEM* pItem, LONG lBack) {
    RECTL rcl = pItem->rclItem;
    if (rcl.yBottom <= 0) rcl.yBottom = 1;
    WinFillRect(pItem->hps, &rcl, lBack);
}

// Draws the columns of pchText, each ended by chColumnEnd (overwritten with a NUL); what follows
// the last one is not drawn. A column is as many cells wide as it has bytes, one cell after the
// previous one; a column past the item's right edge is cut at it, and a right-aligned one is then
// shown as dots.
VOID ZeqDrawColumns(const OWNERITEM* pItem, PCHAR pchText, SHORT cxColumnChar, ZeqItemColors colors) {
    RECTL rcl = pItem->rclItem;
    for (PCHAR pchEnd; (pchEnd = std::strchr(pchText, chColumnEnd)) != NULL; pchText = pchEnd + 1) {
        *pchEnd = '\0';
        const LONG cchColumn = static_cast<LONG>(pchEnd - pchText);
        PCCH pchShown = pchText;
        LONG cchShown = cchColumn;
        ULONG flAlign = pchText[0] == chRightAligned ? DT_RIGHT : DT_LEFT;
        rcl.xRight = rcl.xLeft + cxColumnChar * cchColumn;
        if (pItem->rclItem.xRight < rcl.xRight) {
            rcl.xRight = pItem->rclItem.xRight;
            if (flAlign == DT_RIGHT) {
                pchShown = szDots;
                cchShown = sizeof szDots - 1;
                flAlign = DT_LEFT;
            }
        }
        WinDrawText(pItem->hps, cchShown, pchShown, &rcl, colors.lFore, colors.lBack, flAlign | DT_VCENTER);
        rcl.xLeft = rcl.xRight + cxColumnChar;
    }
}

// Draws the item's text: as columns when it has a column end, else whole and left-aligned. FALSE
// when the text does not fit the stack buffer and cannot be allocated.
BOOL ZeqDrawItemText(const OWNERITEM* pItem, SHORT cxColumnChar, ZeqItemColors colors) {
    const MPARAM mpIndex = MPFROMSHORT(LOUSHORT(pItem->idItem));
    const USHORT cchBuffer =
        static_cast<USHORT>(LONGFROMMR(WinSendMsg(pItem->hwnd, LM_QUERYITEMTEXTLENGTH, mpIndex, 0)) + 1);
    const ULONG cbBuffer = static_cast<ULONG>(cchBuffer) + 1;
    CHAR achStack[cbStackText];
    PCHAR pchText = cbBuffer <= sizeof achStack ? achStack : static_cast<PCHAR>(std::malloc(cbBuffer));
    if (pchText == NULL) return FALSE;
    pchText[0] = '\0';  // an index the list box does not know leaves the buffer as it is
    WinSendMsg(pItem->hwnd, LM_QUERYITEMTEXT, MPFROM2SHORT(LOUSHORT(pItem->idItem), cchBuffer), pchText);

    if (std::strchr(pchText, chColumnEnd) == NULL) {
        RECTL rcl = pItem->rclItem;
        WinDrawText(pItem->hps, static_cast<LONG>(std::strlen(pchText)), pchText, &rcl, colors.lFore,
                    colors.lBack, DT_LEFT | DT_VCENTER);
    } else {
        ZeqDrawColumns(pItem, pchText, cxColumnChar, colors);
    }
    if (pchText != achStack) std::free(pchText);
    return TRUE;
}

}  // namespace

MRESULT ZeqMeasureListItem(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const HWND hwndList = ZeqListBoxOf(hwnd, mp1);
    if (hwndList == NULLHANDLE) return 0;
    const USHORT cchText =
        static_cast<USHORT>(LONGFROMMR(WinSendMsg(hwndList, LM_QUERYITEMTEXTLENGTH, mp2, 0)));
    FONTMETRICS fm = {};
    const HPS hps = WinGetPS(hwndList);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    const USHORT cxItem = static_cast<USHORT>(ZeqColumnCharWidth(&fm) * cchText);
    return MRFROM2SHORT(fm.lMaxBaselineExt, cxItem);
}

MRESULT ZeqDrawListItem(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    if (ZeqListBoxOf(hwnd, mp1) == NULLHANDLE) return MRFROMLONG(FALSE);
    const POWNERITEM pItem = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
    FONTMETRICS fm = {};
    GpiQueryFontMetrics(pItem->hps, sizeof fm, &fm);
    const ZeqItemColors colors = ZeqItemColorsOf(pItem);
    // The emphasis is drawn here: the list box must not invert the item afterwards.
    pItem->fsState = 0;
    pItem->fsStateOld = 0;
    ZeqFillItem(pItem, colors.lBack);
    return MRFROMLONG(ZeqDrawItemText(pItem, ZeqColumnCharWidth(&fm), colors));
}
