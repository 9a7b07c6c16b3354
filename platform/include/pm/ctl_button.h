/* The button control (WC_BUTTON): push buttons, check boxes, radio buttons and user-drawn
 * buttons, with their styles, messages, notifications and the record a user button is drawn
 * with.
 *
 * Push buttons (and user buttons) post WM_COMMAND to their owner when clicked, mp1 =
 * MPFROMSHORT(id), mp2 = MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE when the pointer clicked it); with
 * BS_SYSCOMMAND they post WM_SYSCOMMAND and with BS_HELP WM_HELP instead. Check boxes and radio
 * buttons send WM_CONTROL, mp1 = MPFROM2SHORT(id, BN_CLICKED or BN_DBLCLICKED), mp2 = the button.
 * A user button sends WM_CONTROL BN_PAINT, mp2 = a USERBUTTON, each time it must be drawn. */
#ifndef PM_CTL_BUTTON_H
#define PM_CTL_BUTTON_H

#include "pm/types.h"

/* Button styles: one kind in the low four bits, flags above. */
#define BS_PUSHBUTTON 0x0000u
#define BS_CHECKBOX 0x0001u
#define BS_AUTOCHECKBOX 0x0002u
#define BS_RADIOBUTTON 0x0003u
#define BS_AUTORADIOBUTTON 0x0004u
#define BS_3STATE 0x0005u
#define BS_AUTO3STATE 0x0006u
#define BS_USERBUTTON 0x0007u
#define BS_PRIMARYSTYLES 0x000Fu
#define BS_HELP 0x0100u
#define BS_SYSCOMMAND 0x0200u
#define BS_DEFAULT 0x0400u
#define BS_NOPOINTERFOCUS 0x0800u
#define BS_NOBORDER 0x1000u
#define BS_NOCURSORSELECT 0x2000u
#define BS_AUTOSIZE 0x4000u

/* Button messages.
 * BM_CLICK: presses and releases the button as a click of the keyboard would (mp1 is not used).
 * BM_QUERYCHECKINDEX: the zero-based index of the checked radio button among the radio buttons
 *   of this button's group, -1 when none is checked.
 * BM_QUERYHILITE / BM_SETHILITE(mp1 TRUE/FALSE): the pressed look; BM_SETHILITE answers the
 *   previous state.
 * BM_QUERYCHECK / BM_SETCHECK(mp1 0 unchecked, 1 checked, 2 indeterminate for three-state
 *   buttons): the check state of check boxes and radio buttons; BM_SETCHECK answers the
 *   previous one. Push buttons have none (0).
 * BM_SETDEFAULT(mp1 TRUE/FALSE): gives or takes the default emphasis (BS_DEFAULT); TRUE. */
#define BM_CLICK 0x0120
#define BM_QUERYCHECKINDEX 0x0121
#define BM_QUERYHILITE 0x0122
#define BM_SETHILITE 0x0123
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126

/* WM_CONTROL notification codes. */
#define BN_CLICKED 1
#define BN_DBLCLICKED 2
#define BN_PAINT 3

/* What a user button's owner draws with: the button, a presentation space of the paint in
 * progress (valid only while the owner handles BN_PAINT), the state now and the state of the
 * previous BN_PAINT (0 before the first). */
typedef struct _USERBUTTON {
    HWND hwnd;
    HPS hps;
    ULONG fsState;
    ULONG fsStateOld;
} USERBUTTON, *PUSERBUTTON;

/* USERBUTTON states. */
#define BDS_HILITED 0x0100u
#define BDS_DISABLED 0x0200u
#define BDS_DEFAULT 0x0400u

#endif
