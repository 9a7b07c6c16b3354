// The platform demonstration: a frame window (title bar, system menu, min/max buttons, sizing
// border, an action bar) whose client holds the predefined controls (a label, an entry field, a
// list box, a check box and push buttons), painted and run by the platform. "~Exit" (button or
// menu), closing the frame or closing the host window ends it; on the headless display it runs
// under a script (PM_SCRIPT), or paints once and ends.
#include <pm/pm.h>

#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace {

// Outer size of the frame, borders included. main centres it: on a 1024 x 768 screen x is (1024 -
// 380) / 2 = 322 and y is (768 - 230) / 2 = 269. The control positions in CreateControls are fixed
// numbers that have to fit the client left inside this size.
constexpr LONG kWidth = 380;
constexpr LONG kHeight = 230;
// Shared by the Exit button and the Exit menu item, so one WM_COMMAND test in fnwpDemo serves
// both.
constexpr USHORT kIdExit = 2;
constexpr USHORT kIdFileMenu = 20;
constexpr USHORT kIdEditMenu = 30;
constexpr USHORT kIdHelpMenu = 40;

// Fills the whole window, not just the invalid part, so no update rectangle is asked for. The
// begin/end pair also validates the window; without it WM_PAINT would keep coming and the headless
// peek loop in main would not run dry.
void PaintDemo(HWND hwnd) {
    RECTL rcl;
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    WinQueryWindowRect(hwnd, &rcl);
    WinFillRect(hps, &rcl, SYSCLR_DIALOGBACKGROUND);
    WinEndPaint(hps);
}

MRESULT fnwpDemo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: PaintDemo(hwnd); return nullptr;
        case WM_COMMAND:
            // The command id is the low half of mp1. Posting WM_QUIT makes WinGetMsg return FALSE,
            // so the loop in main ends and the windows are destroyed there, in order, not from
            // inside this procedure.
            if (SHORT1FROMMP(mp1) == kIdExit) WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
            return nullptr;
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The parent is also the owner, which is what brings a button's WM_COMMAND to fnwpDemo.
// HWND_BOTTOM puts each new control behind its earlier siblings, so the order of the calls is the
// tab order. Positions count from the client's bottom left corner.
HWND Control(HWND hwndParent, PCSZ pszClass, PCSZ pszText, ULONG flStyle, LONG x, LONG y, LONG cx, LONG cy,
             USHORT id) {
    return WinCreateWindow(hwndParent, pszClass, pszText, WS_VISIBLE | flStyle, x, y, cx, cy, hwndParent,
                           HWND_BOTTOM, id, nullptr, nullptr);
}

struct MenuLine {
    USHORT id;
    PCSZ text;  // nullptr for a separator
    USHORT attributes;
};

void InsertItem(HWND hwndMenu, USHORT afStyle, USHORT afAttribute, USHORT id, HWND hwndSubMenu,
                PCSZ pszText) {
    // The item can live on the stack because WinSendMsg returns only after the menu has processed
    // the message.
    MENUITEM mi{MIT_END, afStyle, afAttribute, id, hwndSubMenu, 0};
    WinSendMsg(hwndMenu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(pszText));
}

void AddPullDown(HWND hwndBar, USHORT id, PCSZ pszText, std::initializer_list<MenuLine> lines) {
    // The pull-down is made and filled first because the bar's item needs its handle. It is
    // created without WS_VISIBLE, so it stays hidden until the menu opens it.
    const HWND hwndPullDown =
        WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, hwndBar, HWND_TOP, id, nullptr, nullptr);
    for (const MenuLine& line : lines) {
        InsertItem(hwndPullDown, line.text != nullptr ? MIS_TEXT : MIS_SEPARATOR, line.attributes, line.id,
                   NULLHANDLE, line.text);
    }
    InsertItem(hwndBar, MIS_TEXT | MIS_SUBMENU, 0, id, hwndPullDown, pszText);
}

// The action bar, built item by item as a program without a menu resource does.
void CreateMenu(HWND hwndFrame) {
    // FID_MENU is the id by which the frame finds its action bar. The zero size is left for the
    // frame's layout to replace.
    const HWND hwndBar = WinCreateWindow(hwndFrame, WC_MENU, "", WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0, 0,
                                         hwndFrame, HWND_TOP, FID_MENU, nullptr, nullptr);
    AddPullDown(hwndBar, kIdFileMenu, "~File",
                {{21, "~New\tCtrl+N", 0}, {22, "~Open...", 0}, {23, nullptr, 0}, {kIdExit, "E~xit\tF3", 0}});
    AddPullDown(hwndBar, kIdEditMenu, "~Edit",
                {{31, "Cu~t\tShift+Del", MIA_DISABLED},
                 {32, "~Copy\tCtrl+Ins", 0},
                 {33, "~Paste\tShift+Ins", 0},
                 {34, nullptr, 0},
                 {35, "~Quick help", MIA_CHECKED}});
    AddPullDown(hwndBar, kIdHelpMenu, "~Help", {{41, "~Help index", 0}, {42, "~About", 0}});
    // The frame was sized and shown before the bar existed, so it must be told to lay itself out
    // again with a menu.
    WinSendMsg(hwndFrame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
}

void CreateControls(HWND hwnd) {
    Control(hwnd, WC_STATIC, "~Name:", SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, 16, 156, 60, 20, 10);
    const HWND hwndEntry =
        Control(hwnd, WC_ENTRYFIELD, "Nelk", ES_MARGIN | WS_TABSTOP | WS_GROUP, 80, 158, 180, 18, 11);
    const HWND hwndList = Control(hwnd, WC_LISTBOX, "", WS_TABSTOP | WS_GROUP, 16, 50, 160, 90, 12);
    for (PCSZ pszItem : {"Frames", "Buttons", "Entry fields", "List boxes", "Scroll bars", "Menus"}) {
        WinSendMsg(hwndList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(pszItem));
    }
    // Items count from 0, so this selects "Buttons".
    WinSendMsg(hwndList, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
    Control(hwnd, WC_BUTTON, "~Quick help", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 200, 110, 150, 20, 13);
    Control(hwnd, WC_BUTTON, "~Dialog", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP, 200, 14, 80, 26,
            1);
    // Without WS_GROUP this button belongs to the group that "~Dialog" starts, so the arrow keys
    // move between the two.
    Control(hwnd, WC_BUTTON, "~Exit", BS_PUSHBUTTON | WS_TABSTOP, 290, 14, 80, 26, kIdExit);
    WinSetFocus(HWND_DESKTOP, hwndEntry);
}

}  // namespace

int main() {
    const HAB hab = WinInitialize(0);
    if (hab == NULLHANDLE) return 0;
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "Demo", fnwpDemo, CS_SIZEREDRAW | CS_CLIPCHILDREN, 0);
    FRAMECDATA fcdata{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER, 0, 0};
    const HWND hwndFrame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Nelk platform demonstration", 0, 0, 0, 0,
                                           0, NULLHANDLE, HWND_TOP, 1, &fcdata, nullptr);
    // FID_CLIENT makes this the window that the frame fits into the space inside its borders,
    // hence the zero size here.
    const HWND hwndClient = WinCreateWindow(hwndFrame, "Demo", "", WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                            hwndFrame, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
    const LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - kWidth) / 2;
    const LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - kHeight) / 2;
    WinSetWindowPos(hwndFrame, HWND_TOP, x, y, kWidth, kHeight,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    CreateMenu(hwndFrame);
    CreateControls(hwndClient);

    // Headless without a script nothing would ever happen: paint once and end.
    const char* display = std::getenv("PM_DISPLAY");
    // The null test must come first: a string_view cannot be built from a null pointer.
    const bool headless = display != nullptr && std::string_view(display) == "headless";
    QMSG qmsg;
    if (headless && std::getenv("PM_SCRIPT") == nullptr) {
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
    } else {
        while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    }

    // Destroying the frame takes its children with it, the client and controls included. The queue
    // has to outlive the windows, and the anchor block the queue.
    WinDestroyWindow(hwndFrame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
