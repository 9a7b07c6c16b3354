#include "core/send_message.h"

#include "core/message_queue.h"
#include "core/thread_state.h"
#include "core/window.h"

namespace pm::core {

namespace {

void answer(SentMessage& message, MRESULT result) {
    ThreadState& sender = *message.sender;
    std::lock_guard guard(sender.lock);
    message.result = result;
    message.done = true;
    sender.signal_if_sleeping();
    // message may be gone as soon as the lock is released.
}

SentMessage* take_sent(ThreadState& self) {
    std::lock_guard guard(self.lock);
    SentMessage* message = self.sent_head;
    if (message != nullptr) {
        self.sent_head = message->next;
        if (self.sent_head == nullptr) self.sent_tail = nullptr;
    }
    return message;
}

// A destroy_window request uses only hwnd; msg, mp1 and mp2 are ignored.
MRESULT run(ThreadState& self, const SentMessage& message) {
    if (message.kind == SentMessage::Kind::destroy_window) return MRFROMLONG(WinDestroyWindow(message.hwnd));
    Window* window = own_window(message.hwnd, &self);
    if (window == nullptr) return nullptr;  // destroyed while the message waited
    return call_window_proc(*window, message.msg, message.mp1, message.mp2);
}

}  // namespace

MRESULT send_to_thread(ThreadState& receiver, SentMessage& message) {
    ThreadState& self = current_thread();
    // A thread that cannot wait for the answer does not send.
    if (!self.open_wake()) return nullptr;
    message.sender = &self;
    {
        std::lock_guard guard(receiver.lock);
        // A thread without a queue has no windows left to run the message for.
        if (!receiver.alive || receiver.queue == nullptr) return nullptr;
        if (receiver.sent_tail != nullptr) {
            receiver.sent_tail->next = &message;
        } else {
            receiver.sent_head = &message;
        }
        receiver.sent_tail = &message;
        receiver.signal_if_sleeping();
    }
    for (;;) {
        run_sent_messages(self);
        std::unique_lock guard(self.lock);
        if (message.done) return message.result;
        if (self.sent_head != nullptr) continue;
        self.sleeping = true;
        guard.unlock();
        self.sleep(std::nullopt);
    }
}

void run_sent_messages(ThreadState& self) {
    while (SentMessage* message = take_sent(self)) {
        // A count, not a flag: the procedure may itself send, and while waiting run further
        // messages.
        ++self.in_send;
        const MRESULT result = run(self, *message);
        --self.in_send;
        answer(*message, result);
    }
}

// send_to_thread refuses messages once alive is false or queue is null; the list stays empty
// afterwards only if that already holds.
void fail_sent_messages(ThreadState& self) {
    while (SentMessage* message = take_sent(self)) answer(*message, nullptr);
}

}  // namespace pm::core

using namespace pm::core;

extern "C" MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The common case, a thread sending to its own window, is a checked indirect call.
    ThreadState* self = current_thread_if_any();
    if (Window* window = own_window(hwnd, self)) return call_window_proc(*window, msg, mp1, mp2);

    std::unique_lock guard(wm_lock());
    Window* window = find_window(hwnd);
    if (window == nullptr) return nullptr;
    if (window->thread == nullptr) {
        // The desktop and object windows belong to no thread; their procedure runs on the caller's.
        guard.unlock();
        return call_window_proc(*window, msg, mp1, mp2);
    }
    const ThreadRef receiver = window->thread->shared_from_this();
    guard.unlock();
    SentMessage message;
    message.hwnd = hwnd;
    message.msg = msg;
    message.mp1 = mp1;
    message.mp2 = mp2;
    return send_to_thread(*receiver, message);
}

extern "C" MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinSendMsg(WinWindowFromID(hwndDlg, idItem), msg, mp1, mp2);
}

// Direct calls to a thread's own window leave in_send alone, so by themselves they do not make
// this TRUE.
extern "C" BOOL WinInSendMsg(HAB) {
    const ThreadState* self = current_thread_if_any();
    return self != nullptr && self->in_send > 0 ? TRUE : FALSE;
}
