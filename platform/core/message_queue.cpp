/*
 * Stores posted and input messages for each thread and carries out the calls that make, destroy,
 * query and post to queues. Queues are found through a handle table that is used under the
 * window-manager lock. A post looks up its target under that lock, then takes the target thread's
 * own lock to push the message and wake the thread, so the order is window manager first, thread
 * second. Teardown runs on the owning thread and removes windows, then pending sends, then the
 * queue itself.
 */
#include "core/message_queue.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "core/send_message.h"
#include "core/thread_state.h"
#include "core/window.h"

namespace pm::core {

namespace {

constexpr std::size_t kDefaultQueueSize = 256;
constexpr std::size_t kMaxQueueSize = 65536;

HandleTable<MessageQueue, 4096>& queue_table() {
    static HandleTable<MessageQueue, 4096> table(2);  // 1 is HMQ_CURRENT
    return table;
}

}  // namespace

// The number test comes first because it needs neither the tree nor the lock. If the filter's
// window no longer exists, only messages that carry exactly its handle still match.
bool MessageFilter::takes(const QMSG& message) const {
    if (!takes_number(message.msg)) return false;
    if (hwnd == NULLHANDLE) return true;
    if (message.hwnd == hwnd) return true;
    const Window* ancestor = find_window(hwnd);
    return ancestor != nullptr && is_in_tree(find_window(message.hwnd), ancestor);
}

std::size_t PostRing::find(const MessageFilter& filter) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if (filter.takes(at(i))) return i;
    }
    return count_;
}

// i must be below size(). Dropping the oldest entry only moves the head; otherwise the later
// entries move down one slot to keep their order. With 4 slots, head 3 and 3 messages in slots 3,
// 0 and 1, erase(1) copies slot 1 into slot 0 and leaves a count of 2.
void PostRing::erase(std::size_t i) {
    const std::size_t n = slots_.size();
    if (i == 0) {
        head_ = (head_ + 1) % n;
    } else {
        for (; i + 1 < count_; ++i) slots_[(head_ + i) % n] = slots_[(head_ + i + 1) % n];
    }
    --count_;
}

// Indexes shift when other entries are erased, sequence numbers do not. When the message has been
// taken out meanwhile, nothing matches and nothing changes.
void PostRing::erase_sequence(std::uint64_t sequence) {
    for (std::size_t i = 0; i < count_; ++i) {
        if (sequence_at(i) == sequence) return erase(i);
    }
}

void PostRing::erase_window(HWND hwnd) {
    // Goes from newest to oldest, since erasing an entry shifts only those after it and leaves the
    // indexes still to be visited valid.
    for (std::size_t i = count_; i-- > 0;) {
        if (at(i).hwnd == hwnd) erase(i);
    }
}

MessageQueue* find_queue(HMQ hmq) {
    if (hmq == HMQ_CURRENT) {
        ThreadState* self = current_thread_if_any();
        return self != nullptr ? self->queue : nullptr;
    }
    return queue_table().find(hmq);
}

bool post_to_thread(ThreadState& thread, const QMSG& message) {
    // The queue test, the push and the wake-up share one hold of the lock: the queue cannot go
    // away in between, and a thread about to sleep either sees the message or is woken.
    std::lock_guard guard(thread.lock);
    if (thread.queue == nullptr || thread.queue->posted.full()) return false;
    thread.queue->posted.push(message);
    thread.signal_if_sleeping();
    return true;
}

// Input has a ring of its own, so a burst of pointer messages cannot use up the room for posts,
// nor the reverse.
bool post_input_to_thread(ThreadState& thread, const QMSG& message) {
    std::lock_guard guard(thread.lock);
    if (thread.queue == nullptr || thread.queue->input.full()) return false;
    thread.queue->input.push(message);
    thread.signal_if_sleeping();
    return true;
}

void post_quit_to_every_queue() {
    std::lock_guard guard(wm_lock());
    queue_table().for_each([](std::uint32_t, MessageQueue& queue) {
        post_to_thread(*queue.thread, QMSG{NULLHANDLE, WM_QUIT, MPVOID, MPVOID, Clock::now_ms(), {0, 0}, 0});
    });
}

// Takes each owner's lock in turn while reading its timers; the window-manager lock keeps queues
// from being released during the walk. Empty when no queue has a later timer.
std::optional<Nanoseconds> next_timer_deadline_after(Nanoseconds after) {
    std::optional<Nanoseconds> deadline;
    std::lock_guard guard(wm_lock());
    queue_table().for_each([&](std::uint32_t, MessageQueue& queue) {
        std::lock_guard thread_guard(queue.thread->lock);
        const auto due = queue.timers.next_deadline_after(after);
        if (due && (!deadline || *due < *deadline)) deadline = due;
    });
    return deadline;
}

void destroy_thread_queue(ThreadState& thread) {
    if (thread.queue == nullptr) return;
    destroy_thread_windows(thread);
    // Messages sent to windows that are gone are answered with 0 when run, so the senders go on.
    run_sent_messages(thread);
    {
        std::lock_guard guard(wm_lock());
        std::lock_guard thread_guard(thread.lock);
        const HMQ hmq = thread.queue->hmq;
        // The handle is read first, as it lives in the queue. The pointer is cleared before the
        // table lets go of the queue, under the lock posters take, so they find a whole queue or
        // none.
        thread.queue = nullptr;
        queue_table().release(hmq);
    }
    // Sends that came in meanwhile found no window to run for; nothing new comes in now.
    fail_sent_messages(thread);
}

}  // namespace pm::core

using namespace pm::core;

namespace {

QMSG make_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return QMSG{hwnd, msg, mp1, mp2, Clock::now_ms(), {0, 0}, 0};
}

}  // namespace

extern "C" HMQ WinCreateMsgQueue(HAB hab, LONG cmsg) {
    if (!is_own_anchor(hab) || cmsg < 0 || static_cast<std::size_t>(cmsg) > kMaxQueueSize) return NULLHANDLE;
    ThreadState& self = current_thread();
    // The queue's thread waits for messages on its wake descriptor.
    if (!self.open_wake()) return NULLHANDLE;
    std::lock_guard guard(wm_lock());
    if (self.queue != nullptr) return NULLHANDLE;  // one queue a thread
    const std::size_t capacity = cmsg == 0 ? kDefaultQueueSize : static_cast<std::size_t>(cmsg);
    // The handle is known only once the table has taken the queue, so it starts as NULLHANDLE and
    // is filled in through the raw pointer.
    auto queue = std::make_unique<MessageQueue>(NULLHANDLE, self, hab, capacity);
    MessageQueue* raw = queue.get();
    const HMQ hmq = queue_table().allocate(std::move(queue));
    if (hmq == NULLHANDLE) return NULLHANDLE;
    raw->hmq = hmq;
    std::lock_guard thread_guard(self.lock);
    self.queue = raw;
    return hmq;
}

extern "C" BOOL WinDestroyMsgQueue(HMQ hmq) {
    ThreadState* self = current_thread_if_any();
    {
        // Only the owning thread may destroy its queue. The lock is dropped before the teardown,
        // which takes it again itself and would otherwise deadlock.
        std::lock_guard guard(wm_lock());
        const MessageQueue* queue = find_queue(hmq);
        if (self == nullptr || queue == nullptr || queue->thread != self) return FALSE;
    }
    destroy_thread_queue(*self);
    return TRUE;
}

extern "C" BOOL WinQueryQueueInfo(HMQ hmq, PMQINFO pmqi, ULONG cbCopy) {
    if (pmqi == nullptr) return FALSE;
    MQINFO info{};
    {
        std::lock_guard guard(wm_lock());
        const MessageQueue* queue = find_queue(hmq);
        if (queue == nullptr) return FALSE;
        info.cb = sizeof info;
        info.pid = static_cast<PID>(getpid());
        info.tid = queue->thread->tid;
        // This is the room the queue was made with, not the number of messages waiting.
        info.cmsgs = static_cast<ULONG>(queue->posted.capacity());
    }
    // A smaller cbCopy gets just the leading bytes, while cb still tells the full size; a larger
    // one copies no more than the structure.
    std::memcpy(pmqi, &info, std::min<std::size_t>(cbCopy, sizeof info));
    return TRUE;
}

extern "C" HAB WinQueryAnchorBlock(HWND hwnd) {
    std::lock_guard guard(wm_lock());
    const Window* window = find_window(hwnd);
    return window != nullptr && window->thread != nullptr ? window->thread->hab : NULLHANDLE;
}

extern "C" BOOL WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid) {
    std::lock_guard guard(wm_lock());
    const Window* window = find_window(hwnd);
    if (window == nullptr) return FALSE;
    if (ppid != nullptr) *ppid = static_cast<PID>(getpid());
    if (ptid != nullptr) *ptid = window->thread != nullptr ? window->thread->tid : 0;
    return TRUE;
}

// A post to NULLHANDLE goes to the caller's own queue, window-less. The window-manager lock is
// held until the message is in, so a window destroyed meanwhile cannot leave it behind.
extern "C" BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const QMSG message = make_message(hwnd, msg, mp1, mp2);
    std::lock_guard guard(wm_lock());
    // Stays null for an unknown window, one being destroyed or a caller without thread state, and
    // the post then fails.
    ThreadState* thread = nullptr;
    if (hwnd == NULLHANDLE) {
        thread = current_thread_if_any();
    } else if (const Window* window = find_window(hwnd); window != nullptr && !window->destroying) {
        thread = window->thread;
    }
    return thread != nullptr && post_to_thread(*thread, message) ? TRUE : FALSE;
}

// The message carries no window, so WinDispatchMsg drops it; the receiving thread's loop has to
// handle it itself.
extern "C" BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const QMSG message = make_message(NULLHANDLE, msg, mp1, mp2);
    std::lock_guard guard(wm_lock());
    const MessageQueue* queue = find_queue(hmq);
    return queue != nullptr && post_to_thread(*queue->thread, message) ? TRUE : FALSE;
}
