// The switch list's ties to the rest of the platform: its entries leave with their windows, and
// the dump lists them.
#pragma once

#include <vector>

#include "pm/shl.h"

namespace pm::core {

// Takes out every entry of the window, as it is destroyed. Window-manager lock held.
void remove_switch_entries_locked(HWND hwnd);
// The entries, in the order they were added. Takes the window-manager lock.
std::vector<SWENTRY> switch_entries();

}  // namespace pm::core
