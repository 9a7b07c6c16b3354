// Menu mode: the root menu holds the pointer capture and the focus while pull-downs open and
// close, the pointer and the keyboard walk the items, and an item is chosen. It is state kept by
// the root (Menu::mode), never a loop of its own, so the thread's message loop and its timers go
// on. pm/ctl_menu.h gives the rules; this file follows them.
//
// Whatever the root's owner is told may change or destroy the menus: after each notification the
// state is looked up again from the window handles.
#include <algorithm>

#include "controls/control_look.h"
#include "controls/menu.h"
#include "controls/menu_template.h"
#include "controls/modal_loop.h"

namespace pm::controls {

namespace {

HWND owner_of(HWND hwnd) { return WinQueryWindow(hwnd, QW_OWNER); }

MRESULT notify(HWND root, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinSendMsg(owner_of(root), msg, mp1, mp2);
}

USHORT id_of(HWND hwnd) { return WinQueryWindowUShort(hwnd, QWS_ID); }

bool is_horizontal(HWND hwnd) { return menu_kind(hwnd) != MenuKind::kPullDown; }

POINTL point_of(MPARAM mp1) {
    return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

bool is_open(const Menu& root, HWND pull_down) {
    return std::ranges::find(root.mode.open, pull_down) != root.mode.open.end();
}

// The next item the arrows stop at from `from` (kNoItem: from before the first or after the
// last), wrapping round; kNoItem when no item can be chosen.
LONG next_selectable(const Menu& menu, LONG from, LONG step) {
    const auto count = static_cast<LONG>(menu.items.size());
    if (count == 0) return kNoItem;
    LONG index = from == kNoItem ? (step > 0 ? -1 : count) : from;
    for (LONG tries = 0; tries < count; ++tries) {
        index = ((index + step) % count + count) % count;
        if (is_selectable(item_at(menu, index))) return index;
    }
    return kNoItem;
}

// Hides the open pull-downs beyond hwnd (all of them for the root), the deepest first, each with
// its WM_MENUEND.
void close_beyond(HWND root, HWND hwnd) {
    for (;;) {
        Menu* state = menu_of(root);
        if (state == nullptr || state->mode.open.empty() || state->mode.open.back() == hwnd) return;
        const HWND pull_down = state->mode.open.back();
        state->mode.open.pop_back();
        if (Menu* pull_down_state = menu_of(pull_down)) {
            set_highlight(pull_down, *pull_down_state, kNoItem);
            WinShowWindow(pull_down, FALSE);
            notify(root, WM_MENUEND, MPFROMSHORT(id_of(pull_down)), MPFROMHWND(pull_down));
        }
    }
}

RECTL desktop_rect(HWND hwnd, RECTL rect) {
    WinMapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINTL*>(&rect), 2);
    return rect;
}

// Under an action-bar item or a title-bar button, or beside a pull-down's line (a cascade), the
// pull-down's top left at the item's; kept on the screen.
void place_pull_down(HWND hwnd, const Menu& menu, LONG index, HWND pull_down, const Menu& pull_down_state) {
    const Extent size = pull_down_size(pull_down, pull_down_state);
    const RECTL item = desktop_rect(hwnd, item_rects(hwnd, menu)[static_cast<std::size_t>(index)]);
    const LONG screen_cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screen_cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    LONG x = item.xLeft, y = item.yBottom - size.cy;
    if (!is_horizontal(hwnd)) {
        RECTL all{};
        WinQueryWindowRect(hwnd, &all);
        const RECTL menu_rect = desktop_rect(hwnd, all);
        x = menu_rect.xRight;
        y = item.yTop + kPullDownBorder - size.cy;
        if (x + size.cx > screen_cx) x = menu_rect.xLeft - size.cx;
    } else if (y < 0) {
        y = item.yTop;  // above the item when there is no room below it
    }
    x = std::clamp<LONG>(x, 0, std::max<LONG>(0, screen_cx - size.cx));
    y = std::clamp<LONG>(y, 0, std::max<LONG>(0, screen_cy - size.cy));
    WinSetWindowPos(pull_down, HWND_TOP, x, y, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
}

// Opens the pull-down of hwnd's highlighted item (WM_INITMENU first, so that the owner may
// change it before it is measured).
void open_pull_down(HWND root, HWND hwnd, bool select_first) {
    Menu* menu = menu_of(hwnd);
    if (menu == nullptr || !valid_index(*menu, menu->selected)) return;
    const LONG index = menu->selected;
    const HWND pull_down = item_at(*menu, index).submenu;
    if (pull_down == NULLHANDLE || menu_of(pull_down) == nullptr) return;
    notify(root, WM_INITMENU, MPFROMSHORT(id_of(pull_down)), MPFROMHWND(pull_down));
    menu = menu_of(hwnd);
    Menu* root_state = menu_of(root);
    Menu* pull_down_state = menu_of(pull_down);
    if (menu == nullptr || root_state == nullptr || pull_down_state == nullptr || !root_state->mode.active)
        return;
    place_pull_down(hwnd, *menu, index, pull_down, *pull_down_state);
    root_state->mode.open.push_back(pull_down);
    if (select_first) {
        select_item(pull_down, *pull_down_state, next_selectable(*pull_down_state, kNoItem, 1), Open::kNo);
    }
}

// The root takes the focus and the capture. A menu mode that another menu holds (the system
// menu's, say, when F10 goes to the action bar) ends first and hands over its remembered focus.
void begin_mode(HWND hwnd, Menu& menu) {
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (Menu* other = menu_of(focus); other != nullptr && other->mode.active) {
        const HWND other_focus = other->mode.focus_before;
        other->mode.focus_before = NULLHANDLE;
        end_menu_mode(focus);
        focus = other_focus;
    }
    menu.mode = MenuMode{};
    menu.mode.active = true;
    menu.mode.focus_before = focus;
    WinSetFocus(HWND_DESKTOP, hwnd);
    WinSetCapture(HWND_DESKTOP, hwnd);
}

// The command of a chosen item: WM_MENUSELECT(TRUE) first, menu mode ended, and then, when the
// owner answered TRUE, the command posted.
void choose(HWND root, HWND hwnd, const MenuItem& item, bool by_pointer) {
    const HWND owner = owner_of(root);
    const USHORT id = item.id;
    const ULONG msg = (item.style & MIS_SYSCOMMAND) != 0 ? WM_SYSCOMMAND
                      : (item.style & MIS_HELP) != 0     ? WM_HELP
                                                         : WM_COMMAND;
    const bool post =
        LONGFROMMR(WinSendMsg(owner, WM_MENUSELECT, MPFROM2SHORT(id, TRUE), MPFROMHWND(hwnd))) != FALSE;
    end_menu_mode(root);
    if (post) WinPostMsg(owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, by_pointer ? TRUE : FALSE));
}

// An item picked by Enter, a mnemonic or the pointer: its pull-down opens, or it is chosen.
void pick(HWND root, HWND hwnd, Menu& menu, LONG index, bool by_pointer) {
    if (!valid_index(menu, index) || !is_selectable(item_at(menu, index))) return;
    const MenuItem item = item_at(menu, index);
    if (item.submenu != NULLHANDLE) {
        select_item(hwnd, menu, index, by_pointer ? Open::kPullDown : Open::kPullDownAndFirstItem);
    } else {
        choose(root, hwnd, item, by_pointer);
    }
}

// ---- The pointer ----

// The open menu under a point of the root (the deepest first) and the item there.
struct Hit {
    HWND menu = NULLHANDLE;
    LONG index = kNoItem;
};

Hit hit_test(HWND root, const Menu& root_state, POINTL point) {
    WinMapWindowPoints(root, HWND_DESKTOP, &point, 1);
    std::vector<HWND> menus(root_state.mode.open.rbegin(), root_state.mode.open.rend());
    menus.push_back(root);
    for (const HWND hwnd : menus) {
        const Menu* state = menu_of(hwnd);
        if (state == nullptr) continue;
        POINTL local = point;
        WinMapWindowPoints(HWND_DESKTOP, hwnd, &local, 1);
        RECTL all{};
        WinQueryWindowRect(hwnd, &all);
        if (local.x >= all.xLeft && local.x < all.xRight && local.y >= all.yBottom && local.y < all.yTop) {
            return Hit{hwnd, item_at_point(hwnd, *state, local)};
        }
    }
    return Hit{};
}

// The pointer over an item highlights it and opens its pull-down; over one that cannot be
// chosen, nothing in that menu stays highlighted.
void track(const Hit& hit) {
    Menu* state = menu_of(hit.menu);
    if (state == nullptr || hit.index == kNoItem) return;
    const bool selectable = is_selectable(item_at(*state, hit.index));
    select_item(hit.menu, *state, selectable ? hit.index : kNoItem, Open::kPullDown);
}

bool is_title_button_item(HWND hwnd, const Hit& hit) {
    return hit.menu == hwnd && hit.index != kNoItem && menu_kind(hwnd) == MenuKind::kTitleButton;
}

void close_window_of(HWND hwnd) {
    WinPostMsg(owner_of(hwnd), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

// ---- The keyboard ----

// The arrows across the action bar, from the bar itself or from one of its pull-downs, whose
// neighbour then opens in its place.
void across(HWND root, Menu& root_state, LONG step) {
    if (!is_horizontal(root)) return;
    const bool reopen = !root_state.mode.open.empty();
    const LONG index = next_selectable(root_state, root_state.selected, step);
    if (index == root_state.selected) return;
    select_item(root, root_state, index, reopen ? Open::kPullDownAndFirstItem : Open::kNo);
}

// Esc: the innermost pull-down closes; on the root, menu mode ends.
void back(HWND root, const Menu& root_state) {
    if (root_state.mode.open.empty()) {
        end_menu_mode(root);
        return;
    }
    close_beyond(root, owner_of(root_state.mode.open.back()));
}

bool is_walk_key(USHORT virtual_key) {
    switch (virtual_key) {
        case VK_ESC:
        case VK_ENTER:
        case VK_NEWLINE:
        case VK_HOME:
        case VK_END:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: return true;
        default: return false;
    }
}

void on_key(HWND root, Menu& root_state, USHORT virtual_key) {
    const HWND current = root_state.mode.open.empty() ? root : root_state.mode.open.back();
    Menu* state = menu_of(current);
    if (state == nullptr) return;
    const bool horizontal = is_horizontal(current);
    const LONG selected = state->selected;
    const bool has_pull_down =
        valid_index(*state, selected) && item_at(*state, selected).submenu != NULLHANDLE;
    switch (virtual_key) {
        case VK_ESC: back(root, root_state); return;
        case VK_ENTER:
        case VK_NEWLINE: pick(root, current, *state, selected, false); return;
        case VK_HOME: select_item(current, *state, next_selectable(*state, kNoItem, 1), Open::kNo); return;
        case VK_END: select_item(current, *state, next_selectable(*state, kNoItem, -1), Open::kNo); return;
        case VK_LEFT:
        case VK_RIGHT: {
            const LONG step = virtual_key == VK_RIGHT ? 1 : -1;
            if (horizontal) {
                select_item(current, *state, next_selectable(*state, selected, step), Open::kNo);
            } else if (step > 0 && has_pull_down) {
                pick(root, current, *state, selected, false);
            } else if (step < 0 && owner_of(current) != root) {
                close_beyond(root, owner_of(current));
            } else {
                across(root, root_state, step);
            }
            return;
        }
        case VK_UP:
        case VK_DOWN:
            if (!horizontal) {
                select_item(current, *state,
                            next_selectable(*state, selected, virtual_key == VK_DOWN ? 1 : -1), Open::kNo);
            } else if (has_pull_down) {
                pick(root, current, *state, selected, false);
            }
            return;
        default: return;
    }
}

// A mnemonic in the innermost open menu picks its item; other characters are swallowed.
void on_mnemonic(HWND root, const Menu& root_state, USHORT character) {
    const HWND current = root_state.mode.open.empty() ? root : root_state.mode.open.back();
    Menu* state = menu_of(current);
    if (state == nullptr) return;
    for (LONG index = 0; valid_index(*state, index); ++index) {
        const MenuItem& item = item_at(*state, index);
        if (is_selectable(item) && matches_mnemonic(item.text.c_str(), character)) {
            pick(root, current, *state, index, false);
            return;
        }
    }
}

}  // namespace

HWND root_of(HWND hwnd) {
    HWND root = hwnd;
    for (int depth = 0; depth <= kMaxMenuDepth; ++depth) {
        const HWND owner = owner_of(root);
        if (menu_of(owner) == nullptr) break;
        root = owner;
    }
    return root;
}

void set_highlight(HWND hwnd, Menu& menu, LONG index) {
    if (menu.selected == index) return;
    const LONG before = menu.selected;
    menu.selected = index;
    repaint_item(hwnd, menu, before);
    repaint_item(hwnd, menu, index);
}

void select_item(HWND hwnd, Menu& menu, LONG index, Open open) {
    const HWND root = root_of(hwnd);
    Menu* root_state = menu_of(root);
    // A menu that takes no part in menu mode (not in it, or a pull-down not open) only shows it.
    if (root_state == nullptr || !root_state->mode.active || (hwnd != root && !is_open(*root_state, hwnd))) {
        set_highlight(hwnd, menu, index);
        return;
    }
    const bool same = menu.selected == index;
    if (!same) {
        close_beyond(root, hwnd);
        set_highlight(hwnd, menu, index);
        if (valid_index(menu, index)) {
            notify(root, WM_MENUSELECT, MPFROM2SHORT(item_at(menu, index).id, FALSE), MPFROMHWND(hwnd));
        }
    }
    Menu* state = menu_of(hwnd);
    root_state = menu_of(root);
    if (open == Open::kNo || state == nullptr || root_state == nullptr ||
        !valid_index(*state, state->selected))
        return;
    const HWND pull_down = item_at(*state, state->selected).submenu;
    if (pull_down != NULLHANDLE && !is_open(*root_state, pull_down)) {
        open_pull_down(root, hwnd, open == Open::kPullDownAndFirstItem);
    }
}

bool start_menu_mode(HWND hwnd, Menu& menu, bool open) {
    const LONG first = next_selectable(menu, kNoItem, 1);
    if (first == kNoItem) return false;
    if (menu.mode.active) return true;
    begin_mode(hwnd, menu);
    notify(hwnd, WM_INITMENU, MPFROMSHORT(id_of(hwnd)), MPFROMHWND(hwnd));
    if (Menu* state = menu_of(hwnd); state != nullptr && state->mode.active) {
        select_item(hwnd, *state, first, open ? Open::kPullDownAndFirstItem : Open::kNo);
    }
    return true;
}

bool has_mnemonic_item(HWND hwnd, USHORT character) {
    const Menu* menu = menu_of(hwnd);
    if (menu == nullptr || character == 0) return false;
    for (LONG index = 0; valid_index(*menu, index); ++index) {
        const MenuItem& item = item_at(*menu, index);
        if (is_selectable(item) && matches_mnemonic(item.text.c_str(), character)) return true;
    }
    return false;
}

bool translate_menu_mnemonic(HAB, QMSG& message) {
    if (message.msg != WM_CHAR) return false;
    const USHORT flags = SHORT1FROMMP(message.mp1);
    const USHORT character = SHORT1FROMMP(message.mp2);
    if ((flags & (KC_ALT | KC_CTRL | KC_KEYUP)) != KC_ALT || character == 0) return false;
    const HWND frame = top_frame_of(message.hwnd);
    if (frame == NULLHANDLE || !has_mnemonic_item(WinWindowFromID(frame, FID_MENU), character)) return false;
    message.hwnd = frame;
    return true;
}

bool pick_by_mnemonic(HWND hwnd, USHORT character) {
    Menu* menu = menu_of(hwnd);
    if (menu == nullptr || menu->mode.active || !has_mnemonic_item(hwnd, character)) return false;
    if (!start_menu_mode(hwnd, *menu, false)) return false;
    if (Menu* started = menu_of(hwnd); started != nullptr && started->mode.active)
        on_mnemonic(hwnd, *started, character);
    return true;
}

void end_menu_mode(HWND hwnd) {
    const HWND root = root_of(hwnd);
    Menu* state = menu_of(root);
    if (state == nullptr || !state->mode.active) return;
    close_beyond(root, root);
    if ((state = menu_of(root)) == nullptr) return;
    const HWND focus_before = state->mode.focus_before;
    state->mode = MenuMode{};
    set_highlight(root, *state, kNoItem);
    notify(root, WM_MENUEND, MPFROMSHORT(id_of(root)), MPFROMHWND(root));
    if (!WinIsWindow(NULLHANDLE, root)) return;
    if (WinQueryCapture(HWND_DESKTOP) == root) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    if (WinQueryFocus(HWND_DESKTOP) == root) WinSetFocus(HWND_DESKTOP, focus_before);
}

// Outside menu mode a press on an item starts it, with this menu as the root (a pull-down's
// presses are its root's business); in menu mode the root has the capture and gets them all.
MRESULT menu_button_down(HWND hwnd, Menu& menu, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!menu.mode.active) {
        if (root_of(hwnd) != hwnd) return MRFROMLONG(TRUE);
        WinDefWindowProc(hwnd, msg, mp1, mp2);  // activates the window the menu lies in
        const Hit hit{hwnd, item_at_point(hwnd, menu, point_of(mp1))};
        if (hit.index == kNoItem) return MRFROMLONG(TRUE);
        if (msg == WM_BUTTON1DBLCLK && is_title_button_item(hwnd, hit)) {
            close_window_of(hwnd);
            return MRFROMLONG(TRUE);
        }
        begin_mode(hwnd, menu);
        notify(hwnd, WM_INITMENU, MPFROMSHORT(id_of(hwnd)), MPFROMHWND(hwnd));
        if (Menu* state = menu_of(hwnd); state != nullptr && state->mode.active) {
            state->mode.pressed = true;
            track(hit);
        }
        return MRFROMLONG(TRUE);
    }
    const Hit hit = hit_test(hwnd, menu, point_of(mp1));
    if (hit.menu == NULLHANDLE) {  // a press outside every open menu ends menu mode, and no more
        end_menu_mode(hwnd);
        return MRFROMLONG(TRUE);
    }
    if (msg == WM_BUTTON1DBLCLK && is_title_button_item(hwnd, hit)) {
        end_menu_mode(hwnd);
        close_window_of(hwnd);
        return MRFROMLONG(TRUE);
    }
    // A press on the action-bar item whose pull-down is open closes it, and menu mode with it.
    if (hit.menu == hwnd && hit.index == menu.selected && !menu.mode.open.empty() &&
        menu.mode.open.front() == item_at(menu, hit.index).submenu) {
        end_menu_mode(hwnd);
        return MRFROMLONG(TRUE);
    }
    menu.mode.pressed = true;
    track(hit);
    return MRFROMLONG(TRUE);
}

MRESULT menu_mouse_move(HWND hwnd, Menu& menu, MPARAM mp1, MPARAM mp2) {
    if (menu.mode.active && (menu.mode.pressed || menu.mode.hover)) {
        const Hit hit = hit_test(hwnd, menu, point_of(mp1));
        if (hit.menu != NULLHANDLE) track(hit);
    }
    return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);  // the pointer shape
}

// Released on an item without a pull-down, the item is chosen; anywhere else the menus stay
// open and follow the pointer until the next press.
MRESULT menu_button_up(HWND hwnd, Menu& menu, MPARAM mp1) {
    if (!menu.mode.active || !menu.mode.pressed) return MRFROMLONG(TRUE);
    menu.mode.pressed = false;
    menu.mode.hover = true;
    const Hit hit = hit_test(hwnd, menu, point_of(mp1));
    Menu* state = menu_of(hit.menu);
    if (state == nullptr || !valid_index(*state, hit.index)) return MRFROMLONG(TRUE);
    const MenuItem& item = item_at(*state, hit.index);
    if (item.submenu == NULLHANDLE) pick(hwnd, hit.menu, *state, hit.index, true);
    return MRFROMLONG(TRUE);
}

// In menu mode the root has the focus and takes the keys it walks with and the characters
// (mnemonics); the rest (F10, Alt, accelerators) go on to its owner, the frame.
MRESULT menu_char(HWND hwnd, Menu& menu, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    if (!menu.mode.active || (flags & (KC_CTRL | KC_ALT)) != 0)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    const USHORT virtual_key = (flags & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(mp2) : 0;
    const bool key_up = (flags & KC_KEYUP) != 0;
    if (is_walk_key(virtual_key)) {
        if (!key_up) on_key(hwnd, menu, virtual_key);
        return MRFROMLONG(TRUE);
    }
    if ((flags & KC_CHAR) != 0) {
        if (!key_up) on_mnemonic(hwnd, menu, SHORT1FROMMP(mp2));
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

}  // namespace pm::controls
