/* The value set control (WC_VALUESET): a grid of items, rows by columns (control data VSCDATA),
 * each showing a text, an icon (a pointer), a bitmap or a colour, one of them selected.
 *
 * Rows and columns are numbered from 1, the first row at the top. The user selects an item with
 * button 1 or with the arrow keys (Home / End: the first / last item of the row) when the value
 * set has the focus; Enter or a double click chooses it. The value set tells its owner through
 * WM_CONTROL, mp1 = MPFROM2SHORT(id, code), mp2 = MPFROM2SHORT(row, column): VN_SELECT when the
 * selection moved, VN_ENTER when an item was chosen, VN_SETFOCUS / VN_KILLFOCUS. Items whose
 * VIA_DISABLED is on cannot be selected. */
#ifndef PM_CTL_VALUESET_H
#define PM_CTL_VALUESET_H

#include "pm/gpi.h"
#include "pm/types.h"
#include "pm/win.h"

/* Styles: what an item shows when its attributes name nothing, and the look. */
#define VS_BITMAP 0x0001u
#define VS_ICON 0x0002u
#define VS_TEXT 0x0004u
#define VS_RGB 0x0008u
#define VS_COLORINDEX 0x0010u
#define VS_BORDER 0x0020u
#define VS_ITEMBORDER 0x0040u
#define VS_SCALEBITMAPS 0x0080u
#define VS_RIGHTTOLEFT 0x0100u
#define VS_OWNERDRAW 0x0200u

/* Control data of WinCreateWindow. */
typedef struct _VSCDATA {
    ULONG cbSize;
    USHORT usRowCount;
    USHORT usColumnCount;
} VSCDATA, *PVSCDATA;

/* Item attributes: what it shows (one of the first five) and its state. */
#define VIA_BITMAP 0x0001u
#define VIA_ICON 0x0002u
#define VIA_TEXT 0x0004u
#define VIA_RGB 0x0008u
#define VIA_COLORINDEX 0x0010u
#define VIA_OWNERDRAW 0x0020u
#define VIA_DISABLED 0x0040u
#define VIA_DRAGGABLE 0x0080u
#define VIA_DROPONABLE 0x0100u

/* Messages. mp1 of the item messages is MPFROM2SHORT(row, column).
 * VM_SETITEM(item, mp2 the value: PSZ text, HPOINTER, HBITMAP, RGB or colour index, by the
 *   item's attribute): TRUE, FALSE for an item off the grid. A text is copied.
 * VM_QUERYITEM(item, mp2 a PVSTEXT for a text item, else unused): the item's value; for a text
 *   item the text is copied into the VSTEXT's buffer (cut, NUL-terminated) and its length
 *   returned.
 * VM_SETITEMATTR(item, mp2 MPFROM2SHORT(attribute, fOn)): turns the attributes on or off; a
 *   content attribute turned on replaces the item's other content attributes. TRUE.
 * VM_QUERYITEMATTR(item): the item's attributes.
 * VM_SELECTITEM(item): selects it (sends VN_SELECT); TRUE, FALSE off the grid or disabled.
 * VM_QUERYSELECTEDITEM: MRFROM2SHORT(row, column) of the selected item, 0 for none.
 * VM_QUERYMETRICS / VM_SETMETRICS(mp1 VMA_ITEMSIZE or VMA_ITEMSPACING, mp2 MPFROM2SHORT(cx, cy)). */
#define VM_QUERYITEM 0x0376
#define VM_QUERYITEMATTR 0x0377
#define VM_QUERYMETRICS 0x0378
#define VM_QUERYSELECTEDITEM 0x0379
#define VM_SETITEM 0x037A
#define VM_SETITEMATTR 0x037B
#define VM_SETMETRICS 0x037C
#define VM_SELECTITEM 0x037D

/* A VIA_OWNERDRAW item (VS_OWNERDRAW: every item at first) is drawn by the owner: WM_DRAWITEM,
 * mp1 the id, mp2 an OWNERITEM whose rclItem is the item's rectangle, idItem
 * MPFROM2SHORT(row, column), hItem the item's value, fsAttribute its attributes, and fsState
 * (and fsStateOld) TRUE when it is selected. The value set draws the selection frame and the
 * focus round it afterwards. */

#define VMA_ITEMSIZE 0x0001
#define VMA_ITEMSPACING 0x0002

/* A text item's text for VM_QUERYITEM. */
typedef struct _VSTEXT {
    PSZ pszItemText;
    ULONG ulBufLen;
} VSTEXT, *PVSTEXT;

/* Notification codes, in the high half of WM_CONTROL's mp1. */
#define VN_SELECT 120
#define VN_ENTER 121
#define VN_SETFOCUS 124
#define VN_KILLFOCUS 125

#endif
