/* The application's process-wide state (defined in nelk_globals.cpp) and its entry routine.
 *
 * Written only by the user-interface thread and not guarded. `hmodResources` is 0 (the
 * executable) from start-up on; `hwndHelp` is NULLHANDLE while there is no help instance;
 * `hwndMainFrame` and `hwndMainClient` are NULLHANDLE while the main window does not exist. */
#ifndef NELK_H
#define NELK_H

#include "pm/pm.h"

extern HAB habMain;           /* anchor block of the user-interface thread */
extern HMQ hmqMain;           /* message queue of the user-interface thread */
extern HMODULE hmodResources; /* module of every application resource: 0, the executable */
extern PSZ pszAppName;        /* "Nelk": the switch-list title and the help window title */
extern HWND hwndHelp;         /* the help instance */
extern HWND hwndMainFrame;    /* frame of the main window */
extern HWND hwndMainClient;   /* client of the main window (class "MainWindow") */
extern BOOL fQuit;            /* ends the message loop; set only when WM_QUIT is retrieved */
extern SWCNTRL swctlMain;     /* the main window's switch-list entry; its title also captions
                                 the run-time's message boxes */

/* The whole program, from start-up to the end of the process (DosExit): it does not return. */
VOID NelkMain(int argc, char* argv[]);

#endif
