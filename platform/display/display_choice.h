// Which display backend runs: `headless` has no window and runs on the virtual clock; `sdl`
// opens a real SDL2 window of the screen's size. PM_DISPLAY (sdl | headless) chooses; without
// it, sdl where a display is reachable, else none, and WinInitialize fails with a message naming
// PM_DISPLAY.
#pragma once

#include <memory>
#include <string>

#include "core/display.h"

namespace pm::display {

// Opens the display PM_DISPLAY names (or the default); on failure nullptr and a one-line
// reason in error.
std::unique_ptr<core::Display> open_display(std::string& error);

}  // namespace pm::display
