// Messages sent to another thread's window.
//
// The sender puts a SentMessage, which lives on its own stack, on the receiver's list and waits;
// while it waits it runs the messages other threads send to it, so two threads that send to each
// other do not lock up. The receiver runs sent messages before anything else whenever it is in
// WinGetMsg, WinPeekMsg, WinSendMsg or WinRequestMutexSem, stores the result and wakes the
// sender. A receiver that ends answers what is still pending with 0.
#pragma once

#include "pm/win.h"

namespace pm::core {

struct ThreadState;

struct SentMessage {
    enum class Kind { message, destroy_window };

    Kind kind = Kind::message;
    HWND hwnd = NULLHANDLE;
    ULONG msg = 0;
    MPARAM mp1 = nullptr;
    MPARAM mp2 = nullptr;
    ThreadState* sender = nullptr;
    MRESULT result = nullptr;
    bool done = false;  // guarded by the sender's lock
    SentMessage* next = nullptr;
};

// Hands message to receiver and waits for its answer; 0 when the receiver has ended, or when
// the caller cannot wait (no wake descriptor). The caller holds receiver (a ThreadRef).
MRESULT send_to_thread(ThreadState& receiver, SentMessage& message);
// Runs every message other threads have sent to the calling thread.
void run_sent_messages(ThreadState& self);
// Answers every message still sent to the thread with 0; the thread has ended.
void fail_sent_messages(ThreadState& self);

}  // namespace pm::core
