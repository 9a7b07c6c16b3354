// Anchor blocks: one a thread, made by WinInitialize (startup/initialize.cpp) and ended by
// WinTerminate, which also destroys the thread's queue.
#include <mutex>

#include "core/message_queue.h"
#include "core/thread_state.h"
#include "core/window.h"

using namespace pm::core;

namespace {

HAB anchor_of(TID tid) { return 0x00010000u | tid; }

}  // namespace

namespace pm::core {

HAB create_anchor_block() {
    ThreadState& self = current_thread();
    if (self.hab == NULLHANDLE) {
        std::lock_guard guard(wm_lock());
        self.hab = anchor_of(self.tid);
    }
    return self.hab;
}

bool is_own_anchor(HAB hab) {
    const ThreadState* self = current_thread_if_any();
    return self != nullptr && self->hab != NULLHANDLE && self->hab == hab;
}

}  // namespace pm::core

extern "C" BOOL WinTerminate(HAB hab) {
    if (!is_own_anchor(hab)) return FALSE;
    ThreadState& self = current_thread();
    destroy_thread_queue(self);
    std::lock_guard guard(wm_lock());
    self.hab = NULLHANDLE;
    return TRUE;
}
