// WinEnumDlgItem: tab and group walks over a dialog's items in z-order, with hidden and disabled
// items skipped, wrapping, and the treatment of windows that are not items.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <map>
#include <string>

#include "support/platform_fixture.h"

namespace {

using test_support::PlatformTest;

constexpr PCSZ kItemClass = "DialogItemsTest.Item";

MRESULT item_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

constexpr ULONG V = WS_VISIBLE;
constexpr ULONG T = WS_TABSTOP;
constexpr ULONG G = WS_GROUP;
constexpr ULONG D = WS_DISABLED;

// The dialog's items from the top of the z-order, in creation order:
//   group 1 (no WS_GROUP on its first item): label, entry
//   group 2: radio1 .. radio4, radio3 disabled
//   group 3: hidden (a hidden tab stop), check
//   group 4: disabled (a disabled tab stop), ok
// The entry field has a child of its own, and the dialog itself is hidden: only the items' own
// styles count.
struct ItemStyle {
    const char* name;
    ULONG style;
};
constexpr ItemStyle kItems[] = {
    {"label", V},      {"entry", V | T},  {"radio1", V | T | G},
    {"radio2", V},     {"radio3", V | D}, {"radio4", V},
    {"hidden", T | G}, {"check", V | T},  {"disabled", V | T | D | G},
    {"ok", V | T},
};

class DialogItemsTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab, kItemClass, item_proc, 0, 0));
        dialog = create(HWND_DESKTOP, 0);
        ASSERT_NE(dialog, NULLHANDLE);
        for (const ItemStyle& item : kItems) {
            windows[item.name] = create(dialog, item.style);
            ASSERT_NE(windows[item.name], NULLHANDLE);
        }
        windows["entry.inner"] = create(windows["entry"], V | T);
        ASSERT_NE(windows["entry.inner"], NULLHANDLE);
        windows["dialog"] = dialog;
        windows["none"] = NULLHANDLE;
    }

    // Children are put at the bottom, so the items lie in creation order from the top.
    HWND create(HWND parent, ULONG style) {
        return track(WinCreateWindow(parent, kItemClass, "", style, 0, 0, 10, 10, NULLHANDLE, HWND_BOTTOM, 0,
                                     nullptr, nullptr));
    }

    // The name of hwnd among the windows made.
    std::string name_of(HWND hwnd) const {
        for (const auto& [name, window] : windows) {
            if (window == hwnd) return name;
        }
        return "unknown window " + std::to_string(hwnd);
    }

    HWND dialog = NULLHANDLE;
    std::map<std::string, HWND> windows;
};

struct Case {
    ULONG code;
    const char* from;
    const char* expected;  // "none" for NULLHANDLE
};

const char* code_name(ULONG code) {
    static const char* const names[] = {"EDI_FIRSTTABITEM",  "EDI_LASTTABITEM",    "EDI_NEXTTABITEM",
                                        "EDI_PREVTABITEM",   "EDI_FIRSTGROUPITEM", "EDI_LASTGROUPITEM",
                                        "EDI_NEXTGROUPITEM", "EDI_PREVGROUPITEM"};
    return code < std::size(names) ? names[code] : "unknown code";
}

TEST_F(DialogItemsTest, TabWalkVisitsVisibleEnabledTabStopsInZOrderAndWraps) {
    const Case cases[] = {
        // The ends; hwnd plays no part.
        {EDI_FIRSTTABITEM, "none", "entry"},
        {EDI_FIRSTTABITEM, "ok", "entry"},
        {EDI_LASTTABITEM, "none", "ok"},
        {EDI_LASTTABITEM, "entry", "ok"},
        // Forwards, skipping the hidden and the disabled tab stop, wrapping after the last.
        {EDI_NEXTTABITEM, "entry", "radio1"},
        {EDI_NEXTTABITEM, "radio1", "check"},
        {EDI_NEXTTABITEM, "check", "ok"},
        {EDI_NEXTTABITEM, "ok", "entry"},
        // From items that are no tab stops themselves.
        {EDI_NEXTTABITEM, "label", "entry"},
        {EDI_NEXTTABITEM, "radio2", "check"},
        {EDI_NEXTTABITEM, "hidden", "check"},
        {EDI_NEXTTABITEM, "disabled", "ok"},
        // Backwards, wrapping before the first.
        {EDI_PREVTABITEM, "ok", "check"},
        {EDI_PREVTABITEM, "check", "radio1"},
        {EDI_PREVTABITEM, "radio1", "entry"},
        {EDI_PREVTABITEM, "entry", "ok"},
        {EDI_PREVTABITEM, "label", "ok"},
        {EDI_PREVTABITEM, "radio4", "radio1"},
        {EDI_PREVTABITEM, "disabled", "check"},
        // No item: from the ends. A descendant stands for the item that holds it.
        {EDI_NEXTTABITEM, "none", "entry"},
        {EDI_PREVTABITEM, "none", "ok"},
        {EDI_NEXTTABITEM, "dialog", "entry"},
        {EDI_PREVTABITEM, "dialog", "ok"},
        {EDI_NEXTTABITEM, "entry.inner", "radio1"},
        {EDI_PREVTABITEM, "entry.inner", "ok"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(name_of(WinEnumDlgItem(dialog, windows.at(c.from), c.code)), c.expected)
            << code_name(c.code) << " from " << c.from;
    }
}

TEST_F(DialogItemsTest, GroupWalkStaysInsideTheGroupAndWraps) {
    const Case cases[] = {
        // The first item starts a group without WS_GROUP.
        {EDI_FIRSTGROUPITEM, "entry", "label"},
        {EDI_LASTGROUPITEM, "label", "entry"},
        {EDI_NEXTGROUPITEM, "label", "entry"},
        {EDI_NEXTGROUPITEM, "entry", "label"},
        {EDI_PREVGROUPITEM, "label", "entry"},
        // Radio buttons: the disabled one is passed over both ways, the group's ends wrap.
        {EDI_FIRSTGROUPITEM, "radio4", "radio1"},
        {EDI_FIRSTGROUPITEM, "radio3", "radio1"},
        {EDI_LASTGROUPITEM, "radio1", "radio4"},
        {EDI_NEXTGROUPITEM, "radio1", "radio2"},
        {EDI_NEXTGROUPITEM, "radio2", "radio4"},
        {EDI_NEXTGROUPITEM, "radio4", "radio1"},
        {EDI_NEXTGROUPITEM, "radio3", "radio4"},
        {EDI_PREVGROUPITEM, "radio4", "radio2"},
        {EDI_PREVGROUPITEM, "radio2", "radio1"},
        {EDI_PREVGROUPITEM, "radio1", "radio4"},
        {EDI_PREVGROUPITEM, "radio3", "radio2"},
        // A group whose WS_GROUP item is hidden still starts there; only the check box is a stop.
        {EDI_FIRSTGROUPITEM, "check", "check"},
        {EDI_LASTGROUPITEM, "hidden", "check"},
        {EDI_NEXTGROUPITEM, "check", "check"},
        {EDI_PREVGROUPITEM, "check", "check"},
        {EDI_NEXTGROUPITEM, "hidden", "check"},
        // The last group, led by a disabled item.
        {EDI_FIRSTGROUPITEM, "ok", "ok"},
        {EDI_PREVGROUPITEM, "ok", "ok"},
        {EDI_NEXTGROUPITEM, "disabled", "ok"},
        // A descendant stands for its item; no item: first group forwards, last group backwards.
        {EDI_NEXTGROUPITEM, "entry.inner", "label"},
        {EDI_FIRSTGROUPITEM, "entry.inner", "label"},
        {EDI_NEXTGROUPITEM, "none", "label"},
        {EDI_PREVGROUPITEM, "none", "ok"},
        {EDI_NEXTGROUPITEM, "dialog", "label"},
        {EDI_FIRSTGROUPITEM, "none", "none"},
        {EDI_LASTGROUPITEM, "dialog", "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(name_of(WinEnumDlgItem(dialog, windows.at(c.from), c.code)), c.expected)
            << code_name(c.code) << " from " << c.from;
    }
}

TEST_F(DialogItemsTest, RepeatedTabCyclesThroughEveryStopOnceEachWay) {
    for (const ULONG code : {ULONG{EDI_NEXTTABITEM}, ULONG{EDI_PREVTABITEM}}) {
        std::map<HWND, int> visits;
        HWND at = windows["entry"];
        for (int step = 0; step < 8; ++step) {
            at = WinEnumDlgItem(dialog, at, code);
            ASSERT_NE(at, NULLHANDLE) << code_name(code);
            ++visits[at];
        }
        // Four tab stops, two rounds.
        EXPECT_EQ(visits.size(), 4u) << code_name(code);
        for (const char* stop : {"entry", "radio1", "check", "ok"}) {
            EXPECT_EQ(visits[windows[stop]], 2) << code_name(code) << " " << stop;
        }
    }
}

TEST_F(DialogItemsTest, StyleChangesCountAtOnce) {
    ASSERT_TRUE(WinEnableWindow(windows["radio3"], TRUE));
    EXPECT_EQ(name_of(WinEnumDlgItem(dialog, windows["radio2"], EDI_NEXTGROUPITEM)), "radio3");
    ASSERT_TRUE(WinShowWindow(windows["check"], FALSE));
    EXPECT_EQ(name_of(WinEnumDlgItem(dialog, windows["radio1"], EDI_NEXTTABITEM)), "ok");
    EXPECT_EQ(name_of(WinEnumDlgItem(dialog, windows["check"], EDI_FIRSTGROUPITEM)), "none");
    ASSERT_TRUE(WinEnableWindow(windows["ok"], FALSE));
    EXPECT_EQ(name_of(WinEnumDlgItem(dialog, NULLHANDLE, EDI_LASTTABITEM)), "radio1");
    EXPECT_EQ(name_of(WinEnumDlgItem(dialog, windows["radio1"], EDI_NEXTTABITEM)), "entry");
    EXPECT_EQ(name_of(WinEnumDlgItem(dialog, NULLHANDLE, EDI_PREVGROUPITEM)), "none")
        << "the last group has no stop";
    // A destroyed item is gone from the walk.
    ASSERT_TRUE(WinDestroyWindow(windows["radio1"]));
    EXPECT_EQ(name_of(WinEnumDlgItem(dialog, windows["entry"], EDI_NEXTTABITEM)), "entry");
    // Without the radio group's WS_GROUP item, the radio buttons join the first group.
    EXPECT_EQ(name_of(WinEnumDlgItem(dialog, windows["radio4"], EDI_NEXTGROUPITEM)), "label");
}

// What the walk gave while an item was being destroyed, asked from its WM_DESTROY.
HWND g_first_while_dying = NULLHANDLE;
HWND g_prev_while_dying = NULLHANDLE;

MRESULT dying_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_DESTROY) {
        const HWND parent = WinQueryWindow(hwnd, QW_PARENT);
        g_first_while_dying = WinEnumDlgItem(parent, NULLHANDLE, EDI_FIRSTTABITEM);
        g_prev_while_dying = WinEnumDlgItem(parent, WinQueryWindow(hwnd, QW_NEXT), EDI_PREVTABITEM);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(DialogItemsTest, ItemBeingDestroyedIsNoStop) {
    constexpr PCSZ kDying = "DialogItemsTest.Dying";
    ASSERT_TRUE(WinRegisterClass(hab, kDying, dying_proc, 0, 0));
    const HWND parent = create(HWND_DESKTOP, V);
    const HWND dying = track(WinCreateWindow(parent, kDying, "", V | T, 0, 0, 10, 10, NULLHANDLE, HWND_BOTTOM,
                                             0, nullptr, nullptr));
    const HWND after = create(parent, V | T);
    ASSERT_NE(after, NULLHANDLE);
    ASSERT_EQ(WinEnumDlgItem(parent, NULLHANDLE, EDI_FIRSTTABITEM), dying);
    ASSERT_TRUE(WinDestroyWindow(dying));
    EXPECT_EQ(g_first_while_dying, after);
    EXPECT_EQ(g_prev_while_dying, after);
}

TEST_F(DialogItemsTest, WindowWithoutTabStops) {
    // Like a dialog whose only push button has no WS_TABSTOP.
    const HWND plain = create(HWND_DESKTOP, V);
    const HWND button = create(plain, V);
    ASSERT_NE(button, NULLHANDLE);
    // The first tab item is then the first item, so that the dialog can take the focus.
    EXPECT_EQ(WinEnumDlgItem(plain, NULLHANDLE, EDI_FIRSTTABITEM), button);
    EXPECT_EQ(WinEnumDlgItem(plain, NULLHANDLE, EDI_LASTTABITEM), NULLHANDLE);
    for (const ULONG code : {ULONG{EDI_NEXTTABITEM}, ULONG{EDI_PREVTABITEM}}) {
        EXPECT_EQ(WinEnumDlgItem(plain, button, code), NULLHANDLE) << code_name(code);
        EXPECT_EQ(WinEnumDlgItem(plain, NULLHANDLE, code), NULLHANDLE) << code_name(code);
    }
    // The one item is its own group.
    for (const ULONG code : {ULONG{EDI_FIRSTGROUPITEM}, ULONG{EDI_LASTGROUPITEM}, ULONG{EDI_NEXTGROUPITEM},
                             ULONG{EDI_PREVGROUPITEM}}) {
        EXPECT_EQ(WinEnumDlgItem(plain, button, code), button) << code_name(code);
    }
    // No items at all.
    for (ULONG code = EDI_FIRSTTABITEM; code <= EDI_PREVGROUPITEM; ++code) {
        EXPECT_EQ(WinEnumDlgItem(button, NULLHANDLE, code), NULLHANDLE) << code_name(code);
    }
}

TEST_F(DialogItemsTest, BadHandlesAndCodesGiveNothing) {
    const HWND made_up = 0x7FFF1234u;
    ASSERT_FALSE(WinIsWindow(hab, made_up));
    EXPECT_EQ(WinEnumDlgItem(made_up, NULLHANDLE, EDI_FIRSTTABITEM), NULLHANDLE);
    EXPECT_EQ(WinEnumDlgItem(NULLHANDLE, NULLHANDLE, EDI_FIRSTTABITEM), NULLHANDLE);
    EXPECT_EQ(WinEnumDlgItem(dialog, made_up, EDI_NEXTTABITEM), NULLHANDLE);
    EXPECT_EQ(WinEnumDlgItem(dialog, windows["entry"], EDI_PREVGROUPITEM + 1), NULLHANDLE);
    // A window that was an item and is destroyed is a bad handle, not "no item".
    const HWND gone = windows["check"];
    ASSERT_TRUE(WinDestroyWindow(gone));
    EXPECT_EQ(WinEnumDlgItem(dialog, gone, EDI_NEXTTABITEM), NULLHANDLE);
}

}  // namespace
