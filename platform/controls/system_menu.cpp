// The frame's system menu: a title-bar button (FID_SYSMENU) whose one item, SC_SYSMENU, owns the
// pull-down of the window commands, in the platform's order. The pull-down's items are
// system commands: choosing one posts WM_SYSCOMMAND to the frame. Before the pull-down opens,
// the frame greys out what cannot be done in the window's present state.
#include <array>

#include "controls/frame.h"

namespace pm::controls {

namespace {

struct SystemItem {
    USHORT id;  // 0 for a separator
    PCSZ text;
};

// Hide and the window list need the shell's window list, which this platform does not have;
// they are there, in their place, and stay greyed out.
constexpr std::array<SystemItem, 10> kSystemItems{{
    {SC_RESTORE, "~Restore\tAlt+F5"},
    {SC_MOVE, "~Move\tAlt+F7"},
    {SC_SIZE, "~Size\tAlt+F8"},
    {SC_MINIMIZE, "Mi~nimize\tAlt+F9"},
    {SC_MAXIMIZE, "Ma~ximize\tAlt+F10"},
    {SC_HIDE, "~Hide"},
    {0, nullptr},
    {SC_CLOSE, "~Close\tAlt+F4"},
    {0, nullptr},
    {SC_TASKMANAGER, "~Window list"},
}};

void insert(HWND menu, SHORT position, USHORT style, USHORT id, HWND submenu, PCSZ text) {
    MENUITEM item{position, style, 0, id, submenu, 0};
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(text));
}

void enable(HWND pull_down, USHORT id, bool enabled) {
    WinSendMsg(pull_down, MM_SETITEMATTR, MPFROM2SHORT(id, FALSE),
               MPFROM2SHORT(MIA_DISABLED, enabled ? 0 : MIA_DISABLED));
}

}  // namespace

HWND create_system_menu(HWND frame) {
    const HWND menu = WinCreateWindow(frame, WC_MENU, "", WS_VISIBLE | MS_TITLEBUTTON, 0, 0, 0, 0, frame,
                                      HWND_TOP, FID_SYSMENU, nullptr, nullptr);
    if (menu == NULLHANDLE) return NULLHANDLE;
    const HWND pull_down = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, menu, HWND_TOP,
                                           SC_SYSMENU, nullptr, nullptr);
    if (pull_down == NULLHANDLE) return menu;
    for (const SystemItem& item : kSystemItems) {
        if (item.id == 0) {
            insert(pull_down, MIT_END, MIS_SEPARATOR, 0, NULLHANDLE, nullptr);
        } else {
            insert(pull_down, MIT_END, MIS_TEXT | MIS_SYSCOMMAND, item.id, NULLHANDLE, item.text);
        }
    }
    insert(menu, MIT_END, MIS_BITMAP | MIS_SUBMENU | MIS_SYSCOMMAND, SC_SYSMENU, pull_down, nullptr);
    return menu;
}

void update_system_menu(HWND frame, const Frame& state, HWND pull_down) {
    const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    const bool minimized = (style & WS_MINIMIZED) != 0, maximized = (style & WS_MAXIMIZED) != 0;
    const bool normal = !minimized && !maximized;
    enable(pull_down, SC_RESTORE, !normal);
    enable(pull_down, SC_MOVE, !maximized);
    enable(pull_down, SC_SIZE, normal && (style & FS_SIZEBORDER) != 0);
    enable(pull_down, SC_MINIMIZE, !minimized && (state.create_flags & FCF_MINBUTTON) != 0);
    enable(pull_down, SC_MAXIMIZE, !maximized && (state.create_flags & FCF_MAXBUTTON) != 0);
    enable(pull_down, SC_HIDE, false);
    enable(pull_down, SC_TASKMANAGER, false);
}

}  // namespace pm::controls
