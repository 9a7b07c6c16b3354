/* The static control (WC_STATIC): text, group boxes, pictures, filled rectangles and frames.
 * A static takes no input; it answers WM_QUERYDLGCODE with DLGC_STATIC and WM_MATCHMNEMONIC with
 * TRUE when the "~" mnemonic of its text (a text or a group box) is the character asked about, so
 * that a dialog moves on to the item after it. WM_HITTEST answers HT_TRANSPARENT, as the old
 * platform's statics did (WinWindowFromPoint does not ask, so a static is still found under the
 * pointer by its id).
 *
 * The low four bits of the style are the kind (SS_*). For SS_TEXT the DT_* flags of WinDrawText
 * that lie in bits 8 to 15 (DT_CENTER, DT_RIGHT, DT_VCENTER, DT_BOTTOM, DT_HALFTONE,
 * DT_MNEMONIC, DT_WORDBREAK) are OR'ed into the style as they are: SS_TEXT | DT_CENTER |
 * DT_VCENTER centres the text. With DT_WORDBREAK the text is drawn on as many lines as it needs,
 * from the top.
 *
 * SS_ICON, SS_SYSICON and SS_BITMAP show the handle given with SM_SETHANDLE (a pointer, or an
 * HBITMAP drawn at the window's upper left corner); the static does not own it: whoever sets a
 * handle deletes it, after taking it back with SM_QUERYHANDLE. With SS_AUTOSIZE a static takes the
 * size of a bitmap set on it.
 *
 * Colours: text and rectangles in PP_FOREGROUNDCOLOR / PP_FOREGROUNDCOLORINDEX, the ground in
 * PP_BACKGROUNDCOLOR / PP_BACKGROUNDCOLORINDEX when set (inherited as presentation parameters
 * are), else SYSCLR_WINDOWSTATICTEXT (SYSCLR_WINDOWFRAME for rectangles and frames) on
 * SYSCLR_DIALOGBACKGROUND. */
#ifndef PM_CTL_STATIC_H
#define PM_CTL_STATIC_H

#include "pm/types.h"

/* Static styles: the kind in the low four bits, SS_AUTOSIZE above them. */
#define SS_TEXT 0x0001u
#define SS_GROUPBOX 0x0002u
#define SS_ICON 0x0003u
#define SS_BITMAP 0x0004u
#define SS_FGNDRECT 0x0005u
#define SS_HALFTONERECT 0x0006u
#define SS_BKGNDRECT 0x0007u
#define SS_FGNDFRAME 0x0008u
#define SS_HALFTONEFRAME 0x0009u
#define SS_BKGNDFRAME 0x000Au
#define SS_SYSICON 0x000Bu
#define SS_KINDMASK 0x000Fu
#define SS_AUTOSIZE 0x0040u

/* Static messages.
 * SM_SETHANDLE(mp1 the handle): the picture of an SS_ICON, SS_SYSICON or SS_BITMAP static
 *   (NULLHANDLE for none); answers TRUE.
 * SM_QUERYHANDLE: the handle set last, NULLHANDLE before any. */
#define SM_SETHANDLE 0x0100
#define SM_QUERYHANDLE 0x0101

#endif
