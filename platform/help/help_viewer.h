// The help viewer: the window a help instance shows its panels in. One viewer per instance,
// made the first time a panel is shown and kept (hidden) until the instance ends.
//
// The viewer is a frame (title bar, system menu, min/max buttons, sizing border, vertical scroll
// bar) titled with the instance's window title, centred on the screen the first time it opens
// (or over the window HM_SET_ACTIVE_WINDOW names, place_over).
// It shows one page at a time: a panel (its heading, then its body laid out from the runs:
// paragraphs, lists, line breaks, emphasis, links drawn underlined in blue), the contents (every
// panel's heading, indented by level, each a link) or the index (every entry, each a link). A row
// of push buttons under the text: "~Previous", "~Contents", "~Index". Links are followed with a
// click, or with Tab / Shift+Tab to select one (shown inverted) and Enter; the arrows, Page Up /
// Page Down, Home / End and the scroll bar scroll the text by lines. "~Previous" (and Esc,
// Backspace) goes back one page, Esc on the first page and Close dismiss the viewer (hide it);
// a button's mnemonic letter clicks it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "formats/help_library.h"
#include "pm/win.h"

namespace pm::help {

struct ViewerState;

enum class Page : std::uint8_t { panel, contents, index, help_for_help };

class Viewer {
  public:
    // A viewer for library, not yet shown. owner: the instance's window, which gets the viewer's
    // notifications (none needed yet) and outlives it.
    Viewer(const HelpLibrary& library, std::string title, HWND owner);
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // Shows panel id, the contents or the index, pushing the page shown now on the way back, and
    // makes the viewer visible and active. show_panel is false (nothing changes) for an id the
    // library lacks.
    bool show_panel(std::uint16_t id);
    void show_contents();
    void show_index();
    // The viewer's own page on using help (HM_DISPLAY_HELP with panel 0): what the keys and
    // buttons of the viewer do, built in, not from the library.
    void show_help_for_help();
    // Goes back one page; false when there is none.
    bool previous();
    // Hides the viewer; the pages are forgotten.
    void dismiss();
    void set_title(std::string title);
    // The next page shown places the viewer centred over window (kept on the screen), or on the
    // screen when window is gone by then; later pages leave it where it is.
    void place_over(HWND window);

    // What the viewer shows, for the help manager and for tests.
    HWND frame() const;
    bool visible() const;
    Page page() const;
    std::uint16_t panel_id() const;  // the panel shown, 0 on the other pages

  private:
    // The viewer's state (its windows, its pages, the page stack; help_viewer_state.h) lives
    // behind this; the viewer's window procedures reach it from the client's window words.
    std::unique_ptr<ViewerState> state_;
};

}  // namespace pm::help
