// The menu control's items: menus built from templates and bad templates refused, and the MM_
// messages on items, into pull-downs too. Menu mode is in menu_mode_test.cpp.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "controls/menu_template.h"
#include "support/menu_fixture.h"

namespace {

using namespace menu_test;

// ---- Templates ----

TEST_F(MenuTest, BuildsTheActionBarAndItsPullDownsFromATemplate) {
    const HWND menu = action_bar();
    // The bar is both child of the frame and owned by it, unlike its pull-downs further down,
    // which have the desktop as parent and a menu as owner.
    const HWND hwnd = WinQueryWindow(menu, QW_PARENT);
    EXPECT_EQ(WinQueryWindowUShort(menu, QWS_ID), FID_MENU);
    EXPECT_EQ(WinQueryWindow(menu, QW_OWNER), hwnd);
    EXPECT_NE(WinQueryWindowULong(menu, QWL_STYLE) & MS_ACTIONBAR, 0u) << "a frame's menu is an action bar";
    EXPECT_TRUE(WinIsWindowVisible(menu));
    EXPECT_EQ(ids_of(menu), (std::vector<USHORT>{10006, 200, 300}));

    // Laid out by the frame under its title bar, SV_CYMENU high and as wide as the title row.
    SWP bar{}, title{};
    WinQueryWindowPos(menu, &bar);
    WinQueryWindowPos(WinWindowFromID(hwnd, FID_TITLEBAR), &title);
    EXPECT_EQ(bar.cy, WinQuerySysValue(HWND_DESKTOP, SV_CYMENU));
    // Window coordinates run upwards from the bottom left, so y + cy is the bar's top edge. It has
    // to meet the title bar's lower edge with no gap and no overlap.
    EXPECT_EQ(bar.y + bar.cy, title.y);

    // One row for an item to check. The holder is given as an item id because the pull-downs'
    // handles exist only once the menu is built; 0 can stand for the bar since no row has the id
    // 0.
    struct Expected {
        USHORT id;
        USHORT holder;  // the item whose pull-down holds it, 0 for the bar
        USHORT style, attribute;
        const char* text;
    };
    const Expected expected[] = {
        {10006, 0, kSub, 0, "~File"},
        {100, 10006, MIS_TEXT, 0, "~Open\tCtrl+O"},
        {101, 10006, MIS_SEPARATOR, 0, ""},
        {102, 10006, MIS_TEXT, MIA_DISABLED, "~Disabled"},
        {103, 10006, kSub, 0, "~Recent"},
        {111, 103, MIS_TEXT, 0, "~Two"},
        {201, 200, MIS_TEXT, MIA_CHECKED, "~Copy"},
        {202, 200, MIS_TEXT | MIS_HELP, 0, "~Help item"},
        {300, 0, MIS_TEXT, 0, "~Now"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        const MENUITEM item = query_item(menu, e.id);
        EXPECT_EQ(item.id, e.id);
        EXPECT_EQ(item.afStyle, e.style);
        EXPECT_EQ(item.afAttribute, e.attribute);
        EXPECT_EQ(item_text(menu, e.id), e.text);
        // Item 111 shows how deep this goes: its holder is 103, itself an item in the pull-down of
        // 10006, so both lookups start at the bar and have to go down through File to Recent.
        EXPECT_EQ(holder_of(menu, e.id), e.holder == 0 ? menu : pull_down_of(menu, e.holder));
    }
    // Two of these pull-downs hang off the bar, but 103 sits inside File. Its pull-down must
    // therefore be owned by File's pull-down and not by the bar, which a check of 10006 and 200
    // alone would not show.
    for (const USHORT id : {USHORT{10006}, USHORT{103}, USHORT{200}}) {
        SCOPED_TRACE(id);
        const HWND pull_down = pull_down_of(menu, id);
        ASSERT_NE(pull_down, NULLHANDLE);
        EXPECT_EQ(WinQueryWindowUShort(pull_down, QWS_ID), id) << "a pull-down's id is its item's";
        EXPECT_EQ(WinQueryWindow(pull_down, QW_OWNER), holder_of(menu, id))
            << "owned by the menu holding the item";
        // A window is clipped to its parent, so a pull-down has to be the desktop's child to reach
        // beyond the frame. The owner link above is what ties it to its menu instead.
        EXPECT_EQ(WinQueryWindow(pull_down, QW_PARENT), HWND_DESKTOP);
        EXPECT_FALSE(WinIsWindowVisible(pull_down));
        EXPECT_EQ(WinQueryWindowULong(pull_down, QWL_STYLE) & (MS_ACTIONBAR | MS_TITLEBUTTON), 0u);
    }
    EXPECT_EQ(query_item(menu, 300).hwndSubMenu, NULLHANDLE);
}

TEST_F(MenuTest, AMenuOfAWindowThatIsNoFrameIsAHiddenPullDown) {
    // The same WinCreateMenu call gives two kinds of menu depending on the window it is called
    // for: a visible action bar for a frame, a hidden menu without MS_ACTIONBAR for this plain
    // window.
    const HWND plain = create_window(HWND_DESKTOP, kClientClass);
    const std::vector<std::uint8_t> bytes = template_of({{MIS_TEXT, 0, 5, "~Five", {}}});
    const HWND menu = WinCreateMenu(plain, bytes.data());
    ASSERT_NE(menu, NULLHANDLE);
    EXPECT_EQ(WinQueryWindow(menu, QW_PARENT), plain);
    EXPECT_EQ(WinQueryWindow(menu, QW_OWNER), plain);
    EXPECT_EQ(WinQueryWindowULong(menu, QWL_STYLE) & (MS_ACTIONBAR | WS_VISIBLE), 0u);
    EXPECT_EQ(ids_of(menu), std::vector<USHORT>{5});
}

// Nested n templates deep, each one item with a pull-down but the last.
std::vector<Item> nested(int depth) {
    // Built from the inside out, the ids being the levels. For depth 3 the leaf is item 3, which
    // is wrapped into item 2 and then into item 1. The leaf's id equals the depth, and the depth
    // test below finds it by that. Depth 1 gives the leaf alone.
    std::vector<Item> items{{MIS_TEXT, 0, static_cast<USHORT>(depth), "leaf", {}}};
    for (int level = depth - 1; level >= 1; --level) {
        items = {{kSub, 0, static_cast<USHORT>(level), "level", items}};
    }
    return items;
}

TEST_F(MenuTest, BadTemplatesGiveNoMenuAndMakeNoWindow) {
    const std::vector<std::uint8_t> good = template_of(test_menu());
    // Gives a fresh copy of the good template with one 16-bit field overwritten, low byte first,
    // so each case built with it has a single fault. with(0, 6) turns the first two bytes into 6
    // and 0.
    const auto with = [&](std::size_t at, USHORT value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
        return bytes;
    };
    // The template starts with its own length, cb, as a 16-bit number with the low byte first:
    // bytes 0x20 0x01 give 0x120, which is 288.
    const auto cb_of = [](const std::vector<std::uint8_t>& bytes) {
        return static_cast<std::size_t>(bytes[0] | (bytes[1] << 8));
    };
    // The template is 8 bytes of header, 6 of item and 4 of text, 18 in all, so 17 are left after
    // the pop. Writing the low byte of cb is enough, as the high byte is 0 for a length under 256.
    std::vector<std::uint8_t> no_nul = template_of({{MIS_TEXT, 0, 1, "abc", {}}});
    no_nul.pop_back();  // the text's NUL, and cb one smaller
    no_nul[0] = static_cast<std::uint8_t>(no_nul.size());
    std::vector<std::uint8_t> nested_past = template_of({{kSub, 0, 1, "a", {{MIS_TEXT, 0, 2, "b", {}}}}});
    // The nested template starts after the outer header (8), the outer item (6) and its text "a"
    // with the NUL (2), at offset 16. It is 16 bytes long and ends exactly with the outer one at
    // 32; a cb of 17 would end at 33.
    nested_past[8 + 6 + 2] =
        static_cast<std::uint8_t>(nested_past[8 + 6 + 2] + 1);  // the nested cb, one too many
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Apart from the depth case, these templates are faulty in their lengths, count, version or
    // text. The loop below gives each to the API and to the parser.
    const Case cases[] = {
        {"cb smaller than the header", with(0, 6)},
        {"cb cuts the items short", with(0, static_cast<USHORT>(good.size() - 5))},
        {"more items than there are", with(6, 9)},
        {"version other than 0", with(2, 1)},
        {"text without its NUL", no_nul},
        {"nested template past its parent", nested_past},
        {"33 levels deep", template_of(nested(pm::controls::kMaxMenuDepth + 1))},
    };
    // One frame serves for the bad templates and the good one after them. It has to start without
    // a menu, or the lookup of FID_MENU in the loop would say nothing.
    const HWND hwnd = frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the cb bytes, so that a read past them is caught by the sanitizers.
        const std::vector<std::uint8_t> exact(
            c.bytes.begin(),
            c.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(c.bytes.size(), cb_of(c.bytes))));
        // WinCreateMenu is given no length, so cb is the one bound it has. With a cb of 6 the
        // vector holds 6 bytes, less than a header, and reading the item count at offset 6 would
        // already be past its end.
        EXPECT_EQ(WinCreateMenu(hwnd, exact.data()), NULLHANDLE);
        // A refusal must not leave a half-built menu behind as the frame's child, even where the
        // fault lies deep inside the template.
        EXPECT_EQ(WinWindowFromID(hwnd, FID_MENU), NULLHANDLE) << "nothing made";
        // The parser gets the full bytes here, beyond cb where cb was made smaller. The refusal
        // must then come from cb itself and not from reaching the end of the span.
        EXPECT_FALSE(pm::controls::read_menu_template(c.bytes).has_value());
    }
    // This can be tried on the parser alone, which knows the span's size: the bytes are one short
    // while cb still gives the full length.
    EXPECT_FALSE(pm::controls::read_menu_template(std::span(good).first(good.size() - 1)).has_value())
        << "a cb past the end of the bytes";

    // The accepted side of the limit: one level fewer than the refused case. The leaf has the
    // limit as its id and is alone in its pull-down, hence position 0 when the search goes all the
    // way down.
    const std::vector<std::uint8_t> deepest = template_of(nested(pm::controls::kMaxMenuDepth));
    const HWND menu = WinCreateMenu(hwnd, deepest.data());
    ASSERT_NE(menu, NULLHANDLE) << "32 levels are fine";
    EXPECT_EQ(send_short(menu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(pm::controls::kMaxMenuDepth, TRUE)), 0)
        << "the leaf is there";
}

// ---- Items ----

TEST_F(MenuTest, PositionsIdsAndSearchesIntoPullDowns) {
    const HWND menu = action_bar();
    const HWND file = pull_down_of(menu, 10006);
    // The count covers a menu's own items and not those of its pull-downs: three on the bar, five
    // in File.
    EXPECT_EQ(send_short(menu, MM_QUERYITEMCOUNT, MPVOID), 3);
    EXPECT_EQ(send_short(file, MM_QUERYITEMCOUNT, MPVOID), 5);
    struct Case {
        USHORT id;
        bool search;
        SHORT position;
    };
    // 10007 is on no bar position, so it is found only with the search, and then as 4, its place
    // in File after 100, 101, 102 and 103. The answer is a position in the holding pull-down, not
    // in the menu asked.
    const Case cases[] = {
        {200, false, 1},  {300, false, 2}, {10007, false, MIT_NONE},
        {10007, true, 4}, {111, true, 1},  {999, true, MIT_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(send_short(menu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(c.id, c.search)), c.position)
            << c.id << (c.search ? " searched" : "");
    }
    EXPECT_EQ(send_short(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(2)), 300);
    // With three items the positions run from 0 to 2, so 3 and -1 are the nearest ones outside on
    // either side.
    EXPECT_EQ(send_short(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(3)), MIT_ERROR);
    EXPECT_EQ(send_short(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(-1)), MIT_ERROR);

    MENUITEM item{};
    EXPECT_FALSE(send_long(menu, MM_QUERYITEM, MPFROM2SHORT(110, FALSE), MPFROMP(&item)));
    ASSERT_TRUE(send_long(menu, MM_QUERYITEM, MPFROM2SHORT(110, TRUE), MPFROMP(&item)));
    EXPECT_EQ(item.iPosition, 0) << "the position in the pull-down holding it";

    // Filled with a character other than NUL, so that a missing terminator would show. Of the 4
    // bytes one goes to the NUL, which leaves "~Op" and the answer 3.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(send_short(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(100, sizeof small), MPFROMP(small)), 3);
    EXPECT_STREQ(small, "~Op");
    // The length counts the "~" and the tab but not the NUL: 5 for "~Open", 1 for the tab and 6
    // for "Ctrl+O".
    EXPECT_EQ(send_short(menu, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(100)), 12);
    EXPECT_EQ(send_short(menu, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(999)), 0);

    struct Valid {
        USHORT id;
        bool valid;
    };
    // 101 is a separator, 102 is disabled and 999 does not exist; none of them can be chosen. 110
    // lies two pull-downs down and is valid as long as the items leading to it are.
    const Valid valid[] = {{100, true}, {101, false}, {102, false}, {110, true}, {999, false}};
    for (const Valid& v : valid)
        EXPECT_EQ(send_long(menu, MM_ISITEMVALID, MPFROM2SHORT(v.id, TRUE)) != 0, v.valid) << v.id;
    // Only 103, the item above 110, is changed. As 110 was valid just before, its new answer has
    // to come from the disabled item on the way to it.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(103, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    EXPECT_FALSE(send_long(menu, MM_ISITEMVALID, MPFROM2SHORT(110, TRUE))) << "under a disabled item";

    RECTL first{}, second{};
    ASSERT_TRUE(send_long(menu, MM_QUERYITEMRECT, MPFROM2SHORT(10006, FALSE), MPFROMP(&first)));
    ASSERT_TRUE(send_long(menu, MM_QUERYITEMRECT, MPFROM2SHORT(200, FALSE), MPFROMP(&second)));
    EXPECT_EQ(first.xRight, second.xLeft) << "action-bar items side by side";
    EXPECT_GT(first.xRight - first.xLeft, 0);
    EXPECT_EQ(first.yTop - first.yBottom, WinQuerySysValue(HWND_DESKTOP, SV_CYMENU));
}

TEST_F(MenuTest, AttributesChangeOnlyUnderTheMask) {
    const HWND menu = action_bar();
    // The steps build on one another, 201 starting as MIA_CHECKED from the template, so their
    // order matters.
    struct Step {
        USHORT mask, value;
        USHORT want;  // all the attributes of 201 afterwards
    };
    // The rule is new = (old & ~mask) | (value & mask). In the second step old is 0x6000, the mask
    // 0x2000 and the value 0xDFFF, which lacks just that bit: 0x4000, MIA_DISABLED, is left.
    const Step steps[] = {
        {MIA_DISABLED, MIA_DISABLED, MIA_CHECKED | MIA_DISABLED},
        {MIA_CHECKED, 0xDFFF, MIA_DISABLED},  // the value's other bits are not under the mask
        {MIA_DISABLED, 0xBFFF, 0},
        {MIA_CHECKED | MIA_FRAMED, MIA_CHECKED | MIA_FRAMED, MIA_CHECKED | MIA_FRAMED},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(send_long(menu, MM_SETITEMATTR, MPFROM2SHORT(201, TRUE), MPFROM2SHORT(s.mask, s.value)));
        // The answer comes back as a signed SHORT. The cast makes it unsigned again, so that an
        // attribute in the top bit compares equal to its constant.
        EXPECT_EQ(static_cast<USHORT>(
                      send_short(menu, MM_QUERYITEMATTR, MPFROM2SHORT(201, TRUE), MPFROMSHORT(0xFFFF))),
                  s.want);
    }
    EXPECT_EQ(static_cast<USHORT>(
                  send_short(menu, MM_QUERYITEMATTR, MPFROM2SHORT(201, TRUE), MPFROMSHORT(MIA_CHECKED))),
              MIA_CHECKED)
        << "the answer is masked";
    EXPECT_FALSE(send_long(menu, MM_SETITEMATTR, MPFROM2SHORT(201, FALSE), MPFROM2SHORT(MIA_CHECKED, 0)))
        << "not found without the search";
    // 201 still has MIA_CHECKED and MIA_FRAMED here, so 0 means that the item was not found and
    // not that it has no attributes.
    EXPECT_EQ(send_short(menu, MM_QUERYITEMATTR, MPFROM2SHORT(201, FALSE), MPFROMSHORT(0xFFFF)), 0);

    EXPECT_TRUE(send_long(menu, MM_SELECTITEM, MPFROM2SHORT(200, FALSE), MPVOID));
    EXPECT_EQ(static_cast<USHORT>(
                  send_short(menu, MM_QUERYITEMATTR, MPFROM2SHORT(200, FALSE), MPFROMSHORT(MIA_HILITED))),
              MIA_HILITED)
        << "the selection is the highlighted attribute";
    EXPECT_EQ(selected_id(menu), 200);
}

TEST_F(MenuTest, InsertSetAndTextMessages) {
    const HWND menu = action_bar();
    const HWND file = pull_down_of(menu, 10006);
    // The new item goes before the one now at position 1, the separator, which moves to 2. The
    // answer is the position it got.
    MENUITEM item{1, MIS_TEXT, 0, 150, NULLHANDLE, 0};
    EXPECT_EQ(send_short(file, MM_INSERTITEM, MPFROMP(&item), MPFROMP("~Inserted")), 1);
    item.iPosition = MIT_END;
    item.id = 151;
    EXPECT_EQ(send_short(file, MM_INSERTITEM, MPFROMP(&item), MPFROMP("Last")), 6);
    // File has seven items by now, so 9 is past the end. The list of ids below holds 151 once,
    // which shows that the refused insertion added nothing.
    item.iPosition = 9;
    EXPECT_EQ(send_short(file, MM_INSERTITEM, MPFROMP(&item), MPFROMP("Beyond")), MIT_ERROR);
    EXPECT_EQ(ids_of(file), (std::vector<USHORT>{100, 150, 101, 102, 103, 10007, 151}));

    // A pull-down given with an item becomes the item's: its owner and its id follow.
    const HWND adopted = track(
        WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, client, HWND_TOP, 77, nullptr, nullptr));
    // The adopted window was made with the id 77 and the client as owner. Both have to change with
    // the insertion, since a pull-down is known by its item's id and owned by the menu holding the
    // item.
    MENUITEM with_pull_down{MIT_END, kSub, 0, 400, adopted, 0};
    EXPECT_EQ(send_short(menu, MM_INSERTITEM, MPFROMP(&with_pull_down), MPFROMP("~View")), 3);
    EXPECT_EQ(WinQueryWindow(adopted, QW_OWNER), menu);
    EXPECT_EQ(WinQueryWindowUShort(adopted, QWS_ID), 400);

    // This message and the next carry just an id and no search flag, yet 10007 and 110 are in
    // pull-downs of the menu asked: both look into the pull-downs by themselves.
    EXPECT_TRUE(send_long(menu, MM_SETITEMTEXT, MPFROMSHORT(10007), MPFROMP("~Quit")));
    EXPECT_EQ(item_text(menu, 10007), "~Quit");
    EXPECT_TRUE(send_long(menu, MM_SETITEMHANDLE, MPFROMSHORT(110), MPFROMLONG(0xABCD)));
    EXPECT_EQ(query_item(menu, 110).hItem, 0xABCDu);
    // MM_SETITEM finds its item by the id in the structure, 300. The iPosition of 0 does not move
    // it, as the check for position 2 below shows.
    MENUITEM changed{0, MIS_TEXT | MIS_SYSCOMMAND, MIA_CHECKED, 300, NULLHANDLE, 5};
    EXPECT_TRUE(send_long(menu, MM_SETITEM, MPFROM2SHORT(0, FALSE), MPFROMP(&changed)));
    const MENUITEM now = query_item(menu, 300);
    EXPECT_EQ(now.afStyle, MIS_TEXT | MIS_SYSCOMMAND);
    EXPECT_EQ(now.afAttribute, MIA_CHECKED);
    EXPECT_EQ(now.hItem, 5u);
    EXPECT_EQ(now.iPosition, 2);
    changed.id = 999;
    EXPECT_FALSE(send_long(menu, MM_SETITEM, MPFROM2SHORT(0, TRUE), MPFROMP(&changed)));
}

TEST_F(MenuTest, DeletingDestroysThePullDownRemovingKeepsIt) {
    const HWND menu = action_bar();
    // The handles are taken first: once an item is deleted or removed, nothing in the menu leads
    // to its pull-down any more.
    const HWND file = pull_down_of(menu, 10006);
    const HWND recent = pull_down_of(menu, 103);
    const HWND edit = pull_down_of(menu, 200);
    // The message goes to the bar, but 103 is in File. The answer counts what is left there, 5 - 1
    // = 4, and not the bar's three items.
    EXPECT_EQ(send_short(menu, MM_DELETEITEM, MPFROM2SHORT(103, TRUE)), 4) << "the items left where it was";
    EXPECT_FALSE(WinIsWindow(hab, recent));
    EXPECT_EQ(send_short(menu, MM_REMOVEITEM, MPFROM2SHORT(200, FALSE)), 2);
    EXPECT_TRUE(WinIsWindow(hab, edit));
    // The removed pull-down no longer belongs to an item, so the end of the menu cannot be relied
    // on to destroy it; the test keeps hold of it instead.
    track(edit);
    EXPECT_EQ(ids_of(menu), (std::vector<USHORT>{10006, 300}));

    // Walking down from the last position, deleting all but two items, as a caller trims a menu.
    for (SHORT position = static_cast<SHORT>(send_short(file, MM_QUERYITEMCOUNT, MPVOID) - 1); position >= 0;
         --position) {
        // Going down, a deletion moves only items already visited. File is 100, 101, 102, 10007
        // here. Going up, deleting 101 at position 1 would bring 102 there and the next step would
        // skip it.
        const auto id = static_cast<USHORT>(send_short(file, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position)));
        if (id != 100 && id != 10007) WinSendMsg(file, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), MPVOID);
    }
    EXPECT_EQ(ids_of(file), (std::vector<USHORT>{100, 10007}));

    // File's pull-down is a child of the desktop, so it does not go with the frame as a child
    // window would. It is the menu that has to destroy it.
    WinDestroyWindow(WinQueryWindow(menu, QW_PARENT));
    EXPECT_FALSE(WinIsWindow(hab, menu));
    EXPECT_FALSE(WinIsWindow(hab, file)) << "a menu destroyed destroys its pull-downs";
}

}  // namespace
