// The frame window: which frame controls its flags create; where its controls go for each kind
// of border; minimising, maximising and restoring with the restore words kept; SC_CLOSE and the
// commands a frame passes on to its client; moving by the title bar and sizing by the border,
// with the pointer and with the keyboard; the active and the inactive title bar on the screen.
//
// Frames are top-level windows created as the loader creates them (no size, then a client with
// the id FID_CLIENT, then placed), so the layout seen is the one WM_SIZE makes. Input is injected
// through pm::input and the queue pumped as a message loop would.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "core/clock.h"
#include "core/compositor.h"
#include "gfx/colors.h"
#include "input/input.h"
#include "support/platform_fixture.h"

namespace {

using pm::core::Clock;
using pm::core::Compositor;
using test_support::PlatformTest;

// SetUp registers client_proc under this name. Besides the clients, the layout test uses the class
// for a plain window in the action bar's place.
constexpr PCSZ kClientClass = "FrameTest.Client";
// The client fills itself with this, so a screen pixel of this colour shows that nothing has been
// drawn over the client there.
constexpr LONG kClientColor = CLR_WHITE;
// A value no default handling is likely to give, so a sender that gets it back knows the client's
// own answer came through the frame.
const MRESULT kClientAnswer = MRFROMLONG(0x5A5A);

// One message as client_proc got it. The window is not kept, so with two frames open the records
// do not tell their clients apart.
struct Received {
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};
// Global because a window procedure has no way to the fixture object. It grows in order of
// arrival; SetUp and TearDown empty it, and a test clears it again before the step whose messages
// it counts.
std::vector<Received> g_received;

// Records the messages the tests ask about and otherwise behaves as a plain window. What it
// returns matters as much as what it records: the answered messages stop here, while the others go
// on to the default procedure.
MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: {
            RECTL rect{};
            const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rect);
            WinFillRect(hps, &rect, kClientColor);
            WinEndPaint(hps);
            return nullptr;
        }
        // These stop here without default handling. For WM_CLOSE that means nothing is destroyed,
        // which lets a test see that the frame leaves the decision to its client.
        case WM_CLOSE:
        case WM_COMMAND:
        case WM_HELP:
        case WM_CONTROL:
        case WM_MENUSELECT:
        case WM_MENUEND:
        case WM_INITMENU: g_received.push_back({msg, mp1, mp2}); return kClientAnswer;
        case WM_SYSCOMMAND:
            g_received.push_back({msg, mp1, mp2});
            return WinDefWindowProc(hwnd, msg, mp1, mp2);  // gives it back to the frame
        // Kept so that the sizing test can count how many size changes one drag costs the client.
        case WM_SIZE: g_received.push_back({msg, mp1, mp2}); return WinDefWindowProc(hwnd, msg, mp1, mp2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Reads one screen pixel as 0xRRGGBB from desktop coordinates. The flush comes first so that
// painting still pending is in the image before it is read.
ULONG screen_pixel(LONG x, LONG y) {
    Compositor::instance().flush();
    cairo_surface_t* screen = Compositor::instance().screen();
    cairo_surface_flush(screen);
    // Desktop y counts up from the bottom, image rows count down from the top. On a screen 768
    // high, y = 0 is row 767 and y = 767 is row 0.
    const int row = static_cast<int>(Compositor::instance().height() - 1 - y);
    // The stride is in bytes and may include padding, so the row is found on the byte pointer, and
    // only then is the row read as 32-bit pixels.
    const unsigned char* data =
        cairo_image_surface_get_data(screen) + row * cairo_image_surface_get_stride(screen);
    // The mask drops the top byte, which holds no colour, so the result can be compared with
    // rgb().
    return reinterpret_cast<const std::uint32_t*>(data)[x] & 0xFFFFFFu;
}

// Turns a CLR_ or SYSCLR_ value into the form screen_pixel() returns, so tests name the colour by
// its role and not by a fixed number.
ULONG rgb(LONG color) { return pm::gfx::rgb_of(color); }
LONG sys(LONG id) { return WinQuerySysValue(HWND_DESKTOP, id); }

// The position is relative to the parent: desktop coordinates for a frame, frame coordinates for
// its controls and client.
SWP pos_of(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp;
}

// The right and top edges are the first column and row outside the window: a frame at 100, 120 of
// 320 by 220 gives {100, 120, 420, 340}.
RECTL rect_of(HWND hwnd) {
    const SWP swp = pos_of(hwnd);
    return RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
}

// Compares the sides one by one without stopping, so a failure shows which sides are off, and the
// text says which window was meant.
void expect_rect(HWND hwnd, const RECTL& want, const char* what) {
    const RECTL got = rect_of(hwnd);
    EXPECT_EQ(got.xLeft, want.xLeft) << what;
    EXPECT_EQ(got.yBottom, want.yBottom) << what;
    EXPECT_EQ(got.xRight, want.xRight) << what;
    EXPECT_EQ(got.yTop, want.yTop) << what;
}

// Returns copies in order of arrival, which stay usable after g_received is cleared.
std::vector<Received> received(ULONG msg) {
    std::vector<Received> out;
    for (const Received& r : g_received) {
        if (r.msg == msg) out.push_back(r);
    }
    return out;
}

// Each test runs on a virtual clock and a queue that the test itself empties. Input only has an
// effect once pump() has dispatched it, so the helpers below pump after each step they inject.
class FrameTest : public PlatformTest {
  protected:
    // The left and bottom leave room for the drags to the left and downwards, and the four numbers
    // differ so that swapped coordinates show up in a failed check.
    static constexpr LONG kX = 100, kY = 120, kCx = 320, kCy = 220;

    void SetUp() override {
        // A fatal failure inside the base SetUp only returns from that function; the wrapper makes
        // this one stop too, before hab is used.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_EQ(Clock::mode(), pm::core::ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
        pm::controls::register_frame(hab);
        ASSERT_TRUE(WinRegisterClass(hab, kClientClass, client_proc, 0, 0));
        Clock::advance(std::chrono::seconds(10));  // no double click with an earlier test's press
        // Parks the pointer in a corner clear of where the frames are placed, so a new frame does
        // not open under it.
        pm::input::pointer_moved(POINTL{1000, 10});
        pump();
        g_received.clear();
    }
    // A test that stopped at a failed ASSERT may have left the button down or the capture taken.
    // Both are undone and pumped while the windows still exist, before the base class cleans up.
    // The records are emptied last, after any message the cleanup sends to client_proc.
    void TearDown() override {
        pm::input::button_released(1);
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        pump();
        PlatformTest::TearDown();
        Compositor::instance().flush();
        g_received.clear();
    }

    // A frame made as the loader makes one: no size, then its client, then its place.
    HWND frame(ULONG flags, ULONG style = FS_SIZEBORDER, bool with_client = true, PCSZ title = "Frame test",
               LONG x = kX, LONG y = kY) {
        // The FCF_ flags travel in the control data, the FS_ ones in the window style. A border
        // can be asked for in either place, which the layout test makes use of.
        FRAMECDATA data{sizeof(FRAMECDATA), flags, 0, 0};
        const HWND hwnd = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, title, WS_VISIBLE | style, 0, 0, 0, 0,
                                                NULLHANDLE, HWND_TOP, 42, &data, nullptr));
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function returning void
        // and this one returns the handle.
        EXPECT_NE(hwnd, NULLHANDLE);
        if (with_client) {
            EXPECT_NE(WinCreateWindow(hwnd, kClientClass, "", WS_VISIBLE, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM,
                                      FID_CLIENT, nullptr, nullptr),
                      NULLHANDLE);
        }
        // Only here does the frame get a size, going from nothing to kCx by kCy, so the controls
        // and the client get their places now. Callers may choose x and y, but the size is the
        // same for them all.
        WinSetWindowPos(hwnd, HWND_TOP, x, y, kCx, kCy, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
        pump();
        return hwnd;
    }

    // Dispatches until the queue is empty. The count is bounded so that windows which keep posting
    // to each other fail the test instead of hanging it.
    void pump() {
        QMSG qmsg{};
        for (int i = 0; i < 10'000; ++i) {
            // No window and a message range of 0 to 0 mean no filter: whatever is queued is taken,
            // and taken off the queue.
            if (!WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) return;
            WinDispatchMsg(hab, &qmsg);
        }
        ADD_FAILURE() << "the queue never empties";
    }

    // Desktop coordinates of a point of a frame control (or of the frame itself).
    static POINTL on_desktop(HWND hwnd, LONG x, LONG y) {
        // With the frame at 100, 120, its point 1, 110 becomes 101, 230. The answer holds only
        // while the window stays put, so callers ask again after moving it.
        POINTL point{x, y};
        WinMapWindowPoints(hwnd, HWND_DESKTOP, &point, 1);
        return point;
    }
    void move_to(POINTL desktop) {
        pm::input::pointer_moved(desktop);
        pump();
    }
    // Moves to the start first so that the press lands there, then goes by way of the halfway
    // point, so the target sees more than one move. The last step uses the whole distance: a dy of
    // 25 goes to 12 and then to 25, and the rounding leaves no trace.
    void drag(POINTL from, LONG dx, LONG dy) {
        move_to(from);
        pm::input::button_pressed(1);
        pump();
        move_to(POINTL{from.x + dx / 2, from.y + dy / 2});
        move_to(POINTL{from.x + dx, from.y + dy});
        pm::input::button_released(1);
        pump();
    }
    // The press is dispatched before the release is injected, so whatever the window sets up on
    // the press, such as the capture, is in place when the release arrives.
    void click(POINTL at) {
        move_to(at);
        pm::input::button_pressed(1);
        pump();
        pm::input::button_released(1);
        pump();
    }
    // Scan code and character are both 0, so the key can be recognised by its virtual key alone.
    // Keys typed as characters are injected by the tests directly.
    void key(USHORT vk) {
        pm::input::key_pressed(vk, 0, 0);
        pm::input::key_released(vk, 0, 0);
        pump();
    }
    // key() pumps before Alt goes up, so the key is handled while Alt is still down.
    void alt_key(USHORT vk) {
        pm::input::key_pressed(VK_ALT, 0x38, 0);
        key(vk);
        pm::input::key_released(VK_ALT, 0x38, 0);
        pump();
    }
    // Sent and not posted, so the window has answered before the pump, which then takes care of
    // anything the command left in the queue. The second parameter says that it came neither from
    // a menu nor from the pointer.
    void syscommand(HWND hwnd, USHORT command) {
        WinSendMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        pump();
    }
};

// Gives NULLHANDLE when the frame has no child with that id, which the creation test relies on.
HWND child(HWND frame, USHORT id) { return WinWindowFromID(frame, id); }

// --- frame controls ---------------------------------------------------------------------------

TEST_F(FrameTest, CreatesTheFrameControlsItsFlagsAskFor) {
    // SetUp registers only the frame, and the cases with scroll bars need their class to exist
    // before the frame creates them.
    pm::controls::register_scroll_bar(hab);
    // The ids are the exact set expected: one too many fails as well as one too few.
    struct Case {
        ULONG flags;
        std::set<USHORT> ids;
    };
    const Case cases[] = {
        {0, {}},
        {FCF_TITLEBAR, {FID_TITLEBAR}},
        {FCF_SYSMENU, {FID_SYSMENU}},
        {FCF_TITLEBAR | FCF_SYSMENU, {FID_TITLEBAR, FID_SYSMENU}},
        {FCF_MINBUTTON, {FID_MINMAX}},
        {FCF_MAXBUTTON, {FID_MINMAX}},
        {FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX, {FID_TITLEBAR, FID_SYSMENU, FID_MINMAX}},
        {FCF_VERTSCROLL, {FID_VERTSCROLL}},
        {FCF_VERTSCROLL | FCF_HORZSCROLL, {FID_VERTSCROLL, FID_HORZSCROLL}},
        // Menus, icons and accelerators come from whoever creates the frame.
        {FCF_MENU | FCF_ICON | FCF_ACCELTABLE | FCF_TASKLIST, {}},
    };
    // Every id is looked for in every case, including FID_MENU, which no case expects.
    const USHORT all[] = {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, FID_MENU, FID_VERTSCROLL, FID_HORZSCROLL};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        // Made without a client, so that the count asked for below is the number of frame controls
        // alone.
        const HWND hwnd = frame(c.flags, FS_SIZEBORDER, false);
        for (const USHORT id : all) {
            const HWND control = child(hwnd, id);
            EXPECT_EQ(control != NULLHANDLE, c.ids.count(id) == 1) << "id 0x" << std::hex << id;
            if (control != NULLHANDLE) {
                // Controls send their notifications to the owner, so it has to be the frame for
                // their commands to arrive there.
                EXPECT_EQ(WinQueryWindow(control, QW_OWNER), hwnd);
            }
        }
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(hwnd, WM_QUERYFRAMECTLCOUNT, MPVOID, MPVOID)), c.ids.size());
        WinDestroyWindow(hwnd);
    }
}

TEST_F(FrameTest, TitleBarShowsTheFrameTextAndFollowsIt) {
    const HWND hwnd = frame(FCF_TITLEBAR, FS_SIZEBORDER, true, "First title");
    char text[64] = {};
    WinQueryWindowText(child(hwnd, FID_TITLEBAR), sizeof text, text);
    EXPECT_STREQ(text, "First title");
    // There is no pump before the next query: the title bar must have the new text by the time
    // this call returns.
    WinSetWindowText(hwnd, "Second title");
    WinQueryWindowText(child(hwnd, FID_TITLEBAR), sizeof text, text);
    EXPECT_STREQ(text, "Second title");
}

TEST_F(FrameTest, KeepsTheIconItIsGiven) {
    const HWND hwnd = frame(FCF_TITLEBAR);
    // Before one is set, the answer is no icon and not some default.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_QUERYICON, MPVOID, MPVOID)), NULLHANDLE);
    // FALSE asks for the system's own pointer and not a copy, so the test has nothing to destroy
    // afterwards.
    const HPOINTER icon = WinQuerySysPointer(HWND_DESKTOP, SPTR_APPICON, FALSE);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(hwnd, WM_SETICON, MPFROMLONG(icon), MPVOID)));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_QUERYICON, MPVOID, MPVOID)), icon);
}

// --- layout -----------------------------------------------------------------------------------

TEST_F(FrameTest, LaysOutTitleRowAndClientInsideEachKindOfBorder) {
    // Each border is asked for once by style and once by create flag where both exist, and must
    // give the same layout either way.
    struct Case {
        const char* name;
        ULONG style;
        ULONG flags;
        LONG border;
    };
    const Case cases[] = {
        {"FS_SIZEBORDER", FS_SIZEBORDER, 0, sys(SV_CXSIZEBORDER)},
        {"FCF_SIZEBORDER", 0, FCF_SIZEBORDER, sys(SV_CXSIZEBORDER)},
        {"FS_DLGBORDER", FS_DLGBORDER, 0, sys(SV_CXDLGFRAME)},
        {"FCF_DLGBORDER", 0, FCF_DLGBORDER, sys(SV_CXDLGFRAME)},
        {"FS_BORDER", FS_BORDER, 0, sys(SV_CXBORDER)},
        {"no border", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | c.flags, c.style);
        // One width serves for all four sides, and the system menu is as wide as the title row is
        // high. With a border of 4 and a row of 20, say, row_bottom is 220 - 4 - 20 = 196 and the
        // system menu is {4, 196, 24, 216}.
        const LONG b = c.border, row = sys(SV_CYTITLEBAR), buttons = 2 * sys(SV_CXMINMAXBUTTON);
        const LONG row_bottom = kCy - b - row;
        expect_rect(child(hwnd, FID_SYSMENU), RECTL{b, row_bottom, b + row, kCy - b}, "system menu");
        expect_rect(child(hwnd, FID_MINMAX), RECTL{kCx - b - buttons, row_bottom, kCx - b, kCy - b},
                    "min/max");
        // The title bar gets what the system menu and the two buttons leave of the row, with its
        // edges on theirs, so there is neither gap nor overlap.
        expect_rect(child(hwnd, FID_TITLEBAR), RECTL{b + row, row_bottom, kCx - b - buttons, kCy - b},
                    "title bar");
        expect_rect(child(hwnd, FID_CLIENT), RECTL{b, b, kCx - b, row_bottom}, "client");
        WinDestroyWindow(hwnd);
    }
}

TEST_F(FrameTest, PutsMenuBelowTitleAndScrollBarsBesideTheClient) {
    pm::controls::register_scroll_bar(hab);
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_VERTSCROLL | FCF_HORZSCROLL);
    // The action bar is made by whoever loads the menu; WM_UPDATEFRAME lays it out.
    ASSERT_NE(WinCreateWindow(hwnd, kClientClass, "", WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP, FID_MENU,
                              nullptr, nullptr),
              NULLHANDLE);
    // The window made above has no size until this message tells the frame that its menu has
    // changed. There is no pump afterwards, so the new layout must be done when the call returns.
    WinSendMsg(hwnd, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
    // Heights are taken from the top down: border, title row, menu. The client gets what is then
    // left above the horizontal scroll bar.
    const LONG b = sys(SV_CXSIZEBORDER), title_bottom = kCy - b - sys(SV_CYTITLEBAR);
    const LONG menu_bottom = title_bottom - sys(SV_CYMENU);
    // The vertical bar starts at hy and the horizontal one ends at vx, so the square where they
    // would meet in the lower right belongs to neither.
    const LONG vx = kCx - b - sys(SV_CXVSCROLL), hy = b + sys(SV_CYHSCROLL);
    expect_rect(child(hwnd, FID_TITLEBAR), RECTL{b, title_bottom, kCx - b, kCy - b}, "title bar");
    expect_rect(child(hwnd, FID_MENU), RECTL{b, menu_bottom, kCx - b, title_bottom}, "menu");
    expect_rect(child(hwnd, FID_VERTSCROLL), RECTL{vx, hy, kCx - b, menu_bottom}, "vertical scroll bar");
    expect_rect(child(hwnd, FID_HORZSCROLL), RECTL{b, b, vx, hy}, "horizontal scroll bar");
    expect_rect(child(hwnd, FID_CLIENT), RECTL{b, hy, vx, menu_bottom}, "client");
    // The client counts too: title bar, menu, two scroll bars and client make five.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(hwnd, WM_QUERYFRAMECTLCOUNT, MPVOID, MPVOID)), 5u);
}

// --- minimise, maximise, restore ----------------------------------------------------------------

TEST_F(FrameTest, MinimiseAndMaximiseKeepTheRestorePlace) {
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX);
    const HWND title = child(hwnd, FID_TITLEBAR);
    struct Case {
        USHORT command;
        ULONG state;
    };
    // Each round ends with SC_RESTORE, so the second also starts from the normal place.
    for (const Case c : {Case{SC_MINIMIZE, WS_MINIMIZED}, Case{SC_MAXIMIZE, WS_MAXIMIZED}}) {
        SCOPED_TRACE(c.command == SC_MINIMIZE ? "minimise" : "maximise");
        syscommand(hwnd, c.command);
        // Comparing both bits at once also checks that the other state is not set.
        EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED), c.state);
        // The restore words keep the place from before the command, 100, 120, 320 and 220,
        // although the window itself now has another size.
        EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_XRESTORE), kX);
        EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_YRESTORE), kY);
        EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_CXRESTORE), kCx);
        EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_CYRESTORE), kCy);
        EXPECT_NE(pos_of(hwnd).cx, kCx);
        EXPECT_EQ(WinIsWindowVisible(title), c.state == WS_MAXIMIZED)
            << "frame controls hidden while minimised";
        if (c.state == WS_MAXIMIZED) {
            // The width is that of the screen with the borders counted in.
            EXPECT_EQ(pos_of(hwnd).cx, sys(SV_CXSCREEN));
        }
        syscommand(hwnd, SC_RESTORE);
        EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED), 0u);
        expect_rect(hwnd, RECTL{kX, kY, kX + kCx, kY + kCy}, "restored");
        EXPECT_TRUE(WinIsWindowVisible(title));
    }
}

TEST_F(FrameTest, MinMaxButtonsMinimiseMaximiseAndRestore) {
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_MINMAX);
    const HWND buttons = child(hwnd, FID_MINMAX);
    // The control holds two buttons of equal width side by side, minimise on the left. Half a
    // width is the middle of the first, one and a half widths the middle of the second.
    const LONG width = sys(SV_CXMINMAXBUTTON), mid = sys(SV_CYTITLEBAR) / 2;
    click(on_desktop(buttons, width + width / 2, mid));  // maximise
    EXPECT_TRUE(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MAXIMIZED);
    // The point is worked out again because maximising has moved the control; the same place in it
    // now restores.
    click(on_desktop(buttons, width + width / 2, mid));  // now the restore button
    EXPECT_FALSE(WinQueryWindowULong(hwnd, QWL_STYLE) & (WS_MAXIMIZED | WS_MINIMIZED));
    expect_rect(hwnd, RECTL{kX, kY, kX + kCx, kY + kCy}, "restored");
    click(on_desktop(buttons, width / 2, mid));  // minimise
    EXPECT_TRUE(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED);
    // Pressed on a button and released off it: nothing happens.
    syscommand(hwnd, SC_RESTORE);
    // The restore just before is needed because the controls are hidden while the frame is
    // minimised, and there would be no button to press.
    move_to(on_desktop(buttons, width / 2, mid));
    pm::input::button_pressed(1);
    pump();
    // The middle of the frame is well off the button. That the press ends there without a command
    // must not keep the button from giving up the capture, which is checked last.
    move_to(on_desktop(hwnd, kCx / 2, kCy / 2));
    pm::input::button_released(1);
    pump();
    EXPECT_FALSE(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(FrameTest, AltFunctionKeysAreTheSystemCommands) {
    // Without a client the frame itself takes the focus, so the keys reach it directly. The way
    // through a client is tested with Alt+F4 below.
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_MINMAX, FS_SIZEBORDER, false);
    WinSetFocus(HWND_DESKTOP, hwnd);
    pump();
    // Alt+F10 maximises, Alt+F9 minimises and Alt+F5 restores. Alt+F5 is tried from both states,
    // and only the last one checks the place.
    alt_key(VK_F10);
    EXPECT_TRUE(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MAXIMIZED);
    alt_key(VK_F5);
    EXPECT_FALSE(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MAXIMIZED);
    alt_key(VK_F9);
    EXPECT_TRUE(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED);
    alt_key(VK_F5);
    expect_rect(hwnd, RECTL{kX, kY, kX + kCx, kY + kCy}, "restored");
}

// --- closing and commands -------------------------------------------------------------------------

TEST_F(FrameTest, CloseReachesTheClientAsWmClose) {
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU);
    syscommand(hwnd, SC_CLOSE);
    // Exactly one: the frame turns the command into a single WM_CLOSE. client_proc answers it
    // without destroying anything, so the frame must still be there.
    EXPECT_EQ(received(WM_CLOSE).size(), 1u);
    EXPECT_TRUE(WinIsWindow(hab, hwnd)) << "the client decides";
    // Alt+F4 with the focus in the client.
    g_received.clear();
    // The key now arrives at the client first, which does not handle it and leaves it to the
    // default procedure to get it to the frame.
    WinSetFocus(HWND_DESKTOP, child(hwnd, FID_CLIENT));
    pump();
    alt_key(VK_F4);
    EXPECT_EQ(received(WM_CLOSE).size(), 1u);
}

TEST_F(FrameTest, CloseDestroysAFrameWithoutClient) {
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU, FS_DLGBORDER, false);
    syscommand(hwnd, SC_CLOSE);
    // With no client to ask, the frame destroys itself. The handle is stale from here on and is
    // only good for asking whether it is still a window.
    EXPECT_FALSE(WinIsWindow(hab, hwnd));
}

TEST_F(FrameTest, PassesControlAndMenuMessagesToTheClient) {
    const HWND hwnd = frame(FCF_TITLEBAR);
    const ULONG messages[] = {WM_COMMAND, WM_HELP, WM_CONTROL, WM_MENUSELECT, WM_MENUEND, WM_INITMENU};
    for (const ULONG msg : messages) {
        SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << msg);
        g_received.clear();
        // The message number goes into the high word, so the parameters differ from round to round
        // and those of an earlier message could not pass for these.
        const MPARAM mp1 = MPFROM2SHORT(0x1234, msg), mp2 = MPFROM2SHORT(CMDSRC_MENU, TRUE);
        // The frame must hand back the client's answer as it is, besides delivering the message
        // once with both parameters unchanged.
        EXPECT_EQ(WinSendMsg(hwnd, msg, mp1, mp2), kClientAnswer);
        ASSERT_EQ(g_received.size(), 1u);
        EXPECT_EQ(g_received[0].msg, msg);
        EXPECT_EQ(g_received[0].mp1, mp1);
        EXPECT_EQ(g_received[0].mp2, mp2);
    }
}

TEST_F(FrameTest, SystemCommandsTravelBetweenClientAndFrame) {
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_MINMAX);
    // One the frame does not know goes to the client once, and back without looping.
    WinSendMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(0x7123), MPVOID);
    // client_proc records the command and gives it to the default procedure, which returns it to
    // the frame. If the frame then sent it down again, there would be a second record here.
    ASSERT_EQ(received(WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(received(WM_SYSCOMMAND)[0].mp1), 0x7123);
    // The client's default gives the frame's own commands to the frame.
    syscommand(child(hwnd, FID_CLIENT), SC_MINIMIZE);
    EXPECT_TRUE(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED);
}

// --- the system menu and the action bar -------------------------------------------------------

// A menu template with one action-bar item, "~File" (10006), whose pull-down holds "~Exit" (10007).
std::vector<unsigned char> file_menu_template() {
    // Built byte by byte, each length filled in once its contents are known. The outer header
    // takes bytes 0 to 7 and the File item 8 to 19; the pull-down starts at 20 and is 8 + 6 + 9 =
    // 23 bytes long, which makes 43 for the whole.
    std::vector<unsigned char> bytes;
    // Low byte first: 10006 is 0x2716 and is stored as 0x16, 0x27.
    const auto word = [&](USHORT value) {
        bytes.push_back(static_cast<unsigned char>(value & 0xFF));
        bytes.push_back(static_cast<unsigned char>(value >> 8));
    };
    // The one added to the length takes the closing zero along, which ends the text in the
    // template.
    const auto text = [&](const char* s) {
        bytes.insert(bytes.end(), s, s + std::char_traits<char>::length(s) + 1);
    };
    // Writes 0 where the length belongs and returns the place as an index. A pointer would not do,
    // since the vector may move its bytes as it grows.
    const auto header = [&](USHORT items) {
        const std::size_t at = bytes.size();
        word(0), word(0), word(850), word(items);
        return at;
    };
    // The length runs from the header to the present end, so this has to be called right after the
    // last byte of that menu.
    const auto close = [&](std::size_t at) {
        const auto cb = static_cast<USHORT>(bytes.size() - at);
        bytes[at] = static_cast<unsigned char>(cb & 0xFF);
        bytes[at + 1] = static_cast<unsigned char>(cb >> 8);
    };
    const std::size_t top = header(1);
    word(MIS_TEXT | MIS_SUBMENU), word(0), word(10006), text("~File");
    // The pull-down's template follows directly on the text of the item that opens it. It is
    // closed before the outer one, whose length includes it.
    const std::size_t pull_down = header(1);
    word(MIS_TEXT), word(0), word(10007), text("~Exit\tF3");
    close(pull_down);
    close(top);
    return bytes;
}

// The system menu control is itself a menu with one item of interest, SC_SYSMENU, and the
// pull-down is that item's submenu. NULLHANDLE means the item was not found.
HWND system_pull_down(HWND frame) {
    MENUITEM item{};
    const HWND system_menu = child(frame, FID_SYSMENU);
    if (!WinSendMsg(system_menu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&item)))
        return NULLHANDLE;
    return item.hwndSubMenu;
}

// Asks for the disabled attribute alone; the item is enabled when that bit comes back clear.
bool item_enabled(HWND menu, USHORT id) {
    return (SHORT1FROMMR(
                WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE), MPFROMSHORT(MIA_DISABLED))) &
            MIA_DISABLED) == 0;
}

TEST_F(FrameTest, SystemMenuHoldsTheWindowCommandsInTheirOrder) {
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX);
    const HWND pull_down = system_pull_down(hwnd);
    ASSERT_NE(pull_down, NULLHANDLE);
    EXPECT_EQ(WinQueryWindowUShort(pull_down, QWS_ID), SC_SYSMENU);
    // The two zeros are items too and take up positions, so the count is ten with only eight
    // commands.
    const std::vector<USHORT> expected = {SC_RESTORE, SC_MOVE, SC_SIZE,  SC_MINIMIZE, SC_MAXIMIZE,
                                          SC_HIDE,    0,       SC_CLOSE, 0,           SC_TASKMANAGER};
    // Asks the menu afresh at each call, so the same function serves before and after the
    // deletions.
    const auto ids = [&] {
        std::vector<USHORT> out;
        const auto count = SHORT1FROMMR(WinSendMsg(pull_down, MM_QUERYITEMCOUNT, MPVOID, MPVOID));
        for (USHORT position = 0; position < count; ++position) {
            out.push_back(
                SHORT1FROMMR(WinSendMsg(pull_down, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), MPVOID)));
        }
        return out;
    };
    EXPECT_EQ(ids(), expected);
    // Walking back from the last position and deleting all but Move and Close by id leaves those
    // two, as a program trims the menu of a dialog.
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass runs over the two items left by the first and must change nothing.
        const std::vector<USHORT> before = ids();
        // Going backwards, a deletion does not shift the positions still to be visited. The
        // counter is signed so that it can pass below 0 and end the loop.
        for (auto position = static_cast<SHORT>(before.size() - 1); position >= 0; --position) {
            const auto id =
                SHORT1FROMMR(WinSendMsg(pull_down, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), MPVOID));
            // Two items share the id 0, and deleting by id may take either. Both orders end the
            // same: if the one before Close goes first, Close moves down to position 6, the other
            // zero is met at 7, and Close is then kept at 6.
            if (id != SC_MOVE && id != SC_CLOSE)
                WinSendMsg(pull_down, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), MPVOID);
        }
        EXPECT_EQ(ids(), (std::vector<USHORT>{SC_MOVE, SC_CLOSE})) << "pass " << pass;
    }
}

TEST_F(FrameTest, SystemMenuGreysOutWhatTheWindowCannotDoNow) {
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX);
    const HWND pull_down = system_pull_down(hwnd);
    ASSERT_NE(pull_down, NULLHANDLE);
    // Whatever is not listed as enabled must be grey. SC_HIDE and SC_TASKMANAGER are in no list,
    // so they are expected grey in all three states.
    struct Case {
        const char* state;
        ULONG swp;
        std::vector<USHORT> enabled;
    };
    const Case cases[] = {
        {"normal", SWP_RESTORE, {SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}},
        {"maximised", SWP_MAXIMIZE, {SC_RESTORE, SC_MINIMIZE, SC_CLOSE}},
        {"minimised", SWP_MINIMIZE, {SC_RESTORE, SC_MOVE, SC_MAXIMIZE, SC_CLOSE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Only a state flag is given, so the zeros for place and size are not used. The states
        // follow each other directly: the frame goes from maximised to minimised without a restore
        // between.
        WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, c.swp);
        g_received.clear();
        syscommand(hwnd, SC_SYSMENU);
        EXPECT_TRUE(WinIsWindowVisible(pull_down)) << "SC_SYSMENU opens the pull-down";
        // Opening the menu sends WM_INITMENU, which the frame passes to the client. More than one
        // may come, and the last must name the system menu.
        ASSERT_FALSE(received(WM_INITMENU).empty());
        EXPECT_EQ(SHORT1FROMMP(received(WM_INITMENU).back().mp1), SC_SYSMENU);
        const USHORT all[] = {SC_RESTORE,  SC_MOVE, SC_SIZE,  SC_MINIMIZE,
                              SC_MAXIMIZE, SC_HIDE, SC_CLOSE, SC_TASKMANAGER};
        for (const USHORT id : all) {
            const bool want = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
            EXPECT_EQ(item_enabled(pull_down, id), want) << "item 0x" << std::hex << id;
        }
        // Besides being checked, this leaves the menu closed, so that the command opens it again
        // in the next round.
        syscommand(hwnd, SC_SYSMENU);
        EXPECT_FALSE(WinIsWindowVisible(pull_down)) << "SC_SYSMENU again closes it";
    }
}

TEST_F(FrameTest, AltSpaceAndShiftEscOpenTheSystemMenuWhoseItemsCommandTheFrame) {
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX);
    const HWND client = child(hwnd, FID_CLIENT);
    const HWND pull_down = system_pull_down(hwnd);
    ASSERT_NE(pull_down, NULLHANDLE);
    // The focus starts in the client, so the keys have to find their way to the frame from there,
    // and there is a focus to give back at the end.
    WinSetFocus(HWND_DESKTOP, client);
    pump();
    alt_key(VK_SPACE);
    EXPECT_TRUE(WinIsWindowVisible(pull_down));
    key(VK_ESC);  // back to the title-bar button
    key(VK_ESC);  // out of menu mode
    EXPECT_FALSE(WinIsWindowVisible(pull_down));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "the focus comes back";

    // Shift is held down across the whole of key(), which pumps, so Esc is handled with Shift down
    // and opens the menu instead of leaving one.
    pm::input::key_pressed(VK_SHIFT, 0x2A, 0);
    key(VK_ESC);
    pm::input::key_released(VK_SHIFT, 0x2A, 0);
    pump();
    EXPECT_TRUE(WinIsWindowVisible(pull_down));
    g_received.clear();
    // The virtual key is 0, so the menu can only go by the character.
    pm::input::key_pressed(0, 0x2E, 'c');  // Close's mnemonic
    pm::input::key_released(0, 0x2E, 'c');
    pump();
    EXPECT_FALSE(WinIsWindowVisible(pull_down));
    EXPECT_EQ(received(WM_CLOSE).size(), 1u) << "SC_CLOSE from the menu reaches the client as WM_CLOSE";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

TEST_F(FrameTest, F10AndALoneAltTakeTheKeyboardToTheActionBar) {
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU);
    const std::vector<unsigned char> menu_template = file_menu_template();
    // The menu must turn up as the frame's FID_MENU child, since that is where the frame looks for
    // its action bar.
    const HWND menu = WinCreateMenu(hwnd, menu_template.data());
    ASSERT_NE(menu, NULLHANDLE);
    EXPECT_EQ(child(hwnd, FID_MENU), menu);
    const HWND client = child(hwnd, FID_CLIENT);
    WinSetFocus(HWND_DESKTOP, client);
    pump();
    for (const bool by_alt : {false, true}) {
        SCOPED_TRACE(by_alt ? "Alt" : "F10");
        // A lone Alt is a press and release with no other key between; both are injected before
        // the pump.
        const auto press = [&] {
            if (by_alt) {
                pm::input::key_pressed(VK_ALT, 0x38, 0);
                pm::input::key_released(VK_ALT, 0x38, 0);
                pump();
            } else {
                key(VK_F10);
            }
        };
        press();
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), menu) << "menu mode";
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYSELITEMID, MPFROM2SHORT(0, FALSE), MPVOID)), 10006)
            << "the first item is highlighted";
        press();
        // This also puts the focus back where the second round, the one with Alt, expects it.
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "pressed again, it ends menu mode";
    }
}

// --- moving and sizing ----------------------------------------------------------------------------

TEST_F(FrameTest, DraggingTheTitleBarMovesTheFrame) {
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX);
    // Only the size is used, to find the middle of the title bar; on_desktop() then takes that
    // point from the control to the screen.
    const SWP title = pos_of(child(hwnd, FID_TITLEBAR));
    drag(on_desktop(child(hwnd, FID_TITLEBAR), title.cx / 2, title.cy / 2), 40, -30);
    expect_rect(hwnd, RECTL{kX + 40, kY - 30, kX + 40 + kCx, kY - 30 + kCy}, "moved");
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    // frame() does not ask for activation, so the press on the title bar has to have brought it
    // about.
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hwnd);
}

TEST_F(FrameTest, DraggingTheBorderSizesTheFrame) {
    struct Case {
        const char* name;
        LONG x, y;  // where the drag starts, in the frame
        LONG dx, dy;
        RECTL want;  // the frame afterwards, desktop coordinates
        LONG pointer;
    };
    // The edges away from the drag must stay put. For the lower left, 10 and 15 take the left edge
    // from 100 to 110 and the bottom from 120 to 135, while right and top stay at 420 and 340.
    const Case cases[] = {
        {"right", kCx - 2, kCy / 2, 50, 0, {kX, kY, kX + kCx + 50, kY + kCy}, SPTR_SIZEWE},
        {"left", 1, kCy / 2, -30, 0, {kX - 30, kY, kX + kCx, kY + kCy}, SPTR_SIZEWE},
        {"top", kCx / 2, kCy - 1, 0, 25, {kX, kY, kX + kCx, kY + kCy + 25}, SPTR_SIZENS},
        {"bottom", kCx / 2, 1, 0, -20, {kX, kY - 20, kX + kCx, kY + kCy}, SPTR_SIZENS},
        {"lower left", 1, 1, 10, 15, {kX + 10, kY + 15, kX + kCx, kY + kCy}, SPTR_SIZENESW},
        {"upper right", kCx - 1, kCy - 1, 10, 15, {kX, kY, kX + kCx + 10, kY + kCy + 15}, SPTR_SIZENESW},
        {"lower right", kCx - 1, 1, 10, -15, {kX, kY - 15, kX + kCx + 10, kY + kCy}, SPTR_SIZENWSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX);
        move_to(on_desktop(hwnd, c.x, c.y));
        // The sizing pointer must show as soon as the pointer is over the border, before any
        // button is pressed.
        EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, c.pointer, FALSE));
        drag(on_desktop(hwnd, c.x, c.y), c.dx, c.dy);
        expect_rect(hwnd, c.want, "sized");
        const SWP client = pos_of(child(hwnd, FID_CLIENT));
        // The client keeps filling the frame between the two side borders, so its width changes by
        // as much as the frame's.
        EXPECT_EQ(client.cx, c.want.xRight - c.want.xLeft - 2 * sys(SV_CXSIZEBORDER)) << "client follows";
        WinDestroyWindow(hwnd);
        pump();
    }
}

// The places of the sizing outline's sides now shown.
std::vector<SWP> outline_sides() {
    // The sides are top-level windows of their own, so they are found among the desktop's children
    // by class name. Hidden ones are left out, so it makes no difference whether they are
    // destroyed or only hidden after a drag.
    std::vector<SWP> sides;
    const HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND top = WinGetNextWindow(henum); top != NULLHANDLE; top = WinGetNextWindow(henum)) {
        char name[32] = {};
        WinQueryClassName(top, sizeof name, name);
        if (std::string(name) == "PM.TrackOutline" && WinIsWindowVisible(top)) sides.push_back(pos_of(top));
    }
    WinEndEnumWindows(henum);
    return sides;
}

// While the border is dragged the frame keeps its size and an outline in the frame colour shows
// the new one; the frame takes it when the button goes up, and its client hears of one size
// change, however many moves the drag had.
TEST_F(FrameTest, SizingShowsAnOutlineAndTheClientHearsOfOneChange) {
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX);
    const POINTL from = on_desktop(hwnd, kCx - 1, kCy / 2);
    move_to(from);
    pm::input::button_pressed(1);
    pump();
    // Cleared after the press, so that what is counted below comes from the drag and the release
    // alone.
    g_received.clear();
    // Six moves, each pumped on its own, so the client would hear of six changes if the frame
    // followed the pointer.
    for (LONG dx = 10; dx <= 60; dx += 10) move_to(POINTL{from.x + dx, from.y});
    expect_rect(hwnd, RECTL{kX, kY, kX + kCx, kY + kCy}, "the frame waits for the release");
    EXPECT_EQ(outline_sides().size(), 4u);
    // The new right edge is at 100 + 320 + 60 = 480, so its last column is 479; the row is halfway
    // up the frame, clear of the corners.
    EXPECT_EQ(screen_pixel(kX + kCx + 60 - 1, kY + kCy / 2), rgb(SYSCLR_WINDOWFRAME))
        << "no outline at the new edge";
    pm::input::button_released(1);
    pump();
    expect_rect(hwnd, RECTL{kX, kY, kX + kCx + 60, kY + kCy}, "sized on the release");
    std::size_t sizes = 0;
    for (const Received& r : g_received) sizes += r.msg == WM_SIZE ? 1 : 0;
    EXPECT_EQ(sizes, 1u);
    EXPECT_EQ(outline_sides().size(), 0u) << "the outline stayed";
}

TEST_F(FrameTest, ADialogBorderDoesNotSize) {
    const HWND hwnd = frame(FCF_TITLEBAR, FS_DLGBORDER);
    // The same starting point sizes a frame with FS_SIZEBORDER in the test before this one.
    drag(on_desktop(hwnd, kCx - 1, kCy / 2), 50, 0);
    expect_rect(hwnd, RECTL{kX, kY, kX + kCx, kY + kCy}, "unchanged");
}

TEST_F(FrameTest, MovesAndSizesByKeyboard) {
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU);
    const HWND client = child(hwnd, FID_CLIENT);
    WinSetFocus(HWND_DESKTOP, client);
    pump();
    // The call returns with the move still under way; the keys that follow steer it until Enter or
    // Esc ends it.
    syscommand(hwnd, SC_MOVE);
    key(VK_RIGHT);
    key(VK_RIGHT);
    key(VK_UP);
    key(VK_ENTER);
    expect_rect(hwnd, RECTL{kX + 16, kY + 8, kX + 16 + kCx, kY + 8 + kCy}, "moved by 8 pixels a key");
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "the focus goes back";

    syscommand(hwnd, SC_SIZE);
    key(VK_RIGHT);  // picks the right edge
    key(VK_RIGHT);
    // After the key that picked the edge, one step right adds 8 and three steps left take 24, so
    // the width ends 16 smaller, at 304.
    key(VK_LEFT);
    key(VK_LEFT);
    key(VK_LEFT);
    key(VK_ENTER);
    expect_rect(hwnd, RECTL{kX + 16, kY + 8, kX + 16 + kCx - 16, kY + 8 + kCy}, "sized by the right edge");

    syscommand(hwnd, SC_MOVE);
    key(VK_DOWN);
    key(VK_DOWN);
    // The two steps down are given up and not kept, and the focus goes back to the client just as
    // it does after Enter.
    key(VK_ESC);
    expect_rect(hwnd, RECTL{kX + 16, kY + 8, kX + 16 + kCx - 16, kY + 8 + kCy}, "Esc puts it back");
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

// Dragging the left border across the screen again and again makes the frame wider each time,
// up to the maximum tracking size; maximising and restoring gives that size back.
TEST_F(FrameTest, SizingStopsAtTheMaximumTrackingSizeWhichRestoreGivesBack) {
    const LONG most = sys(SV_CXMAXTRACK);
    // The limit has to be wider than the screen, or a single drag could reach it and repeating
    // would show nothing.
    ASSERT_GT(most, sys(SV_CXSCREEN));
    const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX);
    const LONG right = sys(SV_CXSCREEN) - 10;
    // A drag adds up to right pixels, so this is at least twice as many as the width needs. The
    // later ones pull on a frame already at its limit.
    for (int drags = 0; drags < 2 * most / right + 2; ++drags) {
        Clock::advance(std::chrono::seconds(1));  // each press a single one, not a double click
        // Brings the left border back near the right edge of the screen, where it can be taken
        // hold of again. Only SWP_MOVE is given, so the width won so far is kept.
        WinSetWindowPos(hwnd, NULLHANDLE, right, kY, 0, 0, SWP_MOVE);
        const POINTL from = on_desktop(hwnd, 1, kCy / 2);
        move_to(from);
        pm::input::button_pressed(1);
        pump();
        move_to(POINTL{from.x - right, from.y});
        // The limit must hold during the drag as well, not only once the button is released.
        for (const SWP& side : outline_sides()) EXPECT_LE(side.cx, most) << "the outline, drag " << drags;
        pm::input::button_released(1);
        pump();
    }
    EXPECT_EQ(pos_of(hwnd).cx, most) << "dragged far past the limit";
    EXPECT_EQ(pos_of(hwnd).cy, kCy);
    // The place is read back and not worked out, because where the left edge comes to rest depends
    // on how the limit cut the last drag.
    const SWP sized = pos_of(hwnd);
    syscommand(hwnd, SC_MAXIMIZE);
    syscommand(hwnd, SC_RESTORE);
    expect_rect(hwnd, RECTL{sized.x, sized.y, sized.x + most, sized.y + kCy}, "restored");
}

// However a frame is placed, it is no larger than the maximum tracking size, and restoring it
// gives back the size it was kept at.
TEST_F(FrameTest, ASizePastTheMaximumTrackingSizeIsCutToIt) {
    const LONG most_cx = sys(SV_CXMAXTRACK), most_cy = sys(SV_CYMAXTRACK);
    struct Case {
        const char* name;
        LONG cx, cy;
        ULONG fl;
        LONG kept_cx, kept_cy;
    };
    // The first case sits exactly on the height limit and must be left alone. The restore words
    // have 16 bits, where 450,679 would become 57,463 and 70,000 would become 4,464, so the cut
    // has to come before the size is kept. The last case holds the limit even with SWP_NOADJUST,
    // and adding the frame's x to such a width would overflow.
    const Case cases[] = {
        {"within", most_cx - 1, most_cy, SWP_SIZE, most_cx - 1, most_cy},
        {"just past", most_cx + 1, most_cy + 1, SWP_SIZE, most_cx, most_cy},
        {"the size the restore words wrapped", 450'679, 70'000, SWP_SIZE, most_cx, most_cy},
        {"the largest LONG, unadjusted", 0x7FFFFFFF, 0x7FFFFFFF, SWP_SIZE | SWP_NOADJUST, most_cx, most_cy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hwnd = frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX);
        // Without SWP_MOVE the two zeros are ignored, so the frame is expected to stay at kX, kY.
        ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, c.cx, c.cy, c.fl));
        expect_rect(hwnd, RECTL{kX, kY, kX + c.kept_cx, kY + c.kept_cy}, "sized");
        syscommand(hwnd, SC_MAXIMIZE);
        syscommand(hwnd, SC_RESTORE);
        expect_rect(hwnd, RECTL{kX, kY, kX + c.kept_cx, kY + c.kept_cy}, "restored");
        WinDestroyWindow(hwnd);
        pump();
    }
    // A size given at creation takes another way in than WinSetWindowPos, so it is checked by
    // itself, on a frame made directly and not through frame().
    FRAMECDATA data{sizeof(FRAMECDATA), FCF_TITLEBAR, 0, 0};
    const HWND made = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 450'679, 70'000, NULLHANDLE,
                                            HWND_TOP, 43, &data, nullptr));
    ASSERT_NE(made, NULLHANDLE);
    EXPECT_EQ(pos_of(made).cx, most_cx) << "made";
    EXPECT_EQ(pos_of(made).cy, most_cy) << "made";
}

// --- how it looks ---------------------------------------------------------------------------------

TEST_F(FrameTest, TitleBarShowsWhichFrameIsActive) {
    // The two are placed so that they do not overlap, the first at 50 to 370 across and 400 to 620
    // up, the second at 500 to 820 and 100 to 320. Either title bar can be read whichever frame is
    // in front.
    const HWND first = frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX, FS_SIZEBORDER, true, "First", 50, 400);
    const HWND second =
        frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX, FS_SIZEBORDER, true, "Second", 500, 100);
    // Near the title bar's left end, clear of the centred text.
    const auto title_pixel = [](HWND hwnd) {
        const HWND title = child(hwnd, FID_TITLEBAR);
        const POINTL at = on_desktop(title, 4, pos_of(title).cy / 2);
        return screen_pixel(at.x, at.y);
    };
    WinSetActiveWindow(HWND_DESKTOP, first);
    pump();
    EXPECT_EQ(title_pixel(first), rgb(SYSCLR_ACTIVETITLE));
    EXPECT_EQ(title_pixel(second), rgb(SYSCLR_INACTIVETITLE));
    // Activating the second must repaint both title bars, the one that loses the colour as well as
    // the one that gains it.
    WinSetActiveWindow(HWND_DESKTOP, second);
    pump();
    EXPECT_EQ(title_pixel(first), rgb(SYSCLR_INACTIVETITLE));
    EXPECT_EQ(title_pixel(second), rgb(SYSCLR_ACTIVETITLE));
    // The control's own idea of its state has to agree with what it has drawn.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(child(second, FID_TITLEBAR), TBM_QUERYHILITE, MPVOID, MPVOID)));
    // The client shows through inside the border, the border around it.
    const POINTL inside = on_desktop(second, kCx / 2, kCy / 2);
    EXPECT_EQ(screen_pixel(inside.x, inside.y), rgb(kClientColor));
    // Two pixels in from the left edge and halfway up is on the border, outside the client.
    const POINTL ring = on_desktop(second, 2, kCy / 2);
    EXPECT_EQ(screen_pixel(ring.x, ring.y), rgb(SYSCLR_ACTIVEBORDER));
    // With the variable set, the screen as it stands at the end is written to that path for
    // looking at; without it nothing is written.
    if (const char* path = std::getenv("FRAME_TEST_PNG")) Compositor::instance().write_png(path);
}

}  // namespace
