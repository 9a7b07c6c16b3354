// A thread's message queue: posted messages in a ring of the size the queue was made with,
// its timers and its hooks. The queue belongs to one thread; everything in it is guarded by
// that thread's lock (ThreadState::lock). Posts from any thread go in under that lock and wake
// the owner only if it sleeps; only the owner takes messages out.
#pragma once

#include <cstdint>
#include <vector>

#include "core/hooks.h"
#include "core/message_filter.h"
#include "core/timers.h"
#include "pm/win.h"

namespace pm::core {

struct ThreadState;

// Posted messages, oldest first, in fixed storage: posting never allocates.
class PostRing {
  public:
    explicit PostRing(std::size_t capacity) : slots_(capacity) {}

    bool full() const { return count_ == slots_.size(); }
    std::size_t size() const { return count_; }
    std::size_t capacity() const { return slots_.size(); }

    // Each message gets a sequence number, so it can be found again after other code ran.
    void push(const QMSG& message) {
        slots_[(head_ + count_) % slots_.size()] = Entry{message, next_sequence_++};
        ++count_;
    }
    const QMSG& at(std::size_t i) const { return slots_[(head_ + i) % slots_.size()].message; }
    std::uint64_t sequence_at(std::size_t i) const { return slots_[(head_ + i) % slots_.size()].sequence; }

    // Index of the oldest message the filter takes, or size() when there is none.
    std::size_t find(const MessageFilter& filter) const;
    void erase(std::size_t i);
    void erase_sequence(std::uint64_t sequence);
    // Drops every message for hwnd.
    void erase_window(HWND hwnd);

  private:
    struct Entry {
        QMSG message;
        std::uint64_t sequence;
    };
    std::vector<Entry> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::uint64_t next_sequence_ = 0;
};

struct MessageQueue {
    static constexpr std::size_t kInputCapacity = 256;

    MessageQueue(HMQ handle, ThreadState& owner, HAB anchor, std::size_t capacity)
        : hmq(handle), thread(&owner), hab(anchor), posted(capacity), input(kInputCapacity) {}

    HMQ hmq;
    ThreadState* thread;
    HAB hab;
    PostRing posted;
    PostRing input;  // pointer and keyboard messages routed to this thread, oldest first
    TimerList timers;
    HookChain hooks;
    HACCEL accel_table = NULLHANDLE;  // the queue's own accelerator table; its thread only
};

// The calling thread's anchor block, made on its first call.
HAB create_anchor_block();
// Is hab the calling thread's anchor block?
bool is_own_anchor(HAB hab);
// The queue behind hmq (HMQ_CURRENT: the caller's), or nullptr. Window-manager lock held.
MessageQueue* find_queue(HMQ hmq);
// Puts a message into the thread's queue and wakes the thread; false when it has no queue or
// the queue is full.
bool post_to_thread(ThreadState& thread, const QMSG& message);
// Puts an input message into the thread's queue and wakes the thread; false when it has no
// queue or its input is full.
bool post_input_to_thread(ThreadState& thread, const QMSG& message);
// Posts WM_QUIT to every queue, as when the host closes the program's window.
void post_quit_to_every_queue();
// When the first timer of any queue due later than `after` is due (the script's `wait` steps
// the virtual clock from one to the next).
std::optional<Nanoseconds> next_timer_deadline_after(Nanoseconds after);
// Destroys the thread's windows and its queue, as WinDestroyMsgQueue does.
void destroy_thread_queue(ThreadState& thread);

}  // namespace pm::core
