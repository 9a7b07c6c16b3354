// The title bar (WC_TITLEBAR): the frame's text, centred, white on dark blue while the frame is
// active and grey on light grey while it is not (TBM_SETHILITE). Button 1 pressed on it activates
// the frame and starts moving it (WM_TRACKFRAME TF_MOVE to the frame); a double click maximises a
// frame that has a maximise button, or restores it.
#include <string>

#include "controls/control_look.h"
#include "controls/frame.h"
#include "pm/gpi.h"

namespace pm::controls {

namespace {

// Offset of the window word that holds the highlight flag as a ULONG; register_title_bar reserves
// just sizeof(ULONG) bytes, so storing anything more per window means enlarging that too.
constexpr LONG kHiliteWord = 0;

HWND frame_of_title(HWND hwnd) { return WinQueryWindow(hwnd, QW_PARENT); }

bool hilited(HWND hwnd) { return WinQueryWindowULong(hwnd, kHiliteWord) != 0; }

MRESULT paint(HWND hwnd) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (hps == NULLHANDLE) return nullptr;
    const bool active = hilited(hwnd);
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
    draw_edge(hps, all, true, 1);
    const LONG length = WinQueryWindowTextLength(hwnd);
    // One character more than the title leaves room for the terminating null, and the resize then
    // cuts the string to the count copied: a title of 5 gets a buffer of 6 and ends up as 5.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(WinQueryWindowText(hwnd, length + 1, text.data())));
    // Keeps the text off the edge just drawn: a bar of 200 by 20 leaves 2 to 198 across and 1 to
    // 19 up.
    RECTL inside{all.xLeft + 2, all.yBottom + 1, all.xRight - 2, all.yTop - 1};
    WinDrawText(hps, -1, text.c_str(), &inside, active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT, 0,
                DT_CENTER | DT_VCENTER);
    WinEndPaint(hps);
    return nullptr;
}

MRESULT set_hilite(HWND hwnd, MPARAM mp1) {
    // Reduced to TRUE or FALSE so the comparison with the stored word holds: 5 sent to a bar
    // already highlighted counts as TRUE and causes no repaint.
    const ULONG on = SHORT1FROMMP(mp1) != 0 ? TRUE : FALSE;
    if (on != WinQueryWindowULong(hwnd, kHiliteWord)) {
        WinSetWindowULong(hwnd, kHiliteWord, on);
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
    return MRFROMLONG(TRUE);
}

MRESULT button1_down(HWND hwnd) {
    const HWND frame = frame_of_title(hwnd);
    // The frame is made active before the move starts, because the send below returns only once
    // the frame has handled WM_TRACKFRAME.
    WinSetActiveWindow(HWND_DESKTOP, frame);
    WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), MPVOID);
    return MRFROMLONG(TRUE);
}

MRESULT button1_double_click(HWND hwnd) {
    const HWND frame = frame_of_title(hwnd);
    // Minimized counts as zoomed too, so a double click restores from either state.
    const bool zoomed = (WinQueryWindowULong(frame, QWL_STYLE) & (WS_MAXIMIZED | WS_MINIMIZED)) != 0;
    const HWND min_max = WinWindowFromID(frame, FID_MINMAX);
    // Only a frame in its normal state needs the maximize button; without one the double click is
    // swallowed.
    if (!zoomed &&
        (min_max == NULLHANDLE || (WinQueryWindowULong(min_max, QWL_STYLE) & FCF_MAXBUTTON) == 0)) {
        return MRFROMLONG(TRUE);
    }
    // Posted rather than sent, so this handler finishes before the frame acts on the command.
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(zoomed ? SC_RESTORE : SC_MAXIMIZE),
               MPFROM2SHORT(CMDSRC_OTHER, TRUE));
    return MRFROMLONG(TRUE);
}

MRESULT set_window_params(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The default procedure goes first so that the repaint, which queries the window text afresh,
    // finds the new title.
    const MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return result;
}

MRESULT title_bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: return paint(hwnd);
        case TBM_SETHILITE: return set_hilite(hwnd, mp1);
        case TBM_QUERYHILITE: return MRFROMLONG(hilited(hwnd) ? TRUE : FALSE);
        case WM_BUTTON1DOWN: return button1_down(hwnd);
        case WM_BUTTON1DBLCLK: return button1_double_click(hwnd);
        case WM_SETWINDOWPARAMS: return set_window_params(hwnd, msg, mp1, mp2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void register_title_bar(HAB hab) {
    // The title is centred, so a change of size has to redraw the whole bar, hence CS_SIZEREDRAW.
    WinRegisterClass(hab, WC_TITLEBAR, title_bar_proc, CS_SIZEREDRAW, sizeof(ULONG));
}

}  // namespace pm::controls
