// Taking messages from the calling thread's queue.
//
// Order: messages sent by other threads are run first; then the oldest posted message the
// filter takes; then the oldest pointer or keyboard message; then WM_PAINT for a window waiting to be
// painted; then a due timer's WM_TIMER. WM_PAINT stays due until the window is painted (validated), so it is
// never taken out. Every message found goes through the queue's input hooks before it is returned,
// window-less ones too; a hook that answers TRUE discards it, even when the caller only peeks with
// PM_NOREMOVE, and the search goes on.
#include <algorithm>
#include <array>
#include <optional>

#include "core/compositor.h"
#include "core/idle.h"
#include "core/key_translators.h"
#include "core/message_queue.h"
#include "core/painting.h"
#include "core/send_message.h"
#include "core/thread_state.h"
#include "core/window.h"

using namespace pm::core;

namespace {

constexpr Nanoseconds kHostPollInterval = std::chrono::milliseconds(10);

// The window-manager lock, but only when the filter names a window and so must look at the tree.
std::unique_lock<std::mutex> lock_for(const MessageFilter& filter) {
    return filter.hwnd != NULLHANDLE ? std::unique_lock(wm_lock()) : std::unique_lock<std::mutex>();
}

struct Found {
    enum class Kind { posted, input, paint, timer };
    QMSG message;
    Kind kind;
    std::uint64_t posted_sequence = 0;
};

std::array<KeyTranslator, kMaxKeyTranslators> g_key_translators{};
std::size_t g_key_translator_count = 0;

// The first translator that takes the key rewrites the message.
void translate_key(HAB hab, QMSG& message) {
    for (std::size_t i = 0; i < g_key_translator_count; ++i) {
        if (g_key_translators[i](hab, message)) return;
    }
}

PostRing& ring_of(MessageQueue& queue, Found::Kind kind) {
    return kind == Found::Kind::input ? queue.input : queue.posted;
}

// The oldest message the filter takes from the posted or the input ring.
std::optional<Found> find_queued(ThreadState& self, const MessageFilter& filter, bool remove,
                                 Found::Kind kind) {
    const auto tree_guard = lock_for(filter);
    std::lock_guard guard(self.lock);
    if (self.queue == nullptr) return std::nullopt;
    PostRing& ring = ring_of(*self.queue, kind);
    const std::size_t i = ring.find(filter);
    if (i == ring.size()) return std::nullopt;
    Found found{ring.at(i), kind, ring.sequence_at(i)};
    if (remove) ring.erase(i);
    return found;
}

std::optional<Found> find_timer(ThreadState& self, const MessageFilter& filter, bool remove) {
    const auto tree_guard = lock_for(filter);
    std::lock_guard guard(self.lock);
    if (self.queue == nullptr) return std::nullopt;
    auto timer = self.queue->timers.take_due(Clock::now(), filter, remove);
    if (!timer) return std::nullopt;
    timer->time = Clock::now_ms();
    return Found{*timer, Found::Kind::timer};
}

// Looks for the next message without running sent messages or hooks; removes it if asked.
std::optional<Found> find_message(ThreadState& self, const MessageFilter& filter, bool remove) {
    if (auto posted = find_queued(self, filter, remove, Found::Kind::posted)) return posted;
    if (auto input = find_queued(self, filter, remove, Found::Kind::input)) return input;
    if (QMSG paint; find_paint_message(self, filter, paint)) return Found{paint, Found::Kind::paint};
    return find_timer(self, filter, remove);
}

// A message a hook discarded is taken out after all: a peeked posted message is removed, a
// peeked tick is spent, and a window whose WM_PAINT was discarded counts as painted.
void discard_found(ThreadState& self, const Found& found, bool removed) {
    if (found.kind == Found::Kind::paint) {
        WinValidateRect(found.message.hwnd, nullptr, FALSE);
        return;
    }
    if (removed) return;
    std::lock_guard guard(self.lock);
    if (self.queue == nullptr) return;
    if (found.kind == Found::Kind::posted || found.kind == Found::Kind::input) {
        ring_of(*self.queue, found.kind).erase_sequence(found.posted_sequence);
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
            if (remove && found->kind == Found::Kind::input) self.input_pos = out.ptl;
            if (remove && out.msg == WM_CHAR) translate_key(self.hab, out);
            return true;
        }
        discard_found(self, *found, remove);
    }
}

// Is there a sent, posted or input message, or a window to paint? Both locks held.
bool has_work(ThreadState& self, MessageQueue& queue, const MessageFilter& filter) {
    if (self.sent_head != nullptr) return true;
    if (queue.posted.find(filter) < queue.posted.size() || queue.input.find(filter) < queue.input.size())
        return true;
    QMSG paint;
    return find_paint_message_locked(self, filter, paint);
}

// Sleeps until something may have come: a sent message, a post, a window to paint, the next
// timer's time, host events for the display's thread. The display's thread shows what was
// painted before it sleeps. Returns false when the thread has no queue to wait on.
bool wait_for_message(ThreadState& self, const MessageFilter& filter) {
    Compositor& compositor = Compositor::instance();
    const bool serves_display = compositor.display_thread() == &self;
    if (serves_display) compositor.flush();
    std::optional<Nanoseconds> timeout;
    for (bool idle_tried = false;; idle_tried = true) {
        {
            // The window-manager lock is held from the look for work to the sleeping flag, so an
            // invalidation on another thread in between wakes this one.
            std::lock_guard tree_guard(wm_lock());
            std::lock_guard guard(self.lock);
            MessageQueue* queue = self.queue;
            if (queue == nullptr) return false;
            if (has_work(self, *queue, filter)) return true;
            if (!serves_display || idle_tried) {
                if (const auto deadline = queue->timers.next_deadline(filter)) {
                    if (*deadline <= Clock::now()) return true;
                    timeout = Clock::time_until(*deadline);
                }
                self.sleeping = true;
                break;
            }
        }
        // The display's thread with nothing to do: the idle handler (a script) may have more.
        if (run_idle_handler(self)) return true;
    }
    // A thread going to sleep may leave the program idle: the display's thread looks again.
    if (!serves_display && has_idle_handler()) {
        if (ThreadState* display_thread = compositor.display_thread()) {
            std::lock_guard guard(display_thread->lock);
            display_thread->signal_if_sleeping();
        }
    }
    // A host display without a descriptor to wait on (Wayland) is looked at every few ms.
    if (serves_display && self.host_fd < 0 && !compositor.display()->headless()) {
        timeout = std::min(timeout.value_or(kHostPollInterval), kHostPollInterval);
    }
    self.sleep(timeout);
    if (serves_display && !compositor.display()->pump()) post_quit_to_every_queue();
    return true;
}

}  // namespace

namespace pm::core {

void add_key_translator(KeyTranslator translator) {
    if (g_key_translator_count < g_key_translators.size())
        g_key_translators[g_key_translator_count++] = translator;
}

}  // namespace pm::core

extern "C" BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) {
    ThreadState* self = current_thread_if_any();
    if (pqmsg == nullptr || !is_own_anchor(hab)) return FALSE;
    const MessageFilter filter{hwndFilter, msgFilterFirst, msgFilterLast};
    while (!retrieve(*self, *pqmsg, filter, true)) {
        if (!wait_for_message(*self, filter)) return FALSE;
        count_wakeup();
    }
    return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
}

extern "C" BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                           ULONG fl) {
    ThreadState* self = current_thread_if_any();
    if (pqmsg == nullptr || !is_own_anchor(hab)) return FALSE;
    const MessageFilter filter{hwndFilter, msgFilterFirst, msgFilterLast};
    return retrieve(*self, *pqmsg, filter, (fl & PM_REMOVE) != 0) ? TRUE : FALSE;
}

namespace {

bool is_press_or_key(ULONG msg) {
    switch (msg) {
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
        case WM_BUTTON2DOWN:
        case WM_BUTTON2DBLCLK:
        case WM_BUTTON3DOWN:
        case WM_BUTTON3DBLCLK:
        case WM_CHAR: return true;
        default: return false;
    }
}

// A disabled window takes no presses or keys, nor does anything inside it: a frame disabled
// while a modal window runs refuses them for all of its controls. The hooks have seen them.
bool refuses_input(HWND hwnd) {
    std::lock_guard guard(wm_lock());
    for (const Window* w = find_window(hwnd); w != nullptr; w = w->parent) {
        if ((w->style & WS_DISABLED) != 0) return true;
    }
    return false;
}

}  // namespace

// A message for a window gone since it was queued reaches nobody.
extern "C" MRESULT WinDispatchMsg(HAB, PQMSG pqmsg) {
    if (pqmsg == nullptr || pqmsg->hwnd == NULLHANDLE) return nullptr;
    if (is_press_or_key(pqmsg->msg) && refuses_input(pqmsg->hwnd)) return nullptr;
    return WinSendMsg(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

extern "C" BOOL WinQueryMsgPos(HAB hab, PPOINTL pptl) {
    ThreadState* self = current_thread_if_any();
    if (pptl == nullptr || self == nullptr || !is_own_anchor(hab)) return FALSE;
    *pptl = self->input_pos;
    return TRUE;
}
