// Dialog templates: the bounds check and the decoding of items.
#include "window/zeq_template.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr USHORT offNone = 0xFFFF;      // an offset of 0 or 0xFFFF: no data
constexpr ULONG cbFrameCtlData = 4;     // a frame item's control data: one ULONG of FCF_* flags
constexpr ULONG cbStaticImageText = 3;  // 0xFF and the image id's two bytes

BOOL IsOffsetPresent(USHORT off) { return off != 0 && off != offNone; }

// TRUE when cb bytes from ulOffset lie inside the template.
BOOL Fits(ULONG cbTemplate, ULONG ulOffset, ULONG cb) {
    return ulOffset <= cbTemplate && cb <= cbTemplate - ulOffset;
}

// TRUE when a NUL-terminated string starts at ulOffset and ends inside the template.
BOOL StringFits(PBYTE pTemplate, ULONG cbTemplate, ULONG ulOffset) {
    return ulOffset < cbTemplate && std::memchr(pTemplate + ulOffset, 0, cbTemplate - ulOffset) != nullptr;
}

USHORT ReadUShort(const BYTE* pb) {
    USHORT us = 0;
    std::memcpy(&us, pb, sizeof us);
    return us;
}

BOOL CheckPresParams(PBYTE pTemplate, ULONG cbTemplate, USHORT off) {
    if (!IsOffsetPresent(off)) return TRUE;
    if (!Fits(cbTemplate, off, sizeof(ULONG))) return FALSE;
    return Fits(cbTemplate, off + sizeof(ULONG), ZeqReadULong(pTemplate + off));
}

BOOL CheckCtlData(PBYTE pTemplate, ULONG cbTemplate, const DLGTITEM* pItem) {
    const USHORT off = pItem->offCtlData;
    if (!IsOffsetPresent(off)) return TRUE;
    if (ZeqIsItemClass(pItem, WC_FRAME)) return Fits(cbTemplate, off, cbFrameCtlData);
    return Fits(cbTemplate, off, sizeof(USHORT)) && Fits(cbTemplate, off, ZeqCtlDataSize(pTemplate + off));
}

BOOL CheckItem(PBYTE pTemplate, ULONG cbTemplate, const DLGTITEM* pItem) {
    if (pItem->cchClassName != 0 && !StringFits(pTemplate, cbTemplate, pItem->offClassName)) return FALSE;
    if (!StringFits(pTemplate, cbTemplate, pItem->offText)) return FALSE;
    if (ZeqStaticImageKind(pItem) != 0 && pTemplate[pItem->offText] == 0xFF &&
        !Fits(cbTemplate, pItem->offText, cbStaticImageText))
        return FALSE;
    return CheckPresParams(pTemplate, cbTemplate, pItem->offPresParams) &&
           CheckCtlData(pTemplate, cbTemplate, pItem);
}

}  // namespace

BOOL ZeqCheckTemplate(PBYTE pTemplate, ULONG cbTemplate) {
    if (!Fits(cbTemplate, 0, offsetof(DLGTEMPLATE, offadlgti) + sizeof(USHORT))) return FALSE;
    // Items lie one after the other, depth first, so the tree needs exactly as many items as its
    // counts add up to: cPending is how many it still needs, this one included. Walking them in
    // a loop keeps any depth the counts claim off the stack.
    ULONG ulItem = reinterpret_cast<DLGTEMPLATE*>(pTemplate)->offadlgti;
    ULONG cPending = 1;
    while (cPending > 0) {
        if (ulItem > cbTemplate || cPending > (cbTemplate - ulItem) / sizeof(DLGTITEM)) return FALSE;
        const DLGTITEM* pItem = reinterpret_cast<DLGTITEM*>(pTemplate + ulItem);
        if (!CheckItem(pTemplate, cbTemplate, pItem)) return FALSE;
        cPending = cPending - 1 + pItem->cChildren;
        ulItem += sizeof(DLGTITEM);
    }
    return TRUE;
}

ULONG ZeqReadULong(const BYTE* pb) {
    ULONG ul = 0;
    std::memcpy(&ul, pb, sizeof ul);
    return ul;
}

DLGTITEM* ZeqTopItem(PBYTE pTemplate) {
    return reinterpret_cast<DLGTITEM*>(pTemplate + reinterpret_cast<DLGTEMPLATE*>(pTemplate)->offadlgti);
}

PCSZ ZeqItemClass(PBYTE pTemplate, const DLGTITEM* pItem) {
    if (pItem->cchClassName == 0) return WC_PREDEFINED(pItem->offClassName);
    return reinterpret_cast<PCSZ>(pTemplate + pItem->offClassName);
}

BOOL ZeqIsItemClass(const DLGTITEM* pItem, PCSZ pszPredefined) {
    return pItem->cchClassName == 0 && WC_PREDEFINED(pItem->offClassName) == pszPredefined;
}

PCSZ ZeqItemText(PBYTE pTemplate, const DLGTITEM* pItem) {
    return reinterpret_cast<PCSZ>(pTemplate + pItem->offText);
}

PRESPARAMS* ZeqItemPresParams(PBYTE pTemplate, const DLGTITEM* pItem) {
    if (!IsOffsetPresent(pItem->offPresParams)) return nullptr;
    return reinterpret_cast<PRESPARAMS*>(pTemplate + pItem->offPresParams);
}

PBYTE ZeqItemCtlData(PBYTE pTemplate, const DLGTITEM* pItem) {
    return IsOffsetPresent(pItem->offCtlData) ? pTemplate + pItem->offCtlData : nullptr;
}

ULONG ZeqCtlDataSize(const BYTE* pbCtlData) {
    const USHORT cb = ReadUShort(pbCtlData);
    return cb > sizeof(USHORT) ? cb : sizeof(USHORT);
}

ULONG ZeqStaticImageKind(const DLGTITEM* pItem) {
    const ULONG flKind = pItem->flStyle & SS_KINDMASK;
    return ZeqIsItemClass(pItem, WC_STATIC) && (flKind == SS_ICON || flKind == SS_BITMAP) ? flKind : 0;
}
