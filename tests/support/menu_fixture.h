// What the menu tests share: a client that records what its frame passes on to it, menu
// templates built from a tree of items, the menu most tests use, and a fixture that makes frames
// with menus and injects input through pm::input, pumping the queue as a message loop would.
#pragma once

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/compositor.h"
#include "input/input.h"
#include "support/platform_fixture.h"
#include "support/screen_probe.h"

namespace menu_test {

using pm::core::Clock;
using test_support::PlatformTest;

inline constexpr PCSZ kClientClass = "MenuTest.Client";

// One message the client received.
struct Notice {
    ULONG msg;
    USHORT id;    // the low half of mp1
    USHORT flag;  // the high half of mp1 (WM_MENUSELECT) or the low half of mp2 (commands: CMDSRC_*)
    USHORT by_pointer;
    HWND window;  // mp2 as a window (WM_INITMENU, WM_MENUSELECT, WM_MENUEND)
};

inline std::vector<Notice> g_notices;
inline BOOL g_menuselect_answer = TRUE;  // what the client answers WM_MENUSELECT(TRUE) with

inline MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: {
            RECTL rect{};
            const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rect);
            WinFillRect(hps, &rect, CLR_WHITE);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_INITMENU:
        case WM_MENUEND: g_notices.push_back({msg, SHORT1FROMMP(mp1), 0, 0, HWNDFROMMP(mp2)}); return nullptr;
        case WM_MENUSELECT:
            g_notices.push_back({msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), 0, HWNDFROMMP(mp2)});
            if (SHORT2FROMMP(mp1) == 0) return nullptr;
            return g_menuselect_answer ? WinDefWindowProc(hwnd, msg, mp1, mp2) : MRFROMLONG(FALSE);
        case WM_COMMAND:
        case WM_HELP:
        case WM_SYSCOMMAND:
            g_notices.push_back({msg, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), NULLHANDLE});
            return msg == WM_SYSCOMMAND ? WinDefWindowProc(hwnd, msg, mp1, mp2) : nullptr;
        case WM_CLOSE:
        case WM_TIMER:
        case WM_BUTTON1DOWN: g_notices.push_back({msg, SHORT1FROMMP(mp1), 0, 0, NULLHANDLE}); return nullptr;
        case WM_CHAR:  // id: the character
            g_notices.push_back({msg, SHORT1FROMMP(mp2), SHORT1FROMMP(mp1), 0, NULLHANDLE});
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// ---- Templates ----

struct Item {
    USHORT style;
    USHORT attribute;
    USHORT id;
    std::string text;
    std::vector<Item> submenu;
};

inline void put_word(std::vector<std::uint8_t>& bytes, USHORT value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline std::vector<std::uint8_t> template_of(const std::vector<Item>& items) {
    std::vector<std::uint8_t> bytes;
    put_word(bytes, 0);
    put_word(bytes, 0);
    put_word(bytes, 850);
    put_word(bytes, static_cast<USHORT>(items.size()));
    for (const Item& item : items) {
        put_word(bytes, item.style);
        put_word(bytes, item.attribute);
        put_word(bytes, item.id);
        if ((item.style & MIS_SEPARATOR) == 0)
            bytes.insert(bytes.end(), item.text.c_str(), item.text.c_str() + item.text.size() + 1);
        if ((item.style & MIS_SUBMENU) != 0) {
            const std::vector<std::uint8_t> nested = template_of(item.submenu);
            bytes.insert(bytes.end(), nested.begin(), nested.end());
        }
    }
    bytes[0] = static_cast<std::uint8_t>(bytes.size() & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(bytes.size() >> 8);
    return bytes;
}

inline constexpr USHORT kSub = MIS_TEXT | MIS_SUBMENU;

// The menu most tests use: a File pull-down with a separator, a disabled item and a cascade, an
// Edit pull-down with a checked item and a help item, and a command on the bar itself.
inline std::vector<Item> test_menu() {
    return {
        {kSub,
         0,
         10006,
         "~File",
         {
             {MIS_TEXT, 0, 100, "~Open\tCtrl+O", {}},
             {MIS_SEPARATOR, 0, 101, "", {}},
             {MIS_TEXT, MIA_DISABLED, 102, "~Disabled", {}},
             {kSub, 0, 103, "~Recent", {{MIS_TEXT, 0, 110, "~One", {}}, {MIS_TEXT, 0, 111, "~Two", {}}}},
             {MIS_TEXT, 0, 10007, "E~xit\tF3", {}},
         }},
        {kSub,
         0,
         200,
         "~Edit",
         {
             {MIS_TEXT, MIA_CHECKED, 201, "~Copy", {}},
             {MIS_TEXT | MIS_HELP, 0, 202, "~Help item", {}},
         }},
        {MIS_TEXT, 0, 300, "~Now", {}},
    };
}

// ---- Asking menus ----

inline SHORT send_short(HWND menu, ULONG msg, MPARAM mp1, MPARAM mp2 = MPVOID) {
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(menu, msg, mp1, mp2)));
}
inline LONG send_long(HWND menu, ULONG msg, MPARAM mp1, MPARAM mp2 = MPVOID) {
    return static_cast<LONG>(LONGFROMMR(WinSendMsg(menu, msg, mp1, mp2)));
}
inline MENUITEM query_item(HWND menu, USHORT id, bool search = true) {
    MENUITEM item{};
    EXPECT_TRUE(send_long(menu, MM_QUERYITEM, MPFROM2SHORT(id, search), MPFROMP(&item))) << id;
    return item;
}
inline HWND pull_down_of(HWND menu, USHORT id) { return query_item(menu, id).hwndSubMenu; }
inline std::string item_text(HWND menu, USHORT id) {
    char buffer[64] = {};
    send_short(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof buffer), MPFROMP(buffer));
    return buffer;
}
inline USHORT selected_id(HWND menu, bool search = false) {
    return static_cast<USHORT>(send_short(menu, MM_QUERYSELITEMID, MPFROM2SHORT(0, search)));
}
inline std::vector<USHORT> ids_of(HWND menu) {
    std::vector<USHORT> ids;
    const SHORT count = send_short(menu, MM_QUERYITEMCOUNT, MPVOID);
    for (SHORT i = 0; i < count; ++i)
        ids.push_back(static_cast<USHORT>(send_short(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i))));
    return ids;
}

class MenuTest : public PlatformTest {
  protected:
    static constexpr LONG kX = 100, kY = 300, kCx = 400, kCy = 300;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_EQ(Clock::mode(), pm::core::ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
        ASSERT_TRUE(WinRegisterClass(hab, kClientClass, client_proc, 0, 0));
        Clock::advance(std::chrono::seconds(10));  // no double click with an earlier test's press
        pm::input::pointer_moved(POINTL{1000, 10});
        g_menuselect_answer = TRUE;
        pump();
        g_notices.clear();
    }
    void TearDown() override {
        pm::input::button_released(1);
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        pump();
        PlatformTest::TearDown();
        pm::core::Compositor::instance().flush();
        g_notices.clear();
    }

    // A frame as the loader makes one, with its client, placed; the client has the focus.
    HWND frame(ULONG flags = FCF_TITLEBAR | FCF_SYSMENU, LONG x = kX, LONG y = kY) {
        FRAMECDATA data{sizeof(FRAMECDATA), flags, 0, 0};
        const HWND hwnd =
            track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Menu test", WS_VISIBLE | FS_SIZEBORDER, 0, 0, 0, 0,
                                  NULLHANDLE, HWND_TOP, 42, &data, nullptr));
        EXPECT_NE(hwnd, NULLHANDLE);
        client = WinCreateWindow(hwnd, kClientClass, "", WS_VISIBLE, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM,
                                 FID_CLIENT, nullptr, nullptr);
        EXPECT_NE(client, NULLHANDLE);
        WinSetWindowPos(hwnd, HWND_TOP, x, y, kCx, kCy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_ACTIVATE);
        WinSetFocus(HWND_DESKTOP, client);
        pump();
        return hwnd;
    }
    // The test menu as the action bar of a new frame.
    HWND action_bar(LONG x = kX, LONG y = kY) {
        const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU, x, y);
        const std::vector<std::uint8_t> bytes = template_of(test_menu());
        const HWND menu = WinCreateMenu(hwnd, bytes.data());
        EXPECT_NE(menu, NULLHANDLE);
        pump();
        g_notices.clear();
        return menu;
    }

    void pump() { EXPECT_TRUE(test_support::pump_all(hab)) << "the queue never empties"; }

    void key(USHORT virtual_key, USHORT character = 0) {
        pm::input::key_pressed(virtual_key, 0, character);
        pm::input::key_released(virtual_key, 0, character);
        pump();
    }
    void type(char character) {
        pm::input::key_pressed(0, 0, static_cast<USHORT>(character));
        pm::input::key_released(0, 0, static_cast<USHORT>(character));
        pump();
    }
    void move_to(POINTL point) {
        pm::input::pointer_moved(point);
        pump();
    }
    void press() {
        pm::input::button_pressed(1);
        pump();
    }
    void release() {
        pm::input::button_released(1);
        pump();
    }
    // An item's rectangle on the desktop.
    static RECTL desktop_rect_of(HWND menu, USHORT id) {
        RECTL rect{};
        EXPECT_TRUE(send_long(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, TRUE), MPFROMP(&rect)));
        WinMapWindowPoints(holder_of(menu, id), HWND_DESKTOP, reinterpret_cast<POINTL*>(&rect), 2);
        return rect;
    }
    // The middle of an item, on the desktop.
    static POINTL middle_of(HWND menu, USHORT id) {
        const RECTL rect = desktop_rect_of(menu, id);
        return POINTL{(rect.xLeft + rect.xRight) / 2, (rect.yBottom + rect.yTop) / 2};
    }
    // The menu window that holds an item.
    static HWND holder_of(HWND menu, USHORT id) {
        if (send_short(menu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(id, FALSE)) != MIT_NONE) return menu;
        for (const USHORT sub : ids_of(menu)) {
            const HWND pull_down = query_item(menu, sub, false).hwndSubMenu;
            if (pull_down == NULLHANDLE) continue;
            if (const HWND found = holder_of(pull_down, id)) return found;
        }
        return NULLHANDLE;
    }

    std::vector<Notice> notices(ULONG msg) const {
        std::vector<Notice> out;
        for (const Notice& n : g_notices) {
            if (n.msg == msg) out.push_back(n);
        }
        return out;
    }
    // The menu notifications in order, as (message, id) pairs.
    static std::vector<std::pair<ULONG, USHORT>> menu_trail() {
        std::vector<std::pair<ULONG, USHORT>> trail;
        for (const Notice& n : g_notices) {
            if (n.msg == WM_INITMENU || n.msg == WM_MENUSELECT || n.msg == WM_MENUEND ||
                n.msg == WM_COMMAND || n.msg == WM_HELP) {
                trail.emplace_back(n.msg, n.id);
            }
        }
        return trail;
    }

    // Ways of choosing an item in the test menu; the notices are cleared before the last key.
    enum class How { kEnterInAPullDown, kMnemonicOfAHelpItem, kEnterOnTheBar };
    void choose(HWND menu, How how) {
        send_long(menu, MM_STARTMENUMODE, MPFROM2SHORT(FALSE, 0));
        switch (how) {
            case How::kEnterInAPullDown:
                key(VK_DOWN);
                key(VK_UP);
                g_notices.clear();
                key(VK_ENTER);
                break;
            case How::kMnemonicOfAHelpItem:
                type('e');
                g_notices.clear();
                type('h');
                break;
            case How::kEnterOnTheBar:
                key(VK_END);
                g_notices.clear();
                key(VK_ENTER);
                break;
        }
    }

    HWND client = NULLHANDLE;
};

using Trail = std::vector<std::pair<ULONG, USHORT>>;

}  // namespace menu_test
