// What the entry field does with keys, the pointer, the focus and its cursor timer. Keys it has
// no use for (Tab, Enter, Esc, Up, Down, function keys, Alt and Ctrl combinations, releases) are
// left to WinDefWindowProc, which passes them on to the owner; so are all keys while the field is
// disabled. A disabled field ignores the pointer too. A read-only one moves the cursor and
// selects but never changes its text.
#include <algorithm>

#include "controls/entry_field.h"

namespace pm::controls {

namespace {

using Edit = EntryFieldText::Edit;

SHORT x_of(MPARAM mp) { return static_cast<SHORT>(SHORT1FROMMP(mp)); }

// The character boundary nearest to x (window coordinates), measured now.
std::size_t index_at(const EntryField& field, LONG x) {
    const HPS hps = WinGetPS(field.hwnd());
    const std::string shown = field.shown_text();
    const std::size_t index = EntryFieldLayout(hps, field.hwnd(), field.view(shown)).index_at(x);
    WinReleasePS(hps);
    return index;
}

MRESULT pass_on(const EntryField& field, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(field.hwnd(), WM_CHAR, mp1, mp2);
}

// Moves the cursor, extending the selection with Shift.
bool move(EntryField& field, std::size_t position, bool extend) {
    field.text.move_to(position, extend);
    return field.after_edit({});
}

bool edit(EntryField& field, Edit (EntryFieldText::*operation)()) {
    if (field.read_only()) return true;
    return field.after_edit((field.text.*operation)());
}

bool toggle_insert_mode(EntryField& field) {
    set_insert_mode(!insert_mode());
    field.invalidate_cursor();
    field.input_seen();
    return field.notify(EN_INSERTMODETOGGLE);
}

// The keys the field uses; false for the others.
bool on_virtual_key(EntryField& field, USHORT virtual_key, USHORT flags) {
    const bool shift = (flags & KC_SHIFT) != 0;
    const bool ctrl = (flags & KC_CTRL) != 0;
    const std::size_t cursor = field.text.cursor();
    switch (virtual_key) {
        case VK_LEFT:
            move(field, ctrl ? field.text.word_left(cursor) : cursor - (cursor > 0 ? 1 : 0), shift);
            return true;
        case VK_RIGHT: move(field, ctrl ? field.text.word_right(cursor) : cursor + 1, shift); return true;
        case VK_HOME: move(field, 0, shift); return true;
        case VK_END: move(field, field.text.size(), shift); return true;
        case VK_BACKSPACE: edit(field, &EntryFieldText::erase_backward); return true;
        case VK_DELETE:
            shift ? cut_selection(field) : edit(field, &EntryFieldText::erase_forward);
            return true;
        case VK_INSERT:
            if (shift) {
                paste(field);
            } else if (ctrl) {
                copy_selection(field);
            } else {
                toggle_insert_mode(field);
            }
            return true;
        default: return false;
    }
}

// With ES_AUTOTAB, a field typed full hands the focus to the next tab stop.
void auto_tab(const EntryField& field) {
    if ((field.style() & ES_AUTOTAB) == 0 || field.text.size() < field.text.limit()) return;
    const HWND dialog = WinQueryWindow(field.hwnd(), QW_PARENT);
    const HWND next = WinEnumDlgItem(dialog, field.hwnd(), EDI_NEXTTABITEM);
    if (next != NULLHANDLE && next != field.hwnd()) WinSetFocus(HWND_DESKTOP, next);
}

void type(EntryField& field, char character) {
    if (field.read_only()) return;
    const Edit result = field.text.type(character, !insert_mode());
    if (!field.after_edit(result)) return;
    if (result.changed) auto_tab(field);
}

// A press takes the focus; false when the field went away meanwhile.
bool take_focus(EntryField& field) {
    const HWND hwnd = field.hwnd();
    if (!field.focused) WinSetFocus(HWND_DESKTOP, hwnd);
    return WinQueryWindowPtr(hwnd, 0) == &field;
}

// The text pointer, unless the owner chooses another.
void set_text_pointer(const EntryField& field) {
    const HPOINTER text = WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE);
    HPOINTER pointer = text;
    const HWND owner = WinQueryWindow(field.hwnd(), QW_OWNER);
    if (owner != NULLHANDLE && owner != HWND_DESKTOP) {
        const USHORT id = WinQueryWindowUShort(field.hwnd(), QWS_ID);
        pointer = static_cast<HPOINTER>(
            LONGFROMMR(WinSendMsg(owner, WM_CONTROLPOINTER, MPFROMSHORT(id), MPFROMLONG(text))));
    }
    WinSetPointer(HWND_DESKTOP, pointer != NULLHANDLE ? pointer : text);
}

}  // namespace

MRESULT on_char(EntryField& field, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT character = SHORT1FROMMP(mp2);
    const USHORT virtual_key = SHORT2FROMMP(mp2);
    if ((flags & (KC_KEYUP | KC_ALT)) != 0 || !field.enabled()) return pass_on(field, mp1, mp2);
    if ((flags & KC_VIRTUALKEY) && on_virtual_key(field, virtual_key, flags)) return MRFROMLONG(TRUE);
    const bool printable =
        (flags & KC_CHAR) && (flags & KC_CTRL) == 0 && character >= 0x20 && character <= 0xFF;
    if (!printable) return pass_on(field, mp1, mp2);
    type(field, static_cast<char>(static_cast<unsigned char>(character)));
    return MRFROMLONG(TRUE);
}

MRESULT on_button1_down(EntryField& field, MPARAM mp1, MPARAM mp2) {
    if (!field.enabled() || !take_focus(field)) return MRFROMLONG(TRUE);
    const HWND hwnd = field.hwnd();
    const bool extend = (SHORT2FROMMP(mp2) & KC_SHIFT) != 0;
    field.tracking = true;
    WinSetCapture(HWND_DESKTOP, hwnd);
    move(field, index_at(field, x_of(mp1)), extend);
    return MRFROMLONG(TRUE);
}

MRESULT on_mouse_move(EntryField& field, MPARAM mp1, MPARAM) {
    // Past either end, the nearest boundary lies outside the view and scrolling brings it in.
    if (field.tracking && !move(field, index_at(field, x_of(mp1)), true)) return MRFROMLONG(TRUE);
    set_text_pointer(field);
    return MRFROMLONG(TRUE);
}

MRESULT on_button1_up(EntryField& field, MPARAM, MPARAM) {
    if (!field.tracking) return MRFROMLONG(FALSE);
    field.tracking = false;
    if (WinQueryCapture(HWND_DESKTOP) == field.hwnd()) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    return MRFROMLONG(TRUE);
}

// A double click selects the word (or the run of blanks) under the pointer. Its press takes the
// focus as any press does: the first may have left it elsewhere, or have gone elsewhere since.
MRESULT on_button1_dblclk(EntryField& field, MPARAM mp1, MPARAM) {
    if (!field.enabled() || !take_focus(field)) return MRFROMLONG(TRUE);
    const auto [first, last] = field.text.word_at(index_at(field, x_of(mp1)));
    field.text.select(first, last);
    field.after_edit({});
    return MRFROMLONG(TRUE);
}

MRESULT on_set_focus(EntryField& field, MPARAM, MPARAM mp2) {
    const bool gaining = SHORT1FROMMP(mp2) != 0;
    if (gaining == field.focused) return nullptr;
    field.focused = gaining;
    WinInvalidateRect(field.hwnd(), nullptr, FALSE);
    if (gaining) {
        field.input_seen();
        field.notify(EN_SETFOCUS);
        return nullptr;
    }
    field.stop_blinking();
    field.cursor_shown = false;
    if (field.tracking) on_button1_up(field, MPVOID, MPVOID);
    field.notify(EN_KILLFOCUS);
    return nullptr;
}

MRESULT on_timer(EntryField& field, MPARAM mp1, MPARAM mp2) {
    if (SHORT1FROMMP(mp1) != kCursorTimer) return WinDefWindowProc(field.hwnd(), WM_TIMER, mp1, mp2);
    field.blink();
    return nullptr;
}

}  // namespace pm::controls
