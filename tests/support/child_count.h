// How many children a window has, counted through the platform's enumeration.
#pragma once

#include <pm/pm.h>

namespace test_support {

inline LONG child_count(HWND hwnd) {
    LONG count = 0;
    const HENUM henum = WinBeginEnumWindows(hwnd);
    while (WinGetNextWindow(henum) != NULLHANDLE) ++count;
    WinEndEnumWindows(henum);
    return count;
}

}  // namespace test_support
