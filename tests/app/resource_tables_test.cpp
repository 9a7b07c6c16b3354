// The program's tables as the platform's loaders read them from module 0: which resources
// exist, the string table, the accelerator table, the help table and subtable, and the menu
// loaded into a frame.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <map>
#include <string>
#include <vector>

#include "linked_resources.h"
#include "nelk_ids.h"
#include "support/platform_fixture.h"

namespace {

using app_test::Bytes;
using app_test::resource_bytes;
using test_support::put16;
using test_support::put32;

// A resource counts as present when its bytes are not empty, so the check needs neither a window
// nor a message queue. The false cases matter as much as the true ones: a resource added under one
// of those ids would fail here.
TEST(AppResourceListTest, HoldsTheProgramsResourcesAndNoneUnderTheOtherFramesIds) {
    struct Case {
        ULONG type;
        ULONG id;
        bool present;
    };
    const std::vector<Case> cases = {
        {RT_DIALOG, ID_MAIN_FRAME, true},
        {RT_DIALOG, ID_TEXT_DIALOG, true},
        {RT_MENU, ID_MAIN_FRAME, true},
        {RT_ACCELTABLE, ID_MAIN_FRAME, true},
        {RT_HELPTABLE, ID_HELP_TABLE, true},
        {RT_HELPSUBTABLE, ID_HELP_TABLE, true},
        {RT_BITMAP, ID_BITMAP_CHECK, true},
        {RT_BITMAP, ID_BITMAP_CROSS, true},
        {RT_BITMAP, ID_BITMAP_QUESTION, true},
        {RT_BITMAP, ID_PLACEHOLDER, true},
        {RT_POINTER, ID_PLACEHOLDER, true},
        {RT_POINTER, ID_POINTER_EASEL, true},
        // The run-time asks for a menu, accelerators and an icon under each frame's id: the
        // dialog has none of them, and neither frame has an icon.
        {RT_MENU, ID_TEXT_DIALOG, false},
        {RT_ACCELTABLE, ID_TEXT_DIALOG, false},
        {RT_POINTER, ID_MAIN_FRAME, false},
        {RT_POINTER, ID_TEXT_DIALOG, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", id " << c.id);
        EXPECT_EQ(!resource_bytes(c.type, c.id).empty(), c.present);
    }
}

// Every id's description; an id missing here has no entry at all.
const std::map<ULONG, std::string> kStrings = {
    {ID_BUTTON_DIALOG, "-1:00000 open a dialog box"},  {ID_BUTTON_CHECK, "-1:00000 this is the OK button"},
    {ID_MENU_FILE, "-1:00000 This is the file menu"},  {ID_MENU_EXIT, "-1:00000 Exit application"},
    {ID_MENU_HELP, "-1:00000 This is the help menu"},  {ID_BUTTON_EXIT, "-1:00000 exit sample program"},
    {ID_BUTTON_CROSS, "-1:00000 cancel your changes"}, {ID_BUTTON_QUESTION, "-1:00000 help for window"},
    {ID_ENTRY_FIELD, "-1:00000 type in your text"},    {ID_BUTTON_RETURN, "-1:00000 back to the main window"},
};

// Derives from the platform fixture because WinLoadString needs the anchor block hab.
class AppStringTest : public test_support::PlatformTest {
  protected:
    // The entry of id as WinLoadString gives it, with its length checked against the result.
    std::string load(ULONG id) {
        // The preset text shows up a call that leaves the buffer alone: a returned length of 0
        // would then be compared with the 9 characters of "untouched" and fail.
        char buffer[300] = "untouched";
        const LONG length = WinLoadString(hab, NULLHANDLE, id, sizeof buffer, buffer);
        // The string is measured up to its first NUL, so the returned length must leave out the
        // terminator.
        EXPECT_EQ(length, static_cast<LONG>(std::string(buffer).size())) << "id " << id;
        return buffer;
    }
};

TEST_F(AppStringTest, EachDescribedIdHasItsTextAndNoOtherIdHasAny) {
    // Ids 1 to 10047 run to the end of the last bundle the table needs, and beyond the largest
    // id the program uses; the version line at 0 is checked below.
    for (ULONG id = 1; id < 628 * 16; ++id) {
        // An id absent from kStrings must load as an empty string, so a stray entry in the
        // resource fails here just as a missing or altered one does.
        const auto found = kStrings.find(id);
        EXPECT_EQ(load(id), found == kStrings.end() ? std::string() : found->second) << "id " << id;
    }
}

// The prefix "-1:00000 " is 9 characters long, which is why the search for the name starts at 9.
// The rest of the line is left open and can change without touching this test.
TEST_F(AppStringTest, VersionLineHasTheCommonPrefixAndNamesTheProgram) {
    const std::string version = load(ID_VERSION);
    EXPECT_EQ(version.substr(0, 9), "-1:00000 ");
    EXPECT_NE(version.find("Nelk", 9), std::string::npos) << version;
}

// 4096 bundles of 16 strings cover every 16-bit id, since the last one ends at 4096 * 16 - 1 =
// 65535. An entry outside the range of ids loaded above would therefore still show up as an
// unexpected bundle.
TEST(AppStringBundleTest, OnlyTheBundlesOfTheTableExist) {
    // Bundle n holds ids (n - 1) * 16 to n * 16 - 1: 0 is in bundle 1, 10003 to 10015 in 626,
    // 10022 to 10031 in 627.
    for (ULONG bundle = 1; bundle <= 4096; ++bundle) {
        const bool expected = bundle == 1 || bundle == 626 || bundle == 627;
        EXPECT_EQ(!resource_bytes(RT_STRING, bundle).empty(), expected) << "bundle " << bundle;
    }
}

class AppAccelTableTest : public test_support::PlatformTest {};

// The fields stand in the order in which they are written to the expected bytes: flags, key,
// command.
struct Accel {
    USHORT fs;
    USHORT key;
    USHORT cmd;
};

// Both accelerator tests use this list. Its order counts, because the first test compares the
// table's bytes in sequence. F2 appears twice, told apart only by AF_SHIFT.
const std::vector<Accel> kAccels = {
    {AF_VIRTUALKEY, VK_F3, ID_MENU_EXIT},          {AF_VIRTUALKEY | AF_SHIFT, VK_F10, ID_MENU_HELP_FOR_HELP},
    {AF_VIRTUALKEY, VK_F2, ID_MENU_EXTENDED_HELP}, {AF_VIRTUALKEY, VK_F9, ID_MENU_KEYS_HELP},
    {AF_VIRTUALKEY, VK_F11, ID_MENU_HELP_INDEX},   {AF_VIRTUALKEY | AF_SHIFT, VK_F2, ID_MENU_TUTORIAL_HELP},
};

TEST_F(AppAccelTableTest, HoldsTheSixEntriesInOrder) {
    // The flags in kAccels come from the header, so a changed constant would alter the expected
    // bytes too. This pins their numeric values, with AF_SHIFT adding 0x0008.
    static_assert(AF_VIRTUALKEY == 0x0002 && AF_VIRTUALKEY + AF_SHIFT == 0x000A);
    Bytes expected;
    // The count is taken from the list, so adding an accelerator there lengthens the expected
    // bytes. Two header words and six entries of three words make 4 + 6 * 6 = 40 bytes.
    put16(expected, static_cast<std::uint32_t>(kAccels.size()));
    put16(expected, 850);
    for (const Accel& a : kAccels) {
        put16(expected, a.fs);
        put16(expected, a.key);
        put16(expected, a.cmd);
    }
    EXPECT_EQ(resource_bytes(RT_ACCELTABLE, ID_MAIN_FRAME), expected);
}

TEST_F(AppAccelTableTest, LoadedTableTurnsEachKeyIntoItsCommand) {
    const HACCEL haccel = WinLoadAccelTable(hab, NULLHANDLE, ID_MAIN_FRAME);
    ASSERT_NE(haccel, NULLHANDLE);
    const HWND hwnd = create_window(HWND_DESKTOP, WC_STATIC);
    struct Case {
        USHORT flags;
        USHORT key;
        USHORT command;  // 0: not translated
    };
    std::vector<Case> cases;
    for (const Accel& a : kAccels) {
        // The table's AF_ flags and a key message's KC_ flags are separate sets, so shift is
        // carried over by hand: the Shift+F10 entry becomes KC_VIRTUALKEY | KC_SHIFT. The cast is
        // needed because the OR yields an int, which the braces would refuse to narrow.
        cases.push_back(
            {static_cast<USHORT>(KC_VIRTUALKEY | (a.fs & AF_SHIFT ? KC_SHIFT : 0)), a.key, a.cmd});
    }
    // The table has F10 only with shift, so this case fails if the translation ignores the shift
    // state.
    cases.push_back({KC_VIRTUALKEY, VK_F10, 0});  // F10 alone stays the menu key
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << ", flags " << c.flags);
        // A fresh message for each case, since a successful translation rewrites it in place.
        QMSG qmsg{};
        qmsg.hwnd = hwnd;
        qmsg.msg = WM_CHAR;
        // WM_CHAR carries the flags, a repeat count of 1 and no scan code in mp1; the virtual key
        // is in the high word of mp2, above a character code of 0.
        qmsg.mp1 = MPFROMSH2CH(c.flags, 1, 0);
        qmsg.mp2 = MPFROM2SHORT(0, c.key);
        ASSERT_EQ(WinTranslateAccel(hab, hwnd, haccel, &qmsg), c.command != 0 ? TRUE : FALSE);
        if (c.command == 0) continue;
        EXPECT_EQ(qmsg.msg, static_cast<ULONG>(WM_COMMAND));
        EXPECT_EQ(SHORT1FROMMP(qmsg.mp1), c.command);
    }
    EXPECT_TRUE(WinDestroyAccelTable(haccel));
}

TEST(AppHelpTablesTest, HelpTableAndSubtableHoldTheirEntriesByteForByte) {
    struct HelpItem {
        USHORT window;
        USHORT subtable;
        USHORT extended_panel;
    };
    Bytes table;
    for (const HelpItem& item : {HelpItem{ID_HELP_TABLE, ID_HELP_TABLE, ID_HELP_TABLE},
                                 HelpItem{ID_TEXT_DIALOG, ID_HELP_TABLE, ID_HELP_TABLE},
                                 HelpItem{ID_MAIN_FRAME, ID_HELP_TABLE, ID_MAIN_FRAME}}) {
        // Each item takes 2 + 4 + 2 = 8 bytes. The middle value holds the subtable's id in its low
        // word and 0xFFFF in its high word.
        put16(table, item.window);
        put32(table, 0xFFFF0000u | item.subtable);
        put16(table, item.extended_panel);
    }
    // A zero word where the next window id would stand ends the table.
    put16(table, 0);
    // Checks the expected bytes built here, not the resource: 3 * 8 + 2 = 26. A slip in the loop
    // above is thus told apart from a wrong resource.
    ASSERT_EQ(table.size(), 26u);
    EXPECT_EQ(resource_bytes(RT_HELPTABLE, ID_HELP_TABLE), table);

    Bytes subtable;
    put16(subtable, 2);  // item size in words: id and panel
    for (const std::uint32_t id : {ID_HELP_TABLE, ID_MAIN_FRAME}) {
        put16(subtable, id);
        put16(subtable, id);  // each item's panel has the item's id
    }
    // The same zero end mark. With the leading size word and two items of 4 bytes, the total is 2
    // + 8 + 2 = 12.
    put16(subtable, 0);
    ASSERT_EQ(subtable.size(), 12u);
    EXPECT_EQ(resource_bytes(RT_HELPSUBTABLE, ID_HELP_TABLE), subtable);
}

// ---- The menu ----

struct MenuLine {
    USHORT id;
    USHORT style;
    std::string text;
    // Empty for an item without a pull-down; expect_items then requires that the item has no
    // submenu window.
    std::vector<MenuLine> submenu;
};

// The lines stand in position order, which expect_items checks. The separator needs its own id
// too, because items are queried by id.
const std::vector<MenuLine> kMainMenu = {
    {ID_MENU_FILE, MIS_TEXT | MIS_SUBMENU, "~File", {{ID_MENU_EXIT, MIS_TEXT, "~Exit\tF3", {}}}},
    {ID_MENU_HELP,
     MIS_TEXT | MIS_SUBMENU,
     "~Help",
     {
         {ID_MENU_HELP_FOR_HELP, MIS_TEXT, "~Help for help...", {}},
         {ID_MENU_EXTENDED_HELP, MIS_TEXT, "~Extended help...", {}},
         {ID_MENU_KEYS_HELP, MIS_TEXT, "~Keys help...", {}},
         {ID_MENU_HELP_INDEX, MIS_TEXT, "Help ~Index...", {}},
         {ID_MENU_TUTORIAL_HELP, MIS_TEXT, "~Tutorial Help...", {}},
         {ID_MENU_SEPARATOR, MIS_SEPARATOR, "", {}},
         {ID_MENU_ABOUT, MIS_TEXT, "~About", {}},
     }},
};

class AppMenuTest : public test_support::PlatformTest {
  protected:
    // The items of menu window hwnd, position by position, with their pull-downs.
    void expect_items(HWND hwnd, const std::vector<MenuLine>& lines) {
        // The count comes first because the loop below asks for each position up to it. A fatal
        // failure leaves only this level of the recursion, so the caller goes on with its next
        // item.
        ASSERT_EQ(SHORT1FROMMR(WinSendMsg(hwnd, MM_QUERYITEMCOUNT, MPVOID, MPVOID)),
                  static_cast<USHORT>(lines.size()));
        for (SHORT i = 0; i < static_cast<SHORT>(lines.size()); ++i) {
            const MenuLine& line = lines[static_cast<std::size_t>(i)];
            SCOPED_TRACE(testing::Message() << "item " << line.id);
            EXPECT_EQ(SHORT1FROMMR(WinSendMsg(hwnd, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), MPVOID)), line.id);
            MENUITEM item{};
            // FALSE keeps the search to this menu, so an item that sits only in a pull-down is not
            // accepted here.
            ASSERT_TRUE(WinSendMsg(hwnd, MM_QUERYITEM, MPFROM2SHORT(line.id, FALSE), MPFROMP(&item)));
            EXPECT_EQ(item.afStyle, line.style);
            EXPECT_EQ(item.afAttribute, 0);
            char text[64] = "untouched";
            const auto length = SHORT1FROMMR(
                WinSendMsg(hwnd, MM_QUERYITEMTEXT, MPFROM2SHORT(line.id, sizeof text), MPFROMP(text)));
            EXPECT_EQ(static_cast<std::size_t>(length), line.text.size());
            // The tilde and the tab belong to the stored text: "~Exit\tF3" must come back as 8
            // characters.
            EXPECT_EQ(std::string(text, length), line.text);
            EXPECT_EQ(item.hwndSubMenu != NULLHANDLE, !line.submenu.empty());
            if (line.submenu.empty()) continue;
            EXPECT_EQ(WinQueryWindowUShort(item.hwndSubMenu, QWS_ID), line.id)
                << "a pull-down has its item's id";
            // Recurses only after the submenu handle has been compared.
            expect_items(item.hwndSubMenu, line.submenu);
        }
    }
};

TEST_F(AppMenuTest, LoadedIntoTheFrameItIsTheActionBarWithBothPullDowns) {
    // No creation flags, so the frame builds no menu of its own and the one found under FID_MENU
    // must come from WinLoadMenu.
    FRAMECDATA data{sizeof(FRAMECDATA), 0, 0, 0};
    const HWND frame = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 300, 200, NULLHANDLE,
                                             HWND_TOP, ID_MAIN_FRAME, &data, nullptr));
    ASSERT_NE(frame, NULLHANDLE);
    const HWND menu = WinLoadMenu(frame, NULLHANDLE, ID_MAIN_FRAME);
    ASSERT_NE(menu, NULLHANDLE);
    // In the frame the menu window goes by FID_MENU, not by the resource id it was loaded with.
    EXPECT_EQ(WinWindowFromID(frame, FID_MENU), menu);
    expect_items(menu, kMainMenu);
}

}  // namespace
