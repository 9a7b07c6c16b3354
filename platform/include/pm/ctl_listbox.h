/* The list box control (WC_LISTBOX): a vertical list of items, each a text and a handle, with
 * one selected item or, with LS_MULTIPLESEL / LS_EXTENDEDSEL, several. It tells its owner about
 * selection, Enter and focus through WM_CONTROL with an LN_* code in the high half of mp1 and the
 * list box in mp2. With LS_OWNERDRAW its owner measures the items once (WM_MEASUREITEM: mp1 the
 * id, mp2 the item index 0; the answer's low 16 bits are the item height) and draws each item
 * (WM_DRAWITEM: mp1 the id, mp2 an OWNERITEM).
 *
 * A list box has a vertical scroll bar (a WC_SCROLLBAR child with the id FID_VERTSCROLL, owned by
 * the list box) along its right edge inside its border and, with LS_HORZSCROLL, a horizontal one
 * (FID_HORZSCROLL) along its bottom that scrolls the items sideways a character width a line.
 * Their ranges follow the items (the vertical one: 0 .. count - visible lines, at the top index,
 * the thumb showing the visible share); their WM_VSCROLL and WM_HSCROLL scroll the list and never
 * reach the list box's owner. Unless LS_NOADJUSTPOS, the list box makes its height a whole
 * number of items (plus the border and the horizontal scroll bar). */
#ifndef PM_CTL_LISTBOX_H
#define PM_CTL_LISTBOX_H

#include "pm/types.h"

/* Styles. */
#define LS_MULTIPLESEL 0x0001u
#define LS_OWNERDRAW 0x0002u
#define LS_NOADJUSTPOS 0x0004u
#define LS_HORZSCROLL 0x0008u
#define LS_EXTENDEDSEL 0x0010u

/* Messages. Indexes travel in the low 16 bits of mp1 as signed values. */
#define LM_QUERYITEMCOUNT 0x0160      /* -> the number of items */
#define LM_INSERTITEM 0x0161          /* mp1 index or LIT_END / LIT_SORT*, mp2 text -> index, LIT_ERROR */
#define LM_SETTOPINDEX 0x0162         /* mp1 index -> TRUE / FALSE */
#define LM_DELETEITEM 0x0163          /* mp1 index -> items left, LIT_ERROR */
#define LM_SELECTITEM 0x0164          /* mp1 index or LIT_NONE, mp2 TRUE / FALSE -> TRUE / FALSE */
#define LM_QUERYSELECTION 0x0165      /* mp1 LIT_FIRST or the index to search after -> index, LIT_NONE */
#define LM_SETITEMTEXT 0x0166         /* mp1 index, mp2 text -> TRUE / FALSE */
#define LM_QUERYITEMTEXTLENGTH 0x0167 /* mp1 index -> length, LIT_ERROR */
#define LM_QUERYITEMTEXT 0x0168       /* mp1 MPFROM2SHORT(index, buffer size), mp2 buffer -> length */
#define LM_SETITEMHANDLE 0x0169       /* mp1 index, mp2 handle -> TRUE / FALSE */
#define LM_QUERYITEMHANDLE 0x016A     /* mp1 index -> handle, 0 */
#define LM_SEARCHSTRING 0x016B        /* mp1 MPFROM2SHORT(LSS_*, LIT_FIRST or index), mp2 text -> index */
#define LM_SETITEMHEIGHT 0x016C       /* mp1 height in pixels -> TRUE / FALSE */
#define LM_QUERYTOPINDEX 0x016D       /* -> index, LIT_NONE when empty */
#define LM_DELETEALL 0x016E           /* -> TRUE */

/* Special indexes and results. */
#define LIT_END (-1)
#define LIT_SORTASCENDING (-2)
#define LIT_SORTDESCENDING (-3)
#define LIT_FIRST (-1)
#define LIT_NONE (-1)
#define LIT_ERROR (-3)
#define LIT_MEMERROR (-2)

/* LM_SEARCHSTRING flags; with neither LSS_SUBSTRING nor LSS_PREFIX the whole text must match. */
#define LSS_SUBSTRING 0x0001u
#define LSS_PREFIX 0x0002u
#define LSS_CASESENSITIVE 0x0004u

/* Notification codes. */
#define LN_SELECT 1
#define LN_SETFOCUS 2
#define LN_KILLFOCUS 3
#define LN_SCROLL 4
#define LN_ENTER 5

/* WM_DRAWITEM's record. fsState / fsStateOld: TRUE when the item is selected now / was when it
 * was last drawn. An owner that draws the selection emphasis itself clears both before it
 * answers TRUE; otherwise the list box inverts a selected item after the owner has drawn it.
 * rclItem is in the list box's coordinates, idItem the item's index, hItem its handle. */
typedef struct _OWNERITEM {
    HWND hwnd;
    HPS hps;
    ULONG fsState;
    ULONG fsAttribute;
    ULONG fsStateOld;
    ULONG fsAttributeOld;
    RECTL rclItem;
    LONG idItem;
    ULONG hItem;
} OWNERITEM, *POWNERITEM;

#endif
