// The platform's own modal loops (see modal_loop.h for the contract).
#include "controls/modal_loop.h"

namespace pm::controls {

// Pumps messages for a modal window, with helpers that disable the owner's frame meanwhile and
// repost a WM_QUIT. The loop reads done by reference before each WinGetMsg, so a procedure
// dispatched here ends it by setting the caller's flag.
std::optional<QMSG> run_modal_loop(HAB hab, ULONG msgf, HWND window, const bool& done) {
    QMSG qmsg{};
    while (!done && WinIsWindow(hab, window)) {
        if (!WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) return qmsg;
        if (WinCallMsgFilter(hab, &qmsg, msgf)) continue;
        WinDispatchMsg(hab, &qmsg);
    }
    return std::nullopt;
}

void pass_quit_on(const std::optional<QMSG>& quit) {
    if (quit) WinPostQueueMsg(HMQ_CURRENT, WM_QUIT, quit->mp1, quit->mp2);
}

HWND top_frame_of(HWND hwnd) {
    const HWND desktop = WinQueryDesktopWindow(NULLHANDLE, NULLHANDLE);
    if (hwnd == NULLHANDLE || hwnd == HWND_DESKTOP || hwnd == desktop || !WinIsWindow(NULLHANDLE, hwnd))
        return NULLHANDLE;
    for (;;) {
        const HWND parent = WinQueryWindow(hwnd, QW_PARENT);
        if (parent == NULLHANDLE || parent == desktop || parent == HWND_DESKTOP) return hwnd;
        hwnd = parent;
    }
}

OwnerDisabled::OwnerDisabled(HWND owner_frame, HWND modal) {
    // Returning here leaves frame_ null, so an inner loop that finds the frame already disabled
    // does not enable it while the outer one still runs.
    if (owner_frame == NULLHANDLE || owner_frame == modal || !WinIsWindowEnabled(owner_frame)) return;
    WinEnableWindow(owner_frame, FALSE);
    frame_ = owner_frame;
}

void OwnerDisabled::enable_again() {
    if (frame_ != NULLHANDLE && WinIsWindow(NULLHANDLE, frame_)) WinEnableWindow(frame_, TRUE);
    // Forgetting the frame makes the destructor's call do nothing after an explicit one.
    frame_ = NULLHANDLE;
}

}  // namespace pm::controls
