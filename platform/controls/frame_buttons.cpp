// The min/max buttons at the right end of the title row (WC_MINMAX). They are not a menu
// but a small window of their own.
//
// A min/max window shows, left to right, the minimise and the maximise button its style names
// (FCF_MINBUTTON, FCF_MAXBUTTON), each a restore button while its frame (the parent) is minimised
// or maximised respectively. Button 1 pressed on a button captures the pointer and shows it
// pressed while the pointer is over it; released over it, it sends its command to the owner.
#include <algorithm>
#include <array>

#include "controls/control_look.h"
#include "controls/frame.h"
#include "pm/gpi.h"

namespace pm::controls {

namespace {

// Window words of a min/max window: the button pressed (kNone) and whether the pointer is on it.
constexpr LONG kPressedWord = 0;
constexpr LONG kInsideWord = 2;
constexpr USHORT kNone = 0xFFFF;

struct Buttons {
    std::array<USHORT, 2> commands{};
    int count = 0;
};

Buttons buttons_of(HWND hwnd) {
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    const ULONG frame_style = WinQueryWindowULong(WinQueryWindow(hwnd, QW_PARENT), QWL_STYLE);
    Buttons buttons;
    if (style & FCF_MINBUTTON) {
        buttons.commands[static_cast<std::size_t>(buttons.count++)] =
            (frame_style & WS_MINIMIZED) != 0 ? SC_RESTORE : SC_MINIMIZE;
    }
    if (style & FCF_MAXBUTTON) {
        buttons.commands[static_cast<std::size_t>(buttons.count++)] =
            (frame_style & WS_MAXIMIZED) != 0 ? SC_RESTORE : SC_MAXIMIZE;
    }
    return buttons;
}

RECTL cell(HWND hwnd, int index, int count) {
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    const LONG width = count > 0 ? all.xRight / count : 0;
    return RECTL{width * index, 0, index == count - 1 ? all.xRight : width * (index + 1), all.yTop};
}

int button_at(HWND hwnd, MPARAM mp1) {
    const Buttons buttons = buttons_of(hwnd);
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    for (int i = 0; i < buttons.count; ++i) {
        const RECTL r = cell(hwnd, i, buttons.count);
        if (x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop) return i;
    }
    return -1;
}

void box(HPS hps, LONG left, LONG bottom, LONG right, LONG top, LONG color) {
    GpiSetColor(hps, color);
    POINTL from{left, bottom};
    GpiMove(hps, &from);
    POINTL to{right, top};
    GpiBox(hps, DRO_OUTLINE, &to, 0, 0);
}

// The pictures: a small square (minimise), a large one (maximise), a large one
// with a small one over it (restore).
void draw_picture(HPS hps, const RECTL& r, USHORT command, LONG shift) {
    const LONG cx = (r.xLeft + r.xRight) / 2 + shift, cy = (r.yBottom + r.yTop) / 2 - shift;
    switch (command) {
        case SC_MINIMIZE: box(hps, cx - 2, cy - 2, cx + 1, cy + 1, CLR_BLACK); break;
        case SC_MAXIMIZE:
            box(hps, cx - 5, cy - 5, cx + 4, cy + 4, CLR_BLACK);
            box(hps, cx - 5, cy + 3, cx + 4, cy + 4, CLR_BLACK);
            break;
        default:
            box(hps, cx - 5, cy - 5, cx + 4, cy + 4, CLR_BLACK);
            box(hps, cx - 2, cy - 2, cx + 1, cy + 1, CLR_BLACK);
            break;
    }
}

MRESULT paint_min_max(HWND hwnd) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (hps == NULLHANDLE) return nullptr;
    const Buttons buttons = buttons_of(hwnd);
    const USHORT pressed = WinQueryWindowUShort(hwnd, kPressedWord);
    const bool inside = WinQueryWindowUShort(hwnd, kInsideWord) != 0;
    for (int i = 0; i < buttons.count; ++i) {
        RECTL r = cell(hwnd, i, buttons.count);
        const bool down = pressed == i && inside;
        WinFillRect(hps, &r, SYSCLR_BUTTONMIDDLE);
        draw_edge(hps, r, !down, 2);
        draw_picture(hps, r, buttons.commands[static_cast<std::size_t>(i)], down ? 1 : 0);
    }
    WinEndPaint(hps);
    return nullptr;
}

MRESULT create_min_max(HWND hwnd) {
    WinSetWindowUShort(hwnd, kPressedWord, kNone);
    return MRFROMLONG(FALSE);
}

void set_pressed(HWND hwnd, USHORT pressed, bool inside) {
    WinSetWindowUShort(hwnd, kPressedWord, pressed);
    WinSetWindowUShort(hwnd, kInsideWord, inside ? 1 : 0);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

MRESULT min_max_down(HWND hwnd, MPARAM mp1) {
    WinSetActiveWindow(HWND_DESKTOP, hwnd);
    const int index = button_at(hwnd, mp1);
    if (index < 0) return MRFROMLONG(TRUE);
    WinSetCapture(HWND_DESKTOP, hwnd);
    set_pressed(hwnd, static_cast<USHORT>(index), true);
    return MRFROMLONG(TRUE);
}

MRESULT min_max_move(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const USHORT pressed = WinQueryWindowUShort(hwnd, kPressedWord);
    if (pressed == kNone) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const bool inside = button_at(hwnd, mp1) == pressed;
    if (inside != (WinQueryWindowUShort(hwnd, kInsideWord) != 0)) set_pressed(hwnd, pressed, inside);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The command goes last: the frame may be gone after it.
MRESULT min_max_up(HWND hwnd, MPARAM mp1) {
    const USHORT pressed = WinQueryWindowUShort(hwnd, kPressedWord);
    if (pressed == kNone) return MRFROMLONG(TRUE);
    const bool inside = button_at(hwnd, mp1) == pressed;
    const USHORT command = buttons_of(hwnd).commands[std::min<std::size_t>(pressed, 1)];
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    set_pressed(hwnd, kNone, false);
    if (inside) {
        WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_SYSCOMMAND, MPFROMSHORT(command),
                   MPFROM2SHORT(CMDSRC_MENU, TRUE));
    }
    return MRFROMLONG(TRUE);
}

MRESULT min_max_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE: return create_min_max(hwnd);
        case WM_PAINT: return paint_min_max(hwnd);
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: return min_max_down(hwnd, mp1);
        case WM_MOUSEMOVE: return min_max_move(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP: return min_max_up(hwnd, mp1);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void register_frame_buttons(HAB hab) {
    WinRegisterClass(hab, WC_MINMAX, min_max_proc, CS_SIZEREDRAW, 2 * sizeof(USHORT));
}

}  // namespace pm::controls
