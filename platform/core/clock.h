// The one clock that timers, message times and waits read.
//
// The monotonic clock follows real time. The virtual clock (headless display) stands still
// until someone advances it, so a test or a script decides when an 800 ms timer is due; a
// thread waiting for a timer on the virtual clock sleeps until the clock is advanced.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace pm::core {

using Nanoseconds = std::chrono::nanoseconds;

enum class ClockMode { monotonic, virtual_time };

class Clock {
  public:
    // Chosen once, when the first anchor block is made: virtual for the headless display.
    static void select(ClockMode mode);
    static ClockMode mode();
    static Nanoseconds now();
    // Milliseconds since the clock started, as messages carry them.
    static std::uint32_t now_ms();
    // How long a thread may sleep before the clock reaches deadline. None on the virtual clock:
    // there the deadline only comes nearer when the clock is advanced, which wakes every thread.
    static std::optional<Nanoseconds> time_until(Nanoseconds deadline);
    // Moves the virtual clock on and wakes every sleeping thread to look at its timers.
    static void advance(Nanoseconds step);
};

}  // namespace pm::core
