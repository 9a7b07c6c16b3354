#include "core/idle.h"

#include <mutex>

#include "core/thread_state.h"

namespace pm::core {

namespace {

std::mutex g_lock;
IdleHandler g_handler;

}  // namespace

void set_idle_handler(IdleHandler handler) {
    std::lock_guard guard(g_lock);
    g_handler = std::move(handler);
}

bool has_idle_handler() {
    std::lock_guard guard(g_lock);
    return static_cast<bool>(g_handler);
}

bool run_idle_handler(const ThreadState& self) {
    IdleHandler handler;
    {
        std::lock_guard guard(g_lock);
        handler = g_handler;
    }
    return handler && all_other_threads_asleep(self) && handler();
}

}  // namespace pm::core
