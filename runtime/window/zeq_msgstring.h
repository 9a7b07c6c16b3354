/* A string-table entry in the message-string format: "ALARM:STYLE TEXT", ALARM a WinAlarm code
 * or -1 for none, STYLE the MB_ style, both signed decimal numbers. Only the first colon, and
 * the first blank after it, separate the fields; TEXT is the rest of the entry. */
#ifndef ZEQ_MSGSTRING_H
#define ZEQ_MSGSTRING_H

#include "pm/pm.h"

#define ZEQ_NO_ALARM (-1)

typedef struct _ZEQMSGSTRING {
    SHORT sAlarm; /* ZEQ_NO_ALARM for none */
    SHORT sStyle; /* the MB_ style bits */
    PCSZ pszText; /* inside the entry */
} ZEQMSGSTRING;
typedef ZEQMSGSTRING* PZEQMSGSTRING;

/* Splits the NUL-terminated entry in place: the colon and the blank after it become NULs, and
 * pszText points past the blank. A number field reads like strtol: leading blanks and a sign
 * allowed, reading stops at the first character that is not a digit, no digits give 0, and the
 * value is kept to its low 16 bits. FALSE, with the entry and *pmsgstr untouched, when the entry
 * has no colon or no blank after it. */
BOOL ZeqParseMessageString(PSZ pszEntry, PZEQMSGSTRING pmsgstr);

#endif
