// Hands an input message to the queue of the thread that owns its window (the display's thread
// for the desktop), stamped with the time and the pointer's position.
#pragma once

#include "pm/win.h"

namespace pm::input {

bool deliver(HWND target, ULONG msg, MPARAM mp1, MPARAM mp2);
// Is input for target refused because another window is system modal? Takes the lock.
bool refused_by_sysmodal(HWND target);

}  // namespace pm::input
