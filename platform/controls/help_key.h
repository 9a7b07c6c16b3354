// Who answers the help key at a frame. The help manager sits above the controls, so the frame
// owns this hook and the help manager fills it: WinInitialize sets it with the first anchor
// block (startup/initialize.cpp), before any frame exists. Without a handler the help key goes
// to the client, as it does when no help instance serves the frame.
#pragma once

#include "pm/win.h"

namespace pm::controls {

// Answers the help key (F1) that reached frame as WM_HELP and returns true, or returns false and
// the frame passes WM_HELP on to its client.
using HelpKeyHandler = bool (*)(HWND frame);

// Called once, before the first frame; the handler is read without a lock afterwards.
void set_help_key_handler(HelpKeyHandler handler);

}  // namespace pm::controls
