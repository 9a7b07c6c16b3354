// The button control (WC_BUTTON): what a button does when it is pressed, clicked, checked or
// asked. Drawing is in button_paint.cpp.
//
// A press starts with button 1 going down on the button (the button captures the pointer and is
// drawn pressed while the pointer is over it) or with Space while it has the focus; it ends with
// the release, which clicks the button when the pointer is still over it (any Space release
// does). A click of a push or user button posts WM_COMMAND (WM_SYSCOMMAND with BS_SYSCOMMAND,
// WM_HELP with BS_HELP) to the owner, so that the owner acts after the
// button has been drawn released; check boxes and radio buttons change their check state when
// they are automatic ones and then send WM_CONTROL BN_CLICKED. Disabled buttons ignore the
// pointer, keys and BM_CLICK.
//
// The notification to the owner is always the last thing a click does: the owner may destroy the
// button while it handles it.
#include "controls/button.h"

#include <memory>
#include <string>

#include "controls/control_look.h"
#include "controls/controls.h"

namespace pm::controls {

ButtonKind button_kind(ULONG style) {
    switch (style & BS_PRIMARYSTYLES) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return ButtonKind::kCheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return ButtonKind::kRadio;
        case BS_USERBUTTON: return ButtonKind::kUser;
        default: return ButtonKind::kPush;
    }
}

std::string button_text(HWND hwnd) {
    const LONG length = WinQueryWindowTextLength(hwnd);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(WinQueryWindowText(hwnd, length + 1, text.data())));
    return text;
}

namespace {

Button* button_of(HWND hwnd) { return static_cast<Button*>(WinQueryWindowPtr(hwnd, 0)); }

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

bool is_disabled(HWND hwnd) { return (style_of(hwnd) & WS_DISABLED) != 0; }

bool is_three_state(ULONG style) {
    const ULONG kind = style & BS_PRIMARYSTYLES;
    return kind == BS_3STATE || kind == BS_AUTO3STATE;
}

void repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

// Point of a pointer message (window coordinates).
POINTL point_of(MPARAM mp1) {
    return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

bool is_inside(HWND hwnd, POINTL point) {
    RECTL rect{};
    WinQueryWindowRect(hwnd, &rect);
    return point.x >= rect.xLeft && point.x < rect.xRight && point.y >= rect.yBottom && point.y < rect.yTop;
}

void set_hilite(HWND hwnd, Button& button, bool hilited) {
    if (button.hilited == hilited) return;
    button.hilited = hilited;
    repaint(hwnd);
}

void set_check(HWND hwnd, Button& button, USHORT check) {
    if (button.check == check) return;
    button.check = check;
    repaint(hwnd);
}

// The radio buttons of hwnd's group, in z-order: its siblings from the item that starts the
// group (WS_GROUP, or the first child) up to the next one, disabled and hidden ones included, so
// that checking one always unchecks the rest.
template <typename Visit>
void for_each_radio_in_group(HWND hwnd, Visit visit) {
    HWND first = hwnd;
    while ((style_of(first) & WS_GROUP) == 0) {
        const HWND prev = WinQueryWindow(first, QW_PREV);
        if (prev == NULLHANDLE) break;
        first = prev;
    }
    for (HWND item = first; item != NULLHANDLE; item = WinQueryWindow(item, QW_NEXT)) {
        if (item != first && (style_of(item) & WS_GROUP) != 0) break;
        const ULONG code = LONGFROMMR(WinSendMsg(item, WM_QUERYDLGCODE, MPVOID, MPVOID));
        if ((code & DLGC_RADIOBUTTON) != 0) visit(item);
    }
}

// An automatic check box or radio button changes its check state before it notifies.
void change_check_on_click(HWND hwnd, Button& button) {
    const ULONG style = style_of(hwnd);
    switch (style & BS_PRIMARYSTYLES) {
        case BS_AUTOCHECKBOX: set_check(hwnd, button, button.check == 0 ? 1 : 0); break;
        case BS_AUTO3STATE: set_check(hwnd, button, static_cast<USHORT>((button.check + 1) % 3)); break;
        case BS_AUTORADIOBUTTON:
            for_each_radio_in_group(hwnd, [hwnd](HWND other) {
                if (other != hwnd) WinSendMsg(other, BM_SETCHECK, MPFROMSHORT(0), MPVOID);
            });
            set_check(hwnd, button, 1);
            break;
        default: break;
    }
}

// The message a click of a push or user button posts to its owner.
ULONG command_message(ULONG style) {
    if ((style & BS_SYSCOMMAND) != 0) return WM_SYSCOMMAND;
    if ((style & BS_HELP) != 0) return WM_HELP;
    return WM_COMMAND;
}

// What a click does: the check change, then the one notification (last: the owner may destroy
// the button).
void click(HWND hwnd, Button& button, bool by_pointer, bool double_click) {
    const ULONG style = style_of(hwnd);
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    const ButtonKind kind = button_kind(style);
    if (kind == ButtonKind::kPush || kind == ButtonKind::kUser) {
        if (owner != NULLHANDLE) {
            WinPostMsg(owner, command_message(style), MPFROMSHORT(id),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, by_pointer ? TRUE : FALSE));
        }
        return;
    }
    change_check_on_click(hwnd, button);
    if (owner != NULLHANDLE) {
        WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, double_click ? BN_DBLCLICKED : BN_CLICKED),
                   MPFROMHWND(hwnd));
    }
}

// Ends the press in progress: the button is drawn released, and clicked when asked.
void end_press(HWND hwnd, Button& button, bool clicks) {
    const bool by_pointer = button.press == ButtonPress::kPointer;
    const bool double_click = button.double_click;
    button.press = ButtonPress::kNone;
    button.double_click = false;
    set_hilite(hwnd, button, false);
    if (clicks) click(hwnd, button, by_pointer, double_click);
}

// ---- Message handlers ----

MRESULT on_create(HWND hwnd) {
    WinSetWindowPtr(hwnd, 0, std::make_unique<Button>().release());
    return MRFROMLONG(FALSE);
}

MRESULT on_destroy(HWND hwnd) {
    const std::unique_ptr<Button> button(button_of(hwnd));
    WinSetWindowPtr(hwnd, 0, nullptr);
    if (button && button->press == ButtonPress::kPointer && WinQueryCapture(HWND_DESKTOP) == hwnd) {
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    }
    return nullptr;
}

MRESULT on_paint(HWND hwnd, Button& button) {
    paint_button(hwnd, button);
    return nullptr;
}

MRESULT on_button_down(HWND hwnd, Button& button, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (is_disabled(hwnd)) return MRFROMLONG(TRUE);
    WinDefWindowProc(hwnd, msg, mp1, mp2);  // activates the window the button lies in
    if ((style_of(hwnd) & BS_NOPOINTERFOCUS) == 0 && WinQueryFocus(HWND_DESKTOP) != hwnd) {
        WinSetFocus(HWND_DESKTOP, hwnd);
    }
    if (button.press == ButtonPress::kNone) {
        button.press = ButtonPress::kPointer;
        button.double_click = msg == WM_BUTTON1DBLCLK;
        WinSetCapture(HWND_DESKTOP, hwnd);
        set_hilite(hwnd, button, true);
    }
    return MRFROMLONG(TRUE);
}

MRESULT on_mouse_move(HWND hwnd, Button& button, MPARAM mp1, MPARAM mp2) {
    if (button.press == ButtonPress::kPointer) set_hilite(hwnd, button, is_inside(hwnd, point_of(mp1)));
    return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);  // the pointer shape, asked of the owner
}

MRESULT on_button_up(HWND hwnd, Button& button, MPARAM mp1) {
    if (button.press != ButtonPress::kPointer) return MRFROMLONG(TRUE);
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    end_press(hwnd, button, is_inside(hwnd, point_of(mp1)) && !is_disabled(hwnd));
    return MRFROMLONG(TRUE);
}

// Space presses the button and its release clicks it; other keys go on to the owner.
MRESULT on_char(HWND hwnd, Button& button, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    const bool space =
        (flags & KC_VIRTUALKEY) != 0 && SHORT2FROMMP(mp2) == VK_SPACE && (flags & (KC_CTRL | KC_ALT)) == 0;
    if (!space || is_disabled(hwnd)) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if ((flags & KC_KEYUP) != 0) {
        if (button.press == ButtonPress::kSpace) end_press(hwnd, button, true);
    } else if (button.press == ButtonPress::kNone) {
        button.press = ButtonPress::kSpace;
        set_hilite(hwnd, button, true);
    }
    return MRFROMLONG(TRUE);
}

// The focus emphasis follows the focus; a Space press ends without a click when the focus goes.
MRESULT on_set_focus(HWND hwnd, Button& button, MPARAM mp2) {
    const bool gaining = SHORT1FROMMP(mp2) != 0;
    if (!gaining && button.press == ButtonPress::kSpace) end_press(hwnd, button, false);
    if (button.has_focus != gaining) {
        button.has_focus = gaining;
        // A user button's state has no focus flag: its owner's drawing would not change.
        if (button_kind(style_of(hwnd)) != ButtonKind::kUser) repaint(hwnd);
    }
    return nullptr;
}

MRESULT on_enable(HWND hwnd, Button& button, MPARAM mp1) {
    if (LONGFROMMP(mp1) == FALSE && button.press != ButtonPress::kNone) {
        if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        end_press(hwnd, button, false);
    }
    repaint(hwnd);
    return nullptr;
}

// Text and presentation parameters change what is drawn.
MRESULT repaint_after_default(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
    repaint(hwnd);
    return result;
}

MRESULT on_click_message(HWND hwnd, Button& button) {
    if (is_disabled(hwnd)) return MRFROMLONG(FALSE);
    if (button.press != ButtonPress::kNone) return MRFROMLONG(FALSE);  // a press is in progress
    click(hwnd, button, false, false);
    return MRFROMLONG(TRUE);
}

MRESULT on_query_check_index(HWND hwnd) {
    SHORT index = -1;
    SHORT position = 0;
    for_each_radio_in_group(hwnd, [&](HWND radio) {
        if (index < 0 && SHORT1FROMMR(WinSendMsg(radio, BM_QUERYCHECK, MPVOID, MPVOID)) != 0)
            index = position;
        ++position;
    });
    return MRFROMSHORT(index);
}

MRESULT on_set_hilite(HWND hwnd, Button& button, MPARAM mp1) {
    const bool was = button.hilited;
    set_hilite(hwnd, button, SHORT1FROMMP(mp1) != 0);
    return MRFROMLONG(was ? TRUE : FALSE);
}

MRESULT on_set_check(HWND hwnd, Button& button, MPARAM mp1) {
    const USHORT old = button.check;
    const ButtonKind kind = button_kind(style_of(hwnd));
    if (kind != ButtonKind::kCheckBox && kind != ButtonKind::kRadio) return MRFROMSHORT(0);
    const USHORT wanted = SHORT1FROMMP(mp1);
    const USHORT highest = is_three_state(style_of(hwnd)) ? 2 : 1;
    set_check(hwnd, button, wanted > highest ? highest : wanted);
    return MRFROMSHORT(old);
}

MRESULT on_set_default(HWND hwnd, MPARAM mp1) {
    const ULONG style = style_of(hwnd);
    const ULONG wanted = SHORT1FROMMP(mp1) != 0 ? (style | BS_DEFAULT) : (style & ~BS_DEFAULT);
    if (wanted != style) {
        WinSetWindowULong(hwnd, QWL_STYLE, wanted);
        repaint(hwnd);
    }
    return MRFROMLONG(TRUE);
}

MRESULT on_query_dlg_code(HWND hwnd) {
    const ULONG style = style_of(hwnd);
    switch (button_kind(style)) {
        case ButtonKind::kCheckBox: return MRFROMLONG(DLGC_BUTTON | DLGC_CHECKBOX);
        case ButtonKind::kRadio: return MRFROMLONG(DLGC_BUTTON | DLGC_RADIOBUTTON);
        case ButtonKind::kPush:
        case ButtonKind::kUser: break;
    }
    return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON | ((style & BS_DEFAULT) != 0 ? DLGC_DEFAULT : 0u));
}

// A disabled button cannot be reached by its mnemonic.
MRESULT on_match_mnemonic(HWND hwnd, MPARAM mp1) {
    if (is_disabled(hwnd)) return MRFROMLONG(FALSE);
    return MRFROMLONG(matches_mnemonic(button_text(hwnd).c_str(), SHORT1FROMMP(mp1)) ? TRUE : FALSE);
}

MRESULT button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) return on_create(hwnd);
    Button* const state = button_of(hwnd);
    if (state == nullptr) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    Button& button = *state;
    switch (msg) {
        case WM_DESTROY: return on_destroy(hwnd);
        case WM_PAINT: return on_paint(hwnd, button);
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: return on_button_down(hwnd, button, msg, mp1, mp2);
        case WM_MOUSEMOVE: return on_mouse_move(hwnd, button, mp1, mp2);
        case WM_BUTTON1UP: return on_button_up(hwnd, button, mp1);
        case WM_CHAR: return on_char(hwnd, button, mp1, mp2);
        case WM_SETFOCUS: return on_set_focus(hwnd, button, mp2);
        case WM_ENABLE: return on_enable(hwnd, button, mp1);
        case WM_SETWINDOWPARAMS:
        case WM_PRESPARAMCHANGED: return repaint_after_default(hwnd, msg, mp1, mp2);
        case BM_CLICK: return on_click_message(hwnd, button);
        case BM_QUERYCHECKINDEX: return on_query_check_index(hwnd);
        case BM_QUERYHILITE: return MRFROMLONG(button.hilited ? TRUE : FALSE);
        case BM_SETHILITE: return on_set_hilite(hwnd, button, mp1);
        case BM_QUERYCHECK: return MRFROMSHORT(button.check);
        case BM_SETCHECK: return on_set_check(hwnd, button, mp1);
        case BM_SETDEFAULT: return on_set_default(hwnd, mp1);
        case WM_QUERYDLGCODE: return on_query_dlg_code(hwnd);
        case WM_MATCHMNEMONIC: return on_match_mnemonic(hwnd, mp1);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void register_button(HAB hab) {
    WinRegisterClass(hab, WC_BUTTON, button_proc, CS_SYNCPAINT | CS_SIZEREDRAW, sizeof(void*));
}

}  // namespace pm::controls
