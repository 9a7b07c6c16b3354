// The viewer's windows: a frame with a vertical scroll bar, its client of the class
// "#HelpViewer" that shows the page, and the client's push buttons; and what the client does
// with the keys, the pointer, the scroll bar, the buttons and Close.
//
// The buttons take no focus from the pointer, so the keys always reach the client. Close (the
// frame sends its WM_CLOSE on to the client) hides the viewer: the client answers WM_CLOSE
// itself, since the default answer would end the thread's message loop.
#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

#include "controls/control_look.h"
#include "gfx/text_draw.h"
#include "help/help_viewer_state.h"
#include "pm/controls.h"

namespace pm::help {

namespace {

// Routes what reaches the client window into one ViewerState and brings the windows back in line
// with it. client_proc finds the state through the pointer in the window words and hands each
// message to a handler. Scrolling and link selection change the state here, while a change of page
// goes through show_page, go_back, follow_link and dismiss. refresh lays the text out anew and
// then corrects whatever depended on the old layout. create_windows has to run before show_windows
// or refresh can have an effect, and the state must outlive the windows because on_destroy still
// writes to it.
constexpr PCSZ kClientClass = "#HelpViewer";
constexpr ULONG kFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER | FCF_VERTSCROLL;
// Used only while the frame has no size of its own; a frame placed a second time keeps its current
// size.
constexpr LONG kFirstCx = 480, kFirstCy = 360;
constexpr LONG kButtonCy = 26;
constexpr LONG kButtonMinCx = 76;
constexpr LONG kButtonPad = 16;  // beside the text, in all
constexpr LONG kStripMargin = 6;
constexpr std::array<std::pair<USHORT, PCSZ>, 3> kButtons = {{
    {kPreviousId, "~Previous"},
    {kContentsId, "~Contents"},
    {kIndexId, "~Index"},
}};

// Null before on_create has stored the pointer and after on_destroy has cleared it.
ViewerState* state_of(HWND client) { return static_cast<ViewerState*>(WinQueryWindowPtr(client, 0)); }

HWND scroll_bar(const ViewerState& state) { return WinWindowFromID(state.frame, FID_VERTSCROLL); }

// Scroll bar positions and counts are 16-bit.
SHORT to_short(LONG value) { return static_cast<SHORT>(std::clamp<LONG>(value, 0, 0x7FFF)); }

// Returns the text with its tilde, which matches_mnemonic needs. The buffer holds 31 characters
// and the terminator, and starts zeroed so that a failed query yields an empty label.
std::string label_of(HWND button) {
    char label[32]{};
    WinQueryWindowText(button, sizeof label, label);
    return label;
}

RECTL client_rect(const ViewerState& state) {
    RECTL rect{};
    WinQueryWindowRect(state.client, &rect);
    return rect;
}

// The range ends at last_top rather than at the last line, so the slider reaches its end when the
// last lines fill the view. With 50 lines of equal height and room for 20, the range is 0 to 30
// and the thumb stands for 20 of 50.
void update_scroll_bar(const ViewerState& state) {
    const LONG view = view_height(state.client);
    const auto count = static_cast<LONG>(state.layout.lines.size());
    const HWND bar = scroll_bar(state);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(to_short(state.shown.top)),
               MPFROM2SHORT(0, to_short(state.layout.last_top(view))));
    WinSendMsg(bar, SBM_SETTHUMBSIZE,
               MPFROM2SHORT(to_short(state.layout.lines_fitting(state.shown.top, view)), to_short(count)),
               MPVOID);
}

// Clamps the wanted line, so callers may pass top - 1 or a whole page further without checking the
// ends. When the top does not change, nothing is redrawn.
void scroll_to(ViewerState& state, LONG top) {
    const LONG wanted = std::clamp<LONG>(top, 0, state.layout.last_top(view_height(state.client)));
    if (wanted == state.shown.top) return;
    state.shown.top = wanted;
    update_scroll_bar(state);
    WinInvalidateRect(state.client, nullptr, FALSE);
}

// Scrolls as little as brings the link's first line into view.
void scroll_into_view(ViewerState& state, int link) {
    const LONG line = state.layout.line_of_link(link);
    if (line < 0) return;
    const LONG view = view_height(state.client);
    if (line < state.shown.top) {
        scroll_to(state, line);
        return;
    }
    LONG top = state.shown.top;
    while (top < line && line >= top + state.layout.lines_fitting(top, view)) ++top;
    scroll_to(state, top);
}

// Tab selects the next link, Shift+Tab the previous one, each going round at the ends.
void select_link(ViewerState& state, bool forward) {
    const auto count = static_cast<int>(state.layout.links.size());
    if (count == 0) return;
    const int now = state.shown.selected;
    // With 3 links, going forward from -1 (none) gives 0 and from 2 gives 0 again; going back from
    // -1 or 0 gives 2, and from 2 gives 1.
    state.shown.selected = forward ? (now + 1) % count : (now <= 0 ? count : now) - 1;
    scroll_into_view(state, state.shown.selected);
    // Needed even after scroll_into_view, which redraws nothing when the link is already in view.
    WinInvalidateRect(state.client, nullptr, FALSE);
}

// Places the buttons from left to right, each as wide as its text needs but at least kButtonMinCx.
// A text of 50 pixels gives 76, one of 70 gives 86; after a first button of 76 the second starts
// at 8 + 76 + 8 = 92.
void layout_buttons(const ViewerState& state) {
    LONG x = kPageMargin;
    for (const HWND button : state.buttons) {
        const LONG text_cx = gfx::saturate(gfx::text_advance(gfx::system_font(), label_of(button), true));
        const LONG cx = std::max<LONG>(kButtonMinCx, text_cx + kButtonPad);
        WinSetWindowPos(button, NULLHANDLE, x, kStripMargin, cx, kButtonCy, SWP_MOVE | SWP_SIZE);
        x += cx + kPageMargin;
    }
}

// mp1 carries the state pointer that create_windows passed as control data. Answering FALSE lets
// the creation go on.
MRESULT on_create(HWND client, MPARAM mp1) {
    WinSetWindowPtr(client, 0, PVOIDFROMMP(mp1));
    return MRFROMLONG(FALSE);
}

// Clearing the window words sends any later message to the default procedure. Clearing the handles
// makes refresh, show_windows and destroy_windows return without doing anything. The state itself
// is not freed here.
MRESULT on_destroy(HWND client, ViewerState& state) {
    WinSetWindowPtr(client, 0, nullptr);
    state.client = NULLHANDLE;
    state.frame = NULLHANDLE;
    state.buttons = {};
    return nullptr;
}

MRESULT on_size(ViewerState& state) {
    refresh(state);
    return nullptr;
}

MRESULT on_vscroll(ViewerState& state, MPARAM mp2) {
    const LONG view = view_height(state.client);
    const LONG top = state.shown.top;
    switch (SHORT2FROMMP(mp2)) {
        case SB_LINEUP: scroll_to(state, top - 1); break;
        case SB_LINEDOWN: scroll_to(state, top + 1); break;
        case SB_PAGEUP: scroll_to(state, state.layout.page_up_from(top, view)); break;
        // The next page starts with the first line that did not fit on this one, so no line is
        // skipped.
        case SB_PAGEDOWN: scroll_to(state, top + state.layout.lines_fitting(top, view)); break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION: scroll_to(state, static_cast<SHORT>(SHORT1FROMMP(mp2))); break;
        default: break;
    }
    return nullptr;
}

// A character that is a button's mnemonic (with Alt or without) clicks it.
bool click_mnemonic(const ViewerState& state, USHORT character) {
    for (const HWND button : state.buttons) {
        // A disabled button, such as Previous with no page to go back to, is passed over. BM_CLICK
        // makes the button post WM_COMMAND to its owner, the client, so the page changes later, in
        // on_command.
        if (controls::matches_mnemonic(label_of(button).c_str(), character) && WinIsWindowEnabled(button)) {
            WinSendMsg(button, BM_CLICK, MPVOID, MPVOID);
            return true;
        }
    }
    return false;
}

// The keys the viewer acts on; true when it did.
bool on_virtual_key(ViewerState& state, USHORT vk, USHORT flags) {
    const LONG view = view_height(state.client);
    const LONG top = state.shown.top;
    switch (vk) {
        case VK_UP: scroll_to(state, top - 1); return true;
        case VK_DOWN: scroll_to(state, top + 1); return true;
        case VK_PAGEUP: scroll_to(state, state.layout.page_up_from(top, view)); return true;
        case VK_PAGEDOWN: scroll_to(state, top + state.layout.lines_fitting(top, view)); return true;
        case VK_HOME: scroll_to(state, 0); return true;
        case VK_END: scroll_to(state, state.layout.last_top(view)); return true;
        // Going backwards is accepted both as Tab with the Shift flag and as the separate back-tab
        // key.
        case VK_TAB: select_link(state, (flags & KC_SHIFT) == 0); return true;
        case VK_BACKTAB: select_link(state, false); return true;
        case VK_NEWLINE:
        case VK_ENTER: follow_link(state, state.shown.selected); return true;
        case VK_BACKSPACE: go_back(state); return true;
        // Esc goes back one page at a time and hides the viewer only when there is no page to go
        // back to.
        case VK_ESC:
            if (!go_back(state)) dismiss(state);
            return true;
        default: return false;
    }
}

MRESULT on_char(HWND client, ViewerState& state, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    // Releases are left to the default procedure, otherwise each key would act twice.
    if ((flags & KC_KEYUP) != 0) return WinDefWindowProc(client, WM_CHAR, mp1, mp2);
    // With Alt or Ctrl held, these keys are not the viewer's, so system combinations still reach
    // the default procedure. A key not handled here may still carry a character, which is tried as
    // a mnemonic next; Alt is allowed there, Ctrl is not.
    if ((flags & KC_VIRTUALKEY) != 0 && (flags & (KC_ALT | KC_CTRL)) == 0 &&
        on_virtual_key(state, SHORT2FROMMP(mp2), flags)) {
        return MRFROMLONG(TRUE);
    }
    const USHORT character = SHORT1FROMMP(mp2);
    if (character != 0 && (flags & KC_CTRL) == 0 && click_mnemonic(state, character)) return MRFROMLONG(TRUE);
    return WinDefWindowProc(client, WM_CHAR, mp1, mp2);
}

// A click on a link follows it; any click takes the focus to the client.
MRESULT on_button1_down(HWND client, ViewerState& state, MPARAM mp1, MPARAM mp2) {
    WinDefWindowProc(client, WM_BUTTON1DOWN, mp1, mp2);  // activates the viewer
    WinSetFocus(HWND_DESKTOP, client);
    // The message holds signed 16-bit coordinates in unsigned halves; the casts restore the sign.
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    const LONG y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    if (y < button_strip_height()) return MRFROMLONG(TRUE);
    // Window y counts up from the bottom, page y down from the top of the page. In a client 360
    // high, a click at y 300 lies 360 - 8 - 300 = 52 pixels under the margin; if the first line
    // shown has top 120, the page point is 172.
    const LONG page_y = client_rect(state).yTop - kPageMargin - y +
                        state.layout.lines[static_cast<std::size_t>(state.shown.top)].top;
    follow_link(state, state.layout.link_at(x, page_y));
    return MRFROMLONG(TRUE);
}

MRESULT on_command(ViewerState& state, MPARAM mp1) {
    switch (SHORT1FROMMP(mp1)) {
        case kPreviousId: go_back(state); break;
        // The other fields of Shown keep their defaults, so the page opens at its first line with
        // no link selected.
        case kContentsId: show_page(state, Shown{Page::contents}); break;
        case kIndexId: show_page(state, Shown{Page::index}); break;
        default: break;
    }
    return nullptr;
}

MRESULT on_close(ViewerState& state) {
    dismiss(state);
    return nullptr;
}

MRESULT client_proc(HWND client, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) return on_create(client, mp1);
    ViewerState* state = state_of(client);
    // Messages can arrive before WM_CREATE and after WM_DESTROY, when there is no state to work
    // on.
    if (state == nullptr) return WinDefWindowProc(client, msg, mp1, mp2);
    switch (msg) {
        case WM_DESTROY: return on_destroy(client, *state);
        case WM_PAINT: paint_client(client, *state); return nullptr;
        case WM_SIZE: return on_size(*state);
        case WM_VSCROLL: return on_vscroll(*state, mp2);
        case WM_CHAR: return on_char(client, *state, mp1, mp2);
        case WM_BUTTON1DOWN: return on_button1_down(client, *state, mp1, mp2);
        case WM_COMMAND: return on_command(*state, mp1);
        case WM_CLOSE: return on_close(*state);
        default: return WinDefWindowProc(client, msg, mp1, mp2);
    }
}

// The class is registered once per process, however many viewers are made; call_once also makes a
// second thread wait until the first has finished. The 8 bytes of window words hold the state
// pointer.
void register_client_class() {
    static std::once_flag registered;
    std::call_once(registered,
                   [] { WinRegisterClass(NULLHANDLE, kClientClass, client_proc, CS_SIZEREDRAW, 8); });
}

// The start of a window of size centred in low..high, kept on a screen of that length when the
// window fits on it.
LONG centred(LONG low, LONG high, LONG size, LONG screen) {
    // For an area from 500 to 700, a size of 480 and a screen of 640, the centred start is 500 -
    // 140 = 360, pulled back to 160 so that the window ends at the screen's edge. A window larger
    // than the screen starts at 0.
    return std::clamp<LONG>(low + (high - low - size) / 2, 0, std::max<LONG>(screen - size, 0));
}

// The desktop rectangle the viewer is centred in: window's while it exists, else the screen's.
RECTL placement_area(HWND window) {
    RECTL area{0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
               WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
    // The window is only remembered by its handle and may have been destroyed since.
    if (window != NULLHANDLE && WinIsWindow(NULLHANDLE, window)) {
        WinQueryWindowRect(window, &area);
        // A RECTL has the layout of two points, lower left and upper right, so both corners are
        // mapped in one call.
        WinMapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&area), 2);
    }
    return area;
}

}  // namespace

LONG button_strip_height() { return kButtonCy + 2 * kStripMargin; }

// A client 360 high leaves 360 - 38 - 8 = 314 pixels. One too low for the strip and the margin
// gives 0, not a negative height.
LONG view_height(HWND client) {
    RECTL rect{};
    WinQueryWindowRect(client, &rect);
    return std::max<LONG>(rect.yTop - button_strip_height() - kPageMargin, 0);
}

void create_windows(ViewerState& state) {
    register_client_class();
    FRAMECDATA data{sizeof(FRAMECDATA), kFrameFlags, 0, 0};
    state.frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, state.title.c_str(), FS_SIZEBORDER, 0, 0, 0, 0,
                                  state.owner, HWND_TOP, 0, &data, nullptr);
    // With no frame the handles stay null, and the other window functions then do nothing.
    if (state.frame == NULLHANDLE) return;
    state.client = WinCreateWindow(state.frame, kClientClass, "", WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                   state.frame, HWND_BOTTOM, FID_CLIENT, &state, nullptr);
    if (state.client == NULLHANDLE) return;
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        // The client is the owner as well as the parent, so the buttons' WM_COMMAND arrives in
        // client_proc.
        state.buttons[i] = WinCreateWindow(state.client, WC_BUTTON, kButtons[i].second,
                                           WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 0, 0, 0, 0,
                                           state.client, HWND_TOP, kButtons[i].first, nullptr, nullptr);
    }
    // Once is enough: the sizes depend on the labels alone, and positions count from the client's
    // lower-left corner, so resizing does not disturb them.
    layout_buttons(state);
}

// Destroying the frame takes the client and its buttons with it and runs on_destroy on the way.
void destroy_windows(ViewerState& state) {
    if (state.frame != NULLHANDLE && WinIsWindow(NULLHANDLE, state.frame)) WinDestroyWindow(state.frame);
}

void show_windows(ViewerState& state) {
    if (state.frame == NULLHANDLE) return;
    // Without the move and size flags the position and size passed below are ignored, so a viewer
    // already placed reappears where the user left it.
    ULONG flags = SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER;
    LONG x = 0, y = 0;
    LONG cx = kFirstCx, cy = kFirstCy;
    if (!state.placed) {
        // Placed again (place_over), it keeps the size it has by then.
        SWP swp{};
        if (WinQueryWindowPos(state.frame, &swp) && swp.cx > 0 && swp.cy > 0) {
            cx = swp.cx;
            cy = swp.cy;
        }
        const RECTL area = placement_area(state.relative);
        x = centred(area.xLeft, area.xRight, cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
        y = centred(area.yBottom, area.yTop, cy, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
        flags |= SWP_MOVE | SWP_SIZE;
        state.placed = true;
    }
    WinSetWindowPos(state.frame, HWND_TOP, x, y, cx, cy, flags);
}

void refresh(ViewerState& state) {
    if (state.client == NULLHANDLE) return;
    // The layout comes first, since the limits for the top line and the selection are read from
    // it. A wider client can need fewer lines, which may leave the old top past the new last_top.
    state.layout = lay_out(state.text, client_rect(state).xRight - kPageMargin);
    const LONG view = view_height(state.client);
    state.shown.top = std::clamp<LONG>(state.shown.top, 0, state.layout.last_top(view));
    if (state.shown.selected >= static_cast<int>(state.layout.links.size())) state.shown.selected = -1;
    update_scroll_bar(state);
    WinEnableWindow(WinWindowFromID(state.client, kPreviousId), state.back.empty() ? FALSE : TRUE);
    WinInvalidateRect(state.client, nullptr, FALSE);
}

}  // namespace pm::help
