// Taking messages from the calling thread's queue.
//
// Order: messages sent by other threads are run first; then the oldest posted message the
// filter takes; then a due timer's WM_TIMER. Every message found goes through the queue's input
// hooks before it is returned, window-less ones too; a hook that answers TRUE discards it, even
// when the caller only peeks with PM_NOREMOVE, and the search goes on.
#include <optional>

#include "core/message_queue.h"
#include "core/send_message.h"
#include "core/thread_state.h"
#include "core/window.h"

using namespace pm::core;

namespace {

// The window-manager lock, but only when the filter names a window and so must look at the tree.
std::unique_lock<std::mutex> lock_for(const MessageFilter& filter) {
    return filter.hwnd != NULLHANDLE ? std::unique_lock(wm_lock()) : std::unique_lock<std::mutex>();
}

struct Found {
    QMSG message;
    std::optional<std::uint64_t> posted_sequence;  // unset for a timer message
};

// Looks for the next message without running sent messages or hooks; removes it if asked.
std::optional<Found> find_message(ThreadState& self, const MessageFilter& filter, bool remove) {
    const auto tree_guard = lock_for(filter);
    std::lock_guard guard(self.lock);
    MessageQueue* queue = self.queue;
    if (queue == nullptr) return std::nullopt;
    PostRing& posted = queue->posted;
    if (const std::size_t i = posted.find(filter); i < posted.size()) {
        Found found{posted.at(i), posted.sequence_at(i)};
        if (remove) posted.erase(i);
        return found;
    }
    if (auto timer = queue->timers.take_due(Clock::now(), filter, remove)) {
        timer->time = Clock::now_ms();
        return Found{*timer, std::nullopt};
    }
    return std::nullopt;
}

// A message peeked and then discarded by a hook is taken out after all.
void remove_found(ThreadState& self, const Found& found) {
    std::lock_guard guard(self.lock);
    if (self.queue == nullptr) return;
    if (found.posted_sequence) {
        self.queue->posted.erase_sequence(*found.posted_sequence);
    } else {
        self.queue->timers.rearm(found.message, Clock::now());
    }
}

bool retrieve(ThreadState& self, QMSG& out, const MessageFilter& filter, bool remove) {
    for (;;) {
        run_sent_messages(self);
        std::optional<Found> found = find_message(self, filter, remove);
        if (!found) return false;
        if (!run_hooks(self, HK_INPUT, found->message, remove ? PM_REMOVE : PM_NOREMOVE)) {
            out = found->message;
            return true;
        }
        if (!remove) remove_found(self, *found);
    }
}

// Sleeps until something may have come: a sent message, a post, the next timer's time.
// Returns false when the thread has no queue to wait on.
bool wait_for_message(ThreadState& self, const MessageFilter& filter) {
    std::optional<Nanoseconds> timeout;
    {
        const auto tree_guard = lock_for(filter);
        std::lock_guard guard(self.lock);
        MessageQueue* queue = self.queue;
        if (queue == nullptr) return false;
        if (self.sent_head != nullptr || queue->posted.find(filter) < queue->posted.size()) return true;
        if (const auto deadline = queue->timers.next_deadline(filter)) {
            if (*deadline <= Clock::now()) return true;
            timeout = Clock::time_until(*deadline);
        }
        self.sleeping = true;
    }
    self.sleep(timeout);
    return true;
}

bool is_callers_anchor(const ThreadState* self, HAB hab) {
    return self != nullptr && self->hab != NULLHANDLE && self->hab == hab;
}

}  // namespace

extern "C" BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) {
    ThreadState* self = current_thread_if_any();
    if (pqmsg == nullptr || !is_callers_anchor(self, hab)) return FALSE;
    const MessageFilter filter{hwndFilter, msgFilterFirst, msgFilterLast};
    while (!retrieve(*self, *pqmsg, filter, true)) {
        if (!wait_for_message(*self, filter)) return FALSE;
    }
    return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
}

extern "C" BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                           ULONG fl) {
    ThreadState* self = current_thread_if_any();
    if (pqmsg == nullptr || !is_callers_anchor(self, hab)) return FALSE;
    const MessageFilter filter{hwndFilter, msgFilterFirst, msgFilterLast};
    return retrieve(*self, *pqmsg, filter, (fl & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// A message for a window gone since it was queued reaches nobody.
extern "C" MRESULT WinDispatchMsg(HAB, PQMSG pqmsg) {
    if (pqmsg == nullptr || pqmsg->hwnd == NULLHANDLE) return nullptr;
    return WinSendMsg(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}
