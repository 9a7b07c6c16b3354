// The help instances that exist and the frames associated with them.
//
// Each instance is a hidden window of a private class under the object window (HWND_OBJECT),
// made by WinCreateHelpInstance on the calling thread; the registry owns its Instance from
// then until the window's WM_DESTROY, which also unties the frames associated with it. The
// registry is locked: any thread may look instances and associations up, but an Instance is
// only used on its window's thread. Lock order: the registry's, then the window manager's.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "help/help_instance.h"

namespace pm::help {

// A new instance window on the calling thread, owning library and table; NULLHANDLE when the
// thread has no message queue.
HWND make_instance(HelpLibrary library, HelpTable table, std::string title);
// The instance of window hwnd; nullptr for any other window.
Instance* find_instance(HWND hwnd);

// Ties frame to instance, or unties it when instance is NULLHANDLE.
void associate(HWND instance, HWND frame);
// The instance frame itself is tied to; NULLHANDLE when none.
HWND associated_instance(HWND frame);

// What each instance's viewer shows, for the script driver's dump: its page and, on a panel
// page, the panel; nullopt for both when there is no viewer or it is hidden. Read while the
// instances' threads sleep, as the script's steps are.
struct ShownPage {
    HWND instance = NULLHANDLE;
    std::optional<Page> page;
    std::optional<std::uint16_t> panel;
};
std::vector<ShownPage> shown_pages();

// An instance window posted HM_ERROR (mp1 the HMERR_ code) reports that error to the
// application as if it had met it: HM_ERROR to the client of the frame it serves. The script
// driver's `help_error` step posts it.

}  // namespace pm::help
