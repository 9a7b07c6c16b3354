// Work to do when the program has nothing left to do: the display's thread calls the idle
// handler when it is about to sleep and every other thread with a queue sleeps too. The script
// driver uses it to run its next step.
#pragma once

#include <functional>

namespace pm::core {

struct ThreadState;

// Returns true when it gave the program something to do (so the caller does not sleep).
using IdleHandler = std::function<bool()>;

void set_idle_handler(IdleHandler handler);
bool has_idle_handler();
// Runs the handler if there is one and every thread but self sleeps; true when it did work.
bool run_idle_handler(const ThreadState& self);

}  // namespace pm::core
