// The notebook's pointer and keyboard. Button 1 on a tab turns to its page and gives the notebook
// the focus; on a turn button it presses the button, which turns a page when it is let go over
// it. Alt+PageDown and Alt+PageUp turn forward and back, from the notebook or from its page
// windows (their clients hand the notebook the keys they leave alone); the arrow keys go from tab
// to tab while the notebook itself has the focus.
//
// A key from a page window that the notebook does not use is answered FALSE; one the notebook
// got as the focus window goes on to its owner, as every control's does.
#include "controls/notebook.h"

namespace pm::controls {

namespace {

POINTL point_of(MPARAM mp1) {
    return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

bool is_disabled(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_DISABLED) != 0; }

void repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

bool is_usable(const Notebook& book, TurnButton button) {
    return button != TurnButton::kNone && turn_target(book, button == TurnButton::kForward) != 0;
}

// The page a key turns to, or std::nullopt for a key the notebook does not use (0: it uses the
// key but there is no page that way).
std::optional<ULONG> key_target(HWND hwnd, const Notebook& book, USHORT flags, USHORT virtual_key) {
    const USHORT shifts = flags & (KC_ALT | KC_CTRL | KC_SHIFT);
    if (shifts == KC_ALT && (virtual_key == VK_PAGEDOWN || virtual_key == VK_PAGEUP)) {
        return turn_target(book, virtual_key == VK_PAGEDOWN);
    }
    if (shifts != 0 || WinQueryFocus(HWND_DESKTOP) != hwnd) return std::nullopt;
    switch (virtual_key) {
        case VK_LEFT:
        case VK_UP: return book.pages.tab_neighbour(book.top, false);
        case VK_RIGHT:
        case VK_DOWN: return book.pages.tab_neighbour(book.top, true);
        default: return std::nullopt;
    }
}

}  // namespace

void release_button(HWND hwnd, Notebook& book) {
    if (book.pressed == TurnButton::kNone) return;
    book.pressed = TurnButton::kNone;
    book.over_pressed = false;
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    repaint(hwnd);
}

MRESULT on_button_down(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2) {
    if (is_disabled(hwnd)) return MRFROMLONG(TRUE);
    WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);         // activates the window the notebook lies in
    if (notebook_of(hwnd) != &book) return MRFROMLONG(TRUE);  // gone meanwhile
    const POINTL point = point_of(mp1);
    if (const ULONG page = tab_at(hwnd, book, point); page != 0) {
        if (WinQueryFocus(HWND_DESKTOP) != hwnd) WinSetFocus(HWND_DESKTOP, hwnd);
        if (notebook_of(hwnd) == &book) turn_to(hwnd, book, page);
        return MRFROMLONG(TRUE);
    }
    const TurnButton button = button_at(hwnd, book, point);
    if (!is_usable(book, button)) return MRFROMLONG(TRUE);
    book.pressed = button;
    book.over_pressed = true;
    WinSetCapture(HWND_DESKTOP, hwnd);
    repaint(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT on_mouse_move(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2) {
    if (book.pressed != TurnButton::kNone) {
        const bool over = button_at(hwnd, book, point_of(mp1)) == book.pressed;
        if (over != book.over_pressed) {
            book.over_pressed = over;
            repaint(hwnd);
        }
    }
    return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);  // the pointer shape, asked of the owner
}

MRESULT on_button_up(HWND hwnd, Notebook& book, MPARAM mp1) {
    const TurnButton pressed = book.pressed;
    if (pressed == TurnButton::kNone) return MRFROMLONG(TRUE);
    const bool over = button_at(hwnd, book, point_of(mp1)) == pressed;
    release_button(hwnd, book);
    if (over) turn_to(hwnd, book, turn_target(book, pressed == TurnButton::kForward));
    return MRFROMLONG(TRUE);
}

MRESULT on_char(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT virtual_key = (flags & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(mp2) : 0;
    const std::optional<ULONG> target = key_target(hwnd, book, flags, virtual_key);
    if (!target || is_disabled(hwnd)) {
        if (WinQueryFocus(HWND_DESKTOP) == hwnd) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
        return MRFROMLONG(FALSE);
    }
    if ((flags & KC_KEYUP) == 0 && *target != 0) turn_to(hwnd, book, *target);
    return MRFROMLONG(TRUE);
}

}  // namespace pm::controls
