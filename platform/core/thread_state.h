// What the window system knows about each thread that calls it.
//
// A ThreadState is made on a thread's first call and goes when the thread ends: its queue,
// windows and pending work are torn down, it is marked dead, and the thread lets go of it.
// Another thread that finds it through a window or queue (under the window-manager lock) and
// uses it after releasing that lock holds a ThreadRef meanwhile, so the state outlives that use,
// which finds it dead and fails (a send answers 0, a post is refused). Everything that other
// threads hand to the thread (sent messages, posts into its queue, the sleeping flag) is guarded
// by its `lock`.
//
// Sleeping: a thread checks for work under `lock`, sets `sleeping` in the same locked region and
// then waits on its wake descriptor. Whoever gives it work does so under `lock` and signals only
// if it sleeps, so a wake-up is never lost and a busy thread is not signalled at all. The
// descriptor is opened when the thread first needs to wait (its queue, a send, a semaphore it
// waits for); a thread that cannot get one cannot wait, and what would wait fails instead.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/clock.h"
#include "pm/types.h"

namespace pm::core {

struct MessageQueue;
struct SentMessage;

struct ThreadState : std::enable_shared_from_this<ThreadState> {
    ThreadState();
    ~ThreadState();
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;

    // Wakes the thread from sleep(); cheap enough, but callers that hold `lock` and know the
    // thread is awake skip it (signal_if_sleeping).
    void signal();
    // Once signalled, the thread no longer counts as sleeping, though it may not be awake yet.
    void signal_if_sleeping() {
        if (!sleeping) return;
        sleeping = false;
        signal();
    }
    // Waits until signalled, or for at most timeout of real time. The caller has set `sleeping`
    // under `lock` and released the lock, and has the wake descriptor.
    void sleep(std::optional<Nanoseconds> timeout);
    // Sets the timer descriptor to fire after left; false when the thread cannot have one.
    bool arm_wait_timer(Nanoseconds left);
    // Opens the wake descriptor unless the thread has it; false when the system gives none. On
    // the thread itself, before it lets others signal it.
    bool open_wake();

    TID tid = 0;
    TIB2 tib2{};
    TIB tib{};
    int wake_fd = -1;
    int timer_fd = -1;       // ends the timed waits; opened at the first one
    int host_fd = -1;        // the display's host events, for the thread that serves the display
    POINTL input_pos{0, 0};  // where the pointer was when the last input message taken was made

    std::mutex lock;
    bool sleeping = false;
    bool alive = true;
    SentMessage* sent_head = nullptr;  // messages other threads sent, oldest first
    SentMessage* sent_tail = nullptr;
    MessageQueue* queue = nullptr;  // owned by the queue table

    // Windows of this thread with pixels waiting for WM_PAINT; under the window-manager lock.
    std::vector<HWND> invalid_windows;

    // Owned by the thread itself; read by others only under the window-manager lock.
    HAB hab = NULLHANDLE;
    int in_send = 0;  // depth of messages from other threads being run now
};

// Holds another thread's state while it is used outside the window-manager lock.
using ThreadRef = std::shared_ptr<ThreadState>;

// The calling thread's state, made on first use.
ThreadState& current_thread();
// The calling thread's state if it has called the window system before, else nullptr.
ThreadState* current_thread_if_any();
// Signals every sleeping thread, e.g. because the virtual clock moved.
void wake_all_threads();
// Does every thread with a queue, but self, sleep in its wait for messages or work?
bool all_other_threads_asleep(const ThreadState& self);

}  // namespace pm::core
