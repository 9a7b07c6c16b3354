// The window and message-number filter of WinGetMsg and WinPeekMsg.
#pragma once

#include "pm/win.h"

namespace pm::core {

struct MessageFilter {
    HWND hwnd = NULLHANDLE;  // the window and its descendants; NULLHANDLE for all
    ULONG first = 0;
    ULONG last = 0;

    // Number range only; 0..0 takes all, first > last takes all but those strictly between.
    bool takes_number(ULONG msg) const {
        if (first == 0 && last == 0) return true;
        if (first <= last) return msg >= first && msg <= last;
        return msg >= first || msg <= last;
    }
    // The whole filter. Needs the window-manager lock when hwnd is set.
    bool takes(const QMSG& message) const;
};

}  // namespace pm::core
