/* Quick help: the one-line description that a pop-up shows next to the mouse pointer.
 *
 * The deciding half (zeq_quickhelp.cpp): the common client procedure reports each candidate id
 * of a client window to `ZeqQuickHelpTrack`; `ZeqQuickHelpShow` loads the string-table entry of
 * that id, keeps its text from the 10th character on (the 9-character alarm and style prefix is
 * skipped), creates the pop-up once and (re)starts its 800 ms timer. The pop-up half
 * (zeq_quickhelp_window.cpp): `fnwpQuickHelp` shows, moves or hides the pop-up on the timer's
 * ticks; it never shows at once. While the pointer rests, the timer is parked: stopped, with an
 * input hook on the pop-up's queue that starts it again when the pointer moves.
 *
 * Threads: the state below is process-wide and unguarded; it is touched only by the thread that
 * owns the application's client windows, which also owns the pop-up and its timer. */
#ifndef ZEQ_QUICKHELP_H
#define ZEQ_QUICKHELP_H

#include "pm/pm.h"
#include "window/zeq_instance.h"

/* Fixed values. */
#define ZEQ_QUICKHELP_LOADMAX 300 /* buffer of every string load: an entry is cut to 299 */
#define ZEQ_QUICKHELP_PREFIX 9    /* characters of an entry skipped before its text */
#define ZEQ_QUICKHELP_TEXTMAX 256 /* `szQuickHelpText`: at most 255 characters and the NUL */
#define ZEQ_QUICKHELP_ID 20000    /* window id of the pop-up */
#define ZEQ_QUICKHELP_TIMER 32765 /* timer id on the pop-up window */
#define ZEQ_QUICKHELP_PERIOD 800  /* timer period in milliseconds */
#define ZEQ_QUICKHELP_CLASS "QuickHelp"
#define ZEQ_QUICKHELP_FONT "8.Helv"

/* The application's quick-help switch, in its own initialised data (1 in this application, never
 * written at run time). When 0, `ZeqQuickHelpShow` does nothing at all. */
extern BOOL fAppQuickHelp;

/* Tracking state, shared with the pop-up. */
extern BOOL fQuickHelpOn;                           /* run-time switch, initially on */
extern HWND hwndQuickHelp;                          /* the pop-up; NULLHANDLE until first created */
extern CHAR szQuickHelpText[ZEQ_QUICKHELP_TEXTMAX]; /* the text the pop-up shows */
extern HAB habQuickHelp;       /* anchor block of the window that last started the timer */
extern HMODULE hmodQuickHelp;  /* resource module of the window that last started the timer */
extern HWND hwndQuickHelpText; /* the client whose description `szQuickHelpText` holds */

/* Pop-up state, owned by `fnwpQuickHelp`. */
extern LONG cxScreen;           /* screen width, read once at the pop-up's WM_CREATE */
extern LONG cxQuickHelp;        /* pop-up width from the last WM_SIZE */
extern LONG cyQuickHelp;        /* pop-up height from the last WM_SIZE */
extern POINTL ptlQuickHelpLast; /* pointer at the last tick that passed the movement test */
extern BOOL fQuickHelpParked;   /* the timer waits for the pointer to move (see the pop-up) */

/* A client window reports a candidate id. Nothing happens when it is the window's current
 * `usHelpId`; with the switch off only a window that still has a current id is cleared (once,
 * which hides the pop-up). Called by the common client procedure only. */
VOID ZeqQuickHelpTrack(ZeqInstance* pInst, USHORT usId);

/* Loads the description of the window's `usHelpId` and prepares the pop-up (text, class,
 * window, timer), or hides it when there is no id or no entry. Called by `ZeqQuickHelpTrack`. */
VOID ZeqQuickHelpShow(ZeqInstance* pInst);

/* Stores `fOn` in `fQuickHelpOn` and returns it. Takes effect at each window's next track. */
BOOL ZeqSetQuickHelp(BOOL fOn);

/* The current `fQuickHelpOn`. */
BOOL ZeqQueryQuickHelp(VOID);

/* TRUE when the string table (`habQuickHelp`, `hmodQuickHelp`) has an entry for the id of the
 * deepest window under the mouse pointer. Called on the pop-up's ticks. */
BOOL ZeqQuickHelpTextUnderPointer(VOID);

/* (Re)starts the pop-up's 800 ms timer with `hab`, the first tick a full period from now; a
 * parked timer is taken out of parking. */
VOID ZeqQuickHelpStartTimer(HAB hab);

/* The window procedure of class "QuickHelp" (no window words). */
MRESULT fnwpQuickHelp(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

#endif
