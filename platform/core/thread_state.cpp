#include "core/thread_state.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "core/message_queue.h"
#include "core/mutex_sem.h"
#include "core/send_message.h"

namespace pm::core {

namespace {

// The states of the threads that have not ended.
struct Registry {
    std::mutex lock;
    std::vector<ThreadState*> threads;
};

// Never destroyed: other threads may still end while the process exits.
Registry& registry() {
    static Registry& r = *new Registry;
    return r;
}

// Numbers for threads other than the process's first: two such threads get 2 and 3, and no number
// is given out twice.
std::atomic<TID> g_next_tid{2};

timespec to_timespec(Nanoseconds span) {
    return timespec{static_cast<time_t>(span.count() / 1'000'000'000),
                    static_cast<long>(span.count() % 1'000'000'000)};
}

thread_local ThreadState* t_state = nullptr;

// Holds the thread's state and ends its part in the window system when the thread ends.
struct ThreadExit {
    ThreadRef state;
    ~ThreadExit() {
        if (state == nullptr) return;
        ThreadState& self = *state;
        destroy_thread_queue(self);
        abandon_mutexes(self);
        {
            std::lock_guard guard(self.lock);
            self.alive = false;
        }
        fail_sent_messages(self);
        {
            Registry& r = registry();
            std::lock_guard guard(r.lock);
            std::erase(r.threads, &self);
        }
        t_state = nullptr;
        // The state and its descriptor go now, or when the last sender still holding it lets go.
        state.reset();
    }
};
thread_local ThreadExit t_exit;

}  // namespace

ThreadState::ThreadState() {
    // The process's first thread is thread 1, as the API numbers them.
    tid = gettid() == getpid() ? 1 : g_next_tid.fetch_add(1, std::memory_order_relaxed);
    tib2.tib2_ultid = tid;
    tib.tib_ptib2 = &tib2;
    tib.tib_ordinal = tid;
}

ThreadState::~ThreadState() {
    if (wake_fd >= 0) close(wake_fd);
    if (timer_fd >= 0) close(timer_fd);
}

bool ThreadState::open_wake() {
    std::lock_guard guard(lock);
    if (wake_fd < 0) wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return wake_fd >= 0;
}

void ThreadState::signal() {
    const std::uint64_t one = 1;
    while (write(wake_fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

// A timed wait ends on the thread's timer descriptor, which fires at its time: poll's own
// timeout may end up to a thousandth of the wait late (0.8 ms for an 800 ms timer), the kernel's
// slack. The timer runs from now, after the deadline was measured, so the wait never ends early;
// setting it again clears an expiry left from an earlier wait. Without the descriptor, poll's
// timeout is the fallback.
bool ThreadState::arm_wait_timer(Nanoseconds left) {
    if (timer_fd < 0) timer_fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (timer_fd < 0) return false;
    // A zero time would disarm the timer: a deadline already passed fires at once instead.
    const itimerspec at{{0, 0}, to_timespec(std::max(left, Nanoseconds(1)))};
    return timerfd_settime(timer_fd, 0, &at, nullptr) == 0;
}

void ThreadState::sleep(std::optional<Nanoseconds> timeout) {
    const bool timer_armed = timeout && arm_wait_timer(*timeout);
    const timespec limit = to_timespec(std::max(timeout.value_or(Nanoseconds(0)), Nanoseconds(0)));
    // poll passes over the entries whose descriptor is negative.
    pollfd fds[3] = {{wake_fd, POLLIN, 0}, {host_fd, POLLIN, 0}, {timer_armed ? timer_fd : -1, POLLIN, 0}};
    const timespec* poll_limit = timeout && !timer_armed ? &limit : nullptr;
    while (ppoll(fds, 3, poll_limit, nullptr) < 0 && errno == EINTR) {
    }
    {
        std::lock_guard guard(lock);
        sleeping = false;
    }
    // Drained after the wait and before the caller looks for work again: a signal that comes
    // after this point leaves the descriptor readable for the next wait.
    std::uint64_t count;
    while (read(wake_fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

ThreadState& current_thread() {
    if (t_state != nullptr) return *t_state;
    t_exit.state = std::make_shared<ThreadState>();
    t_state = t_exit.state.get();
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    r.threads.push_back(t_state);
    return *t_state;
}

ThreadState* current_thread_if_any() { return t_state; }

void wake_all_threads() {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    for (ThreadState* thread : r.threads) {
        std::lock_guard thread_guard(thread->lock);
        thread->signal_if_sleeping();
    }
}

bool all_other_threads_asleep(const ThreadState& self) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    for (ThreadState* thread : r.threads) {
        if (thread == &self) continue;
        std::lock_guard thread_guard(thread->lock);
        if (thread->queue != nullptr && !thread->sleeping) return false;
    }
    return true;
}

}  // namespace pm::core
