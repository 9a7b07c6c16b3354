/*
 * Time comes from the steady clock, counted from static initialisation, or from a counter starting
 * at zero that advance() moves; the selected mode decides which.
 */
#include "core/clock.h"

#include <atomic>

#include "core/thread_state.h"

namespace pm::core {

namespace {

std::atomic<ClockMode> g_mode{ClockMode::monotonic};
std::atomic<std::int64_t> g_virtual_ns{0};
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

}  // namespace

void Clock::select(ClockMode mode) { g_mode.store(mode, std::memory_order_relaxed); }

ClockMode Clock::mode() { return g_mode.load(std::memory_order_relaxed); }

Nanoseconds Clock::now() {
    if (mode() == ClockMode::virtual_time) return Nanoseconds(g_virtual_ns.load(std::memory_order_acquire));
    return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now() - g_start);
}

std::uint32_t Clock::now_ms() {
    // The cast keeps the low 32 bits, so the value wraps to 0 after about 49.7 days.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now()).count());
}

std::optional<Nanoseconds> Clock::time_until(Nanoseconds deadline) {
    if (mode() == ClockMode::virtual_time) return std::nullopt;
    return deadline - now();
}

void Clock::advance(Nanoseconds step) {
    // The step is added before the wake, so a thread that wakes and reads now() sees the new time.
    g_virtual_ns.fetch_add(step.count(), std::memory_order_acq_rel);
    wake_all_threads();
}

}  // namespace pm::core
