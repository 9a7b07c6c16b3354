// The frame window (WC_FRAME): creating its frame controls from the creation flags, the system
// commands, passing its controls' and menus' messages on to the client, its icon, its active
// look and its title. Layout is in frame_layout.cpp, moving and sizing in frame_track.cpp,
// drawing in frame_paint.cpp; pm/ctl_frame.h says what a frame does.
//
// Anything sent to the client may destroy the frame; nothing touches the frame's state after it.
#include "controls/frame.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "controls/controls.h"
#include "controls/help_key.h"
#include "controls/menu.h"

namespace pm::controls {

namespace {

constexpr ULONG kFlagsOffsetEnd = offsetof(FRAMECDATA, flCreateFlags) + sizeof(ULONG);

HelpKeyHandler g_help_key_handler = nullptr;

HWND client_of(HWND frame) { return WinWindowFromID(frame, FID_CLIENT); }

std::string text_of(HWND hwnd) {
    const LONG length = WinQueryWindowTextLength(hwnd);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(WinQueryWindowText(hwnd, length + 1, text.data())));
    return text;
}

// The control data may lie anywhere in a template: it is read by copying, never in place.
ULONG flags_from(const void* control_data) {
    if (control_data == nullptr) return 0;
    const auto* bytes = static_cast<const unsigned char*>(control_data);
    USHORT cb = 0;
    std::memcpy(&cb, bytes + offsetof(FRAMECDATA, cb), sizeof cb);
    if (cb < kFlagsOffsetEnd) return 0;
    ULONG flags = 0;
    std::memcpy(&flags, bytes + offsetof(FRAMECDATA, flCreateFlags), sizeof flags);
    return flags;
}

// The FS_ styles the creation flags stand for.
ULONG styles_from(ULONG flags) {
    ULONG style = 0;
    if (flags & FCF_SIZEBORDER) style |= FS_SIZEBORDER;
    if (flags & FCF_DLGBORDER) style |= FS_DLGBORDER;
    if (flags & FCF_BORDER) style |= FS_BORDER;
    if (flags & FCF_NOBYTEALIGN) style |= FS_NOBYTEALIGN;
    if (flags & FCF_NOMOVEWITHOWNER) style |= FS_NOMOVEWITHOWNER;
    if (flags & FCF_SYSMODAL) style |= FS_SYSMODAL;
    if (flags & FCF_AUTOICON) style |= FS_AUTOICON;
    return style;
}

void make_control(HWND frame, PCSZ window_class, PCSZ text, ULONG style, USHORT id) {
    WinCreateWindow(frame, window_class, text, WS_VISIBLE | style, 0, 0, 0, 0, frame, HWND_TOP, id, nullptr,
                    nullptr);
}

bool class_exists(PCSZ window_class) {
    CLASSINFO info{};
    return WinQueryClassInfo(WinQueryAnchorBlock(HWND_DESKTOP), window_class, &info) != FALSE;
}

void make_frame_controls(HWND frame, ULONG flags, PCSZ title) {
    if (flags & FCF_SYSMENU) create_system_menu(frame);
    if (flags & FCF_TITLEBAR) make_control(frame, WC_TITLEBAR, title, 0, FID_TITLEBAR);
    if (flags & FCF_MINMAX) make_control(frame, WC_MINMAX, "", flags & FCF_MINMAX, FID_MINMAX);
    if ((flags & (FCF_VERTSCROLL | FCF_HORZSCROLL)) != 0 && class_exists(WC_SCROLLBAR)) {
        if (flags & FCF_VERTSCROLL) make_control(frame, WC_SCROLLBAR, "", SBS_VERT, FID_VERTSCROLL);
        if (flags & FCF_HORZSCROLL) make_control(frame, WC_SCROLLBAR, "", SBS_HORZ, FID_HORZSCROLL);
    }
}

MRESULT create(HWND hwnd, MPARAM mp1) {
    auto state = std::make_unique<Frame>();
    state->create_flags = flags_from(PVOIDFROMMP(mp1));
    WinSetWindowPtr(hwnd, kFrameStateWord, state.release());
    WinSetWindowULong(hwnd, QWL_STYLE,
                      WinQueryWindowULong(hwnd, QWL_STYLE) | styles_from(frame_of(hwnd)->create_flags));
    make_frame_controls(hwnd, frame_of(hwnd)->create_flags, text_of(hwnd).c_str());
    update_frame(hwnd);
    return MRFROMLONG(FALSE);
}

MRESULT destroy(HWND hwnd) {
    const std::unique_ptr<Frame> state(frame_of(hwnd));
    WinSetWindowPtr(hwnd, kFrameStateWord, nullptr);
    if (state && state->track.active) cancel_track(hwnd, *state);
    return nullptr;
}

MRESULT paint(HWND hwnd) {
    if (const Frame* state = frame_of(hwnd)) {
        paint_frame(hwnd, *state);
    } else {
        WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr));
    }
    return nullptr;
}

// A minimised frame shows only itself; its controls come back when it is restored.
void show_controls_for_state(HWND hwnd, Frame& state) {
    const bool minimized = (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED) != 0;
    if (minimized && state.hidden_while_minimized.empty()) {
        for (const HWND control : frame_controls(hwnd)) {
            if ((WinQueryWindowULong(control, QWL_STYLE) & WS_VISIBLE) == 0) continue;
            state.hidden_while_minimized.push_back(control);
            WinShowWindow(control, FALSE);
        }
    } else if (!minimized && !state.hidden_while_minimized.empty()) {
        const std::vector<HWND> hidden = std::move(state.hidden_while_minimized);
        state.hidden_while_minimized.clear();
        for (const HWND control : hidden) {
            if (WinIsWindow(NULLHANDLE, control)) WinShowWindow(control, TRUE);
        }
    }
}

MRESULT size(HWND hwnd) {
    update_frame(hwnd);
    if (Frame* state = frame_of(hwnd)) show_controls_for_state(hwnd, *state);
    // The min/max buttons turn into restore buttons and back.
    if (const HWND min_max = WinWindowFromID(hwnd, FID_MINMAX)) WinInvalidateRect(min_max, nullptr, FALSE);
    return nullptr;
}

MRESULT update_frame_message(HWND hwnd) {
    update_frame(hwnd);
    return MRFROMLONG(TRUE);
}

// A frame without a client closes itself: it ends its dialog loop if it runs in one (the caller
// destroys it), else it is destroyed.
MRESULT close(HWND hwnd) {
    if (const HWND client = client_of(hwnd)) return WinSendMsg(client, WM_CLOSE, MPVOID, MPVOID);
    if (WinDismissDlg(hwnd, DID_CANCEL)) return nullptr;
    WinDestroyWindow(hwnd);
    return nullptr;
}

MRESULT place(HWND hwnd, ULONG swp) {
    WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, swp);
    return nullptr;
}

MRESULT keyboard_track(HWND hwnd, ULONG edges) {
    if (Frame* state = frame_of(hwnd)) begin_keyboard_track(hwnd, *state, edges);
    return nullptr;
}

// F10, Alt and Alt+Space start menu mode in the action bar or the system menu, and end it when
// that menu has it already (it holds the focus while it does). The system menu opens its
// pull-down at once; the action bar only highlights its first item.
MRESULT toggle_menu_mode(HWND hwnd, USHORT menu_id, bool open_pull_down) {
    const HWND menu = WinWindowFromID(hwnd, menu_id);
    if (menu == NULLHANDLE) return nullptr;
    if (WinQueryFocus(HWND_DESKTOP) == menu)
        return WinSendMsg(menu, MM_ENDMENUMODE, MPFROMSHORT(TRUE), MPVOID);
    return WinSendMsg(menu, MM_STARTMENUMODE, MPFROM2SHORT(open_pull_down ? TRUE : FALSE, 0), MPVOID);
}

// A command the frame does not act on is offered to the client; when the client's default
// gives it back, it is dropped.
MRESULT offer_syscommand(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    Frame* state = frame_of(hwnd);
    const HWND client = client_of(hwnd);
    if (state == nullptr || client == NULLHANDLE || state->passing_syscommand) return nullptr;
    state->passing_syscommand = true;
    const HWND frame = hwnd;
    const MRESULT result = WinSendMsg(client, WM_SYSCOMMAND, mp1, mp2);
    if (Frame* still = WinIsWindow(NULLHANDLE, frame) ? frame_of(frame) : nullptr)
        still->passing_syscommand = false;
    return result;
}

MRESULT syscommand(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    switch (SHORT1FROMMP(mp1)) {
        case SC_MINIMIZE: return place(hwnd, SWP_MINIMIZE);
        case SC_MAXIMIZE: return place(hwnd, SWP_MAXIMIZE);
        case SC_RESTORE: return place(hwnd, SWP_RESTORE);
        case SC_MOVE: return keyboard_track(hwnd, TF_MOVE);
        case SC_SIZE: return keyboard_track(hwnd, 0);
        case SC_CLOSE: return MRFROMLONG(WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID));
        case SC_SYSMENU: return toggle_menu_mode(hwnd, FID_SYSMENU, true);
        case SC_APPMENU: return toggle_menu_mode(hwnd, FID_MENU, false);
        // FIXME: SC_NEXT should activate the next frame; the platform has no frame order of its
        // own yet beyond the z-order.
        default: return offer_syscommand(hwnd, mp1, mp2);
    }
}

// The frame's controls and menus report to it; the client is the one who acts.
MRESULT to_client(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const HWND client = client_of(hwnd);
    return client != NULLHANDLE ? WinSendMsg(client, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The help key (F1: WM_HELP from the accelerator, with no command) is the help key handler's
// when it answers it (the help manager, when the frame has a help instance); any other WM_HELP
// is the client's.
MRESULT help(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const bool help_key = SHORT1FROMMP(mp1) == 0 && SHORT1FROMMP(mp2) == CMDSRC_ACCELERATOR;
    if (help_key && g_help_key_handler != nullptr && g_help_key_handler(hwnd)) return nullptr;
    return to_client(hwnd, WM_HELP, mp1, mp2);
}

// The system menu's pull-down is brought up to date before the client hears of it.
MRESULT init_menu(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const HWND system_menu = WinWindowFromID(hwnd, FID_SYSMENU);
    const Frame* state = frame_of(hwnd);
    if (system_menu != NULLHANDLE && state != nullptr && SHORT1FROMMP(mp1) == SC_SYSMENU &&
        WinQueryWindow(HWNDFROMMP(mp2), QW_OWNER) == system_menu) {
        update_system_menu(hwnd, *state, HWNDFROMMP(mp2));
    }
    return to_client(hwnd, WM_INITMENU, mp1, mp2);
}

MRESULT set_icon(HWND hwnd, MPARAM mp1) {
    Frame* state = frame_of(hwnd);
    if (state == nullptr) return MRFROMLONG(FALSE);
    state->icon = static_cast<HPOINTER>(LONGFROMMP(mp1));
    if (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED) WinInvalidateRect(hwnd, nullptr, FALSE);
    return MRFROMLONG(TRUE);
}

MRESULT query_icon(HWND hwnd) {
    const Frame* state = frame_of(hwnd);
    return MRFROMLONG(state != nullptr ? state->icon : NULLHANDLE);
}

MRESULT activate(HWND hwnd, MPARAM mp1) {
    Frame* state = frame_of(hwnd);
    if (state == nullptr) return nullptr;
    state->active = SHORT1FROMMP(mp1) != 0;
    if (const HWND title_bar = WinWindowFromID(hwnd, FID_TITLEBAR)) {
        WinSendMsg(title_bar, TBM_SETHILITE, MPFROMSHORT(state->active ? TRUE : FALSE), MPVOID);
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return nullptr;
}

// The frame hands the focus to its client, unless it keeps it to track by the keyboard.
MRESULT set_focus(HWND hwnd, MPARAM mp2) {
    const Frame* state = frame_of(hwnd);
    const HWND client = client_of(hwnd);
    if (SHORT1FROMMP(mp2) && state != nullptr && !state->track.active && client != NULLHANDLE) {
        WinSetFocus(HWND_DESKTOP, client);
    }
    return nullptr;
}

MRESULT set_window_params(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
    const auto* params = static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1));
    if (params != nullptr && (params->fsStatus & WPM_TEXT) != 0) {
        if (const HWND title_bar = WinWindowFromID(hwnd, FID_TITLEBAR)) {
            WinSetWindowText(title_bar, text_of(hwnd).c_str());
        }
    }
    return result;
}

MRESULT track_frame(HWND hwnd, MPARAM mp1) {
    Frame* state = frame_of(hwnd);
    return MRFROMLONG(state != nullptr && begin_track(hwnd, *state, SHORT1FROMMP(mp1)) ? TRUE : FALSE);
}

POINTL point_of(MPARAM mp1) {
    return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

MRESULT mouse_move(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Frame* state = frame_of(hwnd);
    if (state != nullptr && track_pointer_moved(hwnd, *state)) return MRFROMLONG(TRUE);
    if (const ULONG edges = sizing_edges_at(hwnd, point_of(mp1))) {
        WinSetPointer(HWND_DESKTOP, sizing_pointer(edges));
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT button1_down(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);  // activates the frame
    Frame* state = frame_of(hwnd);
    if (const ULONG edges = sizing_edges_at(hwnd, point_of(mp1)); edges != 0 && state != nullptr) {
        begin_track(hwnd, *state, edges);
        return MRFROMLONG(TRUE);
    }
    return result;
}

MRESULT button1_up(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Frame* state = frame_of(hwnd);
    if (state != nullptr && track_button_up(hwnd, *state)) return MRFROMLONG(TRUE);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The platform's system keys, for when the keys reach the frame.
USHORT system_key_command(USHORT flags, USHORT vk) {
    if ((flags & (KC_VIRTUALKEY | KC_KEYUP | KC_ALT | KC_SHIFT | KC_CTRL)) != (KC_VIRTUALKEY | KC_ALT))
        return 0;
    switch (vk) {
        case VK_F5: return SC_RESTORE;
        case VK_F7: return SC_MOVE;
        case VK_F8: return SC_SIZE;
        case VK_F9: return SC_MINIMIZE;
        case VK_F10: return SC_MAXIMIZE;
        default: return 0;
    }
}

// Alt and the mnemonic of an action-bar item, which nothing in the frame took: that item's
// pull-down opens, as F10 and the letter would open it.
bool action_bar_mnemonic(HWND hwnd, USHORT flags, USHORT character) {
    if ((flags & (KC_ALT | KC_CTRL | KC_KEYUP)) != KC_ALT) return false;
    const HWND action_bar = WinWindowFromID(hwnd, FID_MENU);
    return action_bar != NULLHANDLE && pick_by_mnemonic(action_bar, character);
}

MRESULT key(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Frame* state = frame_of(hwnd);
    if (state != nullptr && track_key(hwnd, *state, mp1, mp2)) return MRFROMLONG(TRUE);
    if (const USHORT command = system_key_command(SHORT1FROMMP(mp1), SHORT2FROMMP(mp2))) {
        WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return MRFROMLONG(TRUE);
    }
    if (action_bar_mnemonic(hwnd, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2))) return MRFROMLONG(TRUE);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE: return create(hwnd, mp1);
        case WM_DESTROY: return destroy(hwnd);
        case WM_PAINT: return paint(hwnd);
        case WM_SIZE: return size(hwnd);
        case WM_UPDATEFRAME: return update_frame_message(hwnd);
        case WM_QUERYFRAMECTLCOUNT: return query_frame_ctl_count(hwnd);
        case WM_FORMATFRAME:
            return format_frame(hwnd, static_cast<PSWP>(PVOIDFROMMP(mp1)),
                                static_cast<PRECTL>(PVOIDFROMMP(mp2)));
        case WM_SYSCOMMAND: return syscommand(hwnd, mp1, mp2);
        case WM_CLOSE: return close(hwnd);
        case WM_HELP: return help(hwnd, mp1, mp2);
        case WM_COMMAND:
        case WM_CONTROL:
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_MENUSELECT:
        case WM_MENUEND:
        case WM_DRAWITEM:
        case WM_MEASUREITEM: return to_client(hwnd, msg, mp1, mp2);
        case WM_INITMENU: return init_menu(hwnd, mp1, mp2);
        case WM_SETICON: return set_icon(hwnd, mp1);
        case WM_QUERYICON: return query_icon(hwnd);
        case WM_ACTIVATE: return activate(hwnd, mp1);
        case WM_SETFOCUS: return set_focus(hwnd, mp2);
        case WM_SETWINDOWPARAMS: return set_window_params(hwnd, msg, mp1, mp2);
        case WM_TRACKFRAME: return track_frame(hwnd, mp1);
        case WM_MOUSEMOVE: return mouse_move(hwnd, msg, mp1, mp2);
        case WM_BUTTON1DOWN: return button1_down(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP: return button1_up(hwnd, msg, mp1, mp2);
        case WM_CHAR: return key(hwnd, msg, mp1, mp2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void set_help_key_handler(HelpKeyHandler handler) { g_help_key_handler = handler; }

void register_frame(HAB hab) {
    WinRegisterClass(hab, WC_FRAME, frame_proc, CS_FRAME | CS_CLIPCHILDREN, kFrameWindowWords);
    register_title_bar(hab);
    register_frame_buttons(hab);
    register_track_outline(hab);
}

}  // namespace pm::controls
