// What the rest of the platform asks of the help manager (pm/help.h says what it does).
#pragma once

#include "pm/win.h"

namespace pm::help {

// The help key (F1) reached frame as WM_HELP: when frame, or the nearest owner frame that has
// one, is associated with a help instance, the instance answers it and this returns true; else
// false, and the frame passes WM_HELP on to its client as any other WM_HELP.
bool answer_help_key(HWND frame);

}  // namespace pm::help
