/*
 * Keeps a queue's timers in a plain list and builds the timer calls on it. WinStartTimer and
 * WinStopTimer find the thread that holds the timer and change its list under the window-manager
 * lock and then that thread's lock. The list methods take no lock themselves, so their caller must
 * hold the thread's. No WM_TIMER is stored: take_due makes one from the timer on request and, if
 * told to remove it, moves the timer on to its next tick.
 */
#include "core/timers.h"

#include <algorithm>

#include "core/message_queue.h"
#include "core/thread_state.h"
#include "core/window.h"

namespace pm::core {

void TimerList::start(HWND hwnd, ULONG id, Nanoseconds period, Nanoseconds now) {
    // Dropping the old entry keeps (hwnd, id) unique and puts a restarted timer at the end of the
    // list, where it loses ties.
    stop(hwnd, id);
    timers_.push_back(Timer{hwnd, id, period, now + period});
}

bool TimerList::stop(HWND hwnd, ULONG id) {
    const auto it = std::find_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

void TimerList::remove_window(HWND hwnd) {
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

ULONG TimerList::unused_system_id() const {
    // The lowest free id above TID_USERMAX wins, so the id of a stopped timer is given out again.
    for (ULONG id = TID_USERMAX + 1;; ++id) {
        const bool taken = std::any_of(timers_.begin(), timers_.end(),
                                       [&](const Timer& t) { return t.hwnd == NULLHANDLE && t.id == id; });
        if (!taken) return id;
    }
}

QMSG TimerList::message_of(const Timer& timer) {
    return QMSG{timer.hwnd, WM_TIMER, MPFROMLONG(timer.id), MPVOID, 0, {0, 0}, 0};
}

void TimerList::rearm(Timer& timer, Nanoseconds now) {
    // From the nominal time; ticks missed while the thread was busy are skipped, not queued.
    const Nanoseconds period = std::max(timer.period, Nanoseconds(1));
    timer.due += period;
    // With period 10, due 100 and now 135, due is first 110, then grows by (25 / 10 + 1) * 10 = 30
    // to 140. At now 140 it would become 150, so the result is later than now. The minimum period
    // of 1 keeps a zero timeout from dividing by zero.
    if (timer.due <= now) timer.due += ((now - timer.due) / period + 1) * period;
}

std::optional<QMSG> TimerList::take_due(Nanoseconds now, const MessageFilter& filter, bool remove) {
    Timer* best = nullptr;
    for (Timer& timer : timers_) {
        // An equal due time does not replace the best so far, which keeps the start order; the
        // filter is asked only about a timer that would win.
        if (timer.due > now || (best != nullptr && timer.due >= best->due)) continue;
        if (filter.takes(message_of(timer))) best = &timer;
    }
    if (best == nullptr) return std::nullopt;
    const QMSG message = message_of(*best);
    if (remove) rearm(*best, now);
    return message;
}

void TimerList::rearm(const QMSG& message, Nanoseconds now) {
    for (Timer& timer : timers_) {
        // At most one timer matches, and none if it was stopped after its message was made.
        if (timer.hwnd == message.hwnd && timer.id == LONGFROMMP(message.mp1)) rearm(timer, now);
    }
}

std::optional<Nanoseconds> TimerList::next_deadline(const MessageFilter& filter) const {
    std::optional<Nanoseconds> deadline;
    for (const Timer& timer : timers_) {
        // Timers already due count too, so the deadline may lie in the past.
        if (deadline && timer.due >= *deadline) continue;
        if (filter.takes(message_of(timer))) deadline = timer.due;
    }
    return deadline;
}

std::optional<Nanoseconds> TimerList::next_deadline_after(Nanoseconds after) const {
    std::optional<Nanoseconds> deadline;
    for (const Timer& timer : timers_) {
        if (timer.due > after && (!deadline || timer.due < *deadline)) deadline = timer.due;
    }
    return deadline;
}

}  // namespace pm::core

using namespace pm::core;

namespace {

// The thread whose queue holds hwnd's timers: its window's thread, or the caller's for a
// window-less timer. Window-manager lock held.
ThreadState* timer_thread(HWND hwnd) {
    if (hwnd == NULLHANDLE) return current_thread_if_any();
    const Window* window = find_window(hwnd);
    // Once destruction has begun, timers can be neither started nor stopped through the window.
    return window != nullptr && !window->destroying ? window->thread : nullptr;
}

}  // namespace

// A timer belongs to the queue of its window's thread; a window-less timer to the caller's
// queue, with an id the platform chooses.
extern "C" ULONG WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
    std::lock_guard guard(wm_lock());
    ThreadState* thread = timer_thread(hwnd);
    if (thread == nullptr) return 0;
    std::lock_guard thread_guard(thread->lock);
    if (thread->queue == nullptr) return 0;
    TimerList& timers = thread->queue->timers;
    if (hwnd == NULLHANDLE) idTimer = timers.unused_system_id();
    timers.start(hwnd, idTimer, std::chrono::milliseconds(dtTimeout), Clock::now());
    // The owner may be asleep with a later deadline (or none) in mind.
    thread->signal_if_sleeping();
    return idTimer;
}

extern "C" BOOL WinStopTimer(HAB, HWND hwnd, ULONG idTimer) {
    std::lock_guard guard(wm_lock());
    ThreadState* thread = timer_thread(hwnd);
    if (thread == nullptr) return FALSE;
    std::lock_guard thread_guard(thread->lock);
    return thread->queue != nullptr && thread->queue->timers.stop(hwnd, idTimer) ? TRUE : FALSE;
}

extern "C" ULONG WinGetCurrentTime(HAB) { return Clock::now_ms(); }
