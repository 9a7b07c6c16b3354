// WinProcessDlg and WinDismissDlg: a window run as a modal dialog by the platform's modal loop
// (see pm/ctl_dialog.h for the contract). Each running loop has a record on WinProcessDlg's
// stack, linked from the thread's innermost one, so WinDismissDlg finds its window's loop and
// nested loops each end on their own window. A frame without a client that is closed while it
// runs as a dialog is dismissed rather than destroyed (frame.cpp), so it outlives its loop for
// its caller.
#include <optional>

#include "controls/modal_loop.h"
#include "pm/pm.h"

namespace pm::controls {
namespace {

struct DialogLoop;
thread_local DialogLoop* t_innermost = nullptr;

// A running loop; it is the thread's innermost one for its lifetime.
struct DialogLoop {
    explicit DialogLoop(HWND hwnd)
        : dialog(hwnd), outer(t_innermost), owner(top_frame_of(WinQueryWindow(hwnd, QW_OWNER)), hwnd) {
        t_innermost = this;
    }
    ~DialogLoop() { t_innermost = outer; }
    DialogLoop(const DialogLoop&) = delete;
    DialogLoop& operator=(const DialogLoop&) = delete;

    HWND dialog;
    DialogLoop* outer;
    OwnerDisabled owner;
    bool done = false;
    ULONG result = DID_CANCEL;
};

// The loop, not yet dismissed, that runs hwnd on this thread.
DialogLoop* loop_of(HWND hwnd) {
    for (DialogLoop* loop = t_innermost; loop != nullptr; loop = loop->outer) {
        if (loop->dialog == hwnd && !loop->done) return loop;
    }
    return nullptr;
}

// The owner is enabled before the dialog hides, so that it can take the activation back.
void dismiss(DialogLoop& loop, ULONG result) {
    loop.done = true;
    loop.result = result;
    loop.owner.enable_again();
    WinShowWindow(loop.dialog, FALSE);
}

bool belongs_to_caller(HWND hwnd) {
    if (hwnd == HWND_DESKTOP || hwnd == WinQueryDesktopWindow(NULLHANDLE, NULLHANDLE)) return false;
    MQINFO queue{};
    PID pid = 0;
    TID tid = 0;
    return WinQueryQueueInfo(HMQ_CURRENT, &queue, sizeof queue) && WinQueryWindowProcess(hwnd, &pid, &tid) &&
           tid == queue.tid;
}

}  // namespace
}  // namespace pm::controls

using namespace pm::controls;

extern "C" ULONG WinProcessDlg(HWND hwndDlg) {
    if (!belongs_to_caller(hwndDlg) || loop_of(hwndDlg) != nullptr) return DID_ERROR;
    if ((WinQueryWindowULong(hwndDlg, QWL_STYLE) & WS_VISIBLE) == 0) WinShowWindow(hwndDlg, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, hwndDlg);

    DialogLoop loop(hwndDlg);
    const std::optional<QMSG> quit =
        run_modal_loop(WinQueryAnchorBlock(hwndDlg), MSGF_DIALOGBOX, hwndDlg, loop.done);
    if (!loop.done) dismiss(loop, DID_CANCEL);  // a WM_QUIT, or the dialog destroyed
    pass_quit_on(quit);
    return loop.result;
}

extern "C" BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
    DialogLoop* loop = loop_of(hwndDlg);
    if (loop == nullptr) return FALSE;
    dismiss(*loop, usResult);
    return TRUE;
}
