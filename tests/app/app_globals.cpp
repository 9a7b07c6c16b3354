// The application globals the program's code and the run-time read; the program itself defines
// them in its entry file, which the in-process tests do not link.
#include "nelk.h"

HAB habMain = NULLHANDLE;
HMODULE hmodResources = NULLHANDLE;
HWND hwndHelp = NULLHANDLE;
BOOL fAppQuickHelp = 0;
