/* Creating, showing and hiding the main window.
 *
 * `MainWindowCreate`, `MainWindowShow` and `MainWindowHide` must run in the thread that owns
 * `hmqMain`; `MainWindowRequestShow` may be called from any thread and hands the work to that
 * one. */
#ifndef MAIN_WINDOW_H
#define MAIN_WINDOW_H

#include "pm/pm.h"

/* Registers the client class and builds the main window from its template, hidden. Returns
 * `hwndMainFrame`, NULLHANDLE when it was not built. */
HWND MainWindowCreate(PVOID pCreateParams);

/* Builds the main window when it does not exist, then brings it to the top, shows and
 * activates it. */
VOID MainWindowShow(PVOID pCreateParams);

/* Hides and deactivates the main window. */
VOID MainWindowHide(VOID);

/* Has `MainWindowShow(pCreateParams)` run in the thread that owns `hmqMain`: at once when that
 * is the caller, otherwise later from that thread's loop. Returns 0. */
ULONG MainWindowRequestShow(PVOID pCreateParams);

#endif
