/* Dialog templates (RT_DIALOG) as the run-time reads them: the check that a whole template lies
 * inside its resource, and the decoding of an item's fields that the check and the window
 * construction share.
 *
 * A template is checked once, before anything is built from it; every other routine here trusts
 * what the check has accepted. Offsets count from the start of the resource; an offset of
 * presentation parameters or control data that is 0 or 0xFFFF means none. */
#ifndef ZEQ_TEMPLATE_H
#define ZEQ_TEMPLATE_H

#include "pm/pm.h"

/* TRUE when everything the construction reads lies inside the cbTemplate bytes at pTemplate:
 * offadlgti; the top item and, depth first, every item its cChildren counts call for (so no
 * tree is deeper or wider than the items the resource holds); each item's class name and text
 * with their NULs (and the two bytes after a 0xFF that starts a static image's text); each
 * presentation-parameter block with the cb bytes of entries it announces; each frame item's
 * ULONG of creation flags and each other item's control data, whose leading USHORT is its size. */
BOOL ZeqCheckTemplate(PBYTE pTemplate, ULONG cbTemplate);

/* The little-endian ULONG at pb, at any alignment. */
ULONG ZeqReadULong(const BYTE* pb);

/* The item at offadlgti. */
DLGTITEM* ZeqTopItem(PBYTE pTemplate);

/* The class to give WinCreateWindow: the predefined class numbered offClassName when
 * cchClassName is 0, otherwise the name at offClassName. */
PCSZ ZeqItemClass(PBYTE pTemplate, const DLGTITEM* pItem);
/* TRUE when the item's class is the predefined class pszPredefined (WC_FRAME, ...). */
BOOL ZeqIsItemClass(const DLGTITEM* pItem, PCSZ pszPredefined);
/* The item's text at offText (cchText is not consulted). */
PCSZ ZeqItemText(PBYTE pTemplate, const DLGTITEM* pItem);
/* The item's presentation parameters, NULL for none. The block may lie at any alignment. */
PRESPARAMS* ZeqItemPresParams(PBYTE pTemplate, const DLGTITEM* pItem);
/* The item's control data, NULL for none. */
PBYTE ZeqItemCtlData(PBYTE pTemplate, const DLGTITEM* pItem);
/* The bytes a control's data occupies: its leading USHORT, at least the two bytes of that USHORT. */
ULONG ZeqCtlDataSize(const BYTE* pbCtlData);
/* SS_ICON or SS_BITMAP for a WC_STATIC item whose style's kind is one of them, else 0. */
ULONG ZeqStaticImageKind(const DLGTITEM* pItem);

#endif
