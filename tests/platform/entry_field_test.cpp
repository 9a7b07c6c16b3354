// The entry field: editing with the keyboard and the selection, the text limit, read-only
// fields, the notifications to the owner, the keys it leaves to its owner, the pointer, the
// blinking cursor on the virtual clock, and how it looks on the screen. Input is injected through
// pm::input on the test's thread and the messages are dispatched as a message loop would.
#include "controls/entry_field.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "core/clock.h"
#include "core/compositor.h"
#include "gfx/colors.h"
#include "input/input.h"
#include "recording_owner.h"
#include "support/keys.h"
#include "support/platform_fixture.h"

namespace {

using pm::core::Clock;
using pm::core::Compositor;
using test_support::kOwnerX;
using test_support::kOwnerY;
using test_support::PlatformTest;

// Differs from the id 0 of the window that set_insert_mode creates, so count() can tell the
// field's notices from that one's.
constexpr USHORT kFieldId = 10025;
// The field's place inside the owner.
constexpr LONG kFieldX = 20, kFieldY = 20, kFieldCx = 160, kFieldCy = 24;

using Notification = test_support::WindowNotice;

using test_support::kAlt;
using test_support::kCtrl;
using test_support::Key;
using test_support::kShift;

// Keys by the names the editing table uses: "{Left}", "{Shift+Home}", ...
Key key_named(const std::string& name) {
    // The members of a Key are the virtual key, the scan code and the character, in the order
    // press() injects them. Backspace, Tab, Enter and Esc carry their control character (8, 9, 13,
    // 27); the other keys here carry 0. The name must match exactly, without modifiers, which
    // type() strips before it looks here.
    static const std::vector<std::pair<std::string, Key>> keys = {
        {"Left", {VK_LEFT, 0x4B, 0}},  {"Right", {VK_RIGHT, 0x4D, 0}},  {"Home", {VK_HOME, 0x47, 0}},
        {"End", {VK_END, 0x4F, 0}},    {"BS", {VK_BACKSPACE, 0x0E, 8}}, {"Del", {VK_DELETE, 0x53, 0}},
        {"Ins", {VK_INSERT, 0x52, 0}}, {"Tab", {VK_TAB, 0x0F, 9}},      {"Enter", {VK_ENTER, 0x1C, 13}},
        {"Esc", {VK_ESC, 0x01, 27}},   {"Up", {VK_UP, 0x48, 0}},        {"Down", {VK_DOWN, 0x50, 0}},
        {"F2", {VK_F2, 0x3C, 0}},      {"PgUp", {VK_PAGEUP, 0x49, 0}},
    };
    for (const auto& [known, key] : keys) {
        if (known == name) return key;
    }
    // A misspelt name fails the test but does not stop it: the empty Key returned next is still
    // injected by the caller.
    ADD_FAILURE() << "no key named " << name;
    return {};
}

// Reads one pixel as 0xRRGGBB from the composed screen. Desktop y counts up from the bottom while
// the image's rows count down from the top, so y = 0 is the last row, height - 1. The coordinates
// are not range-checked, and whatever was painted has to be composed first or the old picture is
// read.
ULONG screen_pixel(LONG x, LONG y) {
    cairo_surface_t* screen = Compositor::instance().screen();
    // Cairo requires a flush before the pixels of a surface are read directly, so that pending
    // drawing is in the memory.
    cairo_surface_flush(screen);
    const int row = static_cast<int>(Compositor::instance().height() - 1 - y);
    const unsigned char* data =
        cairo_image_surface_get_data(screen) + row * cairo_image_surface_get_stride(screen);
    // A pixel is 32 bits wide; the mask drops the top byte, which is no part of the colour, so the
    // result compares equal to an RGB value.
    return reinterpret_cast<const std::uint32_t*>(data)[x] & 0xFFFFFFu;
}

// Holds one owner window that records what it is sent, a sibling window to move the focus to, and
// the field under test. Tests inject input through the helpers, which pump the queue at once, so
// the effect of a key or a click can be checked on the next line. State such as the insert mode,
// held keys and the clock outlives a single field, so it is put back around tests and between
// cases.
class EntryFieldTest : public PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        // wait_ms() moves the clock by hand, which needs virtual time; without it the test stops
        // here instead of failing later on blink counts and double clicks.
        ASSERT_EQ(Clock::mode(), pm::core::ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
        pm::controls::register_entry_field(hab);
        wait_ms(10'000);  // no double click with an earlier test's clicks
        owner = track(recording.create(hab, 200, 80, SYSCLR_DIALOGBACKGROUND));
        ASSERT_NE(owner, NULLHANDLE);
        other = track(recording.create_child(owner, 0, 0, 10, 10, 2));
        // TRUE tells the sender that a key passed to the owner was used, so it goes no further; it
        // is recorded all the same. For other messages the empty optional leaves the answer to the
        // recorder.
        recording.answer = [](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
            if (msg == WM_CHAR) return MRFROMLONG(TRUE);
            return std::nullopt;
        };
        WinSendMsg(owner, WM_NULL, MPVOID, MPVOID);
        WinSendMsg(HWND_DESKTOP, WM_NULL, MPVOID, MPVOID);
        set_insert_mode(TRUE);
        // Comes last in the set-up, so that the notices and keys caused by creating the windows
        // are not counted by a test.
        recording.forget();
    }
    void TearDown() override {
        // A test that ends early may leave the button or a modifier down, and the next test would
        // then see a drag or a Shift+key. Releasing something that is already up is part of the
        // normal path here.
        pm::input::button_released(1);
        for (const Key& key : {kShift, kCtrl, kAlt})
            pm::input::key_released(key.virtual_key, key.scan_code, 0);
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        pump();
        // Needs the owner as parent of its temporary window, so it runs before the base class
        // tears down.
        set_insert_mode(TRUE);
        PlatformTest::TearDown();
        Compositor::instance().flush();
    }

    // The insert mode is shared by entry fields and not kept in one of them: it is set here
    // through a temporary field that is destroyed at once, and still holds for fields made later.
    // The temporary field is not visible and has id 0.
    void set_insert_mode(BOOL insert) {
        const HWND probe =
            WinCreateWindow(owner, WC_ENTRYFIELD, "", 0, 0, 0, 10, 10, owner, HWND_TOP, 0, nullptr, nullptr);
        WinSendMsg(probe, EM_SETINSERTMODE, MPFROMLONG(insert), MPVOID);
        WinDestroyWindow(probe);
    }

    // The entry field, focused unless told otherwise; its notifications so far forgotten.
    HWND make_field(ULONG style = ES_MARGIN | ES_AUTOSCROLL, PCSZ text = "", PVOID control_data = nullptr,
                    bool focus = true, LONG cx = kFieldCx) {
        // Every helper that follows works on this handle, so a test that wants a second field
        // destroys the first and calls make_field() again. The default cx of 160 leaves room to
        // the right of a short text; scrolling tests pass a smaller one.
        field = track(WinCreateWindow(owner, WC_ENTRYFIELD, text, WS_VISIBLE | style, kFieldX, kFieldY, cx,
                                      kFieldCy, owner, HWND_TOP, kFieldId, control_data, nullptr));
        EXPECT_NE(field, NULLHANDLE);
        if (focus) {
            EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, field));
        }
        pump();
        // Drops the notices from creation, the initial text and the focus change, so counts start
        // at 0. Recorded WM_CHAR messages stay; a test that looks at the owner's keys forgets
        // those itself.
        recording.forget(WM_CONTROL);
        timers_taken = 0;
        return field;
    }

    // Dispatches until the queue is empty. The bound turns a window that keeps posting to itself
    // into a test failure instead of a hang.
    void pump() {
        QMSG qmsg;
        for (int i = 0; i < 10'000; ++i) {
            if (!WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) return;
            // Counted before dispatch and for the field alone, so timers of other windows do not
            // disturb the blink tests.
            if (qmsg.msg == WM_TIMER && qmsg.hwnd == field) ++timers_taken;
            WinDispatchMsg(hab, &qmsg);
        }
        ADD_FAILURE() << "the queue never empties";
    }
    // Moves the virtual clock on in steps of 50 ms, running what becomes due.
    void wait_ms(long ms) {
        // Pumping after each step lets a timer be handled before the time moves further; one big
        // jump would not show how often the field wakes up. The wait is rounded up to whole steps:
        // 120 ms becomes 150.
        for (long waited = 0; waited < ms; waited += 50) {
            Clock::advance(std::chrono::milliseconds(50));
            pump();
        }
    }

    // Leaves the key down, which is how type() holds a modifier while another key is struck.
    void press(const Key& key) {
        pm::input::key_pressed(key.virtual_key, key.scan_code, key.character);
        pump();
    }
    void release(const Key& key) {
        pm::input::key_released(key.virtual_key, key.scan_code, key.character);
        pump();
    }
    void stroke(const Key& key) {
        press(key);
        release(key);
    }
    // Types a script: characters as themselves, keys in braces with optional modifiers.
    void type(const std::string& script) {
        for (std::size_t i = 0; i < script.size(); ++i) {
            if (script[i] != '{') {
                // Going through unsigned char keeps a character above 0x7F from being
                // sign-extended into a USHORT such as 0xFFE4.
                const auto c = static_cast<USHORT>(static_cast<unsigned char>(script[i]));
                // Ordinary characters are sent with virtual key 0 and are recognised by their
                // character alone; the space is sent with its virtual key as well, as "a b" in the
                // editing table exercises.
                stroke(c == ' ' ? Key{VK_SPACE, 0x39, c} : Key{0, 0, c});
                continue;
            }
            const std::size_t close = script.find('}', i);
            // An unclosed brace ends type() but not the test that called it, since the assertion
            // returns only from this function.
            ASSERT_NE(close, std::string::npos) << script;
            std::string name = script.substr(i + 1, close - i - 1);
            // Leaves i on the closing brace, and the loop's own increment steps past it.
            i = close;
            std::vector<Key> modifiers;
            // Prefixes are tried once each in this order, so a script must write them as Shift,
            // Ctrl, Alt. "Shift+Ctrl+Right" loses both prefixes and leaves "Right";
            // "Ctrl+Shift+Right" would lose only "Ctrl+" and leave the unknown name "Shift+Right".
            for (const auto& [prefix, modifier] :
                 {std::pair{"Shift+", kShift}, {"Ctrl+", kCtrl}, {"Alt+", kAlt}}) {
                if (name.starts_with(prefix)) {
                    modifiers.push_back(modifier);
                    name = name.substr(std::string(prefix).size());
                }
            }
            for (const Key& m : modifiers) press(m);
            // A name of one letter is a character, so "{Alt+x}" strikes 'x' with Alt held; longer
            // names are looked up in the table.
            stroke(name.size() == 1 ? Key{0, 0, static_cast<USHORT>(name[0])} : key_named(name));
            for (const Key& m : modifiers) release(m);
        }
    }

    // Takes coordinates inside the field, with y counted from its bottom edge, and adds the places
    // of the owner and the field to reach the desktop. Values beyond the field's size are allowed
    // and put the pointer outside it.
    void move_pointer(LONG x, LONG y) {
        pm::input::pointer_moved(POINTL{kOwnerX + kFieldX + x, kOwnerY + kFieldY + y});
        pump();
    }
    void button(bool down) {
        down ? pm::input::button_pressed(1) : pm::input::button_released(1);
        pump();
    }

    std::string text() const {
        // Has room for 255 characters and the terminator, more than the texts used in these tests;
        // a longer text would be cut.
        char buffer[256] = {};
        WinQueryWindowText(field, sizeof buffer, buffer);
        return buffer;
    }
    // The ends come back with the lower one first, whichever way the selection was made, so this
    // cannot tell where the cursor is; cursor() does that.
    std::pair<USHORT, USHORT> selection() const {
        const MRESULT sel = WinSendMsg(field, EM_QUERYSEL, MPVOID, MPVOID);
        return {SHORT1FROMMR(sel), SHORT2FROMMR(sel)};
    }
    // Reads the cursor straight from the control's data, which hangs on window word 0. The field
    // must still exist when this is called.
    std::size_t cursor() const {
        return static_cast<const pm::controls::EntryField*>(WinQueryWindowPtr(field, 0))->text.cursor();
    }
    int count(USHORT code) const {
        int n = 0;
        // Matching the code, the id and the handle together keeps notices of another control, or
        // of a field from an earlier case, out of the count.
        for (const Notification& note : notifications()) {
            if (note.code == code && note.id == kFieldId && note.hwnd == field) ++n;
        }
        return n;
    }

    // The WM_CONTROL the owner got, in order.
    std::vector<Notification> notifications() const { return recording.window_notices(); }
    // The virtual keys (or characters) of the presses the owner got.
    std::vector<USHORT> owner_keys() const {
        // In WM_CHAR the low half of mp1 holds the flags, and mp2 holds the character low and the
        // virtual key high. Releases are skipped, so a stroke counts once. The virtual key wins
        // where both are set: Tab is listed as VK_TAB and not as character 9, while 'x', sent with
        // virtual key 0, is listed as 'x'.
        std::vector<USHORT> out;
        for (const test_support::OwnerMessage& m : recording.received(WM_CHAR)) {
            if ((SHORT1FROMMP(m.mp1) & KC_KEYUP) == 0) {
                out.push_back(SHORT2FROMMP(m.mp2) != 0 ? SHORT2FROMMP(m.mp2) : SHORT1FROMMP(m.mp2));
            }
        }
        return out;
    }

    test_support::RecordingOwner recording;
    HWND owner = NULLHANDLE;
    HWND other = NULLHANDLE;
    HWND field = NULLHANDLE;
    // WM_TIMER messages the field took since this was last zeroed, by make_field() or by a test
    // that starts a new measurement.
    int timers_taken = 0;
};

// ---- Editing ----

TEST_F(EntryFieldTest, key_sequences_edit_the_text_and_the_selection) {
    // The cursor is listed apart from the selection because the same two ends can be reached from
    // either side: 0 to 3 has the cursor at 3 after Shift+End from the start, but at 0 after
    // Shift+Home from the end.
    struct Case {
        const char* keys;
        const char* text;
        USHORT selection_min, selection_max;
        std::size_t cursor;
    };
    // A shifted move keeps the anchor: "abc{Shift+Home}{Shift+Right}" has its anchor at 3 and
    // moves the cursor to 0 and then 1, so 1 to 3 stays selected. A plain move drops the selection
    // and starts from the cursor, so {Right} instead ends at 1, not 3. In overtype mode a
    // selection is replaced alone ("xbc"), and at the end of the text characters are appended:
    // "abc{Left}{Ins}xy" puts x over c and adds y.
    const Case cases[] = {
        {"abc", "abc", 3, 3, 3},
        {"abc{Left}{Left}x", "axbc", 2, 2, 2},
        {"abc{Home}x", "xabc", 1, 1, 1},
        {"abc{Home}{End}x", "abcx", 4, 4, 4},
        {"abc{Left}{Left}{Left}{Left}{Right}", "abc", 1, 1, 1},
        {"abc{Home}{Shift+End}", "abc", 0, 3, 3},
        {"abc{Shift+Left}{Shift+Left}", "abc", 1, 3, 1},
        {"abc{Shift+Left}{Shift+Left}x", "ax", 2, 2, 2},
        {"abc{Shift+Home}{Shift+Right}", "abc", 1, 3, 1},
        {"abc{Shift+Home}{Right}", "abc", 1, 1, 1},
        {"abc{BS}", "ab", 2, 2, 2},
        {"abc{Home}{BS}", "abc", 0, 0, 0},
        {"abc{Home}{Del}", "bc", 0, 0, 0},
        {"abc{End}{Del}", "abc", 3, 3, 3},
        {"abc{Home}{Shift+Right}{Shift+Right}{BS}", "c", 0, 0, 0},
        {"abc{Shift+Home}{Del}", "", 0, 0, 0},
        {"{BS}{Del}{Left}{Right}", "", 0, 0, 0},
        {"a b", "a b", 3, 3, 3},
        {"abc{Home}{Ins}xy{Ins}z", "xyzc", 3, 3, 3},
        {"abc{Left}{Ins}xy", "abxy", 4, 4, 4},
        {"abc{Home}{Shift+Right}{Ins}x", "xbc", 1, 1, 1},
        {"abc def{Ctrl+Left}x", "abc xdef", 5, 5, 5},
        {"abc def{Home}{Ctrl+Right}{Shift+End}", "abc def", 4, 7, 7},
        {"abc def{Ctrl+Left}{Ctrl+Left}{Shift+Ctrl+Right}", "abc def", 0, 4, 4},
        {"ab{Shift+Home}{Shift+Del}", "", 0, 0, 0},
        {"ab{Shift+Home}{Shift+Del}{Shift+Ins}{Shift+Ins}", "abab", 4, 4, 4},
        {"ab{Shift+Home}{Ctrl+Ins}{End}{Shift+Ins}", "abab", 4, 4, 4},
        {"ab{Shift+Left}{Ctrl+Ins}{Home}{Shift+Ins}", "bab", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        make_field();
        type(c.keys);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(selection(), std::make_pair(c.selection_min, c.selection_max));
        EXPECT_EQ(cursor(), c.cursor);
        WinDestroyWindow(field);
        // A case may end in overtype mode, as "abc{Left}{Ins}xy" does, and the mode would carry
        // over into the next field.
        set_insert_mode(TRUE);
    }
}

TEST_F(EntryFieldTest, messages_set_and_report_the_selection_and_the_text) {
    make_field(ES_MARGIN, "Hello world");
    EXPECT_EQ(text(), "Hello world");
    EXPECT_EQ(WinQueryWindowTextLength(field), 11);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(6, 11), MPVOID)));
    EXPECT_EQ(selection(), std::make_pair(USHORT{6}, USHORT{11}));
    EXPECT_EQ(cursor(), 11u);
    // The first value is the anchor and the second the cursor, so a backward selection is legal:
    // 8, 2 puts the cursor at 2.
    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(8, 2), MPVOID);
    EXPECT_EQ(selection(), std::make_pair(USHORT{2}, USHORT{8})) << "reported in order";
    EXPECT_EQ(cursor(), 2u) << "the cursor at the second end";
    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 0xFFFF), MPVOID);
    EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{11})) << "clamped to the text";
    // The previous message selected the whole text, so clearing the selection empties the field.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_CLEAR, MPVOID, MPVOID)));
    EXPECT_EQ(text(), "");

    EXPECT_TRUE(WinSetWindowText(field, "new"));
    EXPECT_EQ(text(), "new");
    EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{0}));
    // Three bytes hold two characters and the terminator; the returned length does not count the
    // terminator.
    char small[3];
    EXPECT_EQ(WinQueryWindowText(field, sizeof small, small), 2) << "cut to the buffer";
    EXPECT_STREQ(small, "ne");
}

TEST_F(EntryFieldTest, control_data_gives_the_limit_and_the_first_selection) {
    // The structure starts with its own size, followed by the text limit of 6 and the first
    // selection, 1 to 4.
    ENTRYFDATA data{sizeof(ENTRYFDATA), 6, 1, 4};
    make_field(ES_MARGIN, "abcdefghij", &data);
    EXPECT_EQ(text(), "abcdef") << "the initial text is held to the limit";
    EXPECT_EQ(selection(), std::make_pair(USHORT{1}, USHORT{4}));
    // {End} drops the selection first. With 1 to 4 still selected, x would replace those
    // characters and fit within the limit, and there would be no overflow to count.
    type("{End}x");
    EXPECT_EQ(text(), "abcdef");
    EXPECT_EQ(count(EN_OVERFLOW), 1);
}

// ---- The text limit ----

TEST_F(EntryFieldTest, the_limit_refuses_characters_past_it_with_overflow) {
    // The limit needs -1 for "leave the default", because 0 is a real limit that refuses every
    // character.
    struct Case {
        int limit;  // -1: the default
        const char* keys;
        const char* text;
        int changes;
        int overflows;
    };
    // Named strings, because the cases keep only pointers into them and are used until the end of
    // the test.
    const std::string forty(40, 'x');
    const std::string default_full(32, 'x');
    // Each accepted key or paste is one change. With limit 5, "abcde{BS}fg" makes 5 + 1 + 1 = 7
    // changes, then g overflows. Replacing a selected or overtyped character adds no length, so it
    // passes even when the field is full. A paste is cut to fit: with limit 3, pasting "ab" after
    // "ab" adds just the a, giving one change and one overflow.
    const Case cases[] = {
        {-1, forty.c_str(), default_full.c_str(), 32, 8},
        {5, "abcdefg", "abcde", 5, 2},
        {5, "abcde{Home}{Shift+Right}z", "zbcde", 6, 0},
        {5, "abcde{Home}{Ins}zy", "zycde", 7, 0},
        {5, "abcde{BS}fg", "abcdf", 7, 1},
        {3, "ab{Shift+Home}{Ctrl+Ins}{End}{Shift+Ins}", "aba", 3, 1},
        {0, "a", "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        make_field();
        if (c.limit >= 0) {
            EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(c.limit), MPVOID)));
        }
        type(c.keys);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(count(EN_CHANGE), c.changes);
        EXPECT_EQ(count(EN_OVERFLOW), c.overflows);
        WinDestroyWindow(field);
        set_insert_mode(TRUE);
    }
}

// ---- Read-only ----

TEST_F(EntryFieldTest, a_read_only_field_refuses_edits_but_moves_and_selects) {
    make_field(ES_MARGIN | ES_READONLY, "fixed");
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_QUERYREADONLY, MPVOID, MPVOID)));
    // Covers typing, both deletions, cut and paste. {Shift+End} comes before the cut so that there
    // is something to cut, and the selection of 0 to 5 is expected to survive the refused cut and
    // paste.
    type("x{BS}{Home}{Del}{Shift+End}{Shift+Del}{Shift+Ins}");
    EXPECT_EQ(text(), "fixed");
    EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{5}));
    // The selection checked above still covers the text, so FALSE here means refused and not that
    // there was nothing to remove.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_CLEAR, MPVOID, MPVOID)));
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_CUT, MPVOID, MPVOID)));
    EXPECT_EQ(text(), "fixed");
    EXPECT_EQ(count(EN_CHANGE), 0);

    // The message answers with the state before the change, hence TRUE when read-only is switched
    // off.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_SETREADONLY, MPFROMLONG(FALSE), MPVOID)))
        << "it was read-only";
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_QUERYREADONLY, MPVOID, MPVOID)));
    // The whole text is still selected, so the x replaces it in a single change.
    type("x");
    EXPECT_EQ(text(), "x");
    EXPECT_EQ(count(EN_CHANGE), 1);
}

// ---- Notifications ----

TEST_F(EntryFieldTest, every_change_of_text_is_told_once_and_queried_changes_reset) {
    make_field();
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_QUERYCHANGED, MPVOID, MPVOID)));
    type("abc{Left}{Home}{Shift+End}");
    EXPECT_EQ(count(EN_CHANGE), 3) << "moves and selections change no text";
    // Three selected characters go at once, and that is told as one change, taking the count from
    // 3 to 4.
    type("{BS}");
    EXPECT_EQ(count(EN_CHANGE), 4);
    // The query resets the flag it reports, so the second of two queries in a row finds nothing
    // new.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_QUERYCHANGED, MPVOID, MPVOID)));
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_QUERYCHANGED, MPVOID, MPVOID)));
    WinSetWindowText(field, "set");
    EXPECT_EQ(count(EN_CHANGE), 5);
    WinSetWindowText(field, "set");
    EXPECT_EQ(count(EN_CHANGE), 5) << "the same text again is no change";
    // Home, then overtype mode, then an s on the s of "set": the text stays equal, so the count
    // stays at 5. The second {Ins} returns to insert mode, which makes two toggles.
    type("{Home}{Ins}s{Ins}");
    EXPECT_EQ(count(EN_CHANGE), 5) << "overtyping a character with itself";
    EXPECT_EQ(count(EN_INSERTMODETOGGLE), 2);
}

TEST_F(EntryFieldTest, focus_changes_are_told_to_the_owner) {
    make_field(ES_MARGIN, "", nullptr, false);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(field, WM_QUERYDLGCODE, MPVOID, MPVOID)),
              static_cast<LONG>(DLGC_ENTRYFIELD));
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, field));
    pump();
    EXPECT_EQ(count(EN_SETFOCUS), 1);
    EXPECT_EQ(count(EN_KILLFOCUS), 0);
    // The other window has the same parent as the field, so the focus moves within the owner.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, other));
    pump();
    EXPECT_EQ(count(EN_SETFOCUS), 1);
    EXPECT_EQ(count(EN_KILLFOCUS), 1);
    // Counts WM_CONTROL notices of any code, so this also proves that nothing else was told while
    // the focus moved.
    ASSERT_EQ(notifications().size(), 2u);
    EXPECT_EQ(notifications()[0].code, EN_SETFOCUS) << "in order";
}

TEST_F(EntryFieldTest, keys_it_does_not_use_reach_the_owner) {
    struct Case {
        const char* keys;
        USHORT owner_gets;  // 0: nothing
    };
    const Case cases[] = {
        {"{Tab}", VK_TAB},   {"{Enter}", VK_ENTER}, {"{Esc}", VK_ESC},     {"{Up}", VK_UP},
        {"{Down}", VK_DOWN}, {"{F2}", VK_F2},       {"{PgUp}", VK_PAGEUP}, {"{Alt+x}", 'x'},
        {"{Ctrl+x}", 'x'},   {"{Left}", 0},         {"{End}", 0},          {"y", 0},
        {"{BS}", 0},         {"{Ins}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        make_field();
        // make_field() forgets WM_CONTROL alone; the keys of the case before would otherwise still
        // be listed.
        recording.forget(WM_CHAR);
        type(c.keys);
        std::vector<USHORT> expected;
        if (c.owner_gets != 0) expected.push_back(c.owner_gets);
        std::vector<USHORT> keys = owner_keys();
        // In cases such as "{Alt+x}" the press of the modifier itself may reach the owner too; it
        // is taken out so that the comparison is about the key in the table.
        std::erase_if(keys, [](USHORT k) { return k == VK_SHIFT || k == VK_CTRL || k == VK_ALT; });
        EXPECT_EQ(keys, expected);
        WinDestroyWindow(field);
        set_insert_mode(TRUE);
    }
}

// ---- Scrolling ----

TEST_F(EntryFieldTest, autoscroll_keeps_the_cursor_in_view) {
    // A width of 40 is too narrow for the 16 characters typed next, so the cursor leaves the
    // visible part unless the field scrolls.
    make_field(ES_MARGIN | ES_AUTOSCROLL, "", nullptr, true, 40);
    type("abcdefghijklmnop");
    const auto first = SHORT1FROMMR(WinSendMsg(field, EM_QUERYFIRSTCHAR, MPVOID, MPVOID));
    EXPECT_GT(first, 0) << "the start scrolled out";
    EXPECT_GE(count(EN_SCROLL), 1);
    type("{Home}");
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(field, EM_QUERYFIRSTCHAR, MPVOID, MPVOID)), 0);

    WinDestroyWindow(field);
    make_field(ES_MARGIN, "", nullptr, true, 40);
    type("abcdefghijklmnop");
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(field, EM_QUERYFIRSTCHAR, MPVOID, MPVOID)), 0)
        << "no scrolling without it";
    // The style governs following the cursor; an explicit request scrolls even without it, and is
    // told to the owner by one EN_SCROLL.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_SETFIRSTCHAR, MPFROMSHORT(3), MPVOID)));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(field, EM_QUERYFIRSTCHAR, MPVOID, MPVOID)), 3);
    EXPECT_EQ(count(EN_SCROLL), 1);
}

// ---- The pointer ----

TEST_F(EntryFieldTest, a_click_places_the_cursor_and_takes_the_focus) {
    make_field(ES_MARGIN, "Hello world", nullptr, false);
    // At x = 157 of 160 the pointer is well to the right of the short text.
    move_pointer(kFieldCx - 3, kFieldCy / 2);
    button(true);
    button(false);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
    EXPECT_EQ(count(EN_SETFOCUS), 1);
    EXPECT_EQ(cursor(), 11u) << "right of the text: at its end";
    // Virtual time moves only in wait_ms(), so without this the next press would come at the same
    // instant as the last click.
    wait_ms(1000);
    move_pointer(1, kFieldCy / 2);
    button(true);
    button(false);
    EXPECT_EQ(cursor(), 0u);
    EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{0}));
}

TEST_F(EntryFieldTest, a_drag_selects_with_the_pointer_captured) {
    make_field(ES_MARGIN, "Hello world");
    move_pointer(1, kFieldCy / 2);
    button(true);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), field);
    move_pointer(kFieldCx + 30, kFieldCy + 30);  // outside the field: still its
    // Checked before the button is released: the selection follows the pointer while it moves.
    EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{11}));
    button(false);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    EXPECT_EQ(cursor(), 11u);
    wait_ms(1000);
    // A plain click at the end drops the dragged selection and puts the anchor at 11, from where
    // the Shift click below extends.
    move_pointer(kFieldCx - 3, kFieldCy / 2);
    button(true);
    button(false);
    wait_ms(1000);
    // Injected without a pump of its own; the helper on the next line runs the queue.
    pm::input::key_pressed(kShift.virtual_key, kShift.scan_code, 0);
    move_pointer(1, kFieldCy / 2);
    button(true);
    button(false);
    pm::input::key_released(kShift.virtual_key, kShift.scan_code, 0);
    EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{11}))
        << "Shift and a click extend from the anchor";
    // The drag gave the same two ends with the cursor at 11, so the cursor at 0 shows that this
    // selection was made backwards, from the anchor.
    EXPECT_EQ(cursor(), 0u);
}

TEST_F(EntryFieldTest, a_double_click_selects_the_word) {
    make_field(ES_MARGIN, "Hello world");
    move_pointer(kFieldCx - 3, kFieldCy / 2);  // past the end: the last word
    // No virtual time passes between these calls, so the second press falls within the
    // double-click time.
    button(true);
    button(false);
    button(true);
    button(false);
    EXPECT_EQ(selection(), std::make_pair(USHORT{6}, USHORT{11}));
    wait_ms(1000);
    move_pointer(5, kFieldCy / 2);
    button(true);
    button(false);
    button(true);
    button(false);
    // The word is "Hello" alone, without the blank after it.
    EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{5}));
}

// The press that counts as the second of a double click takes the focus as any press does, also
// when the first one did not leave it in the field: the field had gone without it since, or was
// disabled then.
TEST_F(EntryFieldTest, a_double_click_on_a_field_without_the_focus_takes_it) {
    enum class Between { nothing, focus_moved_away, enabled };
    struct Case {
        const char* name;
        Between between;
    };
    const Case cases[] = {
        {"a plain double click", Between::nothing},
        {"the focus moved away after the first click", Between::focus_moved_away},
        {"the first press came while the field was disabled", Between::enabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the first press of this case from pairing with the last press of the case before.
        wait_ms(1000);
        make_field(ES_MARGIN, "Hello world", nullptr, false);
        // Gives the focus to a known window, so that the check at the end cannot pass on a focus
        // the field already had.
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, other));
        if (c.between == Between::enabled) WinEnableWindow(field, FALSE);
        move_pointer(5, kFieldCy / 2);
        button(true);
        button(false);
        if (c.between == Between::focus_moved_away) WinSetFocus(HWND_DESKTOP, other);
        if (c.between == Between::enabled) WinEnableWindow(field, TRUE);
        pump();
        button(true);
        button(false);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
        EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{5})) << "the word";
        WinDestroyWindow(field);
        pump();
    }
}

// ---- The blinking cursor ----

TEST_F(EntryFieldTest, the_cursor_blinks_at_the_cursor_rate_and_stops_when_idle) {
    make_field(ES_MARGIN, "abc");
    const int rate = static_cast<int>(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE));
    ASSERT_GT(rate, 0);
    wait_ms(10'000);
    // The tolerance of one allows for a period that is cut off at either end of the wait.
    EXPECT_NEAR(timers_taken, 10'000 / rate, 1) << "one wake-up a period";
    EXPECT_LE(timers_taken, 20) << "at most two a second";
    wait_ms(30'000);
    const int by_idle = timers_taken;
    // Forty virtual seconds have passed in all, but the count is held to the periods that fit into
    // kBlinkForMs, because the field stops its timer when no input comes.
    EXPECT_LE(by_idle, static_cast<int>(pm::controls::kBlinkForMs) / rate + 1);
    wait_ms(20'000);
    EXPECT_EQ(timers_taken, by_idle) << "no wake-ups after a while without input";

    type("d");
    // Zeroed after typing, so that the count covers just the two seconds that follow.
    timers_taken = 0;
    wait_ms(2'000);
    EXPECT_NEAR(timers_taken, 2'000 / rate, 1) << "blinking again after input";
    WinSetFocus(HWND_DESKTOP, other);
    pump();
    timers_taken = 0;
    wait_ms(2'000);
    EXPECT_EQ(timers_taken, 0) << "no blinking without the focus";
}

// ---- Pixels ----

class EntryFieldLook : public EntryFieldTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EntryFieldTest::SetUp());
        pm::input::pointer_moved(POINTL{900, 700});  // the pointer's shape off the field
        pump();
    }
    // Desktop coordinates of a point of the field.
    static LONG sx(LONG x) { return kOwnerX + kFieldX + x; }
    static LONG sy(LONG y) { return kOwnerY + kFieldY + y; }
    // Brings what has been painted onto the screen surface. Painting happens when messages are
    // dispatched, so tests call pump() first.
    static void compose() { Compositor::instance().flush(); }
    // Pixels of colour rgb in the field's columns [from, to) between its margins.
    static int pixels_of(ULONG rgb, LONG from, LONG to) {
        int n = 0;
        for (LONG x = from; x < to; ++x) {
            // Sixteen rows, 4 to 19, keep clear of the border. The match is exact, so a blended
            // shade at the edge of a glyph does not count, and tests compare with a modest minimum
            // instead of an exact number.
            for (LONG y = 4; y < kFieldCy - 4; ++y) n += screen_pixel(sx(x), sy(y)) == rgb ? 1 : 0;
        }
        return n;
    }
    // The x of the cursor bar's first column, from the layout (-1 when none is seen).
    static LONG bar_column() {
        for (LONG x = 3; x < kFieldCx - 3; ++x) {
            bool bar = true;
            // A column counts as the bar when it is black on all of the rows 8 to 15.
            for (LONG y = 8; y < kFieldCy - 8; ++y) bar = bar && screen_pixel(sx(x), sy(y)) == 0x000000;
            if (bar) return x;
        }
        return -1;
    }
};

TEST_F(EntryFieldLook, text_border_and_selection_are_drawn) {
    make_field(ES_MARGIN, "Hello");
    pump();
    compose();
    const ULONG background = pm::gfx::rgb_of(SYSCLR_ENTRYFIELD);
    const ULONG hilite = pm::gfx::rgb_of(SYSCLR_HILITEBACKGROUND);
    EXPECT_EQ(screen_pixel(sx(kFieldCx - 6), sy(kFieldCy / 2)), background) << "right of the text";
    EXPECT_GT(pixels_of(0x000000, 4, kFieldCx / 2), 20) << "black text";
    EXPECT_EQ(pixels_of(hilite, 3, kFieldCx - 3), 0) << "nothing selected";
    // The y axis points up, so kFieldCy - 1 is the top row and 0 the bottom one.
    EXPECT_EQ(screen_pixel(sx(0), sy(kFieldCy - 1)), pm::gfx::rgb_of(SYSCLR_BUTTONDARK))
        << "sunken: dark top left";
    EXPECT_EQ(screen_pixel(sx(kFieldCx - 1), sy(0)), pm::gfx::rgb_of(SYSCLR_BUTTONLIGHT))
        << "light bottom right";

    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 5), MPVOID);
    pump();
    compose();
    EXPECT_GT(pixels_of(hilite, 4, kFieldCx / 2), 100) << "the selection highlighted";
    EXPECT_GT(
        pixels_of(pm::gfx::rgb_of(SYSCLR_HILITEFOREGROUND, pm::gfx::ColorRole::kForeground), 4, kFieldCx / 2),
        10)
        << "its text in the highlight foreground";
    EXPECT_EQ(screen_pixel(sx(kFieldCx - 6), sy(kFieldCy / 2)), background) << "only the text is highlighted";

    WinSetFocus(HWND_DESKTOP, other);
    pump();
    compose();
    EXPECT_EQ(pixels_of(hilite, 3, kFieldCx - 3), 0) << "no selection shown without the focus";
}

TEST_F(EntryFieldLook, the_cursor_bar_blinks_in_place) {
    // An empty field has no glyphs, so the bar is the one black shape to be found inside it.
    make_field(ES_MARGIN, "");
    pump();
    compose();
    const LONG bar = bar_column();
    ASSERT_GE(bar, 0) << "a bar cursor at the start";
    EXPECT_LE(bar, 6);
    const long rate = WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE);
    // One period hides the bar and a second one brings it back, so a full blink takes twice the
    // cursor rate.
    wait_ms(rate);
    compose();
    EXPECT_EQ(bar_column(), -1) << "hidden half the time";
    wait_ms(rate);
    compose();
    EXPECT_EQ(bar_column(), bar);
    // {End} has nowhere to go in an empty field, so the bar is expected in the same column.
    type("{End}");
    compose();
    EXPECT_EQ(bar_column(), bar) << "shown at once after input";
}

// The value is an RGB colour or a colour index, depending on the parameter's id, while the two
// expected colours are RGB, ready to compare with pixels.
struct ColorCase {
    const char* name;
    bool on_owner;  // set on the owner, for the field to inherit
    ULONG id;
    LONG value;
    ULONG back, text;  // what the field then shows
};

TEST_F(EntryFieldLook, colours_come_from_presentation_parameters_set_or_inherited) {
    const ULONG entry = pm::gfx::rgb_of(SYSCLR_ENTRYFIELD), black = pm::gfx::rgb_of(SYSCLR_WINDOWTEXT);
    const std::vector<ColorCase> cases = {
        {"background", false, PP_BACKGROUNDCOLOR, 0x204060, 0x204060, black},
        {"background index", false, PP_BACKGROUNDCOLORINDEX, CLR_YELLOW, pm::gfx::rgb_of(CLR_YELLOW), black},
        {"text", false, PP_FOREGROUNDCOLOR, 0xC02000, entry, 0xC02000},
        {"text index", false, PP_FOREGROUNDCOLORINDEX, CLR_BLUE, entry, pm::gfx::rgb_of(CLR_BLUE)},
        {"text inherited", true, PP_FOREGROUNDCOLOR, 0x00A040, entry, 0x00A040},
        {"an owner's background is not the field's", true, PP_BACKGROUNDCOLOR, 0x204060, entry, black},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made without the focus, because the cursor bar is black and would upset the later check
        // that no black is left.
        make_field(ES_MARGIN, "Hello", nullptr, false);
        pump();
        compose();
        // Set after the field is shown: WM_PRESPARAMCHANGED repaints it.
        ULONG value = static_cast<ULONG>(c.value);
        ASSERT_TRUE(WinSetPresParam(c.on_owner ? owner : field, c.id, sizeof value, &value));
        pump();
        compose();
        EXPECT_EQ(screen_pixel(sx(kFieldCx - 6), sy(kFieldCy / 2)), c.back) << "right of the text";
        EXPECT_GT(pixels_of(c.text, 4, kFieldCx / 2), 20) << "the text";
        if (c.text != black) {
            EXPECT_EQ(pixels_of(black, 4, kFieldCx / 2), 0) << "no black left";
        }
        WinDestroyWindow(field);
        // The owner lives on through all the cases, so a colour left on it would be inherited by
        // the next field. For parameters set on the field itself there is nothing on the owner to
        // remove.
        WinRemovePresParam(owner, c.id);
    }
}

TEST_F(EntryFieldLook, the_selection_takes_the_highlight_colours) {
    make_field(ES_MARGIN, "Hello");
    // Colours that differ from the default highlight, so the last check can tell that the default
    // is no longer used. The field has the focus from make_field(), without which no selection is
    // drawn.
    ULONG back = 0x00A000, text = 0xFF00FF;
    WinSetPresParam(field, PP_HILITEBACKGROUNDCOLOR, sizeof back, &back);
    WinSetPresParam(field, PP_HILITEFOREGROUNDCOLOR, sizeof text, &text);
    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 5), MPVOID);
    pump();
    compose();
    EXPECT_GT(pixels_of(back, 4, kFieldCx / 2), 100);
    EXPECT_GT(pixels_of(text, 4, kFieldCx / 2), 10);
    EXPECT_EQ(pixels_of(pm::gfx::rgb_of(SYSCLR_HILITEBACKGROUND), 3, kFieldCx - 3), 0);
}

TEST_F(EntryFieldLook, a_disabled_field_greys_its_text_and_shows_no_cursor_or_selection) {
    const ULONG grey = pm::gfx::rgb_of(CLR_DARKGRAY), black = pm::gfx::rgb_of(SYSCLR_WINDOWTEXT);
    const ULONG hilite = pm::gfx::rgb_of(SYSCLR_HILITEBACKGROUND);
    // The highlight is the disabled grey too: the selection is seen on a row above the glyphs.
    const auto selection_shown = [&] {
        // Looks along row 20, just above the rows that pixels_of() counts.
        for (LONG x = 3; x < kFieldCx / 2; ++x) {
            if (screen_pixel(sx(x), sy(kFieldCy - 4)) == hilite) return true;
        }
        return false;
    };
    make_field(ES_MARGIN, "Hello");
    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 2), MPVOID);
    pump();
    compose();
    ASSERT_TRUE(selection_shown()) << "enabled";

    WinEnableWindow(field, FALSE);
    pump();
    compose();
    EXPECT_GT(pixels_of(grey, 4, kFieldCx / 2), 20) << "grey text";
    EXPECT_EQ(pixels_of(black, 3, kFieldCx - 3), 0) << "no black text, no cursor";
    EXPECT_FALSE(selection_shown());
    timers_taken = 0;
    wait_ms(2'000);
    EXPECT_EQ(timers_taken, 0) << "no blinking";
    // Two seconds span several blink periods at the usual rate, so a cursor that was merely in its
    // hidden phase at the first check would have had time to show.
    EXPECT_EQ(pixels_of(black, 3, kFieldCx - 3), 0);

    // The disabled colour may be a presentation parameter too.
    ULONG red = 0xC00000;
    WinSetPresParam(field, PP_DISABLEDFOREGROUNDCOLOR, sizeof red, &red);
    pump();
    compose();
    EXPECT_GT(pixels_of(red, 4, kFieldCx / 2), 20);

    WinEnableWindow(field, TRUE);
    pump();
    compose();
    EXPECT_GE(bar_column(), 0) << "enabled again: the cursor at once";
    // Disabling hid the selection without dropping it: the same two characters are highlighted
    // again, with no new EM_SETSEL.
    EXPECT_TRUE(selection_shown());
}

TEST_F(EntryFieldTest, a_disabled_field_ignores_keys_and_clicks) {
    for (const ULONG how : {0u, 1u}) {  // disabled by WinEnableWindow or made with WS_DISABLED
        SCOPED_TRACE(how == 0 ? "WinEnableWindow" : "WS_DISABLED");
        // make_field() gives the focus to the field in both variants, so the keys below are aimed
        // at it and are ignored because it is disabled.
        make_field(ES_MARGIN | (how == 1 ? WS_DISABLED : 0u), "Hello world");
        if (how == 0) WinEnableWindow(field, FALSE);
        WinSetFocus(HWND_DESKTOP, field);
        pump();
        recording.forget(WM_CHAR);
        type("x{BS}{Home}{Shift+End}");
        EXPECT_EQ(text(), "Hello world");
        EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{0}));
        EXPECT_EQ(count(EN_CHANGE), 0);
        EXPECT_TRUE(owner_keys().empty()) << "a disabled window takes no keys, so none are passed on";

        wait_ms(1000);
        // On an enabled field this click would put the cursor at 11, the end of the text, so the
        // cursor still being at 0 below shows that the press was ignored.
        move_pointer(kFieldCx - 3, kFieldCy / 2);
        button(true);
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
        button(false);
        button(true);  // a double click selects no word
        button(false);
        EXPECT_EQ(cursor(), 0u);
        EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{0}));
        WinDestroyWindow(field);
    }
}

}  // namespace
