/*
 * Holds one process-wide idle handler behind a mutex, and a wakeup counter that is atomic and
 * needs no lock.
 */
#include "core/idle.h"

#include <atomic>
#include <mutex>

#include "core/thread_state.h"

namespace pm::core {

namespace {

std::mutex g_lock;
IdleHandler g_handler;
std::atomic<std::uint64_t> g_wakeups{0};

}  // namespace

void set_idle_handler(IdleHandler handler) {
    std::lock_guard guard(g_lock);
    g_handler = std::move(handler);
}

bool has_idle_handler() {
    std::lock_guard guard(g_lock);
    return static_cast<bool>(g_handler);
}

void count_wakeup() { g_wakeups.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t wakeup_count() { return g_wakeups.load(std::memory_order_relaxed); }

bool run_idle_handler(const ThreadState& self) {
    IdleHandler handler;
    {
        std::lock_guard guard(g_lock);
        // The handler runs from a copy with g_lock released, so it may itself call
        // set_idle_handler without deadlocking.
        handler = g_handler;
    }
    return handler && all_other_threads_asleep(self) && handler();
}

}  // namespace pm::core
