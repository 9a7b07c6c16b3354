/* Owner-drawn list box items as rows of columns.
 *
 * An item's text is a row of columns, each ended by the byte 0xFF; a column that begins with a
 * blank is right-aligned and shown as dots when it does not fit; text without 0xFF is one
 * left-aligned column; text after the last 0xFF is not drawn. Columns are as many character
 * cells (the font's average width + 3) wide as they have bytes, one cell apart. Colours come
 * from the list box's presentation parameters, its selection and disabled colours included.
 * `ZeqDefClientProc` answers WM_MEASUREITEM and WM_DRAWITEM with these; for a control that is
 * not a list box both answer 0 / FALSE. */
#ifndef ZEQ_LISTITEM_H
#define ZEQ_LISTITEM_H

#include "pm/pm.h"

/* Item height in the low, width in the high 16 bits; 0 for a control that is not a list box. */
MRESULT ZeqMeasureListItem(HWND hwnd, MPARAM mp1, MPARAM mp2);
/* TRUE when the item was drawn (selection emphasis included); FALSE when the list box is to draw
 * it itself, or the control is not a list box. */
MRESULT ZeqDrawListItem(HWND hwnd, MPARAM mp1, MPARAM mp2);

#endif
