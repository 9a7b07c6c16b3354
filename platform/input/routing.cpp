/*
 * Routes input by window: one function posts a message to a thread's queue, the other tells
 * whether a system-modal window shuts the target out, and each takes the window-manager lock
 * itself.
 */
#include "input/routing.h"

#include "core/compositor.h"
#include "core/message_queue.h"
#include "core/pointer.h"
#include "core/thread_state.h"
#include "core/window.h"
#include "input/input_state.h"

namespace pm::input {

// The window-manager lock is held until the message is in, so the window's thread cannot end
// meanwhile.
bool deliver(HWND target, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const QMSG message{target, msg, mp1, mp2, core::Clock::now_ms(), core::Pointer::instance().position(), 0};
    std::lock_guard guard(core::wm_lock());
    core::ThreadState* thread = nullptr;
    if (const core::Window* window = core::find_window(target)) thread = window->thread;
    // A target that is not found, or has no thread, falls back to the display's thread.
    if (thread == nullptr) thread = core::Compositor::instance().display_thread();
    return thread != nullptr && core::post_input_to_thread(*thread, message);
}

bool refused_by_sysmodal(HWND target) {
    std::lock_guard guard(core::wm_lock());
    const HWND sysmodal = windows().sysmodal;
    // A system-modal handle whose window is gone refuses nothing.
    if (sysmodal == NULLHANDLE || core::find_window(sysmodal) == nullptr) return false;
    return !is_in_tree_of(target, sysmodal);
}

}  // namespace pm::input
