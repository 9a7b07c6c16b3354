/* The entry field control (WC_ENTRYFIELD): a one-line text editor. Its text is the window text;
 * it tells its owner about changes and focus through WM_CONTROL with an EN_* code in the high
 * half of mp1 and the entry field in mp2.
 *
 * Colours come from its presentation parameters, set on it or inherited: PP_FOREGROUNDCOLOR(INDEX)
 * for the text, PP_HILITEFOREGROUNDCOLOR(INDEX) / PP_HILITEBACKGROUNDCOLOR(INDEX) for the
 * selection, PP_DISABLEDFOREGROUNDCOLOR(INDEX) for a disabled field's text, and
 * PP_BACKGROUNDCOLOR(INDEX), set on the field itself only, for the field. A disabled field shows
 * no cursor or selection and leaves keys (passed on to the owner) and the pointer alone; an
 * ES_READONLY field moves its cursor and selects but never changes its text. */
#ifndef PM_CTL_ENTRYFIELD_H
#define PM_CTL_ENTRYFIELD_H

#include "pm/types.h"

/* Styles. */
#define ES_LEFT 0x0000u
#define ES_CENTER 0x0001u
#define ES_RIGHT 0x0002u
#define ES_AUTOSCROLL 0x0004u
#define ES_MARGIN 0x0008u
#define ES_AUTOTAB 0x0010u
#define ES_READONLY 0x0020u
#define ES_COMMAND 0x0040u
#define ES_UNREADABLE 0x0080u

/* Control data: the text limit and the first selection, in characters. */
typedef struct _ENTRYFDATA {
    USHORT cb;
    USHORT cchEditLimit;
    USHORT ichMinSel;
    USHORT ichMaxSel;
} ENTRYFDATA, *PENTRYFDATA;

/* Messages. EM_QUERYSEL answers MRFROM2SHORT(first selected, first after the selection);
 * EM_SETSEL takes mp1 = MPFROM2SHORT(anchor, cursor). */
#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142
#define EM_SETTEXTLIMIT 0x0143
#define EM_CUT 0x0144
#define EM_COPY 0x0145
#define EM_CLEAR 0x0146
#define EM_PASTE 0x0147
#define EM_QUERYFIRSTCHAR 0x0148
#define EM_SETFIRSTCHAR 0x0149
#define EM_QUERYREADONLY 0x014A
#define EM_SETREADONLY 0x014B
#define EM_SETINSERTMODE 0x014C

/* Notification codes. */
#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
#define EN_SCROLL 0x0008
#define EN_MEMERROR 0x0010
#define EN_OVERFLOW 0x0020
#define EN_INSERTMODETOGGLE 0x0040

#endif
