// Accelerator tables: creation, per-frame and per-queue tables, translation of key-downs into
// WM_COMMAND / WM_SYSCOMMAND / WM_HELP with the shift state matched exactly, the system's own
// keys, and handle checking.
#include "input/accelerators.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "support/platform_fixture.h"

namespace {

using test_support::PlatformTest;

constexpr PCSZ kClass = "AcceleratorsTest.Window";
// Stands for a window that none of these tests creates. Setting, querying and translating for it
// are all expected to fail.
constexpr HWND kMadeUpWindow = 0x7FFF1234u;
constexpr HACCEL kMadeUpTable = 0x7FFF0042u;

// Hands everything to the default procedure, so the test windows add no behaviour of their own.
MRESULT plain_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The bytes of an ACCELTABLE with any number of entries, as a resource would hold them.
std::vector<USHORT> table_bytes(std::initializer_list<ACCEL> entries) {
    // Two header words come first, the entry count and 850, then three words for each entry in the
    // order fs, key, cmd. Two entries therefore give 2 + 3 * 2 = 8 words.
    std::vector<USHORT> words{static_cast<USHORT>(entries.size()), 850};
    for (const ACCEL& entry : entries) words.insert(words.end(), {entry.fs, entry.key, entry.cmd});
    return words;
}

// The result points into the vector's own storage, so the vector must outlive every use of the
// pointer and must not grow meanwhile. Taking a non-const reference keeps a temporary from being
// passed.
PACCELTABLE as_table(std::vector<USHORT>& words) { return reinterpret_cast<PACCELTABLE>(words.data()); }

// A WM_CHAR as the keyboard reports it.
QMSG key_message(HWND hwnd, USHORT flags, USHORT character, USHORT virtual_key, UCHAR scan_code = 0) {
    // mp1 carries the flags, a repeat count of 1 and the scan code; mp2 carries the character in
    // its low half and the virtual key in its high half. The time and position are arbitrary but
    // not zero, so a translation that cleared them would be noticed.
    QMSG message{};
    message.hwnd = hwnd;
    message.msg = WM_CHAR;
    message.mp1 = MPFROMSH2CH(flags, 1, scan_code);
    message.mp2 = MPFROM2SHORT(character, virtual_key);
    message.time = 4321;
    message.ptl = POINTL{17, 23};
    return message;
}

// The character stays 0 and the scan code is the same for every key, so only the virtual key and
// the flags can decide a match. Despite its name, shift_state also brings in KC_KEYUP, KC_LONEKEY
// and KC_PREVDOWN where a test needs them.
QMSG virtual_key(HWND hwnd, USHORT vk, USHORT shift_state = 0) {
    return key_message(hwnd, static_cast<USHORT>(KC_VIRTUALKEY | KC_SCANCODE | shift_state), 0, vk, 0x40);
}

// Compares exactly the fields that key_message fills in. A field added there has to be added here
// too, or a change to it would go unseen.
bool same_message(const QMSG& a, const QMSG& b) {
    return a.hwnd == b.hwnd && a.msg == b.msg && a.mp1 == b.mp1 && a.mp2 == b.mp2 && a.time == b.time &&
           a.ptl.x == b.ptl.x && a.ptl.y == b.ptl.y;
}

// What a translation should give: the message and the command, or nothing.
struct Expected {
    ULONG msg;
    USHORT cmd;
};
// Expects the translation to report false and to leave the message untouched.
constexpr std::optional<Expected> kNone = std::nullopt;
constexpr std::optional<Expected> command(USHORT cmd) { return Expected{WM_COMMAND, cmd}; }

// Checks the outcome of translating original into translated for target.
void expect_translation(bool translated, const QMSG& original, const QMSG& result, HWND target,
                        const std::optional<Expected>& expected) {
    // Returning here also keeps the checks further down from reading an empty optional.
    if (!expected) {
        EXPECT_FALSE(translated);
        EXPECT_TRUE(same_message(result, original)) << "a key that is not translated is left alone";
        return;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the remaining cases
    // still run.
    ASSERT_TRUE(translated);
    EXPECT_EQ(result.hwnd, target);
    EXPECT_EQ(result.msg, expected->msg);
    // The parameters have the same form for WM_COMMAND, WM_SYSCOMMAND and WM_HELP: the command in
    // mp1, the accelerator as source in mp2. Only the message number tells the three apart.
    EXPECT_EQ(result.mp1, MPFROMSHORT(expected->cmd));
    EXPECT_EQ(result.mp2, MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    EXPECT_EQ(result.time, original.time);
    EXPECT_EQ(result.ptl.x, original.ptl.x);
    EXPECT_EQ(result.ptl.y, original.ptl.y);
}

// Gives each test a chain of three windows, frame, client and control, under the desktop. Keys are
// mostly addressed to the control, the innermost one, so that a result addressed to the frame
// shows that the translation climbed the chain or used the target it was given.
class AcceleratorsTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab, kClass, plain_proc, 0, 0));
        frame = create_window(HWND_DESKTOP, kClass);
        client = create_window(frame, kClass);
        control = create_window(client, kClass);
        ASSERT_NE(control, NULLHANDLE);
    }
    void TearDown() override {
        // A test may already have destroyed some of these tables. Destroying one again merely
        // returns FALSE, which MadeUpHandlesAndBadTablesFail checks, so the result is ignored
        // here.
        for (const HACCEL haccel : tables_) WinDestroyAccelTable(haccel);
        PlatformTest::TearDown();
    }

    // A table destroyed in TearDown unless the test does it first.
    HACCEL make_table(std::initializer_list<ACCEL> entries) {
        // This buffer is gone once the function returns. The handle stays usable because creation
        // copies the entries, which CreationCopiesTheTable checks.
        std::vector<USHORT> words = table_bytes(entries);
        const HACCEL haccel = WinCreateAccelTable(hab, as_table(words));
        // A failed creation is not recorded but handed back as NULLHANDLE, so the caller has to
        // check the handle.
        if (haccel != NULLHANDLE) tables_.push_back(haccel);
        return haccel;
    }

    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;
    HWND control = NULLHANDLE;

  private:
    std::vector<HACCEL> tables_;
};

// One key and its outcome; the text in what names the case in a failure report.
struct KeyCase {
    const char* what;
    QMSG message;
    std::optional<Expected> expected;
};

// Translates each key through the one table given, without the search for a frame's or queue's
// table and without the system's own keys. That is why a plain F10 can be expected to give nothing
// here, while translate_accelerator turns it into SC_APPMENU.
void run_cases(HACCEL haccel, HWND target, const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Translation rewrites the message in place, so it works on a copy and c.message stays
        // available for the comparison.
        QMSG message = c.message;
        const bool translated = WinTranslateAccel(NULLHANDLE, target, haccel, &message) != FALSE;
        expect_translation(translated, c.message, message, target, c.expected);
    }
}

TEST_F(AcceleratorsTest, ShiftControlAndAltMustMatchExactly) {
    // F2 appears twice with different shift states, so the search must go on past an entry whose
    // key fits but whose shift state does not.
    const HACCEL haccel = make_table({
        {AF_VIRTUALKEY | AF_SHIFT, VK_F10, 10009},
        {AF_VIRTUALKEY, VK_F2, 10010},
        {AF_VIRTUALKEY | AF_SHIFT, VK_F2, 10013},
        {AF_VIRTUALKEY, VK_F3, 10007},
        {AF_VIRTUALKEY | AF_CONTROL, VK_F5, 501},
        {AF_VIRTUALKEY | AF_ALT | AF_SHIFT, VK_F6, 502},
    });
    ASSERT_NE(haccel, NULLHANDLE);
    // Both a missing and an extra shift key prevent a match: the Shift+F10 entry refuses F10 alone
    // and also Ctrl+Shift+F10. KC_PREVDOWN is not part of the shift state, so a repeating F3 still
    // gives 10007. The last case has VK_F3 in its virtual key field, but without KC_VIRTUALKEY
    // that field does not count.
    run_cases(haccel, client,
              {
                  {"Shift+F10", virtual_key(control, VK_F10, KC_SHIFT), command(10009)},
                  {"F10", virtual_key(control, VK_F10), kNone},
                  {"Ctrl+Shift+F10", virtual_key(control, VK_F10, KC_SHIFT | KC_CTRL), kNone},
                  {"Alt+Shift+F10", virtual_key(control, VK_F10, KC_SHIFT | KC_ALT), kNone},
                  {"F2", virtual_key(control, VK_F2), command(10010)},
                  {"Shift+F2", virtual_key(control, VK_F2, KC_SHIFT), command(10013)},
                  {"Ctrl+F2", virtual_key(control, VK_F2, KC_CTRL), kNone},
                  {"F3", virtual_key(control, VK_F3), command(10007)},
                  {"Shift+F3", virtual_key(control, VK_F3, KC_SHIFT), kNone},
                  {"Ctrl+F5", virtual_key(control, VK_F5, KC_CTRL), command(501)},
                  {"F5", virtual_key(control, VK_F5), kNone},
                  {"Alt+Shift+F6", virtual_key(control, VK_F6, KC_ALT | KC_SHIFT), command(502)},
                  {"Alt+F6", virtual_key(control, VK_F6, KC_ALT), kNone},
                  {"Shift+F6", virtual_key(control, VK_F6, KC_SHIFT), kNone},
                  {"F3 repeating", virtual_key(control, VK_F3, KC_PREVDOWN), command(10007)},
                  {"F3 without KC_VIRTUALKEY", key_message(control, KC_SCANCODE, 0, VK_F3, 0x3D), kNone},
              });
}

TEST_F(AcceleratorsTest, CharactersMatchLettersWithoutRegardToCase) {
    // The entries use both cases, 'x' and 'S', so that folding is needed on the table's side as
    // well as on the typed character's.
    const HACCEL haccel = make_table({
        {AF_CHAR, 'x', 601},
        {AF_CHAR | AF_CONTROL, 'S', 602},
        {AF_CHAR, '+', 603},
        {AF_CHAR | AF_ALT, 'd', 604},
        {AF_CHAR, '[', 605},
    });
    ASSERT_NE(haccel, NULLHANDLE);
    constexpr USHORT typed = KC_CHAR | KC_SCANCODE;
    // Folding the case does not excuse the shift state: Caps Lock gives 'X' without KC_SHIFT and
    // matches 601, while Shift+X carries KC_SHIFT and does not. A character without KC_CHAR counts
    // only together with Ctrl or Alt, so a bare x without that flag gives nothing while Ctrl+s
    // gives 602.
    run_cases(haccel, client,
              {
                  {"x", key_message(control, typed, 'x', 0), command(601)},
                  {"X with Caps Lock", key_message(control, typed, 'X', 0), command(601)},
                  {"Shift+X", key_message(control, typed | KC_SHIFT, 'X', 0), kNone},
                  {"y", key_message(control, typed, 'y', 0), kNone},
                  {"x without KC_CHAR", key_message(control, KC_SCANCODE, 'x', 0), kNone},
                  {"Ctrl+s", key_message(control, typed | KC_CTRL, 's', 0), command(602)},
                  {"Ctrl+s reported without KC_CHAR", key_message(control, KC_SCANCODE | KC_CTRL, 's', 0),
                   command(602)},
                  {"s", key_message(control, typed, 's', 0), kNone},
                  {"Alt+D", key_message(control, KC_SCANCODE | KC_ALT, 'D', 0), command(604)},
                  {"+", key_message(control, typed, '+', 0), command(603)},
                  {"[", key_message(control, typed, '[', 0), command(605)},
                  // '{' is '[' with the bit that tells the cases of letters apart.
                  {"{", key_message(control, typed, '{', 0), kNone},
              });
}

TEST_F(AcceleratorsTest, KindsOfKeyAndOfMessage) {
    // Each entry differs in how its key is identified or in which message it yields. AF_SYSCOMMAND
    // and AF_HELP replace WM_COMMAND by WM_SYSCOMMAND and WM_HELP.
    const HACCEL haccel = make_table({
        {AF_SCANCODE, 0x3B, 701},
        {AF_VIRTUALKEY | AF_SYSCOMMAND, VK_F7, SC_MOVE},
        {AF_VIRTUALKEY | AF_HELP, VK_F8, 42},
        {0, 'q', 703},                             // names no kind of key
        {AF_VIRTUALKEY | AF_LONEKEY, VK_F9, 704},  // a key pressed and released alone
    });
    ASSERT_NE(haccel, NULLHANDLE);
    // The value 0x3B is also tried as a virtual key, with 0x10 as the scan code, to show that it
    // matches only in the field the entry names. A lone-key entry needs KC_KEYUP and KC_LONEKEY
    // together, so pressing F9 gives nothing; F7 has no AF_LONEKEY, so its lone release gives
    // nothing either.
    run_cases(haccel, frame,
              {
                  {"scan code 0x3B", key_message(control, KC_SCANCODE, 0, 0, 0x3B), command(701)},
                  {"scan code 0x3C", key_message(control, KC_SCANCODE, 0, 0, 0x3C), kNone},
                  {"scan code without KC_SCANCODE", key_message(control, KC_CHAR, 'a', 0, 0x3B), kNone},
                  {"virtual key 0x3B", key_message(control, KC_VIRTUALKEY, 0, 0x3B, 0x10), kNone},
                  {"F7", virtual_key(control, VK_F7), Expected{WM_SYSCOMMAND, SC_MOVE}},
                  {"F8", virtual_key(control, VK_F8), Expected{WM_HELP, 42}},
                  {"q", key_message(control, KC_CHAR, 'q', 0), kNone},
                  {"F9 pressed", virtual_key(control, VK_F9), kNone},
                  {"F9 released alone", virtual_key(control, VK_F9, KC_KEYUP | KC_LONEKEY), command(704)},
                  {"F9 released after another key", virtual_key(control, VK_F9, KC_KEYUP), kNone},
                  {"F7 released alone", virtual_key(control, VK_F7, KC_KEYUP | KC_LONEKEY), kNone},
              });
}

TEST_F(AcceleratorsTest, OnlyKeyDownsAreTranslated) {
    const HACCEL haccel = make_table({{AF_VIRTUALKEY | AF_SHIFT, VK_F10, 10009}, {AF_CHAR, 'x', 601}});
    ASSERT_NE(haccel, NULLHANDLE);
    // With the table on the frame, translate_accelerator can find it too, so the second half of
    // the test fails to translate because of the message and not for want of a table.
    ASSERT_TRUE(WinSetAccelTable(hab, haccel, frame));
    // Keeps the parameters of a matching key and changes only the message number, so nothing but
    // the WM_CHAR check can turn it away.
    QMSG other = virtual_key(control, VK_F10, KC_SHIFT);
    other.msg = WM_COMMAND;
    run_cases(haccel, client,
              {
                  {"Shift+F10 released", virtual_key(control, VK_F10, KC_SHIFT | KC_KEYUP), kNone},
                  {"x released", key_message(control, KC_CHAR | KC_KEYUP, 'x', 0), kNone},
                  {"not a WM_CHAR", other, kNone},
              });
    // Neither through the message loop's translation, nor the system's own keys.
    for (QMSG message :
         {virtual_key(control, VK_F10, KC_SHIFT | KC_KEYUP), virtual_key(control, VK_F1, KC_KEYUP),
          virtual_key(control, VK_F4, KC_ALT | KC_KEYUP), other}) {
        const QMSG original = message;
        // When pressed, F1 would give WM_HELP and Alt+F4 would give SC_CLOSE, so those two
        // releases test the system keys and the Shift+F10 release tests the frame's table.
        EXPECT_FALSE(pm::input::translate_accelerator(hab, message));
        EXPECT_TRUE(same_message(message, original));
    }
}

TEST_F(AcceleratorsTest, FrameTableComesBeforeQueueTableAndTheSystemKeys) {
    // The tables overlap on purpose: F2 is in both, F1 only in the frame's, F3 only in the
    // queue's. The command number then tells which table answered, 100 and up for the frame's, 200
    // and up for the queue's.
    const HACCEL frame_table = make_table({{AF_VIRTUALKEY, VK_F2, 100}, {AF_VIRTUALKEY, VK_F1, 101}});
    const HACCEL queue_table = make_table({{AF_VIRTUALKEY, VK_F2, 200}, {AF_VIRTUALKEY, VK_F3, 201}});
    ASSERT_NE(frame_table, NULLHANDLE);
    ASSERT_NE(queue_table, NULLHANDLE);
    ASSERT_TRUE(WinSetAccelTable(hab, frame_table, frame));
    // NULLHANDLE in place of a window selects the table of the calling thread's queue.
    ASSERT_TRUE(WinSetAccelTable(hab, queue_table, NULLHANDLE));
    EXPECT_EQ(WinQueryAccelTable(hab, frame), frame_table);
    EXPECT_EQ(WinQueryAccelTable(hab, NULLHANDLE), queue_table);
    // A query reports only a table set on that very window; it does not climb to the frame as
    // translation does.
    EXPECT_EQ(WinQueryAccelTable(hab, client), NULLHANDLE);

    // A second frame that never gets a table, for the fallback to the queue's table.
    const HWND other_frame = create_window(HWND_DESKTOP, kClass);
    const HWND other_control = create_window(other_frame, kClass);
    ASSERT_NE(other_control, NULLHANDLE);

    // Unlike run_cases, this names no table: translate_accelerator has to find one from the
    // message's window. The target is only the frame expected in the result.
    const auto translate = [&](QMSG message, HWND target, std::optional<Expected> expected) {
        const QMSG original = message;
        const bool translated = pm::input::translate_accelerator(hab, message);
        expect_translation(translated, original, message, target, expected);
    };
    {
        SCOPED_TRACE("both tables have F2: the frame's wins, from any window in the frame");
        translate(virtual_key(control, VK_F2), frame, command(100));
        translate(virtual_key(client, VK_F2), frame, command(100));
        translate(virtual_key(frame, VK_F2), frame, command(100));
    }
    {
        SCOPED_TRACE("only the queue's table has F3");
        // A key missing from the frame's table does not end the search, and a match in the queue's
        // table is still addressed to the frame.
        translate(virtual_key(control, VK_F3), frame, command(201));
    }
    {
        SCOPED_TRACE("the frame's table has F1 too");
        // The application's entry wins over the system key: F1 arrives as WM_COMMAND with 101 and
        // not as WM_HELP.
        translate(virtual_key(control, VK_F1), frame, command(101));
    }
    {
        SCOPED_TRACE("a frame without a table of its own gets the queue's");
        translate(virtual_key(other_control, VK_F2), other_frame, command(200));
        // Neither this frame nor the queue's table has an F1 entry, so the system key takes
        // effect.
        translate(virtual_key(other_control, VK_F1), other_frame, Expected{WM_HELP, 0});
    }
    {
        SCOPED_TRACE("the frame's table taken away");
        // A null table only detaches the current one from the frame; the table itself lives on
        // until TearDown.
        ASSERT_TRUE(WinSetAccelTable(hab, NULLHANDLE, frame));
        EXPECT_EQ(WinQueryAccelTable(hab, frame), NULLHANDLE);
        translate(virtual_key(control, VK_F2), frame, command(200));
    }
    {
        SCOPED_TRACE("the queue's table destroyed");
        // The table is still the queue's when it is destroyed, so the queue must let go of it. F2
        // and F3 are no system keys, which leaves nothing to translate them.
        ASSERT_TRUE(WinDestroyAccelTable(queue_table));
        EXPECT_EQ(WinQueryAccelTable(hab, NULLHANDLE), NULLHANDLE);
        translate(virtual_key(control, VK_F2), frame, kNone);
        translate(virtual_key(control, VK_F3), frame, kNone);
    }
}

TEST_F(AcceleratorsTest, SystemKeysForEveryFrame) {
    // No table is set in this test, so whatever is translated comes from the system keys alone,
    // addressed to the frame.
    const auto translate = [&](QMSG message, std::optional<Expected> expected) {
        const QMSG original = message;
        const bool translated = pm::input::translate_accelerator(hab, message);
        expect_translation(translated, original, message, frame, expected);
    };
    {
        SCOPED_TRACE("F1 gives WM_HELP with no command");
        translate(virtual_key(control, VK_F1), Expected{WM_HELP, 0});
        translate(virtual_key(frame, VK_F1), Expected{WM_HELP, 0});
    }
    {
        SCOPED_TRACE("Alt with F4, F5, F7 to F10 are the frame's system commands");
        const std::pair<USHORT, USHORT> system_keys[] = {{VK_F4, SC_CLOSE},    {VK_F5, SC_RESTORE},
                                                         {VK_F7, SC_MOVE},     {VK_F8, SC_SIZE},
                                                         {VK_F9, SC_MINIMIZE}, {VK_F10, SC_MAXIMIZE}};
        for (const auto& [key, command] : system_keys) {
            translate(virtual_key(control, key, KC_ALT), Expected{WM_SYSCOMMAND, command});
        }
        // F6 is the gap in the range from F4 to F10 that has no system command.
        translate(virtual_key(control, VK_F6, KC_ALT), kNone);
    }
    {
        SCOPED_TRACE("F10 and a lone Alt reach the action bar, Alt+Space and Shift+Esc the system menu");
        translate(virtual_key(control, VK_F10), Expected{WM_SYSCOMMAND, SC_APPMENU});
        // Alt acts on its release, and only if KC_LONEKEY says that no other key came between.
        // Otherwise letting go of Alt after Alt+F4 would also open the action bar.
        translate(virtual_key(control, VK_ALT, KC_KEYUP | KC_LONEKEY), Expected{WM_SYSCOMMAND, SC_APPMENU});
        translate(virtual_key(control, VK_ALT, KC_KEYUP), kNone);
        translate(virtual_key(control, VK_ALT, KC_ALT), kNone);
        translate(virtual_key(control, VK_SPACE, KC_ALT), Expected{WM_SYSCOMMAND, SC_SYSMENU});
        translate(virtual_key(control, VK_ESC, KC_SHIFT), Expected{WM_SYSCOMMAND, SC_SYSMENU});
        translate(virtual_key(control, VK_ESC), kNone);
    }
    {
        SCOPED_TRACE("other keys");
        translate(virtual_key(control, VK_F4), kNone);
        // The system keys match the shift state exactly as well, so Ctrl does not stand in for
        // Alt.
        translate(virtual_key(control, VK_F4, KC_CTRL), kNone);
        translate(key_message(control, KC_CHAR, 'a', 0), kNone);
    }
    {
        SCOPED_TRACE("messages for no window in a frame");
        // F1 would give help in any frame, so only the lack of a frame to receive it can make
        // these fail. The explicit HWND values give the list a single element type.
        for (const HWND hwnd : {HWND{NULLHANDLE}, HWND{HWND_DESKTOP}, kMadeUpWindow}) {
            QMSG message = virtual_key(hwnd, VK_F1);
            const QMSG original = message;
            EXPECT_FALSE(pm::input::translate_accelerator(hab, message)) << hwnd;
            EXPECT_TRUE(same_message(message, original)) << hwnd;
        }
    }
}

TEST_F(AcceleratorsTest, QueueTableBelongsToTheCallingThread) {
    const HACCEL main_table = make_table({{AF_VIRTUALKEY, VK_F2, 300}});
    // Created on the main thread but set on the other thread's queue below, so a table is not tied
    // to the thread that made it.
    const HACCEL thread_table = make_table({{AF_VIRTUALKEY, VK_F2, 400}});
    ASSERT_NE(main_table, NULLHANDLE);
    ASSERT_NE(thread_table, NULLHANDLE);
    ASSERT_TRUE(WinSetAccelTable(hab, main_table, NULLHANDLE));

    // The thread only records its results; they are checked on the main thread after the join.
    std::optional<USHORT> before, after;
    HACCEL thread_query = NULLHANDLE;
    // Starts as TRUE so that the check below passes only if the call really returned FALSE.
    BOOL set_with_foreign_anchor = TRUE;
    std::thread other([&] {
        // The thread needs an anchor block and a message queue of its own, as the table it sets
        // belongs to that queue.
        const HAB other_hab = WinInitialize(0);
        const HMQ other_hmq = WinCreateMsgQueue(other_hab, 0);
        const HWND other_frame = WinCreateWindow(HWND_DESKTOP, kClass, "", 0, 0, 0, 10, 10, NULLHANDLE,
                                                 HWND_TOP, 0, nullptr, nullptr);
        const auto command_for = [&]() -> std::optional<USHORT> {
            // F2 has no system meaning, so an empty result can only mean that no table served this
            // thread.
            QMSG message = virtual_key(other_frame, VK_F2);
            if (!pm::input::translate_accelerator(other_hab, message)) return std::nullopt;
            return SHORT1FROMMP(message.mp1);
        };
        // Tried before the thread sets a table of its own, so that the first command_for shows
        // both that this call had no effect and that the main thread's 300 does not leak in.
        set_with_foreign_anchor = WinSetAccelTable(hab, thread_table, NULLHANDLE);
        before = command_for();
        WinSetAccelTable(other_hab, thread_table, NULLHANDLE);
        thread_query = WinQueryAccelTable(other_hab, NULLHANDLE);
        after = command_for();
        // Taken down in the reverse order of creation: window, queue, anchor block.
        WinDestroyWindow(other_frame);
        WinDestroyMsgQueue(other_hmq);
        WinTerminate(other_hab);
    });
    other.join();

    EXPECT_FALSE(set_with_foreign_anchor) << "another thread's anchor block names no queue of this thread";
    EXPECT_EQ(before, std::nullopt) << "the main thread's queue table served another thread";
    EXPECT_EQ(after, std::optional<USHORT>{400});
    EXPECT_EQ(thread_query, thread_table);
    // Setting the other thread's table must not have replaced this one; F2 still gives 300 here.
    EXPECT_EQ(WinQueryAccelTable(hab, NULLHANDLE), main_table);
    QMSG message = virtual_key(control, VK_F2);
    ASSERT_TRUE(pm::input::translate_accelerator(hab, message));
    EXPECT_EQ(SHORT1FROMMP(message.mp1), 300);
}

TEST_F(AcceleratorsTest, CreationCopiesTheTable) {
    // Built by hand and not with make_table, because the test has to overwrite the source words
    // after the creation.
    std::vector<USHORT> words = table_bytes({{AF_VIRTUALKEY, VK_F2, 10}, {AF_VIRTUALKEY, VK_F3, 11}});
    const HACCEL haccel = WinCreateAccelTable(hab, as_table(words));
    ASSERT_NE(haccel, NULLHANDLE);
    // Wipes the count, the keys and the commands, so a table that still pointed at the caller's
    // memory would no longer match anything.
    std::fill(words.begin(), words.end(), USHORT{0});
    run_cases(haccel, client,
              {
                  {"F2, first entry", virtual_key(control, VK_F2), command(10)},
                  {"F3, an entry past the one ACCELTABLE declares", virtual_key(control, VK_F3), command(11)},
              });
    EXPECT_TRUE(WinDestroyAccelTable(haccel));

    // Only the two header words, with an entry count of 0.
    std::vector<USHORT> empty = table_bytes({});
    const HACCEL none = WinCreateAccelTable(hab, as_table(empty));
    ASSERT_NE(none, NULLHANDLE) << "an empty table is a table";
    run_cases(none, client, {{"F2", virtual_key(control, VK_F2), kNone}});
    EXPECT_TRUE(WinDestroyAccelTable(none));
}

TEST_F(AcceleratorsTest, MadeUpHandlesAndBadTablesFail) {
    const HACCEL haccel = make_table({{AF_VIRTUALKEY, VK_F2, 10}});
    ASSERT_NE(haccel, NULLHANDLE);
    // Gives the frame a valid table, so that the refused calls below can be seen to leave it in
    // place.
    ASSERT_TRUE(WinSetAccelTable(hab, haccel, frame));

    EXPECT_EQ(WinCreateAccelTable(hab, nullptr), NULLHANDLE);
    // The buffer really holds the 65535 entries it declares, 2 + 3 * 65535 = 196607 words, so
    // reading them would stay within it and the refusal must come from the count.
    std::vector<USHORT> huge(2 + 3 * 0xFFFF, 0);
    huge[0] = 0xFFFF;
    EXPECT_EQ(WinCreateAccelTable(hab, as_table(huge)), NULLHANDLE) << "an absurd entry count";

    EXPECT_FALSE(WinDestroyAccelTable(kMadeUpTable));
    EXPECT_FALSE(WinDestroyAccelTable(NULLHANDLE));
    EXPECT_FALSE(WinSetAccelTable(hab, kMadeUpTable, frame));
    EXPECT_EQ(WinQueryAccelTable(hab, frame), haccel) << "a refused table leaves the frame's as it was";
    EXPECT_FALSE(WinSetAccelTable(hab, haccel, kMadeUpWindow));
    EXPECT_FALSE(WinSetAccelTable(hab + 1, haccel, NULLHANDLE)) << "a made-up anchor block";
    EXPECT_EQ(WinQueryAccelTable(hab, kMadeUpWindow), NULLHANDLE);
    EXPECT_EQ(WinQueryAccelTable(hab + 1, NULLHANDLE), NULLHANDLE);

    QMSG message = virtual_key(control, VK_F2);
    const QMSG original = message;
    // Each call has one bad argument and is otherwise able to translate F2 to command 10, so each
    // failure has a single cause.
    EXPECT_FALSE(WinTranslateAccel(hab, client, kMadeUpTable, &message));
    EXPECT_FALSE(WinTranslateAccel(hab, kMadeUpWindow, haccel, &message));
    EXPECT_FALSE(WinTranslateAccel(hab, client, haccel, nullptr));
    // Besides checking the refusals, this keeps the message a fresh F2 for the last translation of
    // the test.
    EXPECT_TRUE(same_message(message, original));

    // A destroyed table's handle is made up from then on.
    const HACCEL gone = make_table({{AF_VIRTUALKEY, VK_F3, 11}});
    ASSERT_TRUE(WinDestroyAccelTable(gone));
    // TearDown relies on this refusal, as it goes through the handles of tables already destroyed.
    EXPECT_FALSE(WinDestroyAccelTable(gone));
    EXPECT_FALSE(WinSetAccelTable(hab, gone, frame));
    EXPECT_FALSE(WinTranslateAccel(hab, client, gone, &message));
    EXPECT_TRUE(same_message(message, original));
    // And the frame's own table still works.
    EXPECT_TRUE(WinTranslateAccel(hab, client, haccel, &message));
}

}  // namespace
