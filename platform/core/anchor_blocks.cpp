// Anchor blocks, and bringing the display up with the first of them.
//
// The first WinInitialize opens the display PM_DISPLAY chooses and attaches it to the calling
// thread, which then serves it (composes, presents, handles host events) whenever it waits for
// messages; the headless display brings the virtual clock and, with PM_SCRIPT, the script
// driver. The predefined window classes are registered with the first anchor block. Without a
// display every WinInitialize fails, after one line on standard error that says why.
#include <cstdio>
#include <mutex>

#include "automation/script_driver.h"
#include "controls/controls.h"
#include "core/compositor.h"
#include "core/message_queue.h"
#include "core/thread_state.h"
#include "core/window.h"
#include "display/display_choice.h"

using namespace pm::core;

namespace {

HAB anchor_of(TID tid) { return 0x00010000u | tid; }

bool bring_up_display() {
    static std::once_flag opened;
    static bool ready = false;
    std::call_once(opened, [] {
        std::string error;
        auto display = pm::display::open_display(error);
        if (display == nullptr) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return;
        }
        Clock::select(display->headless() ? ClockMode::virtual_time : ClockMode::monotonic);
        Compositor::instance().attach(std::move(display), current_thread());
        pm::automation::start_script_driver(*Compositor::instance().display());
        ready = true;
    });
    return ready;
}

}  // namespace

namespace pm::core {

bool is_own_anchor(HAB hab) {
    const ThreadState* self = current_thread_if_any();
    return self != nullptr && self->hab != NULLHANDLE && self->hab == hab;
}

}  // namespace pm::core

extern "C" HAB WinInitialize(ULONG) {
    if (!bring_up_display()) return NULLHANDLE;
    ThreadState& self = current_thread();
    if (self.hab == NULLHANDLE) {
        std::lock_guard guard(wm_lock());
        self.hab = anchor_of(self.tid);
    }
    // The predefined classes exist from the first anchor block on.
    static std::once_flag controls_registered;
    std::call_once(controls_registered, [&] { pm::controls::register_controls(self.hab); });
    return self.hab;
}

extern "C" BOOL WinTerminate(HAB hab) {
    if (!is_own_anchor(hab)) return FALSE;
    ThreadState& self = current_thread();
    destroy_thread_queue(self);
    std::lock_guard guard(wm_lock());
    self.hab = NULLHANDLE;
    return TRUE;
}
