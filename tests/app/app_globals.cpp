// The application globals the program's code and the run-time read; the program itself defines
// them in its entry file, which the in-process tests do not link.
#include "nelk.h"

HAB habMain = NULLHANDLE;
HMQ hmqMain = NULLHANDLE;
HMODULE hmodResources = NULLHANDLE;
HWND hwndHelp = NULLHANDLE;
HWND hwndMainFrame = NULLHANDLE;
HWND hwndMainClient = NULLHANDLE;
BOOL fAppQuickHelp = 0;
