/* The slider control (WC_SLIDER): an arm that moves along a shaft over a scale of positions, with
 * tick marks and texts at chosen positions of the scale.
 *
 * The scale has usScale1Increments positions (control data SLDCDATA), 0 to count - 1, from the
 * left (SLS_HORIZONTAL) or the bottom (SLS_VERTICAL) unless SLS_HOMERIGHT / SLS_HOMETOP. Each
 * position may have a tick mark of a length in pixels (SLM_SETTICKSIZE) and a text under or
 * beside it (SLM_SETSCALETEXT). The user drags the arm with button 1, clicks the shaft to move
 * it a position toward the pointer, or uses the arrow keys (Home and End go to the ends) when the
 * slider has the focus; it tells its owner through WM_CONTROL, mp1 = MPFROM2SHORT(id, code),
 * mp2 = the new position: SLN_SLIDERTRACK while the arm is dragged, SLN_CHANGE once it has moved,
 * SLN_SETFOCUS / SLN_KILLFOCUS with the focus.
 *
 * Without SLS_SNAPTOINCREMENT a dragged arm rests where it is let go, between positions maybe;
 * the slider still reports the nearest position. The arrow keys across the shaft, and every key
 * of a disabled or SLS_READONLY slider, go on to the owner. WM_QUERYDLGCODE answers
 * DLGC_SCROLLBAR.
 *
 * Layout: the scale lies below a horizontal shaft (SLS_CENTER, SLS_TOP) or above it (SLS_BOTTOM),
 * right of a vertical one (SLS_CENTER, SLS_LEFT) or left of it (SLS_RIGHT); tick marks start next
 * to the arm's band, texts (in the window's font) lie beyond the longest tick. The shaft's ends
 * move in so that the end positions' texts stay whole. A fixed usScale1Spacing that fits gives a
 * shaft just that long from the home end; one that does not fit the window is spread like 0.
 * SLS_BUTTONS*, SLS_OWNERDRAW and scale 2 are not implemented. */
#ifndef PM_CTL_SLIDER_H
#define PM_CTL_SLIDER_H

#include "pm/types.h"

/* Styles. */
#define SLS_HORIZONTAL 0x00000000u
#define SLS_VERTICAL 0x00000001u
#define SLS_CENTER 0x00000000u
#define SLS_BOTTOM 0x00000002u /* horizontal: the shaft toward the bottom, the scale above */
#define SLS_TOP 0x00000004u    /* horizontal: the shaft toward the top, the scale below */
#define SLS_LEFT 0x00000002u   /* vertical: the shaft toward the left */
#define SLS_RIGHT 0x00000004u  /* vertical: the shaft toward the right */
#define SLS_SNAPTOINCREMENT 0x00000008u
#define SLS_BUTTONSLEFT 0x00000010u
#define SLS_BUTTONSBOTTOM 0x00000010u
#define SLS_BUTTONSRIGHT 0x00000020u
#define SLS_BUTTONSTOP 0x00000020u
#define SLS_OWNERDRAW 0x00000040u
#define SLS_READONLY 0x00000080u
#define SLS_RIBBONSTRIP 0x00000100u /* the shaft is filled from home to the arm */
#define SLS_HOMELEFT 0x00000000u
#define SLS_HOMEBOTTOM 0x00000000u
#define SLS_HOMERIGHT 0x00000200u
#define SLS_HOMETOP 0x00000200u
#define SLS_PRIMARYSCALE1 0x00000000u
#define SLS_PRIMARYSCALE2 0x00000400u

/* Control data of WinCreateWindow: the number of positions on each scale and the pixels between
 * them (0: spread over the shaft). Only scale 1 is shown. */
typedef struct _SLDCDATA {
    ULONG cbSize;
    USHORT usScale1Increments;
    USHORT usScale1Spacing;
    USHORT usScale2Increments;
    USHORT usScale2Spacing;
} SLDCDATA, *PSLDCDATA;

/* Messages.
 * SLM_SETSCALETEXT(mp1 position, mp2 PSZ text or NULL): the text at a position; TRUE, FALSE for a
 *   position off the scale.
 * SLM_QUERYSCALETEXT(mp1 MPFROM2SHORT(position, cchBuffer), mp2 PSZ buffer): copies the text (cut
 *   to the buffer, NUL-terminated); its length.
 * SLM_SETTICKSIZE(mp1 MPFROM2SHORT(position, length)): the tick mark at a position, 0 for none;
 *   position SMA_SETALLTICKS sets every position's. TRUE, FALSE off the scale.
 * SLM_QUERYTICKSIZE(mp1 position): its length.
 * SLM_SETSLIDERINFO(mp1 MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), mp2 position):
 *   moves the arm (clamped to the scale); sends SLN_CHANGE when it moved. TRUE.
 * SLM_QUERYSLIDERINFO(mp1 MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE)): the arm's
 *   position.
 * With SMA_RANGEVALUE in place of SMA_INCREMENTVALUE both speak of pixels: SLM_SETSLIDERINFO puts
 *   the arm that many pixels from the home position's place (clamped; on the nearest position with
 *   SLS_SNAPTOINCREMENT), SLM_QUERYSLIDERINFO answers MPFROM2SHORT(the arm's distance from there,
 *   the distance from there to the last position's place).
 * Other attributes answer FALSE (0). */
#define SLM_SETSCALETEXT 0x0370
#define SLM_QUERYSCALETEXT 0x0371
#define SLM_SETTICKSIZE 0x0372
#define SLM_QUERYTICKSIZE 0x0373
#define SLM_SETSLIDERINFO 0x0374
#define SLM_QUERYSLIDERINFO 0x0375

#define SMA_SETALLTICKS 0xFFFF
#define SMA_SLIDERARMPOSITION 0x0001
#define SMA_RANGEVALUE 0x0000
#define SMA_INCREMENTVALUE 0x0001

/* Notification codes, in the high half of WM_CONTROL's mp1. */
#define SLN_CHANGE 1
#define SLN_SLIDERTRACK 2
#define SLN_SETFOCUS 3
#define SLN_KILLFOCUS 4

#endif
