// One help instance: its help library, its help table, its viewer, and what it does for each
// HM_ message sent to it (pm/help.h). help_instances.h makes instances and keeps them.
//
// The instance is used on the thread of its window, the one that made it: its window
// procedure, the help key of its frames (help_key.cpp) and its viewer all run there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "formats/help_library.h"
#include "help/help_tables.h"
#include "help/help_viewer.h"
#include "pm/help.h"

namespace pm::help {

class Instance {
  public:
    Instance(HWND hwnd, HelpLibrary library, HelpTable table, std::string title);
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    HWND hwnd() const { return hwnd_; }
    const HelpTable& table() const { return table_; }
    // The viewer, nullptr until the first page is shown.
    const Viewer* viewer() const { return viewer_.get(); }

    // Shows panel id in the viewer; false (nothing shown) for a panel the library lacks.
    bool show(std::uint16_t id);
    // The frame the help key was last answered in; HM_EXT_HELP and HM_KEYS_HELP fall back on
    // it while no frame of the instance is active (the viewer is, say).
    void served(HWND frame) { last_frame_ = frame; }

    // The HM_ messages' answers: 0 or an HMERR_ code.
    ULONG display_help(MPARAM mp1, MPARAM mp2);
    ULONG extended_help();
    ULONG keys_help();
    ULONG help_index();
    ULONG help_contents();
    ULONG dismiss();
    ULONG set_title(PCSZ title);
    ULONG set_active_window(HWND active, HWND relative);
    ULONG load_table(std::uintptr_t table, HMODULE module);
    ULONG set_library(PCSZ name);
    // The frame the help key pressed in frame is answered for: the one HM_SET_ACTIVE_WINDOW set,
    // while it exists, else frame itself.
    HWND help_key_frame(HWND frame);
    // Tells the application of an error: HM_ERROR with code to the client of the frame served.
    void report_error(ULONG code);

  private:
    Viewer& open_viewer();
    HWND active_frame();
    HWND set_active_frame();

    HWND hwnd_;
    // The viewer reads the library: it is declared after it so that it goes first.
    HelpLibrary library_;
    HelpTable table_;
    std::string title_;
    std::unique_ptr<Viewer> viewer_;
    HWND last_frame_ = NULLHANDLE;
    HWND set_active_ = NULLHANDLE;  // the frame HM_SET_ACTIVE_WINDOW set; NULLHANDLE: none
};

// The window that gets help messages for frame: its client, or the frame itself without one.
HWND client_of(HWND frame);
// Is hwnd a window of predefined class window_class (WC_FRAME, WC_MENU, ...)?
bool is_of_class(HWND hwnd, PCSZ window_class);
// The window itself when it is a frame, else the nearest frame among its parents; NULLHANDLE
// when there is none.
HWND enclosing_frame(HWND hwnd);

}  // namespace pm::help
