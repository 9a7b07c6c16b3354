// WinInitialize: gives the calling thread an anchor block, and with the first one brings the
// platform up.
//
// The first WinInitialize opens the display PM_DISPLAY chooses and attaches it to the calling
// thread, which then serves it (composes, presents, handles host events) whenever it waits for
// messages; the headless display brings the virtual clock and, with PM_SCRIPT, the script
// driver. The predefined window classes are registered with the first anchor block. Without a
// display every WinInitialize fails, after one line on standard error that says why; with
// PM_SCRIPT set that line says the script was not run, and the process ends with exit code 2.
#include <cstdio>
#include <mutex>
#include <string>

#include "automation/script_driver.h"
#include "controls/controls.h"
#include "controls/help_key.h"
#include "controls/menu.h"
#include "core/clock.h"
#include "core/compositor.h"
#include "core/input_services.h"
#include "core/key_translators.h"
#include "core/message_queue.h"
#include "core/thread_state.h"
#include "display/display_choice.h"
#include "help/help_manager.h"
#include "input/accelerators.h"
#include "input/window_lifetime.h"

using namespace pm::core;

namespace {

// Fills the tables through which lower layers reach higher ones, before the first window.
void connect_layers() {
    set_input_services({pm::input::window_destroying, pm::input::window_destroyed, pm::input::window_hidden,
                        WinSetActiveWindow});
    // The tables first (the frame's, the queue's, then the system keys), then the mnemonics.
    add_key_translator(pm::input::translate_accelerator);
    add_key_translator(pm::controls::translate_menu_mnemonic);
    pm::controls::set_help_key_handler(pm::help::answer_help_key);
}

bool bring_up_display() {
    static std::once_flag opened;
    static bool ready = false;
    std::call_once(opened, [] {
        connect_layers();
        std::string error;
        auto display = pm::display::open_display(error);
        if (display == nullptr) {
            pm::automation::refuse_script(error);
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

extern "C" HAB WinInitialize(ULONG) {
    if (!bring_up_display()) return NULLHANDLE;
    const HAB hab = create_anchor_block();
    // The predefined classes exist from the first anchor block on.
    static std::once_flag controls_registered;
    std::call_once(controls_registered, [hab] { pm::controls::register_controls(hab); });
    return hab;
}
