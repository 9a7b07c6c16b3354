/* The scroll bar control (WC_SCROLLBAR): an arrow button at each end, the shaft between them and
 * the thumb in it, whose place shows a position in a range (first at the top or the left).
 *
 * A scroll bar does not move itself when its arrows or shaft are clicked: it tells its owner,
 * which sets the new position with SBM_SETPOS. It sends WM_VSCROLL (SBS_VERT) or WM_HSCROLL
 * (SBS_HORZ) with mp1 = MPFROMSHORT(id) and mp2 = MPFROM2SHORT(position, command):
 *   - a press on an arrow: SB_LINEUP / SB_LINELEFT or SB_LINEDOWN / SB_LINERIGHT, again on the
 *     clock while the button is held over it; a press on the shaft before or after the thumb:
 *     SB_PAGEUP / SB_PAGELEFT or SB_PAGEDOWN / SB_PAGERIGHT, repeated the same way while the
 *     thumb has not reached the pointer; the position is the current one; the release sends
 *     SB_ENDSCROLL;
 *   - dragging the thumb: SB_SLIDERTRACK with each new position the thumb is dragged to, then on
 *     the release SB_SLIDERPOSITION with the final one (the scroll bar keeps it as its position)
 *     and SB_ENDSCROLL.
 * The arrow and page keys (when it has the focus) send the line and page commands and
 * SB_ENDSCROLL.
 *
 * SBS_THUMBSIZE: the thumb's length shows the visible part (SBM_SETTHUMBSIZE); without it the
 * thumb is square. SBS_AUTOTRACK changes nothing here: the thumb always follows the pointer. */
#ifndef PM_CTL_SCROLLBAR_H
#define PM_CTL_SCROLLBAR_H

#include "pm/types.h"

/* Scroll bar styles. */
#define SBS_HORZ 0x0000u
#define SBS_VERT 0x0001u
#define SBS_THUMBSIZE 0x0002u
#define SBS_AUTOTRACK 0x0004u

/* Control data of WinCreateWindow: the range, the position and the thumb size (cVisible of
 * cTotal). sHilite is not used. */
typedef struct _SBCDATA {
    USHORT cb;
    USHORT sHilite;
    SHORT posFirst;
    SHORT posLast;
    SHORT posThumb;
    SHORT cVisible;
    SHORT cTotal;
} SBCDATA, *PSBCDATA;

/* Scroll bar messages. Positions are clamped into the range.
 * SBM_SETSCROLLBAR(mp1 position, mp2 MPFROM2SHORT(first, last)): range and position; TRUE.
 * SBM_SETPOS(mp1 position): TRUE.
 * SBM_QUERYPOS: the position.
 * SBM_QUERYRANGE: MRFROM2SHORT(first, last).
 * SBM_SETTHUMBSIZE(mp1 MPFROM2SHORT(visible, total)): TRUE. */
#define SBM_SETSCROLLBAR 0x01A0
#define SBM_SETPOS 0x01A1
#define SBM_QUERYPOS 0x01A2
#define SBM_QUERYRANGE 0x01A3
#define SBM_SETTHUMBSIZE 0x01A6

/* Scroll commands, in the high half of WM_VSCROLL's / WM_HSCROLL's mp2. */
#define SB_LINEUP 1
#define SB_LINEDOWN 2
#define SB_LINELEFT 1
#define SB_LINERIGHT 2
#define SB_PAGEUP 3
#define SB_PAGEDOWN 4
#define SB_PAGELEFT 3
#define SB_PAGERIGHT 4
#define SB_SLIDERTRACK 5
#define SB_SLIDERPOSITION 6
#define SB_ENDSCROLL 7

#endif
