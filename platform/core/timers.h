// The timers of one queue. A timer is due when the clock reaches its next nominal time; its
// WM_TIMER is made when the queue has nothing else to give, never queued up, so a late thread
// sees one WM_TIMER rather than a burst. After each tick the timer is re-armed from its nominal
// time, not from the time it was dispatched, so it does not drift. Among due timers the
// earliest comes first; timers due at the same time come in the order they were started.
#pragma once

#include <optional>
#include <vector>

#include "core/clock.h"
#include "core/message_filter.h"
#include "pm/win.h"

namespace pm::core {

class TimerList {
  public:
    // Starts or restarts (hwnd, id); a restarted timer counts as started now.
    void start(HWND hwnd, ULONG id, Nanoseconds period, Nanoseconds now);
    bool stop(HWND hwnd, ULONG id);
    void remove_window(HWND hwnd);
    void clear() { timers_.clear(); }
    // A timer id for a window-less timer that no running one has.
    ULONG unused_system_id() const;

    // The due timer the filter takes, as its WM_TIMER; re-armed when remove is set.
    std::optional<QMSG> take_due(Nanoseconds now, const MessageFilter& filter, bool remove);
    // Re-arms the timer that gave message, as take_due with remove would have.
    void rearm(const QMSG& message, Nanoseconds now);
    // When the next timer the filter takes is due; a timer the filter leaves out wakes nobody.
    std::optional<Nanoseconds> next_deadline(const MessageFilter& filter) const;
    // When the first timer due later than `after` is due, whatever filter its thread waits with.
    std::optional<Nanoseconds> next_deadline_after(Nanoseconds after) const;

  private:
    struct Timer {
        HWND hwnd;
        ULONG id;
        Nanoseconds period;
        Nanoseconds due;
    };
    static QMSG message_of(const Timer& timer);
    static void rearm(Timer& timer, Nanoseconds now);

    std::vector<Timer> timers_;
};

}  // namespace pm::core
