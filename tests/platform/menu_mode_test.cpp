// Menu mode: the keyboard and the pointer walking the menus, with the notifications the client
// sees (WM_INITMENU, WM_MENUSELECT, WM_MENUEND, the command posted last); timers running while a
// pull-down is open; pull-downs kept on the screen; the system menu's double click; how menus
// look.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "gfx/colors.h"
#include "support/menu_fixture.h"

namespace {

using namespace menu_test;
using test_support::screen_pixel;

// Feeds keyboard and pointer input to menus and checks the highlighted ids, which pull-downs are
// visible, who holds focus and capture, and the ordered messages that reach the client. A test
// builds a bar or frame, enters menu mode by message, key or press, then compares the recorded
// notices with the expected trail. The recording in g_notices is shared and keeps growing, so a
// test that measures one step clears it just before that step. Commands are posted, so the queue
// has to be pumped before they can be counted.
class MenuModeTest : public MenuTest {
  protected:
    // Alt goes down before the character and up after it, so the character is typed while Alt is
    // held. The closing pump lets everything the keys caused be handled before the caller checks.
    void alt_type(char character) {
        pm::input::key_pressed(VK_ALT, 0x38, 0);
        type(character);
        pm::input::key_released(VK_ALT, 0x38, 0);
        pump();
    }
};

// ---- The keyboard ----

TEST_F(MenuModeTest, KeyboardWalksTheMenusAndTellsTheClientEachStep) {
    const HWND menu = action_bar();
    const HWND file = pull_down_of(menu, 10006);
    // FALSE in the first short starts menu mode with a highlight on the bar and no open pull-down;
    // the last test passes TRUE to open one at once.
    ASSERT_TRUE(send_long(menu, MM_STARTMENUMODE, MPFROM2SHORT(FALSE, 0)));
    pump();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), menu);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), menu);
    EXPECT_EQ(selected_id(menu), 10006);
    EXPECT_FALSE(WinIsWindowVisible(file)) << "F10 only highlights";
    EXPECT_EQ(WinSendMsg(menu, WM_QUERYDLGCODE, MPVOID, MPVOID), MRFROMLONG(DLGC_MENU));

    struct Step {
        USHORT key;
        USHORT selected;  // deepest highlighted id afterwards
        Trail trail;      // what the client hears from the key
    };
    // The rows are one continuous walk, so a row starts from the highlight the row above left and
    // the order can't change. Right shows why: from 103, which has a cascade, it opens that
    // cascade at 110; from 10007, which has none, it closes File and opens the neighbour's
    // pull-down at 201.
    const Step steps[] = {
        {VK_RIGHT, 200, {{WM_MENUSELECT, 200}}},
        {VK_RIGHT, 300, {{WM_MENUSELECT, 300}}},
        {VK_RIGHT, 10006, {{WM_MENUSELECT, 10006}}},  // wraps
        {VK_LEFT, 300, {{WM_MENUSELECT, 300}}},       // and back
        {VK_HOME, 10006, {{WM_MENUSELECT, 10006}}},
        {VK_DOWN, 100, {{WM_INITMENU, 10006}, {WM_MENUSELECT, 100}}},
        {VK_DOWN, 103, {{WM_MENUSELECT, 103}}},  // past the separator and the disabled item
        {VK_RIGHT, 110, {{WM_INITMENU, 103}, {WM_MENUSELECT, 110}}},
        {VK_UP, 111, {{WM_MENUSELECT, 111}}},  // wraps
        {VK_LEFT, 103, {{WM_MENUEND, 103}}},
        {VK_UP, 100, {{WM_MENUSELECT, 100}}},
        {VK_UP, 10007, {{WM_MENUSELECT, 10007}}},
        {VK_RIGHT,
         201,
         {{WM_MENUEND, 10006}, {WM_MENUSELECT, 200}, {WM_INITMENU, 200}, {WM_MENUSELECT, 201}}},
        {VK_ESC, 200, {{WM_MENUEND, 200}}},
        {VK_ESC, static_cast<USHORT>(MIT_NONE), {{WM_MENUEND, FID_MENU}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        // Without this the trail would also hold the notices of earlier keys, and the comparison
        // below would fail from the second row on.
        g_notices.clear();
        key(step.key);
        EXPECT_EQ(selected_id(menu, true), step.selected);
        EXPECT_EQ(menu_trail(), step.trail);
        for (const Notice& n : g_notices) {  // mp2: the menu holding the item, or the menu itself
            if (n.msg == WM_MENUSELECT) {
                // Here the id names an item, so the window must be the menu that item sits in: for
                // 110 that is the cascade of 103, not the bar.
                EXPECT_EQ(n.window, holder_of(menu, n.id)) << n.id;
            } else if (n.msg == WM_INITMENU || n.msg == WM_MENUEND) {
                // Here the id is the menu window's own. A pull-down carries the id of the item
                // that opens it, so the notice for File has 10006 both as its id and in QWS_ID.
                EXPECT_EQ(WinQueryWindowUShort(n.window, QWS_ID), n.id);
            }
        }
    }
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "the focus comes back";
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    EXPECT_FALSE(WinIsWindowVisible(file));
}

TEST_F(MenuModeTest, ChoosingPostsTheCommandOnlyWhenMenuSelectAnswersTrue) {
    struct Case {
        const char* what;
        BOOL answer;
        How how;
        Trail trail;
        // Zero means that no command is expected, and the checks on the command are then skipped.
        ULONG command;
        USHORT id;
    };
    // The trails fix the order: the choice is announced first, then the menus end from the
    // innermost outwards, and the command arrives last. With the answer FALSE the menus still
    // close, but the trail stops before the command.
    const Case cases[] = {
        {"Enter",
         TRUE,
         How::kEnterInAPullDown,
         {{WM_MENUSELECT, 10007}, {WM_MENUEND, 10006}, {WM_MENUEND, FID_MENU}, {WM_COMMAND, 10007}},
         WM_COMMAND,
         10007},
        {"Enter, answered FALSE",
         FALSE,
         How::kEnterInAPullDown,
         {{WM_MENUSELECT, 10007}, {WM_MENUEND, 10006}, {WM_MENUEND, FID_MENU}},
         0,
         0},
        {"mnemonic of a help item",
         TRUE,
         How::kMnemonicOfAHelpItem,
         {{WM_MENUSELECT, 202}, {WM_MENUEND, 200}, {WM_MENUEND, FID_MENU}, {WM_HELP, 202}},
         WM_HELP,
         202},
        {"Enter on the bar",
         TRUE,
         How::kEnterOnTheBar,
         {{WM_MENUSELECT, 300}, {WM_MENUEND, FID_MENU}, {WM_COMMAND, 300}},
         WM_COMMAND,
         300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND menu = action_bar();
        // The client answers while the choice is being made, so the answer must be set before
        // choose() runs.
        g_menuselect_answer = c.answer;
        choose(menu, c.how);
        EXPECT_EQ(menu_trail(), c.trail);
        // Stops the test here if nothing was recorded, since the next line reads element 0.
        ASSERT_FALSE(notices(WM_MENUSELECT).empty());
        EXPECT_EQ(notices(WM_MENUSELECT)[0].flag, TRUE) << "the chosen form";
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
        if (c.command != 0) {
            const auto commands = notices(c.command);
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].id, c.id);
            EXPECT_EQ(commands[0].flag, CMDSRC_MENU);
            EXPECT_EQ(commands[0].by_pointer, FALSE);
        }
        // The bar's parent is its frame; destroying it takes the bar along, so the next row starts
        // with a new menu and not one in a leftover state.
        WinDestroyWindow(WinQueryWindow(menu, QW_PARENT));
        pump();
    }
}

TEST_F(MenuModeTest, MnemonicsOpenAndChooseButNeverADisabledItem) {
    const HWND menu = action_bar();
    // With the bar already in menu mode, plain letters act as mnemonics and Alt is not needed.
    ASSERT_TRUE(send_long(menu, MM_STARTMENUMODE, MPFROM2SHORT(FALSE, 0)));
    type('f');  // opens File
    EXPECT_TRUE(WinIsWindowVisible(pull_down_of(menu, 10006)));
    EXPECT_EQ(selected_id(menu, true), 100);
    type('d');  // Disabled's
    EXPECT_TRUE(notices(WM_COMMAND).empty());
    EXPECT_TRUE(WinIsWindowVisible(pull_down_of(menu, 10006))) << "still in menu mode";
    type('R');  // case-insensitive: Recent's cascade
    EXPECT_TRUE(WinIsWindowVisible(pull_down_of(menu, 103)));
    // Mnemonics are looked up in the deepest open menu: this one picks 111 in the cascade, and
    // both levels must then close.
    type('t');
    pump();
    const auto commands = notices(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 111);
    EXPECT_FALSE(WinIsWindowVisible(pull_down_of(menu, 103)));
    EXPECT_FALSE(WinIsWindowVisible(pull_down_of(menu, 10006)));
}

// Alt and the mnemonic of an action-bar item open its pull-down before the focus window sees the
// key; Alt and a letter that no item has reaches the focus window as usual.
TEST_F(MenuModeTest, AltAndAnActionBarMnemonicOpenItsPullDown) {
    const HWND menu = action_bar();
    // A letter without an item comes first, to prove that had() can find a key. The later check
    // that 'E' is missing would mean little otherwise.
    alt_type('z');
    EXPECT_FALSE(WinIsWindowVisible(pull_down_of(menu, 10006)));
    // Looks through whatever is recorded at the time of the call. Key-up messages are skipped, so
    // a release alone doesn't count as the key having arrived.
    const auto had = [&](char character) {
        for (const Notice& notice : notices(WM_CHAR)) {
            if (notice.id == character && (notice.flag & KC_KEYUP) == 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(had('z'));
    g_notices.clear();
    alt_type('E');  // case-insensitive
    EXPECT_TRUE(WinIsWindowVisible(pull_down_of(menu, 200)));
    EXPECT_EQ(selected_id(menu), 200);
    EXPECT_FALSE(had('E')) << "the focus window had the key";
}

// The frame's accelerator table translates a key before the menu's mnemonics are looked at.
TEST_F(MenuModeTest, AnAcceleratorForTheKeyComesBeforeTheMnemonic) {
    const HWND menu = action_bar();
    // One entry: the character 'e' with Alt held gives command 900. The same letter is the
    // mnemonic of item 200, so both could claim the key.
    ACCELTABLE table{1, 0, {{AF_CHAR | AF_ALT, 'e', 900}}};
    const HACCEL haccel = WinCreateAccelTable(hab, &table);
    // The table is set on the frame, the bar's parent, not on the menu or for the whole queue.
    ASSERT_TRUE(WinSetAccelTable(hab, haccel, WinQueryWindow(menu, QW_PARENT)));
    alt_type('e');
    EXPECT_FALSE(WinIsWindowVisible(pull_down_of(menu, 200)));
    const auto commands = notices(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 900);
    // The source flag tells this command from one chosen in a menu, which carries CMDSRC_MENU.
    EXPECT_EQ(commands[0].flag, CMDSRC_ACCELERATOR);
    EXPECT_TRUE(WinDestroyAccelTable(haccel));
}

// ---- The pointer ----

TEST_F(MenuModeTest, PressOpensDragAndReleaseChooses) {
    const HWND menu = action_bar();
    const HWND file = pull_down_of(menu, 10006);
    move_to(middle_of(menu, 10006));
    press();
    ASSERT_TRUE(WinIsWindowVisible(file)) << "a press on an action-bar item opens its pull-down";
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), menu);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), WinQueryWindow(menu, QW_PARENT))
        << "the pull-down is not activated";
    // Under its item, left edges together.
    const RECTL item = test_support::desktop_rect(menu);
    // MM_QUERYITEMRECT answers in the bar's own coordinates, while item, despite its name, holds
    // the bar's rectangle on the desktop; the sums below turn one into the other. With y growing
    // upwards, a bar bottom at 400 and an item bottom at 2 put the top of the pull-down at 402.
    RECTL bar_item{};
    send_long(menu, MM_QUERYITEMRECT, MPFROM2SHORT(10006, FALSE), MPFROMP(&bar_item));
    const RECTL pull_down = test_support::desktop_rect(file);
    EXPECT_EQ(pull_down.yTop, item.yBottom + bar_item.yBottom);
    EXPECT_EQ(pull_down.xLeft, item.xLeft + bar_item.xLeft);
    EXPECT_EQ(selected_id(file), static_cast<USHORT>(MIT_NONE)) << "the pointer opens without a highlight";

    move_to(middle_of(menu, 102));  // disabled: no highlight
    EXPECT_EQ(selected_id(file), static_cast<USHORT>(MIT_NONE));
    move_to(middle_of(menu, 100));
    EXPECT_EQ(selected_id(file), 100);
    move_to(middle_of(menu, 10007));
    EXPECT_EQ(selected_id(file), 10007);
    // Drops the notices of opening and dragging, so the trail below starts with the release.
    g_notices.clear();
    release();
    EXPECT_EQ(
        menu_trail(),
        (Trail{{WM_MENUSELECT, 10007}, {WM_MENUEND, 10006}, {WM_MENUEND, FID_MENU}, {WM_COMMAND, 10007}}));
    const auto commands = notices(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].flag, CMDSRC_MENU);
    // The keyboard cases above expect FALSE here; this field is what separates the two ways of
    // choosing.
    EXPECT_EQ(commands[0].by_pointer, TRUE);
    EXPECT_FALSE(WinIsWindowVisible(file));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

TEST_F(MenuModeTest, AClickKeepsThePullDownOpenAndAPressOutsideEndsMenuMode) {
    const HWND menu = action_bar();
    const HWND file = pull_down_of(menu, 10006);
    move_to(middle_of(menu, 10006));
    press();
    release();
    ASSERT_TRUE(WinIsWindowVisible(file)) << "released on its own item, the pull-down stays";
    move_to(middle_of(menu, 103));
    EXPECT_TRUE(WinIsWindowVisible(pull_down_of(menu, 103))) << "the pointer walks without a press";
    move_to(middle_of(menu, 102));
    press();
    release();
    EXPECT_TRUE(notices(WM_COMMAND).empty()) << "a disabled item is not chosen";
    EXPECT_TRUE(WinIsWindowVisible(file));

    RECTL area = test_support::desktop_rect(client);
    // A point near the client's lower right corner, away from the menus but still inside the
    // client. If the press were passed on, it would show up as WM_BUTTON1DOWN.
    move_to(POINTL{area.xRight - 5, area.yBottom + 5});
    g_notices.clear();
    press();
    release();
    EXPECT_FALSE(WinIsWindowVisible(file));
    // No WM_MENUSELECT and no command: leaving this way closes the menus without a choice.
    EXPECT_EQ(menu_trail(), (Trail{{WM_MENUEND, 10006}, {WM_MENUEND, FID_MENU}}));
    EXPECT_TRUE(notices(WM_BUTTON1DOWN).empty()) << "the press that ends menu mode goes no further";
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(MenuModeTest, TimersRunWhileAPullDownIsOpen) {
    const HWND menu = action_bar();
    ASSERT_EQ(WinStartTimer(hab, client, 9, 100), 9u);
    move_to(middle_of(menu, 200));
    press();
    release();
    ASSERT_TRUE(WinIsWindowVisible(pull_down_of(menu, 200)));
    g_notices.clear();
    // The clock moves by exactly one timer period per round, and pumping each time lets a tick be
    // taken before the next falls due. Three rounds of 100 ms therefore give three messages.
    for (int i = 0; i < 3; ++i) {
        Clock::advance(std::chrono::milliseconds(100));
        pump();
    }
    EXPECT_EQ(notices(WM_TIMER).size(), 3u);
    EXPECT_TRUE(WinIsWindowVisible(pull_down_of(menu, 200)));
    WinStopTimer(hab, client, 9);
}

TEST_F(MenuModeTest, PullDownsStayOnTheScreen) {
    const HWND menu =
        action_bar(1024 - 60, -240);  // the frame hangs off the right and its bar is near the bottom
    move_to(middle_of(menu, 10006));
    press();
    release();
    const RECTL file = test_support::desktop_rect(pull_down_of(menu, 10006));
    // The right edge of a rectangle is exclusive, so it may equal the screen width; the bottom of
    // the screen is 0.
    EXPECT_LE(file.xRight, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    EXPECT_GE(file.yBottom, 0);
    // A pull-down opened by the pointer has no highlight, so the first Down lands on 100 and the
    // second on 103, whose cascade Right then opens.
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_RIGHT);
    const RECTL recent = test_support::desktop_rect(pull_down_of(menu, 103));
    ASSERT_TRUE(WinIsWindowVisible(pull_down_of(menu, 103)));
    EXPECT_LE(recent.xRight, file.xLeft) << "a cascade with no room at the right opens at the left";
}

TEST_F(MenuModeTest, DoubleClickOnTheSystemMenuClosesTheWindow) {
    const HWND hwnd = frame();
    const HWND system_menu = WinWindowFromID(hwnd, FID_SYSMENU);
    ASSERT_NE(system_menu, NULLHANDLE);
    const RECTL button = test_support::desktop_rect(system_menu);
    move_to(POINTL{(button.xLeft + button.xRight) / 2, (button.yBottom + button.yTop) / 2});
    press();
    release();
    const HWND pull_down = query_item(system_menu, SC_SYSMENU, false).hwndSubMenu;
    EXPECT_TRUE(WinIsWindowVisible(pull_down)) << "a click opens the system menu";
    EXPECT_EQ(test_support::desktop_rect(pull_down).yTop, button.yBottom) << "under its button";
    // The pointer hasn't moved and this test hasn't advanced the clock since the first click, so
    // this press makes a double click.
    press();
    release();
    EXPECT_FALSE(WinIsWindowVisible(pull_down));
    EXPECT_EQ(notices(WM_CLOSE).size(), 1u) << "SC_CLOSE reaches the client as WM_CLOSE";
}

// ---- How menus look ----

TEST_F(MenuModeTest, MenusAreDrawnInTheMenuColours) {
    using pm::gfx::rgb_of;
    const HWND menu = action_bar();
    // The checks below read single pixels, so the pointer is moved out of the way first.
    test_support::park_pointer();
    ASSERT_TRUE(send_long(menu, MM_STARTMENUMODE, MPFROM2SHORT(FALSE, 0)));
    key(VK_DOWN);  // File open, Open highlighted
    const HWND file = pull_down_of(menu, 10006);
    ASSERT_TRUE(WinIsWindowVisible(file));
    const RECTL bar = test_support::desktop_rect(menu);
    const RECTL box = test_support::desktop_rect(file);

    const auto item = [&](USHORT id) { return desktop_rect_of(menu, id); };
    const RECTL open = item(100), disabled = item(102), exit = item(10007), edit = item(200);
    EXPECT_EQ(screen_pixel(bar.xRight - 3, bar.yBottom + 3), rgb_of(SYSCLR_MENU)) << "the bar's strip";
    EXPECT_EQ(screen_pixel(box.xLeft, box.yBottom), rgb_of(CLR_BLACK)) << "the pull-down's outline";
    // The top edge is exclusive too: for a box with yTop 200 the outline is row 199 and the raised
    // edge row 198. One pixel in from the left steps over the outline on that side.
    EXPECT_EQ(screen_pixel(box.xLeft + 1, box.yTop - 2), rgb_of(SYSCLR_BUTTONLIGHT)) << "its raised edge";
    EXPECT_EQ(screen_pixel(open.xRight - 2, open.yBottom + 1), rgb_of(SYSCLR_MENUHILITEBGND))
        << "the highlighted line";
    EXPECT_EQ(screen_pixel(exit.xRight - 2, exit.yBottom + 1), rgb_of(SYSCLR_MENU));
    EXPECT_EQ(screen_pixel(edit.xLeft + 2, edit.yBottom + 2), rgb_of(SYSCLR_MENU));
    // Searches the whole area for at least one pixel of exactly this colour, so the checks on text
    // don't depend on where the glyphs fall.
    const auto has = [](const RECTL& area, LONG color) {
        return !test_support::pixels_box(area, [&](std::uint32_t p) { return p == rgb_of(color); }).empty();
    };
    EXPECT_TRUE(has(open, SYSCLR_MENUHILITE)) << "highlighted text";
    EXPECT_TRUE(has(disabled, SYSCLR_MENUDISABLEDTEXT)) << "disabled text";
    EXPECT_FALSE(has(disabled, SYSCLR_MENUTEXT));
    // The accelerator text lies at the right, the item text at the left.
    const test_support::Box exit_text =
        test_support::pixels_box(exit, [](std::uint32_t p) { return p == rgb_of(SYSCLR_MENUTEXT); });
    ASSERT_FALSE(exit_text.empty());
    // A single box encloses both pieces of text, so it must start within 30 pixels of the left
    // edge and end within 30 of the right.
    EXPECT_LT(exit_text.x0, exit.xLeft + 30);
    EXPECT_GT(exit_text.x1, exit.xRight - 30);

    // The pull-down is as wide as its widest line needs.
    key(VK_ESC);
    // The first Esc closes the pull-down and this one ends menu mode, so File is opened afresh
    // after its text changes. The old width comes from box, which was read while it was still
    // open.
    key(VK_ESC);
    const LONG before = box.xRight - box.xLeft;
    // The tilde marks the mnemonic and the tab divides the item text from the accelerator text.
    WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(100),
               MPFROMP("~Open a file with a much longer name\tCtrl+O"));
    ASSERT_TRUE(send_long(menu, MM_STARTMENUMODE, MPFROM2SHORT(TRUE, 0)));
    pump();
    const RECTL wider = test_support::desktop_rect(file);
    // The margin asks for clear growth: a pull-down that was 120 wide must now be more than 170.
    EXPECT_GT(wider.xRight - wider.xLeft, before + 50);
}

}  // namespace
