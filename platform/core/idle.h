// Work to do when the program has nothing left to do: the display's thread calls the idle
// handler when it is about to sleep and every other thread with a queue sleeps too. The script
// driver uses it to run its next step.
#pragma once

#include <cstdint>
#include <functional>

namespace pm::core {

struct ThreadState;

// Returns true when it gave the program something to do (so the caller does not sleep).
using IdleHandler = std::function<bool()>;

void set_idle_handler(IdleHandler handler);
bool has_idle_handler();
// Runs the handler if there is one and every thread but self sleeps; true when it did work.
bool run_idle_handler(const ThreadState& self);

// How many times, process-wide, a thread that had found nothing to do went on again: it woke
// from its sleep, a timer of its queue fell due, work came, or (on the display's thread) the
// idle handler gave it some. The message loop counts them; a program at rest adds none.
void count_wakeup();
std::uint64_t wakeup_count();

}  // namespace pm::core
