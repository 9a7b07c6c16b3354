// The scroll bar's behaviour: its range and position, the commands a press on an arrow or the
// shaft sends its owner (repeated on the clock while held), dragging the thumb, and the keys.
// Drawing is in scroll_bar_paint.cpp, geometry in scroll_bar_layout.cpp.
#include "controls/scroll_bar.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "controls/control_data.h"
#include "controls/controls.h"

namespace pm::controls {

namespace {

// The repeat timer, among the system's own ids; the first repeat waits longer than the others.
constexpr ULONG kRepeatTimer = TID_USERMAX + 0x10;
// A part held for 600 ms sends about six commands: one at the press, one after 400 ms, then one
// every 50 ms.
constexpr ULONG kFirstRepeatMs = 400;
constexpr ULONG kRepeatMs = 50;

// The pointer is null before create stores it and after destroy clears it, so each handler tests
// it before use.
ScrollBar* bar_of(HWND hwnd) { return static_cast<ScrollBar*>(WinQueryWindowPtr(hwnd, 0)); }

bool is_vertical(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & SBS_VERT) != 0; }

void repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

// std::clamp needs first <= last, which set_range keeps by ordering the two limits.
SHORT clamped(const ScrollBar& bar, SHORT position) { return std::clamp(position, bar.first, bar.last); }

// Tells the owner: WM_VSCROLL or WM_HSCROLL, mp1 the id, mp2 the position and the command.
void notify(HWND hwnd, SHORT position, USHORT command) {
    // WinSendMsg returns only after the owner has handled the command, and the owner may change or
    // destroy the bar in that time. Callers therefore finish their own changes first and fetch the
    // bar again if they need it afterwards.
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner == NULLHANDLE) return;
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    WinSendMsg(owner, is_vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MPFROMSHORT(id),
               MPFROM2SHORT(position, command));
}

USHORT command_of(ScrollPart part) {
    switch (part) {
        case ScrollPart::kLineBack: return SB_LINEUP;
        case ScrollPart::kLineForward: return SB_LINEDOWN;
        case ScrollPart::kPageBack: return SB_PAGEUP;
        case ScrollPart::kPageForward: return SB_PAGEDOWN;
        default: return 0;
    }
}

// Limits may come in either order, and the position is clamped only once both are stored: first
// 100, last 0 and position 120 give the range 0 to 100 and position 100.
void set_range(ScrollBar& bar, SHORT first, SHORT last, SHORT position) {
    bar.first = std::min(first, last);
    bar.last = std::max(first, last);
    bar.position = clamped(bar, position);
}

MRESULT create(HWND hwnd, MPARAM mp1) {
    auto bar = std::make_unique<ScrollBar>();
    // Control data is optional; without it the bar keeps the values it was constructed with.
    if (SBCDATA data{}; read_control_data(mp1, data)) {
        set_range(*bar, data.posFirst, data.posLast, data.posThumb);
        bar->visible = data.cVisible;
        bar->total = data.cTotal;
    }
    // The window word owns the bar from here until destroy takes it back. Returning FALSE lets the
    // window's creation go on.
    WinSetWindowPtr(hwnd, 0, bar.release());
    return MRFROMLONG(FALSE);
}

MRESULT destroy(HWND hwnd) {
    const std::unique_ptr<ScrollBar> bar(bar_of(hwnd));
    // The word is cleared before the timer and capture are given up, so a message arriving during
    // those calls finds no bar instead of one about to be freed.
    WinSetWindowPtr(hwnd, 0, nullptr);
    if (bar && bar->pressed != ScrollPart::kNone) {
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
        // The capture is dropped only while this window still holds it, so that another window's
        // is left alone.
        if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    }
    return nullptr;
}

MRESULT paint(HWND hwnd) {
    if (const ScrollBar* bar = bar_of(hwnd)) {
        paint_scroll_bar(hwnd, *bar);
    } else {
        // Even with nothing to draw, the begin and end pair validates the update region; otherwise
        // WM_PAINT would keep coming.
        WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr));
    }
    return nullptr;
}

MRESULT set_scroll_bar(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    ScrollBar* bar = bar_of(hwnd);
    if (bar == nullptr) return MRFROMLONG(FALSE);
    // The casts bring back the sign that the unsigned halves lose: 0xFFFF becomes -1, so negative
    // ranges work.
    set_range(*bar, static_cast<SHORT>(SHORT1FROMMP(mp2)), static_cast<SHORT>(SHORT2FROMMP(mp2)),
              static_cast<SHORT>(SHORT1FROMMP(mp1)));
    repaint(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT set_position(HWND hwnd, MPARAM mp1) {
    ScrollBar* bar = bar_of(hwnd);
    if (bar == nullptr) return MRFROMLONG(FALSE);
    const SHORT position = clamped(*bar, static_cast<SHORT>(SHORT1FROMMP(mp1)));
    // The owner is not notified here, so it can set the position from within its own scroll
    // handler without starting a loop.
    if (position != bar->position) {
        bar->position = position;
        repaint(hwnd);
    }
    return MRFROMLONG(TRUE);
}

MRESULT query_position(HWND hwnd) {
    const ScrollBar* bar = bar_of(hwnd);
    return MRFROMSHORT(bar != nullptr ? bar->position : 0);
}

MRESULT query_range(HWND hwnd) {
    const ScrollBar* bar = bar_of(hwnd);
    return bar != nullptr ? MRFROM2SHORT(bar->first, bar->last) : MRFROM2SHORT(0, 0);
}

MRESULT set_thumb_size(HWND hwnd, MPARAM mp1) {
    ScrollBar* bar = bar_of(hwnd);
    if (bar == nullptr) return MRFROMLONG(FALSE);
    bar->visible = static_cast<SHORT>(SHORT1FROMMP(mp1));
    bar->total = static_cast<SHORT>(SHORT2FROMMP(mp1));
    repaint(hwnd);
    return MRFROMLONG(TRUE);
}

POINTL point_of(MPARAM mp1) {
    // Captured moves can lie left of or below the window: x = -5 arrives as 65531 and must be made
    // signed again.
    return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

// A press on an arrow or the shaft scrolls at once and then on the clock; one on the thumb
// starts dragging it. Either way the bar holds the pointer until the release.
MRESULT press(HWND hwnd, MPARAM mp1) {
    ScrollBar* bar = bar_of(hwnd);
    if (bar == nullptr || bar->pressed != ScrollPart::kNone) return MRFROMLONG(TRUE);
    const ScrollLayout layout = layout_of(hwnd, *bar);
    // The place along the bar is kept because tick gets no pointer position of its own.
    bar->pointer = along_of(layout, point_of(mp1));
    const ScrollPart part = part_at(layout, bar->pointer);
    if (part == ScrollPart::kNone) return MRFROMLONG(TRUE);
    bar->pressed = part;
    bar->over_pressed = true;
    bar->repeating = false;
    WinSetCapture(HWND_DESKTOP, hwnd);
    if (part == ScrollPart::kThumb) {
        bar->track = bar->position;
        // Keeping the distance from the thumb's start stops it jumping to the pointer: pressed at
        // 47 with the thumb at 40, grab is 7, and moving to 60 asks for the position at 53.
        bar->grab = bar->pointer - layout.thumb.begin;
    } else {
        // The timer starts before the owner is told, so that if the owner destroys the bar in
        // reply, destroy can stop it.
        WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer, kFirstRepeatMs);
        // The position sent is the unchanged one: arrows and shaft only ask, and the owner moves
        // the thumb with SBM_SETPOS or SBM_SETSCROLLBAR.
        notify(hwnd, bar->position, command_of(part));
    }
    repaint(hwnd);
    return MRFROMLONG(TRUE);
}

void drag(HWND hwnd, ScrollBar& bar) {
    const ScrollLayout layout = layout_of(hwnd, bar);
    const SHORT track = position_at(layout, bar, bar.pointer - bar.grab);
    // Pointer moves too small to reach another position send nothing. Until the release only track
    // follows the drag; position stays as it was.
    if (track == bar.track) return;
    bar.track = track;
    repaint(hwnd);
    notify(hwnd, track, SB_SLIDERTRACK);
}

MRESULT move(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ScrollBar* bar = bar_of(hwnd);
    if (bar == nullptr || bar->pressed == ScrollPart::kNone) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const ScrollLayout layout = layout_of(hwnd, *bar);
    bar->pointer = along_of(layout, point_of(mp1));
    if (bar->pressed == ScrollPart::kThumb) {
        drag(hwnd, *bar);
    } else if (const bool over = part_at(layout, bar->pointer) == bar->pressed; over != bar->over_pressed) {
        bar->over_pressed = over;
        repaint(hwnd);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT release(HWND hwnd) {
    ScrollBar* bar = bar_of(hwnd);
    if (bar == nullptr || bar->pressed == ScrollPart::kNone) return MRFROMLONG(TRUE);
    // The press ends before anything is sent, so a timer message still in the queue finds no held
    // part and scrolls nothing.
    const ScrollPart part = std::exchange(bar->pressed, ScrollPart::kNone);
    bar->over_pressed = false;
    WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    repaint(hwnd);
    if (part == ScrollPart::kThumb) {
        // The range may have shrunk during the drag: a track of 80 in a range now ending at 50
        // settles at 50.
        bar->position = clamped(*bar, bar->track);
        notify(hwnd, bar->position, SB_SLIDERPOSITION);
    }
    // The owner may have destroyed the bar meanwhile.
    if (const ScrollBar* after = bar_of(hwnd)) notify(hwnd, after->position, SB_ENDSCROLL);
    return MRFROMLONG(TRUE);
}

// While an arrow or the shaft is held with the pointer over it, each tick scrolls again.
MRESULT tick(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (LONGFROMMP(mp1) != kRepeatTimer) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    ScrollBar* bar = bar_of(hwnd);
    if (bar == nullptr || bar->pressed == ScrollPart::kNone || bar->pressed == ScrollPart::kThumb) {
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
        return nullptr;
    }
    if (!bar->repeating) {
        bar->repeating = true;
        // Starting a running timer again under the same id replaces its interval; the flag makes
        // this happen once per press.
        WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer, kRepeatMs);
    }
    // The part is looked up afresh because the thumb moves as the owner scrolls: once it lies
    // under a resting pointer, a held shaft stops paging.
    const bool over = part_at(layout_of(hwnd, *bar), bar->pointer) == bar->pressed;
    if (over != bar->over_pressed) {
        bar->over_pressed = over;
        repaint(hwnd);
    }
    if (over) notify(hwnd, bar->position, command_of(bar->pressed));
    return nullptr;
}

// The scroll command of a virtual key, 0 for a key the bar leaves alone.
USHORT key_command(bool vertical, USHORT key) {
    switch (key) {
        // Arrow keys across the bar's direction give 0 and so go to the default procedure.
        case VK_UP: return vertical ? SB_LINEUP : 0;
        case VK_DOWN: return vertical ? SB_LINEDOWN : 0;
        case VK_LEFT: return vertical ? 0 : SB_LINELEFT;
        case VK_RIGHT: return vertical ? 0 : SB_LINERIGHT;
        case VK_PAGEUP: return SB_PAGEUP;
        case VK_PAGEDOWN: return SB_PAGEDOWN;
        default: return 0;
    }
}

MRESULT key(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT command = key_command(is_vertical(hwnd), SHORT2FROMMP(mp2));
    const ScrollBar* bar = bar_of(hwnd);
    if (bar == nullptr || command == 0 || (flags & KC_VIRTUALKEY) == 0 ||
        (flags & (KC_SHIFT | KC_CTRL | KC_ALT)) != 0) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    // The release of a key the bar handles is swallowed; each key down, repeats included, sends
    // its command and then SB_ENDSCROLL.
    if ((flags & KC_KEYUP) != 0) return MRFROMLONG(TRUE);
    notify(hwnd, bar->position, command);
    // The owner may have destroyed the bar meanwhile.
    if (const ScrollBar* after = bar_of(hwnd)) notify(hwnd, after->position, SB_ENDSCROLL);
    return MRFROMLONG(TRUE);
}

MRESULT changed(HWND hwnd) {
    repaint(hwnd);
    return nullptr;
}

MRESULT scroll_bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE: return create(hwnd, mp1);
        case WM_DESTROY: return destroy(hwnd);
        case WM_PAINT: return paint(hwnd);
        case SBM_SETSCROLLBAR: return set_scroll_bar(hwnd, mp1, mp2);
        case SBM_SETPOS: return set_position(hwnd, mp1);
        case SBM_QUERYPOS: return query_position(hwnd);
        case SBM_QUERYRANGE: return query_range(hwnd);
        case SBM_SETTHUMBSIZE: return set_thumb_size(hwnd, mp1);
        case WM_BUTTON1DOWN: return press(hwnd, mp1);
        // The second of two quick clicks comes as a double click instead of a button down, so
        // without this case it would be lost.
        case WM_BUTTON1DBLCLK: return press(hwnd, mp1);
        case WM_MOUSEMOVE: return move(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP: return release(hwnd);
        case WM_TIMER: return tick(hwnd, msg, mp1, mp2);
        case WM_CHAR: return key(hwnd, msg, mp1, mp2);
        case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_SCROLLBAR);
        case WM_ENABLE: return changed(hwnd);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void register_scroll_bar(HAB hab) {
    // The extra window bytes hold the pointer that bar_of reads at offset 0, and CS_SIZEREDRAW
    // repaints the whole bar when its size changes.
    WinRegisterClass(hab, WC_SCROLLBAR, scroll_bar_proc, CS_SIZEREDRAW, sizeof(ScrollBar*));
}

}  // namespace pm::controls
