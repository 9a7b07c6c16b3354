/* The application's process-wide state (nelk.h) and the run-time's quick-help switch. Alone in
 * its file, so that a program linking the application library for these alone takes no other
 * code with them. */
#include "nelk.h"
#include "quickhelp/zeq_quickhelp.h"

HAB habMain;
HMQ hmqMain;
HMODULE hmodResources;
PSZ pszAppName;
HWND hwndHelp;
HWND hwndMainFrame;
HWND hwndMainClient;
BOOL fQuit;
SWCNTRL swctlMain;
/* Declared by the run-time, which reads it: quick help is on in this program, never switched off. */
BOOL fAppQuickHelp = 1;
