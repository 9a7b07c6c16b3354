// The switch list: entries added, read back, changed and removed; the title cut to 63
// characters; the list query into a block too small for all; entries going with their windows;
// calls with bad arguments; the suggested frame place; the entries in the window dump.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "automation/dump.h"
#include "json_reader.h"
#include "support/platform_fixture.h"

namespace {

using nelk_json::JsonReader;
using nelk_json::JsonValue;

// Exercises the switch list calls with records tied to real windows. control_for builds a record,
// WinAddSwitchEntry turns it into a handle, and that handle is then used to query, change or
// remove the entry, while field_of and field_in compare titles byte by byte. The list may hold
// entries a test did not make, so sizes are checked against one read beforehand and dumped entries
// are picked out by window. The windows used here pass their messages to WinDefWindowProc, so
// entries that vanish with a window are not removed by its procedure.
MRESULT plain_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Fields not set here are zero, so whole records can be compared with memcmp. The title is copied
// by length, not up to a NUL: 64 characters fill the field without a terminator, and bytes behind
// an embedded NUL go in too.
SWCNTRL control_for(HWND hwnd, const std::string& title) {
    SWCNTRL control{};
    control.hwnd = hwnd;
    control.hwndIcon = 0x1234;
    control.idProcess = 77;
    control.uchVisibility = SWL_VISIBLE;
    control.fbJump = SWL_JUMPABLE;
    std::memcpy(control.szSwtitle, title.data(), std::min(title.size(), sizeof(control.szSwtitle)));
    return control;
}

// The title field as the list should give it back: at most 63 characters, the rest zero.
std::vector<char> field_of(const std::string& title) {
    std::vector<char> field(sizeof(SWCNTRL::szSwtitle), '\0');
    // Stopping at 63 keeps the last byte zero: 64 times 'x' becomes 63 times 'x' and a NUL.
    std::memcpy(field.data(), title.data(), std::min<std::size_t>(title.size(), 63));
    return field;
}

// Returns the whole field rather than a string, so that stray bytes behind the terminator make a
// comparison fail.
std::vector<char> field_in(const SWCNTRL& control) {
    return {control.szSwtitle, control.szSwtitle + sizeof(control.szSwtitle)};
}

class SwitchListTest : public test_support::PlatformTest {
  protected:
    // The class has to exist before make() can create a window of it.
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab, "SwitchListTest", plain_proc, 0, 0));
    }

    // Without an argument the window is a child of the desktop; passing a window makes one that is
    // destroyed along with it.
    HWND make(HWND parent = HWND_DESKTOP) { return create_window(parent, "SwitchListTest"); }

    // With no block and size 0 the query only counts.
    static ULONG list_size() { return WinQuerySwitchList(0, nullptr, 0); }
};

TEST_F(SwitchListTest, AddQueryChangeRemove) {
    const HWND frame = make();
    const HWND other = make();
    const SWCNTRL added = control_for(frame, "Nelk");
    const HSWITCH hswitch = WinAddSwitchEntry(&added);
    ASSERT_NE(hswitch, 0u);
    // The second argument is a process id; with 0 there, the entry is looked up by its window
    // alone.
    EXPECT_EQ(WinQuerySwitchHandle(frame, 0), hswitch);

    SWCNTRL read{};
    ASSERT_EQ(WinQuerySwitchEntry(hswitch, &read), NO_ERROR);
    // The title is shorter than its field, so the record must come back byte for byte, icon and
    // process id included.
    EXPECT_EQ(std::memcmp(&read, &added, sizeof(SWCNTRL)), 0);

    // A change replaces the whole record, the window included.
    SWCNTRL changed = control_for(other, "Renamed");
    changed.uchVisibility = SWL_GRAYED;
    changed.fbJump = SWL_NOTJUMPABLE;
    ASSERT_EQ(WinChangeSwitchEntry(hswitch, &changed), NO_ERROR);
    ASSERT_EQ(WinQuerySwitchEntry(hswitch, &read), NO_ERROR);
    EXPECT_EQ(std::memcmp(&read, &changed, sizeof(SWCNTRL)), 0);
    // The entry keeps its handle but now belongs to the other window, so a lookup by the old one
    // finds nothing.
    EXPECT_EQ(WinQuerySwitchHandle(frame, 0), 0u);
    EXPECT_EQ(WinQuerySwitchHandle(other, 0), hswitch);

    ASSERT_EQ(WinRemoveSwitchEntry(hswitch), NO_ERROR);
    EXPECT_EQ(WinQuerySwitchEntry(hswitch, &read), static_cast<ULONG>(ERROR_INVALID_HANDLE));
    // Removing twice is an error and not a silent success.
    EXPECT_EQ(WinRemoveSwitchEntry(hswitch), static_cast<ULONG>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WinQuerySwitchHandle(other, 0), 0u);

    // A new entry gets a handle of its own, not the removed one's.
    const HSWITCH again = WinAddSwitchEntry(&added);
    EXPECT_NE(again, 0u);
    // A stale handle kept by a caller must not reach the entry added next.
    EXPECT_NE(again, hswitch);
    WinRemoveSwitchEntry(again);
}

TEST_F(SwitchListTest, FindsAnEntryByProcessWithoutAWindow) {
    constexpr PID kProcess = 0x7FFF0001;
    // A live window is still needed here, as an entry without one is refused; only the lookup does
    // without it.
    SWCNTRL control = control_for(make(), "by process");
    // The id differs from the 77 that control_for puts in other records, so the lookup cannot find
    // one of those.
    control.idProcess = kProcess;
    const HSWITCH hswitch = WinAddSwitchEntry(&control);
    ASSERT_NE(hswitch, 0u);
    // With NULLHANDLE as the window, the process id decides.
    EXPECT_EQ(WinQuerySwitchHandle(NULLHANDLE, kProcess), hswitch);
    EXPECT_EQ(WinQuerySwitchHandle(NULLHANDLE, kProcess + 1), 0u);
    WinRemoveSwitchEntry(hswitch);
    EXPECT_EQ(WinQuerySwitchHandle(NULLHANDLE, kProcess), 0u);
}

TEST_F(SwitchListTest, TitleIsCutTo63CharactersAndTerminated) {
    // The second row ends in 'b' to show that the 63rd character survives. The third passes its
    // length of 12 (4 + 1 + 7), because a plain literal would end at the NUL and lose the bytes
    // that must be cleared.
    const struct {
        const char* what;
        std::string title;  // all of it goes into the 64-byte field, unterminated when 64 long
        std::string kept;
    } cases[] = {
        {"64 characters, no NUL", std::string(64, 'x'), std::string(63, 'x')},
        {"63 characters", std::string(62, 'a') + "b", std::string(62, 'a') + "b"},
        {"short, bytes after its NUL", std::string("Nelk\0garbage", 12), "Nelk"},
        {"empty", std::string(64, '\0'), ""},
    };
    const HWND frame = make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SWCNTRL control = control_for(frame, c.title);
        const HSWITCH hswitch = WinAddSwitchEntry(&control);
        ASSERT_NE(hswitch, 0u);
        SWCNTRL read{};
        ASSERT_EQ(WinQuerySwitchEntry(hswitch, &read), NO_ERROR);
        EXPECT_EQ(field_in(read), field_of(c.kept));

        // A change is stored by the same rule.
        std::memset(read.szSwtitle, 0, sizeof(read.szSwtitle));
        ASSERT_EQ(WinChangeSwitchEntry(hswitch, &control), NO_ERROR);
        ASSERT_EQ(WinQuerySwitchEntry(hswitch, &read), NO_ERROR);
        EXPECT_EQ(field_in(read), field_of(c.kept));
        WinRemoveSwitchEntry(hswitch);
    }
}

TEST_F(SwitchListTest, ListQueryFillsWhatFitsAndCountsAll) {
    // Entries already in the list stay ahead of ours, so this count is also the index of our first
    // one.
    const ULONG before = list_size();
    const HWND frames[] = {make(), make(), make()};
    std::vector<HSWITCH> ours;
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        const SWCNTRL control = control_for(frames[i], "entry " + std::to_string(i));
        ours.push_back(WinAddSwitchEntry(&control));
        ASSERT_NE(ours.back(), 0u);
    }
    const ULONG total = before + 3;
    EXPECT_EQ(list_size(), total);

    // Room for two entries less than there are, in a buffer with guard bytes behind it.
    constexpr unsigned char kGuard = 0xA5;
    // At least 1, since three entries were just added. From an empty list the total is 3 and there
    // is room for 1.
    const std::size_t room = total - 2;
    const ULONG cb = static_cast<ULONG>(offsetof(SWBLOCK, aswentry) + room * sizeof(SWENTRY));
    // Using SWENTRY elements gives the block suitable alignment. The two spare elements leave room
    // for the count field in front of the entries and for guard bytes behind them.
    std::vector<SWENTRY> storage(total + 2);
    auto* bytes = reinterpret_cast<unsigned char*>(storage.data());
    std::memset(bytes, kGuard, storage.size() * sizeof(SWENTRY));
    auto* block = reinterpret_cast<PSWBLOCK>(storage.data());
    // The two counts differ on purpose: the call returns how many entries exist, while cswentry
    // says how many were stored.
    EXPECT_EQ(WinQuerySwitchList(hab, block, cb), total);
    EXPECT_EQ(block->cswentry, room);
    // Starts at the first byte beyond the size passed in, so even a partly written extra entry is
    // caught.
    for (std::size_t i = cb; i < storage.size() * sizeof(SWENTRY); ++i) {
        ASSERT_EQ(bytes[i], kGuard) << "written past the block at byte " << i;
    }

    // With room for all, ours come last, in the order they were added, with their records.
    const ULONG cb_all = static_cast<ULONG>(offsetof(SWBLOCK, aswentry) + total * sizeof(SWENTRY));
    EXPECT_EQ(WinQuerySwitchList(hab, block, cb_all), total);
    ASSERT_EQ(block->cswentry, total);
    const SWENTRY* entries = reinterpret_cast<const SWENTRY*>(bytes + offsetof(SWBLOCK, aswentry));
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const SWENTRY& entry = entries[before + i];
        EXPECT_EQ(entry.hswitch, ours[i]);
        EXPECT_EQ(entry.swctl.hwnd, frames[i]);
        EXPECT_STREQ(entry.swctl.szSwtitle, ("entry " + std::to_string(i)).c_str());
    }

    // A block too small for its count is left alone; the count still comes back.
    block->cswentry = 0xDEADu;
    EXPECT_EQ(WinQuerySwitchList(hab, block, sizeof(ULONG) - 1), total);
    EXPECT_EQ(block->cswentry, 0xDEADu);
    // Exactly enough for the count and no entry: now the field is written, as 0.
    EXPECT_EQ(WinQuerySwitchList(hab, block, sizeof(ULONG)), total);
    EXPECT_EQ(block->cswentry, 0u);
}

// Carries the handle out of the window procedure, which cannot reach the test's locals. It is set
// to 0 before the destruction, so a non-zero value means that the entry really was added.
HSWITCH g_added_at_destroy = 0;

// Adds an entry for a window that is already being destroyed. An implementation that drops entries
// before sending WM_DESTROY would leave this one behind.
MRESULT adds_at_destroy_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_DESTROY) {
        const SWCNTRL control = control_for(hwnd, "late");
        g_added_at_destroy = WinAddSwitchEntry(&control);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(SwitchListTest, EntriesGoWithTheirWindows) {
    ASSERT_TRUE(WinRegisterClass(hab, "SwitchListAddsAtDestroy", adds_at_destroy_proc, 0, 0));
    const HWND frame = make();
    const HWND child = make(frame);
    const HWND late = create_window(frame, "SwitchListAddsAtDestroy");
    const HWND survivor = make();
    const SWCNTRL of_frame = control_for(frame, "frame");
    const SWCNTRL of_child = control_for(child, "child");
    const SWCNTRL of_survivor = control_for(survivor, "survivor");
    // The frame is added twice, so its destruction has to remove every entry of a window and not
    // just the first found.
    const HSWITCH gone[] = {WinAddSwitchEntry(&of_frame), WinAddSwitchEntry(&of_frame),
                            WinAddSwitchEntry(&of_child)};
    const HSWITCH kept = WinAddSwitchEntry(&of_survivor);
    ASSERT_NE(kept, 0u);
    // Counts the three entries that will go and the one that stays, but not the one still to be
    // added during WM_DESTROY.
    const ULONG before = list_size();

    g_added_at_destroy = 0;
    // Only the frame is destroyed directly; the two windows below it go as its descendants.
    ASSERT_TRUE(WinDestroyWindow(frame));
    ASSERT_NE(g_added_at_destroy, 0u) << "a window may still add an entry in its WM_DESTROY";

    SWCNTRL read{};
    for (const HSWITCH hswitch : gone) {
        ASSERT_NE(hswitch, 0u);
        EXPECT_EQ(WinQuerySwitchEntry(hswitch, &read), static_cast<ULONG>(ERROR_INVALID_HANDLE));
    }
    EXPECT_EQ(WinQuerySwitchEntry(g_added_at_destroy, &read), static_cast<ULONG>(ERROR_INVALID_HANDLE));
    for (const HWND hwnd : {frame, child, late}) EXPECT_EQ(WinQuerySwitchHandle(hwnd, 0), 0u);
    // The late entry was added after the count and removed again, so it cancels out and the list
    // is shorter by exactly three.
    EXPECT_EQ(list_size(), before - 3);
    ASSERT_EQ(WinQuerySwitchEntry(kept, &read), NO_ERROR);
    EXPECT_EQ(read.hwnd, survivor);
    WinRemoveSwitchEntry(kept);
}

TEST_F(SwitchListTest, BadCallsFailAndChangeNothing) {
    const HWND frame = make();
    const HWND destroyed = make();
    // Leaves a handle that once named a real window, a different case from one that never did.
    WinDestroyWindow(destroyed);
    const SWCNTRL good = control_for(frame, "good");
    // A valid entry for the failing changes to aim at; its record is compared at the end.
    const HSWITCH hswitch = WinAddSwitchEntry(&good);
    ASSERT_NE(hswitch, 0u);
    const ULONG before = list_size();

    const struct {
        const char* what;
        HWND hwnd;
    } not_windows[] = {
        {"no window", NULLHANDLE}, {"a made-up handle", 0x00FF1234u}, {"a destroyed window", destroyed}};
    for (const auto& c : not_windows) {
        SCOPED_TRACE(c.what);
        const SWCNTRL bad = control_for(c.hwnd, "bad");
        EXPECT_EQ(WinAddSwitchEntry(&bad), 0u);
        // The handle is good here, so the error can only come from the window in the record.
        EXPECT_EQ(WinChangeSwitchEntry(hswitch, &bad), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(WinAddSwitchEntry(nullptr), 0u);
    EXPECT_EQ(WinChangeSwitchEntry(hswitch, nullptr), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(WinQuerySwitchEntry(hswitch, nullptr), static_cast<ULONG>(ERROR_INVALID_PARAMETER));

    SWCNTRL read{};
    // 0 is what a failed add returns, so passing it on must be refused like any other unknown
    // handle.
    for (const HSWITCH unknown : {HSWITCH{0}, HSWITCH{0xFFFFFFF0u}}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(WinQuerySwitchEntry(unknown, &read), static_cast<ULONG>(ERROR_INVALID_HANDLE));
        // The record is valid this time, which leaves the handle as the only cause of failure.
        EXPECT_EQ(WinChangeSwitchEntry(unknown, &good), static_cast<ULONG>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(WinRemoveSwitchEntry(unknown), static_cast<ULONG>(ERROR_INVALID_HANDLE));
    }
    EXPECT_EQ(WinQuerySwitchHandle(destroyed, 0), 0u);

    EXPECT_EQ(list_size(), before);
    ASSERT_EQ(WinQuerySwitchEntry(hswitch, &read), NO_ERROR);
    // The same size and an identical record show that none of the refused calls had a partial
    // effect.
    EXPECT_EQ(std::memcmp(&read, &good, sizeof(SWCNTRL)), 0);
    WinRemoveSwitchEntry(hswitch);
}

TEST_F(SwitchListTest, TaskSizePosCascadesInsideTheScreen) {
    const LONG screen_cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screen_cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    EXPECT_EQ(WinQueryTaskSizePos(hab, 0, nullptr), static_cast<ULONG>(ERROR_INVALID_PARAMETER));

    int steps = 0;
    int restarts = 0;
    SWP last{};
    // A place fits on the screen only while its offset is within a quarter of the width and of the
    // height. At 1024 by 768 that is 256 and 192 pixels, so after 6 steps of 32 down the next must
    // restart. Twenty calls make 19 moves, enough if either quarter holds fewer than 19 steps.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        SWP swp{};
        // Filled with junk so that a field the call fails to write does not pass as zero.
        std::memset(&swp, 0x5A, sizeof(swp));
        ASSERT_EQ(WinQueryTaskSizePos(hab, 0, &swp), NO_ERROR);
        EXPECT_EQ(swp.fl, SWP_MOVE | SWP_SIZE);
        EXPECT_EQ(swp.hwndInsertBehind, HWND_TOP);
        EXPECT_EQ(swp.hwnd, NULLHANDLE);
        EXPECT_EQ(swp.cx, screen_cx * 3 / 4);
        EXPECT_EQ(swp.cy, screen_cy * 3 / 4);
        EXPECT_GE(swp.x, 0);
        EXPECT_GE(swp.y, 0);
        EXPECT_LE(swp.x + swp.cx, screen_cx);
        EXPECT_LE(swp.y + swp.cy, screen_cy);
        // Each place is the last one moved 32 right and 32 down, or the top-left corner again.
        const bool at_corner = swp.x == 0 && swp.y + swp.cy == screen_cy;
        // The first place has no predecessor to compare with and may lie anywhere in the cascade.
        if (i > 0) {
            const bool stepped = swp.x == last.x + 32 && swp.y == last.y - 32;
            EXPECT_TRUE(stepped || at_corner)
                << "(" << last.x << ", " << last.y << ") then (" << swp.x << ", " << swp.y << ")";
            steps += stepped ? 1 : 0;
            restarts += at_corner ? 1 : 0;
        }
        last = swp;
    }
    EXPECT_GT(steps, 0);
    // Both counts must be positive; a call that returned the corner every time would pass the
    // checks inside the loop.
    EXPECT_GT(restarts, 0);
}

TEST_F(SwitchListTest, DumpListsTheEntries) {
    const HWND first = make();
    const HWND second = make();
    // The quotes and the byte above 0x7F must survive being written as JSON and read back.
    SWCNTRL a = control_for(first, "Nelk \"main\" \x82");
    SWCNTRL b = control_for(second, std::string(64, 'y'));
    b.uchVisibility = SWL_INVISIBLE;
    b.fbJump = SWL_NOTJUMPABLE;
    ASSERT_NE(WinAddSwitchEntry(&a), 0u);
    ASSERT_NE(WinAddSwitchEntry(&b), 0u);

    const struct {
        HWND hwnd;
        std::string title;
        bool visible;
        bool jumpable;
    } expected[] = {{first, "Nelk \"main\" \x82", true, true}, {second, std::string(63, 'y'), false, false}};

    // Picks out the entries of the two windows, in list order. The pointers lead into the parsed
    // document, so it must outlive the result. A missing list is handled by an early return
    // because ASSERT cannot be used in a lambda that returns a value.
    const auto ours = [&](const JsonValue& dumped) {
        std::vector<const JsonValue*> found;
        const JsonValue* list = dumped.find("switch_list");
        EXPECT_NE(list, nullptr);
        if (list == nullptr) return found;
        for (const JsonValue& entry : list->array) {
            const JsonValue* hwnd = entry.find("hwnd");
            if (hwnd != nullptr && (hwnd->integer() == first || hwnd->integer() == second))
                found.push_back(&entry);
        }
        return found;
    };
    const std::string text = pm::automation::dump_json();
    const auto dumped = JsonReader::parse(text);
    ASSERT_TRUE(dumped.has_value()) << text;
    const auto entries = ours(*dumped);
    // Has to be fatal, as the loop uses the same index for both sequences.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const JsonValue& entry = *entries[i];
        // Compares a sequence, so the order of the keys is fixed as well as their names.
        EXPECT_EQ(entry.keys(), (std::vector<std::string>{"title", "hwnd", "visible", "jumpable"}));
        EXPECT_EQ(entry.find("title")->string, expected[i].title);
        EXPECT_EQ(entry.find("hwnd")->integer(), static_cast<std::int64_t>(expected[i].hwnd));
        EXPECT_EQ(entry.find("visible")->kind, JsonValue::Kind::boolean);
        EXPECT_EQ(entry.find("visible")->boolean, expected[i].visible);
        EXPECT_EQ(entry.find("jumpable")->boolean, expected[i].jumpable);
    }

    // Gone with the windows.
    WinDestroyWindow(first);
    WinDestroyWindow(second);
    const auto after = JsonReader::parse(pm::automation::dump_json());
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(ours(*after).empty());
}

}  // namespace
