/* A message box from a string-table entry in the message-string format: "ALARM:STYLE TEXT",
 * ALARM a WinAlarm code or -1 for none, STYLE the MB_ style in decimal (window/zeq_msgstring.h).
 *
 * The box shows TEXT, owned by the active window, titled with the application's switch-list
 * title; the system-modal window is put back afterwards, and the owner's client is sent a
 * WM_MOUSEMOVE so that quick help looks again. Loads come from `habMain` and `hmodResources`. */
#ifndef ZEQ_MSGBOX_H
#define ZEQ_MSGBOX_H

#include "pm/pm.h"

/* Defined by the application. */
extern HAB habMain;
extern HMODULE hmodResources;
extern SWCNTRL swctlMain;

/* The MBID_ of the button chosen (or MBID_ERROR); 0 when the entry is missing or not in the
 * format. */
USHORT ZeqMessageBox(SHORT idString);

#endif
