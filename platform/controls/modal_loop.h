// The platform's own modal loops: the message box's (WinMessageBox) and the dialog box's
// (WinProcessDlg). A loop runs on the caller's thread, inside the call that opened it, and loops
// nest: a procedure that one loop dispatches may open another, which ends before the outer one
// goes on.
//
// A loop takes each message with WinGetMsg, hands it to the message-filter hook
// (WinCallMsgFilter with the loop's MSGF_ code; TRUE discards it) and dispatches the rest, until
// the caller's end flag is set or the loop's window is destroyed. A WM_QUIT ends it too: the loop
// gives it back, and the caller, once it has put things back, posts it again for the loop outside
// (pass_quit_on). While a loop runs, its owner's top-level frame is disabled (OwnerDisabled), so
// that the user answers the modal window first.
#pragma once

#include <optional>

#include "pm/win.h"

namespace pm::controls {

// Runs the loop until done is true or window is gone; the WM_QUIT that ended it, if one did.
std::optional<QMSG> run_modal_loop(HAB hab, ULONG msgf, HWND window, const bool& done);

// Posts the WM_QUIT that ended a loop, if one did, again to the caller's queue, with its
// parameters.
void pass_quit_on(const std::optional<QMSG>& quit);

// The top-level frame of a window: its ancestor just below the desktop; NULLHANDLE for none,
// the desktop and a window that does not exist.
HWND top_frame_of(HWND hwnd);

// Keeps a top-level frame disabled while a modal window runs: the frame given, unless it is none,
// the modal window itself, or disabled already (then someone else enables it). The frame is
// enabled again once, by enable_again or at the end of the object's life, if it still exists.
class OwnerDisabled {
  public:
    OwnerDisabled() = default;
    OwnerDisabled(HWND owner_frame, HWND modal);
    ~OwnerDisabled() { enable_again(); }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

    void enable_again();

  private:
    HWND frame_ = NULLHANDLE;
};

}  // namespace pm::controls
