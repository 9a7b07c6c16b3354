// The script's dump: strings escaped, the top-level fields, and every window in z-order with
// its fields and, for menus, their items, read back with a JSON reader.
#include "automation/dump.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/idle.h"
#include "input/input.h"
#include "json_reader.h"
#include "support/menu_fixture.h"
#include "support/platform_fixture.h"

namespace {

using nelk_json::JsonReader;
using nelk_json::JsonValue;

// Raw bytes and the JSON text expected for them, enclosing quotes included. The bytes are a
// std::string because one case holds a NUL.
struct Escape {
    std::string bytes;
    std::string json;
};

TEST(DumpString, EscapesQuotesBackslashesControlAndHighBytes) {
    // The case with the NUL passes a length of 3, since building the string from the bare literal
    // would stop after "a".
    const Escape cases[] = {
        {"plain text", "\"plain text\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"\n\r\t", "\"\\n\\r\\t\""},
        {"\x01\x1f", "\"\\u0001\\u001f\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
        {"\x7f", "\"\\u007f\""},
        {"caf\x82 \xff", "\"caf\\u0082 \\u00ff\""},
        {"/ ~ # {}", "\"/ ~ # {}\""},
    };
    for (const Escape& c : cases) {
        const std::string json = pm::automation::json_string(c.bytes);
        EXPECT_EQ(json, c.json);
        // A JSON reader gives the bytes back.
        const auto read = JsonReader::parse(json);
        ASSERT_TRUE(read.has_value()) << json;
        EXPECT_EQ(read->string, c.bytes) << json;
    }
}

MRESULT dump_test_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Takes a fresh dump and parses it. The check is an EXPECT because gtest's ASSERT macros need a
// function returning void; on bad JSON the text is shown and a default JsonValue is returned.
JsonValue dump() {
    const std::string text = pm::automation::dump_json();
    auto value = JsonReader::parse(text);
    EXPECT_TRUE(value.has_value()) << "not JSON:\n" << text;
    return value.value_or(JsonValue{});
}

// The dump's entries for the given windows, in the dump's order.
std::vector<const JsonValue*> entries_of(const JsonValue& dumped, const std::vector<HWND>& ours) {
    // The pointers refer into dumped, so the caller has to keep that value in a variable for as
    // long as it uses the entries.
    std::vector<const JsonValue*> entries;
    const JsonValue* windows = dumped.find("windows");
    if (windows == nullptr) return entries;
    for (const JsonValue& entry : windows->array) {
        const JsonValue* hwnd = entry.find("hwnd");
        // Selects by handle, so windows that a test did not make cannot disturb its counts. The
        // order of ours has no influence on the result.
        if (hwnd != nullptr && std::count(ours.begin(), ours.end(), static_cast<HWND>(hwnd->integer())) > 0) {
            entries.push_back(&entry);
        }
    }
    return entries;
}

class DumpTest : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab, "DumpTest", dump_test_proc, 0, 0));
    }
    void TearDown() override {
        // Capture and focus belong to the desktop rather than to one window, so they are given up
        // here before the base class cleans up; otherwise a test that sets them could affect the
        // next.
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        WinSetFocus(HWND_DESKTOP, NULLHANDLE);
        PlatformTest::TearDown();
    }

    // Each window goes to the top of its siblings, so one made later comes earlier in the dump.
    // The expected order in the z-order test rests on this. The handle is passed to track() as it
    // is made.
    HWND make(HWND parent, ULONG style, LONG x, LONG y, LONG cx, LONG cy, USHORT id, PCSZ text,
              HWND owner = NULLHANDLE) {
        return track(WinCreateWindow(parent, "DumpTest", text, style, x, y, cx, cy, owner, HWND_TOP, id,
                                     nullptr, nullptr));
    }
};

TEST_F(DumpTest, TopLevelFieldsInTheirOrderWithTheirValues) {
    // The two coordinates differ, so a dump that swapped them would fail.
    WinSetPointerPos(HWND_DESKTOP, 321, 123);
    const HWND window = make(HWND_DESKTOP, WS_VISIBLE, 300, 100, 50, 50, 1, "");
    WinSetCapture(HWND_DESKTOP, window);
    WinSetFocus(HWND_DESKTOP, window);
    WinAlarm(HWND_DESKTOP, WA_NOTE);

    const JsonValue dumped = dump();
    // Comparing the key lists as vectors checks the order as well as the names, so a field added
    // to the dump has to be added here at its place.
    EXPECT_EQ(dumped.keys(),
              (std::vector<std::string>{"pointer", "focus", "active", "capture", "sysmodal", "alarms", "help",
                                        "windows", "switch_list", "memory", "wakeups"}));
    const JsonValue* pointer = dumped.find("pointer");
    ASSERT_NE(pointer, nullptr);
    ASSERT_EQ(pointer->array.size(), 2u);
    EXPECT_EQ(pointer->array[0].integer(), 321);
    EXPECT_EQ(pointer->array[1].integer(), 123);
    const struct {
        const char* name;
        std::int64_t value;
    } handles[] = {{"focus", WinQueryFocus(HWND_DESKTOP)},
                   {"active", WinQueryActiveWindow(HWND_DESKTOP)},
                   {"capture", WinQueryCapture(HWND_DESKTOP)},
                   {"sysmodal", 0},
                   {"alarms", pm::input::alarm_count()}};
    // Compares each field with what the API reports at this moment. Nothing between the dump and
    // these queries changes the state, so the two must agree.
    for (const auto& [name, value] : handles) {
        const JsonValue* field = dumped.find(name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->kind, JsonValue::Kind::number) << name;
        EXPECT_EQ(field->integer(), value) << name;
    }
    // The loop above would also pass if both sides were 0; these two lines tie the values to the
    // window made here.
    EXPECT_EQ(dumped.find("focus")->integer(), static_cast<std::int64_t>(window));
    EXPECT_EQ(dumped.find("capture")->integer(), static_cast<std::int64_t>(window));
    // Only a lower bound, from the one alarm sounded above: the counter may already hold alarms
    // from earlier in the process. The exact value was compared with alarm_count() in the loop.
    EXPECT_GE(dumped.find("alarms")->integer(), 1);
    EXPECT_EQ(dumped.find("help")->kind, JsonValue::Kind::array);
    EXPECT_EQ(dumped.find("windows")->kind, JsonValue::Kind::array);
    EXPECT_EQ(dumped.find("switch_list")->kind, JsonValue::Kind::array);
    EXPECT_EQ(dumped.find("memory")->kind, JsonValue::Kind::number);
    EXPECT_GT(dumped.find("memory")->integer(), 0);
    EXPECT_EQ(dumped.find("wakeups")->kind, JsonValue::Kind::number);
    EXPECT_EQ(dumped.find("wakeups")->integer(), static_cast<std::int64_t>(pm::core::wakeup_count()));

    // Released, the handles are 0 again.
    WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    EXPECT_EQ(dump().find("capture")->integer(), 0);
}

TEST_F(DumpTest, WindowsInZOrderDepthFirstWithTheirFields) {
    // a: a visible top-level window; below it in its tree a1 (visible, disabled) and above a1
    // a2 (hidden) with a visible child a2x; b is a top-level window made later, so above a, and
    // owned by it; o lies under the object window.
    const HWND a = make(HWND_DESKTOP, WS_VISIBLE, 100, 200, 300, 150, 7, "A \"quoted\" \\ \x82");
    const HWND a1 = make(a, WS_VISIBLE | WS_DISABLED, 10, 20, 30, 40, 71, "a1");
    const HWND a2 = make(a, 0, 50, 60, 70, 80, 72, "a2");
    const HWND a2x = make(a2, WS_VISIBLE, 1, 2, 3, 4, 721, "a2x");
    const HWND b = make(HWND_DESKTOP, WS_VISIBLE, 600, 500, 20, 10, 8, "b", a);
    const HWND o = make(HWND_OBJECT, WS_VISIBLE, 5, 6, 7, 8, 9, "o");
    ASSERT_TRUE(a && a1 && a2 && a2x && b && o);

    struct Expected {
        HWND hwnd;
        std::string text;
        std::int64_t id;
        HWND parent;
        HWND owner;
        std::vector<std::int64_t> rect;
        bool visible;
        bool enabled;
    };
    // Rectangles are x, y, width and height, with the position added up through the parents: a2 at
    // 50,60 in a at 100,200 lies at 150,260, and a2x at 1,2 in a2 lies at 151,262. "visible" takes
    // the ancestors into account: a2x has WS_VISIBLE but sits in the hidden a2, so it is false, as
    // it is for o under the object window.
    const Expected expected[] = {
        {b, "b", 8, HWND_DESKTOP, a, {600, 500, 20, 10}, true, true},
        {a, "A \"quoted\" \\ \x82", 7, HWND_DESKTOP, NULLHANDLE, {100, 200, 300, 150}, true, true},
        {a2, "a2", 72, a, NULLHANDLE, {150, 260, 70, 80}, false, true},
        {a2x, "a2x", 721, a2, NULLHANDLE, {151, 262, 3, 4}, false, true},
        {a1, "a1", 71, a, NULLHANDLE, {110, 220, 30, 40}, true, false},
        {o, "o", 9, HWND_OBJECT, NULLHANDLE, {5, 6, 7, 8}, false, true},
    };
    const JsonValue dumped = dump();
    // The handles are listed in an order other than the expected one; the sequence checked below
    // comes from the dump itself.
    const auto entries = entries_of(dumped, {a, a1, a2, a2x, b, o});
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const JsonValue& entry = *entries[i];
        const Expected& want = expected[i];
        SCOPED_TRACE("window " + want.text);
        // Ten keys and no "items", which is kept for menus.
        EXPECT_EQ(entry.keys(), (std::vector<std::string>{"hwnd", "class", "id", "text", "parent", "owner",
                                                          "rect", "visible", "enabled", "style"}));
        EXPECT_EQ(entry.find("hwnd")->integer(), static_cast<std::int64_t>(want.hwnd));
        EXPECT_EQ(entry.find("class")->string, "DumpTest");
        EXPECT_EQ(entry.find("id")->integer(), want.id);
        EXPECT_EQ(entry.find("text")->string, want.text);
        EXPECT_EQ(entry.find("parent")->integer(), static_cast<std::int64_t>(want.parent));
        EXPECT_EQ(entry.find("owner")->integer(), static_cast<std::int64_t>(want.owner));
        std::vector<std::int64_t> rect;
        for (const JsonValue& n : entry.find("rect")->array) rect.push_back(n.integer());
        EXPECT_EQ(rect, want.rect);
        EXPECT_EQ(entry.find("visible")->kind, JsonValue::Kind::boolean);
        EXPECT_EQ(entry.find("visible")->boolean, want.visible);
        EXPECT_EQ(entry.find("enabled")->boolean, want.enabled);
        // The style is the window's own bits, so a2x still shows WS_VISIBLE here while its
        // "visible" is false.
        EXPECT_EQ(entry.find("style")->integer(),
                  static_cast<std::int64_t>(WinQueryWindowULong(want.hwnd, QWL_STYLE)));
    }
}

TEST_F(DumpTest, PredefinedClassesAreNamedByNumber) {
    // A number no control of the platform uses, so that registering it changes nothing else.
    constexpr USHORT kNumber = 0x7F00;
    ASSERT_TRUE(WinRegisterClass(hab, WC_PREDEFINED(kNumber), dump_test_proc, 0, 0));
    const HWND window = track(WinCreateWindow(HWND_DESKTOP, WC_PREDEFINED(kNumber), "", 0, 0, 0, 10, 10,
                                              NULLHANDLE, HWND_TOP, 3, nullptr, nullptr));
    ASSERT_NE(window, NULLHANDLE);
    const JsonValue dumped = dump();
    const auto entries = entries_of(dumped, {window});
    ASSERT_EQ(entries.size(), 1u);
    // The expected name is "#" and the number in decimal: 0x7F00 gives "#32512".
    std::string name = "#";
    name += std::to_string(kNumber);
    EXPECT_EQ(entries[0]->find("class")->string, name);
}

// "memory" follows what the process holds: a block of 8 MiB in use shows, and is gone once freed.
TEST_F(DumpTest, MemoryCountsTheBytesInUse) {
    constexpr std::size_t kBlock = 8u << 20;
    const std::int64_t before = dump().find("memory")->integer();
    // The volatile pointer and the writes to the first and last byte keep the compiler from
    // dropping an allocation that is otherwise unused.
    auto* block = static_cast<volatile char*>(std::malloc(kBlock));
    ASSERT_NE(block, nullptr);
    block[0] = 1;
    block[kBlock - 1] = 1;
    const std::int64_t holding = dump().find("memory")->integer();
    std::free(const_cast<char*>(block));
    const std::int64_t after = dump().find("memory")->integer();
    // The rise must cover the whole block of 8,388,608 bytes. After the free a drop of more than
    // half of it is enough, which leaves 4 MiB of leeway for other changes in the heap, such as
    // the dump's own.
    EXPECT_GE(holding - before, static_cast<std::int64_t>(kBlock));
    EXPECT_LT(after, holding - static_cast<std::int64_t>(kBlock) / 2);
}

// "wakeups" counts the waits for a message that ended, not the messages: a message already
// queued is taken without one, and a post that ends a sleep adds one.
TEST_F(DumpTest, WakeupsCountTheWaitsThatEnded) {
    const HWND window = make(HWND_DESKTOP, 0, 0, 0, 10, 10, 1, "");
    QMSG qmsg;
    // Empties the queue first, so that the message posted below is the next one fetched and the
    // baseline is taken with nothing pending.
    while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
    }
    const std::int64_t start = dump().find("wakeups")->integer();
    ASSERT_TRUE(WinPostMsg(window, WM_USER, MPVOID, MPVOID));
    // The post has already queued the message, so this call returns without sleeping, and the peek
    // after it finds an empty queue without waiting. Neither may move the counter.
    ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, static_cast<ULONG>(WM_USER));
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(dump().find("wakeups")->integer(), start) << "no wait, no wakeup";

    std::thread poster([window] {
        // The delay gives the main thread time to find its queue empty and go to sleep in
        // WinGetMsg, so that the post has a wait to end.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        WinPostMsg(window, WM_USER + 1, MPVOID, MPVOID);
    });
    ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    poster.join();
    EXPECT_EQ(qmsg.msg, static_cast<ULONG>(WM_USER + 1));
    const std::int64_t woken = dump().find("wakeups")->integer() - start;
    EXPECT_GE(woken, 1);
    EXPECT_LE(woken, 2) << "one wait, ended by the post (and at most one left from before)";
}

TEST_F(DumpTest, WriteDumpWritesTheFileOrSaysWhyNot) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/dump_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/state.json";
    std::string error;
    ASSERT_TRUE(pm::automation::write_dump(path, error)) << error;
    std::stringstream written;
    written << std::ifstream(path).rdbuf();
    EXPECT_TRUE(JsonReader::parse(written.str()).has_value()) << written.str();
    // The file has to go first, because rmdir removes empty directories only.
    std::remove(path.c_str());
    rmdir(pattern);

    // The directory has just been removed, so opening a file below it fails, and the error must
    // carry the system's own text for a missing path.
    EXPECT_FALSE(pm::automation::write_dump(std::string(pattern) + "/gone/state.json", error));
    EXPECT_EQ(error, "No such file or directory");
}

// What the menus get while the dump runs.
PFNWP g_menu_proc = nullptr;
// Counts messages to all the subclassed menus together; the test expects it to stay at 0 during
// the dump.
int g_menu_messages = 0;
// Counts the message and passes it on, so the menus behave as before. A single g_menu_proc serves
// every subclassed menu, which works as long as they all had the same procedure beforehand.
MRESULT counting_menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ++g_menu_messages;
    return g_menu_proc(hwnd, msg, mp1, mp2);
}

using DumpMenuTest = menu_test::MenuTest;

// Menu mode with File's pull-down open and its first item highlighted: every menu lists its
// items, the shown ones with their rectangles on the desktop, the hidden ones (Edit's pull-down,
// File's cascade) with none; the dump reads them without a message, and no other window has items.
TEST_F(DumpMenuTest, MenusListTheirItemsWithTheirRectanglesWhileShown) {
    using menu_test::pull_down_of;
    const HWND bar = action_bar();
    // All three are looked up from the bar by item id, also 103, which lies one level down in
    // File's pull-down.
    const HWND file = pull_down_of(bar, 10006), edit = pull_down_of(bar, 200),
               recent = pull_down_of(bar, 103);
    ASSERT_TRUE(menu_test::send_long(bar, MM_STARTMENUMODE, MPFROM2SHORT(FALSE, 0)));
    key(VK_DOWN);
    ASSERT_TRUE(WinIsWindowVisible(file));

    const HWND menus[] = {bar, file, edit, recent};
    // WinSubclassWindow returns the procedure it replaces, which is kept for forwarding and for
    // putting it back after the dump.
    for (const HWND menu : menus) g_menu_proc = WinSubclassWindow(menu, counting_menu_proc);
    // Both records are cleared after the subclassing and right before the dump, so what they hold
    // afterwards came from the dump alone.
    g_menu_messages = 0;
    menu_test::g_notices.clear();
    const JsonValue dumped = dump();
    // The original procedure is restored before the first check, so a failing ASSERT further down
    // cannot leave the menus with the counting one.
    for (const HWND menu : menus) WinSubclassWindow(menu, g_menu_proc);
    EXPECT_EQ(g_menu_messages, 0);
    EXPECT_TRUE(menu_test::g_notices.empty());
    EXPECT_EQ(menu_test::selected_id(bar, true), 100) << "menu mode goes on as it was";

    struct Item {
        std::int64_t id;
        std::string text;
        bool checked, disabled, highlighted;
    };
    // Two items are highlighted at once, one per open level: File on the bar and Open in its
    // pull-down. Item 101 has no text but is still listed, so the positions in the array match
    // those in the menu.
    const struct {
        HWND menu;
        bool shown;
        std::vector<Item> items;
    } expected[] = {
        {bar,
         true,
         {{10006, "~File", false, false, true},
          {200, "~Edit", false, false, false},
          {300, "~Now", false, false, false}}},
        {file,
         true,
         {{100, "~Open\tCtrl+O", false, false, true},
          {101, "", false, false, false},
          {102, "~Disabled", false, true, false},
          {103, "~Recent", false, false, false},
          {10007, "E~xit\tF3", false, false, false}}},
        {edit, false, {{201, "~Copy", true, false, false}, {202, "~Help item", false, false, false}}},
        {recent, false, {{110, "~One", false, false, false}, {111, "~Two", false, false, false}}},
    };
    for (const auto& [menu, shown, items] : expected) {
        SCOPED_TRACE("menu " + std::to_string(menu));
        const auto entries = entries_of(dumped, {menu});
        ASSERT_EQ(entries.size(), 1u);
        const JsonValue& entry = *entries[0];
        // The same keys as for other windows, with "items" added at the end.
        EXPECT_EQ(entry.keys(), (std::vector<std::string>{"hwnd", "class", "id", "text", "parent", "owner",
                                                          "rect", "visible", "enabled", "style", "items"}));
        EXPECT_EQ(entry.find("visible")->boolean, shown);
        const std::vector<JsonValue>& box = entry.find("rect")->array;
        const JsonValue& listed = *entry.find("items");
        ASSERT_EQ(listed.array.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const JsonValue& item = listed.array[i];
            const Item& want = items[i];
            SCOPED_TRACE("item " + std::to_string(want.id));
            EXPECT_EQ(item.keys(),
                      (std::vector<std::string>{"id", "text", "checked", "disabled", "highlighted", "rect"}));
            EXPECT_EQ(item.find("id")->integer(), want.id);
            EXPECT_EQ(item.find("text")->string, want.text);
            EXPECT_EQ(item.find("checked")->boolean, want.checked);
            EXPECT_EQ(item.find("disabled")->boolean, want.disabled);
            EXPECT_EQ(item.find("highlighted")->boolean, want.highlighted);
            const JsonValue& rect = *item.find("rect");
            // The "rect" key is there for a hidden menu too, as the key check above requires, but
            // its value is null. There is no geometry to compare, so the rest is skipped.
            if (!shown) {
                EXPECT_EQ(rect.kind, JsonValue::Kind::null);
                continue;
            }
            ASSERT_EQ(rect.array.size(), 4u);
            const std::int64_t x = rect.array[0].integer(), y = rect.array[1].integer();
            const std::int64_t cx = rect.array[2].integer(), cy = rect.array[3].integer();
            // The fixture gives the item's edges, while the dump gives a corner and a size, so
            // right minus left becomes the width and top minus bottom the height. y is the bottom
            // edge, as Presentation Manager counts upwards.
            const RECTL on_desktop = desktop_rect_of(menu, static_cast<USHORT>(want.id));
            EXPECT_EQ((std::vector<std::int64_t>{x, y, cx, cy}),
                      (std::vector<std::int64_t>{on_desktop.xLeft, on_desktop.yBottom,
                                                 on_desktop.xRight - on_desktop.xLeft,
                                                 on_desktop.yTop - on_desktop.yBottom}));
            EXPECT_GT(cx, 0);
            EXPECT_GT(cy, 0);
            // The item must also lie within its menu's own rectangle from the same dump; touching
            // the edge is allowed.
            EXPECT_GE(x, box[0].integer());
            EXPECT_GE(y, box[1].integer());
            EXPECT_LE(x + cx, box[0].integer() + box[2].integer());
            EXPECT_LE(y + cy, box[1].integer() + box[3].integer());
        }
    }

    const HWND frame = WinQueryWindow(bar, QW_PARENT);
    // Makes sure the frame and the client are in the dump, so the loop below has windows that are
    // not menus to judge.
    const auto framed = entries_of(dumped, {frame, client});
    ASSERT_EQ(framed.size(), 2u);
    for (const JsonValue& entry : dumped.find("windows")->array) {
        // Comparing two booleans tests both directions: every menu, class "#4", has the key, and a
        // window of another class with it would fail.
        EXPECT_EQ(entry.find("items") != nullptr, entry.find("class")->string == "#4")
            << "window " << entry.find("hwnd")->integer();
    }
}

}  // namespace
