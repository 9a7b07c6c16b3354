// Input routing: pointer messages to the window under the pointer or to the capture window, with
// their click, double-click, chord and drag follow-ups; WM_CONTROLPOINTER to a control's owner;
// WM_CHAR to the focus window and on to owners; focus and activation; system modality; what
// input forgets when windows go; WinSetPointerPos. Input is injected through pm::input on the
// test's thread, which is the display's thread here, and the messages are taken from the queue
// and dispatched as a message loop would.
#include "input/input.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "support/keys.h"
#include "support/platform_fixture.h"

namespace {

using pm::core::Clock;
using test_support::PlatformTest;

// SetUp registers this class with recording_proc as its procedure, and make() creates its windows
// from it, so whatever such a window is sent ends up in g_received. The desktop and the system's
// own controls do not belong to it and leave no record there by themselves.
constexpr PCSZ kClass = "InputTest.Window";

// One message a window procedure of kClass received.
struct Received {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

// What a window's procedure answers itself instead of leaving it to WinDefWindowProc.
struct Behaviour {
    HPOINTER pointer = NULLHANDLE;  // WM_CONTROLPOINTER's answer; NULLHANDLE: the default's
    bool eats_keys = false;         // WM_CHAR answered TRUE, not passed on
};

// In order of arrival, from recording_proc and spying_proc alike. It is global because a window
// procedure is a plain function with no way to reach the fixture. Messages sent straight to a
// window appear here too, whereas InputTest::taken holds just what came through the queue.
std::vector<Received> g_received;
// A window without an entry behaves as a default Behaviour: nothing is answered here. Tests fill
// it with operator[], which creates the entry on first use, and SetUp and TearDown empty it so
// that a handle cannot carry an answer from one test to the next.
std::map<HWND, Behaviour> g_behaviour;

// Records the message before doing anything with it. Handling one message can send others, to this
// window or another, and noting it first keeps the cause ahead of its consequences in g_received,
// which the tests on message order rely on.
MRESULT recording_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    g_received.push_back({hwnd, msg, mp1, mp2});
    // A lookup with find, since operator[] would add an entry for every window that ever gets a
    // message.
    const auto it = g_behaviour.find(hwnd);
    const Behaviour behaviour = it != g_behaviour.end() ? it->second : Behaviour{};
    switch (msg) {
        // The begin and end pair validates the update region. A window left invalid would go on
        // asking to be painted, and pump() would not find the queue empty.
        case WM_PAINT: WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr)); return nullptr;
        case WM_CONTROLPOINTER:
            if (behaviour.pointer != NULLHANDLE) return MRFROMLONG(behaviour.pointer);
            break;
        case WM_CHAR:
            if (behaviour.eats_keys) return MRFROMLONG(TRUE);
            break;
        default: break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The macro yields the unsigned low half of the parameter, and the cast brings the sign back.
// Under capture a point can lie left of or below the window: x = -15 travels as 65521 and has to
// be read as -15 again.
SHORT x_of(MPARAM mp) { return static_cast<SHORT>(SHORT1FROMMP(mp)); }
SHORT y_of(MPARAM mp) { return static_cast<SHORT>(SHORT2FROMMP(mp)); }

// The button messages, WM_CHORD, the motion and click messages and the semantic ones.
bool is_button_message(ULONG msg) {
    // Two numeric ranges, so it depends on how the message numbers are laid out. WM_MOUSEMOVE lies
    // outside both, which lets the drag cases move the pointer without the moves showing up in
    // their lists. A message inside a range counts even when message_name() has no name for it.
    return (msg >= WM_BUTTON1DOWN && msg <= WM_BUTTON3DBLCLK) || (msg >= WM_CHORD && msg <= WM_ENDSELECT);
}

// Turns a message into text for failure output and for describe(). A number missing from the table
// comes out in hexadecimal, so an unexpected message still shows up as something that can be
// looked up.
std::string message_name(ULONG msg) {
    static const std::map<ULONG, const char*> names = {
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_BUTTON1DOWN, "WM_BUTTON1DOWN"},
        {WM_BUTTON1UP, "WM_BUTTON1UP"},
        {WM_BUTTON1DBLCLK, "WM_BUTTON1DBLCLK"},
        {WM_BUTTON2DOWN, "WM_BUTTON2DOWN"},
        {WM_BUTTON2UP, "WM_BUTTON2UP"},
        {WM_BUTTON2DBLCLK, "WM_BUTTON2DBLCLK"},
        {WM_BUTTON3DOWN, "WM_BUTTON3DOWN"},
        {WM_BUTTON3UP, "WM_BUTTON3UP"},
        {WM_BUTTON3DBLCLK, "WM_BUTTON3DBLCLK"},
        {WM_CHORD, "WM_CHORD"},
        {WM_BUTTON1MOTIONSTART, "WM_BUTTON1MOTIONSTART"},
        {WM_BUTTON1MOTIONEND, "WM_BUTTON1MOTIONEND"},
        {WM_BUTTON1CLICK, "WM_BUTTON1CLICK"},
        {WM_BUTTON2MOTIONSTART, "WM_BUTTON2MOTIONSTART"},
        {WM_BUTTON2MOTIONEND, "WM_BUTTON2MOTIONEND"},
        {WM_BUTTON2CLICK, "WM_BUTTON2CLICK"},
        {WM_BUTTON3MOTIONSTART, "WM_BUTTON3MOTIONSTART"},
        {WM_BUTTON3MOTIONEND, "WM_BUTTON3MOTIONEND"},
        {WM_BUTTON3CLICK, "WM_BUTTON3CLICK"},
        {WM_BEGINDRAG, "WM_BEGINDRAG"},
        {WM_ENDDRAG, "WM_ENDDRAG"},
        {WM_SINGLESELECT, "WM_SINGLESELECT"},
        {WM_OPEN, "WM_OPEN"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
        {WM_BEGINSELECT, "WM_BEGINSELECT"},
        {WM_ENDSELECT, "WM_ENDSELECT"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_FOCUSCHANGE, "WM_FOCUSCHANGE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
    };
    const auto it = names.find(msg);
    if (it != names.end()) return it->second;
    std::ostringstream out;
    out << "message 0x" << std::hex << msg;
    return out.str();
}

// A pointer message as the tests compare them: "WM_BUTTON1DOWN deep (5, 7)".
std::string describe(ULONG msg, const std::string& window, LONG x, LONG y) {
    std::ostringstream out;
    out << message_name(msg) << ' ' << window << " (" << x << ", " << y << ')';
    return out.str();
}

using test_support::kAlt;
using test_support::kCtrl;
using test_support::Key;
using test_support::kShift;

// Common ground of all the tests. An action such as move() or press() injects one input and then
// pumps, so its effects are in g_received and taken when it returns. Time stands still unless
// wait_ms() moves it, which makes click timing exact.
class InputTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The double-click cases step to one millisecond on either side of the limit, which a real
        // clock could not do reliably. A fatal failure here keeps the test body from running.
        ASSERT_EQ(Clock::mode(), pm::core::ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
        ASSERT_TRUE(WinRegisterClass(hab, kClass, recording_proc, 0, 0));
        // FALSE asks for the system's own handle and not a copy, so it can be compared directly
        // with what WinQueryPointer returns.
        arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
        // Whatever an earlier test in this process pressed is long past: no double click with it.
        wait_ms(10'000);
        g_received.clear();
        g_behaviour.clear();
    }
    // Buttons, shift keys, capture, system modality and the pointer's shape belong to the display
    // and not to a window, so they would carry over into the next test. They are put back here,
    // also after a test that stopped halfway with something still held or set.
    void TearDown() override {
        // Injected without pumping; the release(key) calls that follow pump, and take along
        // whatever these releases queued.
        for (int button = 1; button <= 3; ++button) pm::input::button_released(button);
        for (const Key& key : {kShift, kCtrl, kAlt}) release(key);
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        WinSetSysModalWindow(HWND_DESKTOP, NULLHANDLE);
        WinSetPointer(HWND_DESKTOP, arrow);
        pump();
        PlatformTest::TearDown();
        // Emptied after the base class has destroyed the windows, because their procedure is still
        // called while they go and records those last messages.
        g_received.clear();
        g_behaviour.clear();
    }

    // A window of kClass, named for the messages the tests describe; destroyed in TearDown.
    HWND make(const std::string& name, HWND parent, LONG x, LONG y, LONG cx, LONG cy, HWND owner = NULLHANDLE,
              ULONG id = 0, ULONG style = WS_VISIBLE) {
        const HWND hwnd = track(
            WinCreateWindow(parent, kClass, "", style, x, y, cx, cy, owner, HWND_TOP, id, nullptr, nullptr));
        EXPECT_NE(hwnd, NULLHANDLE) << name;
        // Using a name again replaces the earlier handle; tests that create and destroy a window
        // in a loop depend on that.
        named[name] = hwnd;
        return hwnd;
    }
    // An unknown name throws, which ends the test with a failure, so a misspelt name cannot pass
    // as a null handle.
    HWND at(const std::string& name) const { return named.at(name); }
    // The reverse of at(), for output and comparison. The desktop and the null handle get fixed
    // names because they are not in named; a window made without make() comes out as its number.
    std::string name_of(HWND hwnd) const {
        if (hwnd == HWND_DESKTOP) return "desktop";
        if (hwnd == NULLHANDLE) return "none";
        for (const auto& [name, window] : named) {
            if (window == hwnd) return name;
        }
        return "window " + std::to_string(hwnd);
    }

    // Takes and dispatches everything the queue holds, keeping what was taken.
    void pump() {
        QMSG qmsg;
        // The bound turns windows that keep posting to each other into a failure instead of a
        // hang.
        for (int i = 0; i < 10'000; ++i) {
            if (!WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) return;
            // Kept before the dispatch, with the target window and the pointer position from the
            // queue. This is the one trace of messages for windows whose procedure does not
            // record, such as the desktop.
            taken.push_back(qmsg);
            WinDispatchMsg(hab, &qmsg);
        }
        ADD_FAILURE() << "the queue never empties";
    }
    // Drops the records but not the state: keys and buttons held, the pointer's place and the last
    // click remain. Tests therefore prepare first, call this, and then act, so that what they
    // count comes from the action alone.
    void forget() {
        g_received.clear();
        taken.clear();
    }

    // Moves the clock and nothing else. Messages that become due are not taken until something
    // pumps.
    static void wait_ms(long ms) { Clock::advance(std::chrono::milliseconds(ms)); }

    // In desktop coordinates. The move is fully handled before this returns, so the next input
    // meets its results; a test that needs several inputs waiting in the queue calls pm::input
    // directly.
    void move(LONG x, LONG y) {
        pm::input::pointer_moved(POINTL{x, y});
        pump();
    }
    // A plain number is a mouse button, 1 to 3; the overload taking a Key is for the keyboard. The
    // button stays down until release(), so a test can move or press something else in between.
    void press(int button) {
        pm::input::button_pressed(button);
        pump();
    }
    void release(int button) {
        pm::input::button_released(button);
        pump();
    }
    // No time passes between press and release, nor between two calls in a row. A second click at
    // the same place is therefore a double click unless wait_ms() comes between them.
    void click(int button) {
        press(button);
        release(button);
    }
    // In a Key, a zero virtual key, scan code or character stands for one that the key does not
    // have, and the matching KC_ flag is then missing from WM_CHAR. Calling this again without a
    // release imitates a key held down.
    void press(const Key& key) {
        pm::input::key_pressed(key.virtual_key, key.scan_code, key.character);
        pump();
    }
    void release(const Key& key) {
        pm::input::key_released(key.virtual_key, key.scan_code, key.character);
        pump();
    }

    // What the procedures received, of the messages kind picks.
    std::vector<Received> received(bool (*kind)(ULONG)) const {
        std::vector<Received> out;
        for (const Received& r : g_received) {
            if (kind(r.msg)) out.push_back(r);
        }
        return out;
    }
    std::vector<Received> received(ULONG msg) const {
        std::vector<Received> out;
        for (const Received& r : g_received) {
            if (r.msg == msg) out.push_back(r);
        }
        return out;
    }
    // The button messages received, described with the receiver and the point in mp1.
    std::vector<std::string> button_messages() const {
        std::vector<std::string> out;
        for (const Received& r : received(is_button_message)) {
            out.push_back(describe(r.msg, name_of(r.hwnd), x_of(r.mp1), y_of(r.mp1)));
        }
        return out;
    }
    // The last WM_MOUSEMOVE taken from the queue, whatever window it was for.
    const QMSG* last_mouse_move() const {
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
            if (it->msg == WM_MOUSEMOVE) return &*it;
        }
        return nullptr;
    }
    HWND top_of_z_order() const { return WinQueryWindow(HWND_DESKTOP, QW_TOP); }

    HPOINTER arrow = NULLHANDLE;
    std::map<std::string, HWND> named;
    std::vector<QMSG> taken;
};

// ---- Pointer messages ----

// A top-level window A holding panel, which holds deep, and a hidden child; B beside it; C on
// top of A's upper right corner.
class InputPointerTest : public InputTest {
  protected:
    // On the desktop, A's origin is (100, 100), panel's (120, 130) and deep's (130, 140). Thus
    // deep covers x 130..179 and y 140..179, and the tests' points are chosen against these
    // numbers. C comes last, so it lies above A where they overlap, at x 350..399 and y 250..299.
    void SetUp() override {
        InputTest::SetUp();
        make("A", HWND_DESKTOP, 100, 100, 300, 200);
        make("panel", at("A"), 20, 30, 200, 100);
        make("deep", at("panel"), 10, 10, 50, 40);
        make("hidden", at("A"), 250, 10, 40, 40, NULLHANDLE, 0, 0);
        make("B", HWND_DESKTOP, 500, 100, 200, 200);
        make("C", HWND_DESKTOP, 350, 250, 100, 100);
        // Reports from make() do not stop anything by themselves. Making them fatal here keeps the
        // test body from running with null handles.
        ASSERT_FALSE(HasFailure());
    }
};

// Walks through points on the edges and just past them. (135, 147) is (5, 7) in deep, as 135 - 130
// = 5 and 147 - 140 = 7. (179, 179) is deep's last pixel, and one step past its right edge, x =
// 180, belongs to panel at 180 - 120 = 60.
TEST_F(InputPointerTest, mouse_move_goes_to_the_deepest_visible_window_in_its_coordinates) {
    struct Case {
        POINTL desktop;
        const char* window;
        LONG x, y;
    };
    const Case cases[] = {
        {{135, 147}, "deep", 5, 7},        {{130, 140}, "deep", 0, 0},     {{179, 179}, "deep", 49, 39},
        {{180, 147}, "panel", 60, 17},     {{220, 180}, "panel", 100, 50}, {{105, 105}, "A", 5, 5},
        {{360, 120}, "A", 260, 20},                                    // over the hidden child
        {{600, 150}, "B", 100, 50},        {{380, 280}, "C", 30, 30},  // C lies over A
        {{900, 700}, "desktop", 900, 700},
    };
    for (const Case& c : cases) {
        forget();
        move(c.desktop.x, c.desktop.y);
        const QMSG* moved = last_mouse_move();
        ASSERT_NE(moved, nullptr) << c.window;
        EXPECT_EQ(name_of(moved->hwnd), c.window) << "at " << c.desktop.x << ", " << c.desktop.y;
        EXPECT_EQ(x_of(moved->mp1), c.x) << c.window;
        EXPECT_EQ(y_of(moved->mp1), c.y) << c.window;
        // The low half of mp2 carries the hit-test result; the high half carries the shift keys,
        // as pointer_messages_carry_the_shift_keys checks.
        EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMP(moved->mp2)), HT_NORMAL) << c.window;
        EXPECT_EQ(moved->ptl.x, c.desktop.x) << "the message carries the pointer's desktop position";
        EXPECT_EQ(moved->ptl.y, c.desktop.y);
        // The desktop does not run recording_proc, so for it the queue entry is all there is to
        // check. For the other windows the procedure must also have had exactly one move.
        if (moved->hwnd != HWND_DESKTOP) {
            const auto moves = received(WM_MOUSEMOVE);
            ASSERT_EQ(moves.size(), 1u) << c.window;
            EXPECT_EQ(moves[0].hwnd, at(c.window));
        }
    }
}

TEST_F(InputPointerTest, pointer_messages_carry_the_shift_keys) {
    struct Case {
        std::vector<Key> held;
        USHORT flags;
    };
    const Case cases[] = {
        {{}, 0},
        {{kShift}, KC_SHIFT},
        {{kCtrl}, KC_CTRL},
        {{kAlt}, KC_ALT},
        {{kShift, kCtrl, kAlt}, KC_SHIFT | KC_CTRL | KC_ALT},
    };
    for (const Case& c : cases) {
        // Held before forget(), so the WM_CHAR messages of the shift keys are not among what is
        // checked.
        for (const Key& key : c.held) press(key);
        forget();
        move(135, 147);
        press(1);
        release(1);
        for (const Received& r : g_received) {
            // Just these four carry the shift keys in mp2. The semantic messages made from the
            // same click use mp2 differently: its low half says whether the pointer made them.
            if (r.msg != WM_MOUSEMOVE && r.msg != WM_BUTTON1DOWN && r.msg != WM_BUTTON1UP &&
                r.msg != WM_BUTTON1CLICK) {
                continue;
            }
            EXPECT_EQ(r.hwnd, at("deep"));
            EXPECT_EQ(SHORT2FROMMP(r.mp2), c.flags)
                << message_name(r.msg) << " with flags 0x" << std::hex << c.flags;
        }
        // The loop above would pass with nothing received at all; this makes sure that the click
        // arrived.
        EXPECT_EQ(received(WM_BUTTON1DOWN).size(), 1u);
        for (const Key& key : c.held) release(key);
        // Keeps the next round's press from pairing with this one as a double click, which would
        // replace WM_BUTTON1DOWN.
        wait_ms(1000);
    }
}

// Each case plays its steps from a start point and compares the complete list of button messages,
// so a missing, extra or misplaced message fails it.
TEST_F(InputPointerTest, buttons_give_clicks_drags_and_semantic_messages) {
    // A step: press or release a button, or move the pointer by (dx, dy) from where it started.
    struct Step {
        enum Kind { press, release, move } kind;
        // A button number for press and release, the horizontal distance for move.
        int button_or_dx;
        LONG dy = 0;
    };
    struct Event {
        ULONG msg;
        const char* window;
        LONG x, y;
    };
    struct Case {
        const char* name;
        POINTL start;
        std::vector<Step> steps;
        std::vector<Event> expected;
    };
    using S = Step;
    // A click reports the release point: pressed at (5, 7) and moved by (3, -2), it arrives at (8,
    // 5). A drag's start reports the press point and not where the movement was noticed. Leaving
    // deep, x = 135 + 60 = 195 is 75 in panel but 65 in deep. The last case goes from 178 to 181,
    // past deep's edge at 179, yet is too short for a drag, so neither click nor motion messages
    // follow.
    const Case cases[] = {
        {"click of button 1",
         {135, 147},
         {{S::press, 1}, {S::release, 1}},
         {{WM_BUTTON1DOWN, "deep", 5, 7},
          {WM_BUTTON1UP, "deep", 5, 7},
          {WM_BUTTON1CLICK, "deep", 5, 7},
          {WM_SINGLESELECT, "deep", 5, 7}}},
        {"click of button 2",
         {135, 147},
         {{S::press, 2}, {S::release, 2}},
         {{WM_BUTTON2DOWN, "deep", 5, 7},
          {WM_BUTTON2UP, "deep", 5, 7},
          {WM_BUTTON2CLICK, "deep", 5, 7},
          {WM_CONTEXTMENU, "deep", 5, 7}}},
        {"click of button 3",
         {135, 147},
         {{S::press, 3}, {S::release, 3}},
         {{WM_BUTTON3DOWN, "deep", 5, 7}, {WM_BUTTON3UP, "deep", 5, 7}, {WM_BUTTON3CLICK, "deep", 5, 7}}},
        {"a move too small to be a drag",
         {135, 147},
         {{S::press, 1}, {S::move, 3, -2}, {S::release, 1}},
         {{WM_BUTTON1DOWN, "deep", 5, 7},
          {WM_BUTTON1UP, "deep", 8, 5},
          {WM_BUTTON1CLICK, "deep", 8, 5},
          {WM_SINGLESELECT, "deep", 8, 5}}},
        {"drag with button 2",
         {135, 147},
         {{S::press, 2}, {S::move, 20}, {S::release, 2}},
         {{WM_BUTTON2DOWN, "deep", 5, 7},
          {WM_BUTTON2MOTIONSTART, "deep", 5, 7},
          {WM_BEGINDRAG, "deep", 5, 7},
          {WM_BUTTON2UP, "deep", 25, 7},
          {WM_BUTTON2MOTIONEND, "deep", 25, 7},
          {WM_ENDDRAG, "deep", 25, 7}}},
        {"drag with button 1",
         {135, 147},
         {{S::press, 1}, {S::move, 0, 20}, {S::release, 1}},
         {{WM_BUTTON1DOWN, "deep", 5, 7},
          {WM_BUTTON1MOTIONSTART, "deep", 5, 7},
          {WM_BEGINSELECT, "deep", 5, 7},
          {WM_BUTTON1UP, "deep", 5, 27},
          {WM_BUTTON1MOTIONEND, "deep", 5, 27},
          {WM_ENDSELECT, "deep", 5, 27}}},
        // The drag ends over panel: the button-up is panel's; the end of the drag is told to
        // deep, where it began, in deep's coordinates.
        {"drag with button 2 out of the window",
         {135, 147},
         {{S::press, 2}, {S::move, 60}, {S::release, 2}},
         {{WM_BUTTON2DOWN, "deep", 5, 7},
          {WM_BUTTON2MOTIONSTART, "deep", 5, 7},
          {WM_BEGINDRAG, "deep", 5, 7},
          {WM_BUTTON2UP, "panel", 75, 17},
          {WM_BUTTON2MOTIONEND, "deep", 65, 7},
          {WM_ENDDRAG, "deep", 65, 7}}},
        // Pressed on deep's right edge and released just past it, without a drag: no click.
        {"release on another window",
         {178, 147},
         {{S::press, 1}, {S::move, 3}, {S::release, 1}},
         {{WM_BUTTON1DOWN, "deep", 48, 7}, {WM_BUTTON1UP, "panel", 61, 17}}},
    };
    for (const Case& c : cases) {
        // Separates the cases, so the first press of one is no double click with the last press of
        // the previous one.
        wait_ms(1000);
        move(c.start.x, c.start.y);
        forget();
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case Step::press: press(step.button_or_dx); break;
                case Step::release: release(step.button_or_dx); break;
                // Measured from the case's start and not from the pointer's current place, so two
                // moves in one case would not add up.
                case Step::move: move(c.start.x + step.button_or_dx, c.start.y + step.dy); break;
            }
        }
        std::vector<std::string> expected;
        for (const Event& e : c.expected) expected.push_back(describe(e.msg, e.window, e.x, e.y));
        EXPECT_EQ(button_messages(), expected) << c.name;
        for (const Received& r : received(is_button_message)) {
            // The semantic messages occupy this range, and the low half of their mp2 tells that
            // the pointer caused them and not the keyboard.
            if (r.msg >= WM_BEGINDRAG && r.msg <= WM_ENDSELECT) {
                EXPECT_EQ(SHORT1FROMMP(r.mp2), TRUE) << message_name(r.msg) << " is made with the pointer";
            }
        }
    }
}

// Disabling an ancestor is enough: deep is enabled itself, but A above it is not, so the press is
// dropped while the move and the release still reach deep.
TEST_F(InputPointerTest, nothing_inside_a_disabled_window_takes_presses_but_moves_still_arrive) {
    WinEnableWindow(at("A"), FALSE);
    move(135, 147);  // over "deep", which is enabled itself
    forget();
    // One pixel further, still inside deep, so the count below covers a genuine move made after
    // forget().
    move(136, 147);
    press(1);
    release(1);
    EXPECT_EQ(received(WM_MOUSEMOVE).size(), 1u);
    EXPECT_TRUE(received(WM_BUTTON1DOWN).empty());
    EXPECT_EQ(received(WM_BUTTON1UP).size(), 1u) << "a release may end a press made before";
    WinEnableWindow(at("A"), TRUE);
    wait_ms(1000);
    press(1);
    release(1);
    // Nothing was forgotten since the refused press, so a count of one also shows that it was not
    // merely delayed until A was enabled.
    EXPECT_EQ(received(WM_BUTTON1DOWN).size(), 1u);
}

// Both clicks are counted together at the end. One WM_TEXTEDIT and one WM_SINGLESELECT between
// them mean that Alt replaces the selection instead of adding to it.
TEST_F(InputPointerTest, alt_click_of_button_1_asks_to_edit_text) {
    move(135, 147);
    press(kAlt);
    press(1);
    release(1);
    release(kAlt);
    wait_ms(1000);  // so that the next press is no double click
    press(1);
    release(1);
    EXPECT_EQ(received(WM_TEXTEDIT).size(), 1u);
    EXPECT_EQ(received(WM_SINGLESELECT).size(), 1u) << "the click without Alt is a selection";
}

// The order of the two buttons does not matter, but both 1 and 2 must take part: 3 with 2 gives no
// chord. WM_CHORD comes after the second button's own down message and does not replace it.
TEST_F(InputPointerTest, chord_when_buttons_1_and_2_are_down_together) {
    struct Case {
        int first, second;
        bool chord;
    };
    const Case cases[] = {{1, 2, true}, {2, 1, true}, {1, 3, false}, {3, 2, false}};
    for (const Case& c : cases) {
        wait_ms(1000);
        move(135, 147);
        forget();
        press(c.first);
        press(c.second);
        // The down, up and double-click messages of a button are consecutive numbers, so the same
        // message of the next button is three further on: for button 2, WM_BUTTON1DOWN + 3 is
        // WM_BUTTON2DOWN.
        std::vector<std::string> expected = {describe(WM_BUTTON1DOWN + 3 * (c.first - 1), "deep", 5, 7),
                                             describe(WM_BUTTON1DOWN + 3 * (c.second - 1), "deep", 5, 7)};
        if (c.chord) expected.push_back(describe(WM_CHORD, "deep", 5, 7));
        EXPECT_EQ(button_messages(), expected) << "buttons " << c.first << " and " << c.second;
        // The chord is counted again after both releases, to show that letting go does not produce
        // another.
        release(c.second);
        release(c.first);
        EXPECT_EQ(received(WM_CHORD).size(), c.chord ? 1u : 0u)
            << "buttons " << c.first << " and " << c.second;
    }
}

// ---- Capture ----

TEST_F(InputPointerTest, capture_takes_every_pointer_message_in_its_own_coordinates) {
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, at("panel")));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), at("panel"));
    struct Case {
        POINTL desktop;
        const char* under;  // the window under the pointer
        LONG x, y;          // in panel's coordinates (panel's origin is at 120, 130)
    };
    const Case cases[] = {
        {{600, 150}, "B", 480, 20},      {{135, 147}, "deep", 15, 17},  // panel's own child
        {{105, 105}, "A", -15, -25},  // panel's parent, below and left of panel
        {{50, 60}, "desktop", -70, -70}, {{380, 280}, "C", 260, 150},
    };
    for (const Case& c : cases) {
        wait_ms(1000);
        forget();
        move(c.desktop.x, c.desktop.y);
        // Pressed and released where the move ended, so the move, the button messages and their
        // follow-ups must all carry the same point.
        click(1);
        for (const Received& r : g_received) {
            if (r.msg != WM_MOUSEMOVE && !is_button_message(r.msg)) continue;
            EXPECT_EQ(name_of(r.hwnd), "panel") << message_name(r.msg) << " over " << c.under;
            EXPECT_EQ(x_of(r.mp1), c.x) << message_name(r.msg) << " over " << c.under;
            EXPECT_EQ(y_of(r.mp1), c.y) << message_name(r.msg) << " over " << c.under;
        }
        // The loop above checks just what did arrive at recording windows. These counts catch
        // messages that went missing or came twice.
        EXPECT_EQ(received(WM_MOUSEMOVE).size(), 1u) << c.under;
        EXPECT_EQ(received(WM_BUTTON1DOWN).size(), 1u) << c.under;
        EXPECT_EQ(received(WM_BUTTON1UP).size(), 1u) << c.under;
        EXPECT_EQ(received(WM_BUTTON1CLICK).size(), 1u) << c.under;
    }

    // A null handle ends the capture. The same point that gave panel (480, 20) now goes to B,
    // under the pointer, as (100, 50).
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, NULLHANDLE));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    forget();
    move(600, 150);
    const auto moves = received(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(name_of(moves[0].hwnd), "B");
    EXPECT_EQ(x_of(moves[0].mp1), 100);
    EXPECT_EQ(y_of(moves[0].mp1), 50);
}

// ---- Double clicks ----

// Two children of one top-level window, side by side: left covers x 100..199, right 200..299.
class InputDoubleClickTest : public InputTest {
  protected:
    // The limits are read from the system and the cases are built from them, so the tests hold for
    // other settings too. They must be large enough for steps such as time - 1 to mean something.
    void SetUp() override {
        InputTest::SetUp();
        make("A", HWND_DESKTOP, 100, 100, 300, 200);
        make("left", at("A"), 0, 0, 100, 200);
        make("right", at("A"), 100, 0, 100, 200);
        ASSERT_FALSE(HasFailure());
        time = WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME);
        cx = WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK);
        cy = WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK);
        ASSERT_GT(time, 1);
        ASSERT_GT(cx, 0);
        ASSERT_GT(cy, 0);
    }

    // The button messages received since the last forget(), by name only.
    std::vector<ULONG> button_messages_received() const {
        std::vector<ULONG> out;
        for (const Received& r : received(is_button_message)) out.push_back(r.msg);
        return out;
    }

    // The longest gap between the two presses, in milliseconds, and the width and height for the
    // distance between them, as the system reports them.
    LONG time = 0, cx = 0, cy = 0;
};

// Each case makes a full click, lets time pass, moves, and looks at what the second press turns
// into. Time, distance and window are varied one at a time, so a failing case points at one
// condition.
TEST_F(InputDoubleClickTest, second_press_soon_and_near_on_the_same_window_is_a_double_click) {
    struct Case {
        const char* name;
        int button;
        LONG delay_ms;  // from the first press to the second
        LONG dx, dy;    // from the first press's place to the second's
        bool double_click;
    };
    const LONG half_cx = cx / 2, half_cy = cy / 2;
    const Case cases[] = {
        {"at once, in the same place", 1, 0, 0, 0, true},
        {"just within the time", 1, time - 1, 0, 0, true},
        {"just over the time", 1, time + 1, 0, 0, false},
        {"long after", 1, 10 * time, 0, 0, false},
        {"moved a little", 1, time / 2, -half_cx, half_cy, true},
        {"too far sideways", 1, time / 2, -(cx + 1), 0, false},
        {"too far upwards", 1, time / 2, 0, cy + 1, false},
        {"near, but on another window", 1, time / 2, 1, 0, false},
        {"button 2", 2, time / 2, 0, 0, true},
        {"button 2, just over the time", 2, time + 1, 0, 0, false},
        {"button 3", 3, time / 2, 0, 0, true},
    };
    // At the very edge on purpose. A single pixel to the right, x = 200, is already the other
    // window, which separates being near from being on the same window. The sideways moves that
    // must stay on left therefore go left.
    const POINTL first{199, 150};  // left's rightmost column
    for (const Case& c : cases) {
        // Three message numbers per button, as in the chord test; the double-click message is
        // found with the same step.
        const ULONG down = WM_BUTTON1DOWN + 3 * (c.button - 1);
        const ULONG dblclk = WM_BUTTON1DBLCLK + 3 * (c.button - 1);
        const POINTL second{first.x + c.dx, first.y + c.dy};
        // Far beyond the time limit, so the first click of a case cannot join the last one of the
        // case before.
        wait_ms(10 * time);
        move(first.x, first.y);
        click(c.button);
        wait_ms(c.delay_ms);
        move(second.x, second.y);
        // After the first click and the move, so the lists below start with the second press.
        forget();
        press(c.button);
        const auto messages = button_messages_received();
        ASSERT_FALSE(messages.empty()) << c.name;
        EXPECT_EQ(message_name(messages.front()), message_name(c.double_click ? dblclk : down)) << c.name;
        EXPECT_EQ(received(c.double_click ? down : dblclk).size(), 0u) << c.name;
        release(c.button);
        if (c.button == 1) {
            // Button 1 alone is checked for its semantic message: a double click ends in WM_OPEN
            // and a single one in WM_SINGLESELECT, and neither brings the other along.
            EXPECT_EQ(received(WM_OPEN).size(), c.double_click ? 1u : 0u) << c.name;
            EXPECT_EQ(received(WM_SINGLESELECT).size(), c.double_click ? 0u : 1u) << c.name;
        }
    }
}

// Presses alternate between down and double click. They are a quarter of the limit apart, so the
// third comes half the limit after the first and could pair with either earlier press by time; it
// is a plain down because the double click used them up.
TEST_F(InputDoubleClickTest, third_quick_press_starts_over) {
    move(150, 150);
    const ULONG expected[] = {WM_BUTTON1DOWN, WM_BUTTON1DBLCLK, WM_BUTTON1DOWN, WM_BUTTON1DBLCLK};
    for (const ULONG msg : expected) {
        forget();
        click(1);
        const auto messages = button_messages_received();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(message_name(messages.front()), message_name(msg));
        wait_ms(time / 4);
    }
}

// The procedure a control had before spying_proc took its place.
PFNWP g_control_proc = nullptr;

// Notes what the control receives, as recording_proc does, and leaves it to the control.
MRESULT spying_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    g_received.push_back({hwnd, msg, mp1, mp2});
    return g_control_proc(hwnd, msg, mp1, mp2);
}

// A press activates the window it lands in and gives the focus to a control that takes it on a
// press, whether it counts as a double click or not. Here the first press lands on the window,
// then the focus goes elsewhere (by the keyboard, or the application moves it), so the second
// press, soon and near, is WM_BUTTON1DBLCLK.
TEST_F(InputDoubleClickTest, a_press_that_counts_as_double_activates_and_takes_the_focus) {
    struct Control {
        const char* name;
        PCSZ cls;  // nullptr: a plain window, which leaves its presses to WinDefWindowProc
        ULONG style;
    };
    const Control controls[] = {
        {"plain window", nullptr, 0},
        {"entry field", WC_ENTRYFIELD, ES_MARGIN},
        {"push button", WC_BUTTON, BS_PUSHBUTTON},
        {"check box", WC_BUTTON, BS_AUTOCHECKBOX},
        {"list box", WC_LISTBOX, 0},
        {"slider", WC_SLIDER, 0},
        {"value set", WC_VALUESET, 0},
        {"container", WC_CONTAINER, 0},
    };
    make("B", HWND_DESKTOP, 500, 400, 100, 100);
    for (const Control& c : controls) {
        // With "right" the focus moves inside A, which stays active. With "B" another top-level
        // window becomes active, so the second press has to bring back activation as well as the
        // focus.
        for (const char* elsewhere : {"right", "B"}) {
            SCOPED_TRACE(std::string(c.name) + ", the focus moved to " + elsewhere);
            wait_ms(10 * time);
            // Either kind covers x 110..189 and y 110..289 of the desktop, so the clicks at (150,
            // 150) land in it. Controls are created directly, because make() knows kClass alone,
            // and are tracked here so that they are cleaned up as well.
            const HWND hwnd = c.cls == nullptr
                                  ? make("pressed", at("left"), 10, 10, 80, 180)
                                  : track(WinCreateWindow(at("left"), c.cls, "", WS_VISIBLE | c.style, 10, 10,
                                                          80, 180, at("A"), HWND_TOP, 7, nullptr, nullptr));
            ASSERT_NE(hwnd, NULLHANDLE);
            if (c.cls != nullptr) g_control_proc = WinSubclassWindow(hwnd, spying_proc);
            // Starts with the focus elsewhere, so finding it on the control afterwards is the
            // first press's doing.
            ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("right")));
            move(150, 150);
            click(1);
            ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), at("A"));
            if (c.cls != nullptr) {
                ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), hwnd) << "the first press";
            }
            // No time passes after the first click, so the click below still pairs with it
            // although the focus has moved in between.
            ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at(elsewhere)));
            forget();
            click(1);
            const auto presses = received(is_button_message);
            ASSERT_FALSE(presses.empty());
            EXPECT_EQ(message_name(presses.front().msg), "WM_BUTTON1DBLCLK");
            EXPECT_EQ(name_of(WinQueryActiveWindow(HWND_DESKTOP)), "A");
            // The plain window leaves its presses to the default procedure, so for it activation
            // alone is required.
            if (c.cls != nullptr) {
                EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwnd);
            }
            // Gone before the next round, which puts its own window in the same place.
            WinDestroyWindow(hwnd);
            pump();
        }
    }
}

// ---- WM_CONTROLPOINTER ----

TEST_F(InputTest, control_asks_its_owner_for_the_pointer) {
    // parent holds the control; owner and plain are elsewhere. parent would answer SPTR_TEXT,
    // owner SPTR_WAIT; plain leaves the question to WinDefWindowProc.
    const HPOINTER text = WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE);
    const HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    const HPOINTER size = WinQuerySysPointer(HWND_DESKTOP, SPTR_SIZE, FALSE);
    // The parent gets an answer of its own so that asking the wrong window shows: in the case with
    // no owner, SPTR_TEXT would appear if the parent were asked in the owner's stead.
    g_behaviour[make("parent", HWND_DESKTOP, 100, 100, 200, 200)].pointer = text;
    g_behaviour[make("owner", HWND_DESKTOP, 400, 100, 200, 200)].pointer = wait;
    make("plain", HWND_DESKTOP, 700, 100, 200, 200);
    ASSERT_FALSE(HasFailure());

    struct Case {
        const char* owner;  // "none" for no owner
        const char* asked;  // who gets WM_CONTROLPOINTER; "none" for nobody
        HPOINTER pointer;
    };
    const Case cases[] = {
        {"owner", "owner", wait},
        {"parent", "parent", text},
        {"plain", "plain", arrow},
        {"none", "none", arrow},
    };
    // Lets the owner's message be matched to the control that caused it.
    constexpr USHORT kId = 77;
    for (const Case& c : cases) {
        const HWND owner = std::string(c.owner) == "none" ? NULLHANDLE : at(c.owner);
        const HWND control = make("control", at("parent"), 10, 10, 50, 50, owner, kId);
        // A shape that none of the cases expects. Without it a pointer left over from the previous
        // case could look like a correct answer, above all where the arrow is expected.
        ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, size));
        forget();
        // Inside the control, which covers x and y from 110 to 159 on the desktop.
        move(130, 130);
        const auto moves = received(WM_MOUSEMOVE);
        ASSERT_EQ(moves.size(), 1u) << "owner " << c.owner;
        EXPECT_EQ(moves[0].hwnd, control);
        const auto asked = received(WM_CONTROLPOINTER);
        if (std::string(c.asked) == "none") {
            EXPECT_TRUE(asked.empty()) << "owner " << c.owner;
        } else {
            ASSERT_EQ(asked.size(), 1u) << "owner " << c.owner;
            EXPECT_EQ(name_of(asked[0].hwnd), c.asked);
            EXPECT_EQ(SHORT1FROMMP(asked[0].mp1), kId);
            // The question carries the pointer that would be used anyway, so an owner with no wish
            // of its own can hand it back; plain ends up with the arrow through the default
            // procedure.
            EXPECT_EQ(LONGFROMMP(asked[0].mp2), arrow) << "the default pointer is offered";
        }
        EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), c.pointer) << "owner " << c.owner;
        move(900, 700);  // off the control before it goes
        WinDestroyWindow(control);
    }
}

// ---- Keyboard ----

class InputKeyboardTest : public InputTest {
  protected:
    // Owners are made before what they own, as creation needs their handles. F's parent P is
    // deliberately not its owner, which shows whether a key travels along owners or along parents.
    void SetUp() override {
        InputTest::SetUp();
        make("O2", HWND_DESKTOP, 700, 100, 100, 100);
        make("O", HWND_DESKTOP, 400, 100, 100, 100, at("O2"));
        make("P", HWND_DESKTOP, 100, 100, 200, 200);
        make("F", at("P"), 10, 10, 50, 50, at("O"));
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("F")));
        ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), at("F"));
    }
};

// The release repeats the press's flags and adds KC_KEYUP and KC_PREVDOWN, plus KC_LONEKEY when
// there is a scan code. Thus 'a' is pressed with KC_CHAR | KC_SCANCODE and released with those two
// and all three more.
TEST_F(InputKeyboardTest, key_press_and_release_give_wm_char_to_the_focus_window) {
    struct Case {
        const char* name;
        std::vector<Key> held;
        Key key;
        USHORT flags;  // of the press
    };
    const Case cases[] = {
        {"letter", {}, {0, 0x1E, 'a'}, KC_CHAR | KC_SCANCODE},
        {"shifted letter", {kShift}, {0, 0x1E, 'A'}, KC_CHAR | KC_SCANCODE | KC_SHIFT},
        {"virtual key", {}, {VK_TAB, 0x0F, 0}, KC_VIRTUALKEY | KC_SCANCODE},
        {"virtual key with a character", {}, {VK_ENTER, 0x1C, '\r'}, KC_CHAR | KC_VIRTUALKEY | KC_SCANCODE},
        {"Shift+Tab", {kShift}, {VK_BACKTAB, 0x0F, 0}, KC_VIRTUALKEY | KC_SCANCODE | KC_SHIFT},
        {"Ctrl+Delete", {kCtrl}, {VK_DELETE, 0x53, 0}, KC_VIRTUALKEY | KC_SCANCODE | KC_CTRL},
        {"Alt+F6", {kAlt}, {VK_F6, 0x40, 0}, KC_VIRTUALKEY | KC_SCANCODE | KC_ALT},
        {"Ctrl+Alt+Home", {kCtrl, kAlt}, {VK_HOME, 0x47, 0}, KC_VIRTUALKEY | KC_SCANCODE | KC_CTRL | KC_ALT},
        {"scan code only", {}, {0, 0x5B, 0}, KC_SCANCODE},
        {"character without a scan code", {}, {0, 0, 0x82}, KC_CHAR},
    };
    // Ends each key at F. Otherwise the default procedure would hand it on to O and O2, and each
    // of them would add its own WM_CHAR to the count.
    g_behaviour[at("F")].eats_keys = true;
    for (const Case& c : cases) {
        // Pressed before forget() and released after the key itself, so the list holds the key's
        // press and release first and then one release for each held key. Ctrl+Alt+Home gives 2 +
        // 2 = 4.
        for (const Key& key : c.held) press(key);
        forget();
        press(c.key);
        release(c.key);
        for (const Key& key : c.held) release(key);
        const auto chars = received(WM_CHAR);
        // Fatal, since the loop below reads the first two entries.
        ASSERT_GE(chars.size(), 2u) << c.name;
        // Released with nothing pressed after it, the key is a lone key.
        const USHORT lone = c.key.scan_code != 0 ? KC_LONEKEY : 0;
        const USHORT expected_flags[] = {c.flags,
                                         static_cast<USHORT>(c.flags | KC_KEYUP | KC_PREVDOWN | lone)};
        for (int i = 0; i < 2; ++i) {
            const char* what = i == 0 ? "press" : "release";
            EXPECT_EQ(chars[i].hwnd, at("F")) << c.name << ' ' << what;
            EXPECT_EQ(SHORT1FROMMP(chars[i].mp1), expected_flags[i]) << c.name << ' ' << what;
            EXPECT_EQ(CHAR3FROMMP(chars[i].mp1), 1) << c.name << ' ' << what << ": repeat count";
            EXPECT_EQ(CHAR4FROMMP(chars[i].mp1), c.key.scan_code) << c.name << ' ' << what;
            EXPECT_EQ(SHORT1FROMMP(chars[i].mp2), c.key.character) << c.name << ' ' << what;
            EXPECT_EQ(SHORT2FROMMP(chars[i].mp2), c.key.virtual_key) << c.name << ' ' << what;
        }
        EXPECT_EQ(chars.size(), 2 + c.held.size()) << c.name << ": the held keys' releases follow";
    }
}

// Presses without a release between them are what a key held down looks like. From the second one
// on they carry KC_PREVDOWN. The release is still that of a lone key, as repeats of the same key
// do not count as another press, and the press after it starts afresh.
TEST_F(InputKeyboardTest, key_held_down_repeats_with_kc_prevdown) {
    const Key key{0, 0x1E, 'a'};
    g_behaviour[at("F")].eats_keys = true;
    press(key);
    press(key);
    press(key);
    release(key);
    press(key);
    const auto chars = received(WM_CHAR);
    const USHORT base = KC_CHAR | KC_SCANCODE;
    const std::vector<USHORT> expected = {base, base | KC_PREVDOWN, base | KC_PREVDOWN,
                                          base | KC_KEYUP | KC_PREVDOWN | KC_LONEKEY, base};
    std::vector<USHORT> flags;
    for (const Received& r : chars) flags.push_back(SHORT1FROMMP(r.mp1));
    EXPECT_EQ(flags, expected);
    // TearDown lets go of the shift keys and the mouse buttons but not of letters, so a test has
    // to release those itself.
    release(key);
}

// The lambda presses Alt, runs what it is given, releases Alt, and reports whether that release
// became the menu command. A key pressed in between or a click of the mouse each spoils it.
TEST_F(InputKeyboardTest, only_a_key_released_with_nothing_pressed_since_is_a_lone_key) {
    const Key letter{0, 0x1E, 'a'};
    g_behaviour[at("F")].eats_keys = true;
    // A lone Alt's release is the system's key for the action bar: it reaches the frame as
    // WM_SYSCOMMAND SC_APPMENU in place of its WM_CHAR.
    const auto alt_release_is_lone = [&](const std::function<void()>& between) {
        forget();
        press(kAlt);
        between();
        release(kAlt);
        const auto commands = received(WM_SYSCOMMAND);
        // The high-level sign of a lone Alt: the last system command received asks for the
        // application menu.
        const bool lone = !commands.empty() && SHORT1FROMMP(commands.back().mp1) == SC_APPMENU;
        bool release_seen = false;
        for (const Received& r : received(WM_CHAR)) {
            release_seen |= SHORT2FROMMP(r.mp2) == VK_ALT && (SHORT1FROMMP(r.mp1) & KC_KEYUP) != 0;
        }
        // Exactly one of the two must happen. A release seen both as WM_CHAR and as a command, or
        // as neither, fails here whatever the caller expects.
        EXPECT_EQ(release_seen, !lone) << "the release's WM_CHAR";
        return lone;
    };
    EXPECT_TRUE(alt_release_is_lone([] {}));
    EXPECT_FALSE(alt_release_is_lone([&] {
        press(letter);
        release(letter);
    })) << "Alt+A";
    EXPECT_FALSE(alt_release_is_lone([&] {
        move(150, 150);
        click(1);
    })) << "Alt and a click";
}

// Both keys have the same virtual key and differ in their scan codes, so the state has to be kept
// per physical key: the left one going up must not clear KC_SHIFT while the right one is down.
TEST_F(InputKeyboardTest, shift_state_lasts_while_either_shift_key_is_held) {
    const Key left_shift{VK_SHIFT, 0x2A, 0};
    const Key right_shift{VK_SHIFT, 0x36, 0};
    const Key letter{0, 0x1E, 'A'};
    g_behaviour[at("F")].eats_keys = true;
    press(left_shift);
    press(right_shift);
    release(left_shift);
    forget();
    press(letter);
    release(right_shift);
    press(letter);
    const auto chars = received(WM_CHAR);
    // The letter's press, the right Shift key's release and the letter's press again, hence the
    // indices 0 and 2 below.
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_TRUE(SHORT1FROMMP(chars[0].mp1) & KC_SHIFT) << "the right Shift key is still down";
    EXPECT_FALSE(SHORT1FROMMP(chars[2].mp1) & KC_SHIFT) << "both Shift keys are up";
    release(letter);
}

// A window that does not answer passes the key to its owner, and the first one that answers ends
// the chain. With O answering, F and O see it and O2 does not. P, the parent, is in none of the
// lists.
TEST_F(InputKeyboardTest, key_left_to_the_default_goes_on_to_the_owner) {
    // F lies in P and is owned by O, which is owned by O2.
    struct Case {
        const char* eaten_by;  // the first window that answers itself; "none" for none
        std::vector<std::string> receivers;
    };
    const Case cases[] = {
        {"none", {"F", "O", "O2"}},
        {"O", {"F", "O"}},
        {"F", {"F"}},
    };
    const Key key{0, 0x1F, 's'};
    for (const Case& c : cases) {
        // The handles stay the same through the loop, so the previous case's eater must be removed
        // before the next is set.
        g_behaviour.clear();
        if (std::string(c.eaten_by) != "none") g_behaviour[at(c.eaten_by)].eats_keys = true;
        forget();
        press(key);
        std::vector<std::string> receivers;
        const auto chars = received(WM_CHAR);
        for (const Received& r : chars) receivers.push_back(name_of(r.hwnd));
        EXPECT_EQ(receivers, c.receivers) << "eaten by " << c.eaten_by;
        for (const Received& r : chars) {
            EXPECT_EQ(r.mp1, chars.front().mp1) << "passed on unchanged to " << name_of(r.hwnd);
            EXPECT_EQ(r.mp2, chars.front().mp2) << "passed on unchanged to " << name_of(r.hwnd);
        }
        // After the check, so the receivers listed are those of the press alone.
        release(key);
    }
}

// ---- Focus and activation ----

// Two top-level windows side by side, A above B in z-order, each with two children.
class InputFocusTest : public InputTest {
  protected:
    // B is made first, so A, made last, ends up above it.
    void SetUp() override {
        InputTest::SetUp();
        make("B", HWND_DESKTOP, 500, 100, 300, 200);
        make("B1", at("B"), 10, 10, 50, 50);
        make("B2", at("B"), 100, 10, 50, 50);
        make("A", HWND_DESKTOP, 100, 100, 300, 200);
        make("A1", at("A"), 10, 10, 50, 50);
        make("A2", at("A"), 100, 10, 50, 50);
        ASSERT_FALSE(HasFailure());
    }

    // The WM_SETFOCUS and WM_FOCUSCHANGE received, as "name message other TRUE|FALSE".
    std::vector<std::string> focus_messages() const {
        std::vector<std::string> out;
        for (const Received& r : g_received) {
            if (r.msg != WM_SETFOCUS && r.msg != WM_FOCUSCHANGE) continue;
            out.push_back(name_of(r.hwnd) + ' ' + message_name(r.msg) + ' ' + name_of(HWNDFROMMP(r.mp1)) +
                          (SHORT1FROMMP(r.mp2) ? " TRUE" : " FALSE"));
        }
        return out;
    }
    // Checks that the WM_SETFOCUS received tell a consistent story: no window hears twice in a
    // row that it gained (or lost) the focus, and at the end only expected holds it among the
    // windows that heard anything.
    void expect_focus_story_ends_with(HWND expected) const {
        std::map<HWND, bool> has_focus;
        for (const Received& r : received(WM_SETFOCUS)) {
            const bool gained = SHORT1FROMMP(r.mp2) != 0;
            const auto it = has_focus.find(r.hwnd);
            if (it != has_focus.end()) {
                EXPECT_NE(it->second, gained) << name_of(r.hwnd) << " is told twice that it "
                                              << (gained ? "gained" : "lost") << " the focus";
            }
            has_focus[r.hwnd] = gained;
        }
        for (const auto& [hwnd, holds] : has_focus) {
            EXPECT_EQ(holds, hwnd == expected)
                << name_of(hwnd) << (holds ? " still believes it has" : " never got") << " the focus";
        }
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), expected);
    }
    std::vector<std::string> activations() const {
        std::vector<std::string> out;
        for (const Received& r : received(WM_ACTIVATE)) {
            out.push_back(name_of(r.hwnd) + (SHORT1FROMMP(r.mp1) ? " TRUE" : " FALSE"));
        }
        return out;
    }
};

// The records are read right after WinSetFocus with no pump, so this also requires the messages to
// be sent during the call and not posted. The loser hears both of its messages before the winner
// hears its own.
TEST_F(InputFocusTest, set_focus_tells_the_old_window_then_the_new) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("A1")));
    forget();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("A2")));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), at("A2"));
    const std::vector<std::string> expected = {
        "A1 WM_FOCUSCHANGE A2 FALSE",
        "A1 WM_SETFOCUS A2 FALSE",
        "A2 WM_FOCUSCHANGE A1 TRUE",
        "A2 WM_SETFOCUS A1 TRUE",
    };
    EXPECT_EQ(focus_messages(), expected);
    EXPECT_TRUE(activations().empty()) << "A stays active";

    forget();
    // Setting the focus where it already is succeeds, but silently.
    EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, at("A2")));
    EXPECT_TRUE(focus_messages().empty()) << "the focus window again: nothing to tell";
    // A handle that names no window is refused, and the focus stays where it was.
    EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, 0x7FFF1234u));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), at("A2"));
}

TEST_F(InputFocusTest, focus_into_another_top_level_window_activates_and_raises_it) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("A1")));
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), at("A"));
    ASSERT_EQ(top_of_z_order(), at("A"));
    forget();

    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("B2")));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), at("B"));
    EXPECT_EQ(top_of_z_order(), at("B"));
    const std::vector<std::string> expected = {"A FALSE", "B TRUE"};
    EXPECT_EQ(activations(), expected);
    expect_focus_story_ends_with(at("B2"));
    // A1 hears once that it lost the focus, and B2 hears it gained it after B became active.
    std::size_t activated = g_received.size(), focused = 0, a1_lost = 0;
    for (std::size_t i = 0; i < g_received.size(); ++i) {
        const Received& r = g_received[i];
        if (r.msg == WM_ACTIVATE && r.hwnd == at("B") && SHORT1FROMMP(r.mp1)) activated = i;
        if (r.msg == WM_SETFOCUS && r.hwnd == at("B2") && SHORT1FROMMP(r.mp2)) focused = i;
        // Counted because both the deactivation of A and the move of the focus could tell A1, and
        // it must hear of its loss once.
        if (r.msg == WM_SETFOCUS && r.hwnd == at("A1") && !SHORT1FROMMP(r.mp2)) ++a1_lost;
    }
    EXPECT_LT(activated, focused);
    EXPECT_EQ(a1_lost, 1u);
}

TEST_F(InputFocusTest, swp_activate_makes_a_shown_top_level_window_active) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("A1")));
    forget();
    // No flag asks for a move, a size or a z-order, so the zeros and the null handle have no say.
    // B still comes to the top, as a result of being activated.
    ASSERT_TRUE(WinSetWindowPos(at("B"), NULLHANDLE, 0, 0, 0, 0, SWP_ACTIVATE));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), at("B"));
    EXPECT_EQ(top_of_z_order(), at("B"));
    EXPECT_EQ(activations(), (std::vector<std::string>{"A FALSE", "B TRUE"}));
    // A hidden window is not made active.
    ASSERT_TRUE(WinShowWindow(at("A"), FALSE));
    // The call itself succeeds; the activation is what does not take place.
    ASSERT_TRUE(WinSetWindowPos(at("A"), NULLHANDLE, 0, 0, 0, 0, SWP_ACTIVATE));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), at("B"));
}

// Each top-level window remembers which of its children had the focus last. Activating it again,
// by whichever of the three ways, gives the focus back to that child and not to the window itself.
TEST_F(InputFocusTest, reactivated_window_gets_its_focus_back) {
    enum class How { set_active, set_active_on_a_child, click };
    struct Case {
        const char* name;
        How how;
    };
    const Case cases[] = {
        {"WinSetActiveWindow", How::set_active},
        {"WinSetActiveWindow on a child", How::set_active_on_a_child},
        {"a click on the window", How::click},
    };
    for (const Case& c : cases) {
        wait_ms(1000);
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("A1")));
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("A2")));  // the latest, not the first, is remembered
        // Takes the focus into B, which makes B active and leaves A2 as the child for A to
        // remember.
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("B1")));
        ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, at("B")));
        ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), at("B"));

        switch (c.how) {
            case How::set_active: EXPECT_TRUE(WinSetActiveWindow(HWND_DESKTOP, at("A"))); break;
            // Naming A1 activates its top-level window A, but the focus still goes to the
            // remembered A2 and not to the child that was named.
            case How::set_active_on_a_child: EXPECT_TRUE(WinSetActiveWindow(HWND_DESKTOP, at("A1"))); break;
            case How::click:
                // In A's coordinates this is (250, 150); A1 and A2 both end below y = 60.
                move(350, 250);  // A itself, away from its children
                click(1);
                break;
        }
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), at("A")) << c.name;
        EXPECT_EQ(name_of(WinQueryFocus(HWND_DESKTOP)), "A2") << c.name;

        // The way back as well: B has its own memory, and activating A must not have disturbed it.
        ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, at("B")));
        EXPECT_EQ(name_of(WinQueryFocus(HWND_DESKTOP)), "B1") << c.name << ", then B again";
    }
}

// The clicks land on parts of A that B leaves free, once on A itself and once on its child A1. In
// both cases it is the top-level window that becomes active and rises, while the press goes to the
// window hit.
TEST_F(InputFocusTest, click_on_an_inactive_top_level_window_activates_and_raises_it) {
    // B moves over A's right half: (250..549, 100..299) covers A's (250..399).
    ASSERT_TRUE(WinSetWindowPos(at("B"), NULLHANDLE, 250, 100, 0, 0, SWP_MOVE));
    struct Case {
        const char* target;
        POINTL at;
    };
    const Case cases[] = {{"A", {200, 250}}, {"A1", {115, 115}}};
    for (const Case& c : cases) {
        wait_ms(1000);
        // The first round leaves A on top, so B is raised again before each click.
        ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, at("B")));
        ASSERT_EQ(top_of_z_order(), at("B"));
        forget();
        move(c.at.x, c.at.y);
        click(1);
        const auto downs = received(WM_BUTTON1DOWN);
        ASSERT_EQ(downs.size(), 1u) << c.target;
        EXPECT_EQ(name_of(downs[0].hwnd), c.target);
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), at("A")) << c.target;
        EXPECT_EQ(top_of_z_order(), at("A")) << c.target;
        const std::vector<std::string> expected = {"B FALSE", "A TRUE"};
        EXPECT_EQ(activations(), expected) << c.target;
        // Where the two overlap, A is now the one under the pointer.
        forget();
        // Inside both windows. Before the click B would have had this move, so it shows that the
        // new z-order also decides where the pointer messages go.
        move(300, 200);
        ASSERT_EQ(received(WM_MOUSEMOVE).size(), 1u);
        EXPECT_EQ(name_of(received(WM_MOUSEMOVE)[0].hwnd), "A") << c.target;
    }
}

// ---- System modality ----

class InputSysModalTest : public InputTest {
  protected:
    // S1.inner is a child of S1, which allows the keyboard test to make S1 the system-modal window
    // and still have something inside it.
    void SetUp() override {
        InputTest::SetUp();
        make("A", HWND_DESKTOP, 100, 100, 200, 200);
        make("A1", at("A"), 10, 10, 50, 50);
        make("S", HWND_DESKTOP, 500, 100, 200, 200);
        make("S1", at("S"), 10, 10, 50, 50);
        make("S2", at("S"), 100, 10, 50, 50);
        make("S1.inner", at("S1"), 5, 5, 20, 20);
        ASSERT_FALSE(HasFailure());
    }
};

TEST_F(InputSysModalTest, clicks_outside_the_system_modal_window_are_refused_with_an_alarm) {
    // A is active first, so finding S active afterwards is the work of WinSetSysModalWindow.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, at("A")));
    ASSERT_TRUE(WinSetSysModalWindow(HWND_DESKTOP, at("S")));
    EXPECT_EQ(WinQuerySysModalWindow(HWND_DESKTOP), at("S"));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), at("S"));

    struct Case {
        const char* target;
        POINTL at;
        int button;
        bool delivered;
    };
    // Inside the modal window depth does not matter: S, its child and its grandchild all get their
    // clicks. (550, 150) is (40, 40) in S1, clear of S1.inner, which ends before 25.
    const Case cases[] = {
        {"A1", {115, 115}, 1, false},      {"A", {200, 250}, 2, false}, {"A", {200, 250}, 3, false},
        {"desktop", {900, 700}, 1, false}, {"S1", {550, 150}, 1, true}, {"S1.inner", {520, 120}, 2, true},
        {"S", {650, 250}, 3, true},
    };
    for (const Case& c : cases) {
        wait_ms(1000);
        move(c.at.x, c.at.y);
        forget();
        // The count keeps growing, so the tests compare it with its value just before the action.
        const unsigned alarms = pm::input::alarm_count();
        click(c.button);
        std::vector<std::string> expected;
        if (c.delivered) {
            for (const ULONG first : {WM_BUTTON1DOWN, WM_BUTTON1UP}) {
                // The positions are left at zero on both sides, because what matters here is who
                // got the message and not where.
                expected.push_back(describe(first + 3 * (c.button - 1), c.target, 0, 0));
            }
        }
        std::vector<std::string> got;
        for (const Received& r : received(is_button_message)) {
            // For a delivered click the down and up messages alone are compared; which follow-ups
            // come differs from button to button and has its own test.
            if (r.msg >= WM_BUTTON1DOWN && r.msg <= WM_BUTTON3DBLCLK)
                got.push_back(describe(r.msg, name_of(r.hwnd), 0, 0));
        }
        EXPECT_EQ(got, expected) << "button " << c.button << " on " << c.target;
        if (!c.delivered) {
            EXPECT_TRUE(received(is_button_message).empty()) << "no follow-up either, on " << c.target;
            // The queue is checked as well, since the desktop does not record what it receives and
            // a click passed to it would otherwise go unnoticed.
            for (const QMSG& q : taken) EXPECT_FALSE(is_button_message(q.msg)) << message_name(q.msg);
        }
        // One alarm for the whole click, so the press sounds it and the release does not do so
        // again.
        EXPECT_EQ(pm::input::alarm_count() - alarms, c.delivered ? 0u : 1u)
            << "button " << c.button << " on " << c.target;
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), at("S")) << "after a click on " << c.target;
    }

    // The pointer still moves over the other windows.
    forget();
    // Modality refuses presses, not movement: A1 outside the modal window still hears of the
    // pointer.
    move(115, 115);
    ASSERT_EQ(received(WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(received(WM_MOUSEMOVE)[0].hwnd, at("A1"));

    ASSERT_TRUE(WinSetSysModalWindow(HWND_DESKTOP, NULLHANDLE));
    EXPECT_EQ(WinQuerySysModalWindow(HWND_DESKTOP), NULLHANDLE);
    wait_ms(1000);
    forget();
    const unsigned alarms = pm::input::alarm_count();
    // The pointer is still over A1 from the move above, so this is the very click that was refused
    // before, now delivered and activating A.
    click(1);
    ASSERT_EQ(received(WM_BUTTON1DOWN).size(), 1u);
    EXPECT_EQ(received(WM_BUTTON1DOWN)[0].hwnd, at("A1"));
    EXPECT_EQ(pm::input::alarm_count(), alarms);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), at("A"));
}

// The focus may be set outside the modal window, but keys are then dropped before they reach it.
// S, which contains S1, counts as outside too; S1 and its child are inside.
TEST_F(InputSysModalTest, keys_outside_the_system_modal_window_are_refused_with_an_alarm) {
    // S1 is the system-modal window here, so the focus can lie outside its tree (on S2, in the
    // same top-level window) without any window being activated.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("S2")));
    ASSERT_TRUE(WinSetSysModalWindow(HWND_DESKTOP, at("S1")));
    struct Case {
        const char* focus;
        bool delivered;
    };
    const Case cases[] = {{"S2", false}, {"S", false}, {"S1", true}, {"S1.inner", true}};
    const Key key{0, 0x1E, 'a'};
    for (const Case& c : cases) {
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at(c.focus)));
        ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), at(c.focus));
        // Stops the key at the focus window, so the receivers listed are that window alone, once
        // for the press and once for the release.
        g_behaviour[at(c.focus)].eats_keys = true;
        forget();
        const unsigned alarms = pm::input::alarm_count();
        press(key);
        const unsigned alarms_after_press = pm::input::alarm_count();
        release(key);
        std::vector<std::string> receivers;
        for (const Received& r : received(WM_CHAR)) receivers.push_back(name_of(r.hwnd));
        const std::vector<std::string> expected =
            c.delivered ? std::vector<std::string>{c.focus, c.focus} : std::vector<std::string>{};
        EXPECT_EQ(receivers, expected) << "focus on " << c.focus;
        EXPECT_EQ(alarms_after_press - alarms, c.delivered ? 0u : 1u) << "focus on " << c.focus;
        EXPECT_EQ(pm::input::alarm_count(), alarms_after_press) << "a release is refused without an alarm";
    }
}

// ---- Windows going ----

TEST_F(InputTest, destroying_windows_moves_focus_activation_and_capture_out) {
    struct Case {
        const char* focus;
        const char* capture;  // "none" for none
        const char* destroyed;
        const char* focus_after;  // "none" for none
        const char* active_after;
    };
    const Case cases[] = {
        {"deep", "none", "deep", "panel", "A"},
        {"deep", "deep", "panel", "A", "A"},
        {"sibling", "deep", "deep", "sibling", "A"},
        {"panel", "sibling", "deep", "panel", "A"},
        // B is the topmost visible top-level window left; hidden C lies above it.
        {"deep", "panel", "A", "B", "B"},
    };
    for (const Case& c : cases) {
        // The handles in it belong to the previous case's destroyed windows, and name_of() must
        // not find those.
        named.clear();
        // C is made after B and so lies above it, but has no WS_VISIBLE. Taking simply the topmost
        // window left, without looking at visibility, would pick C.
        make("B", HWND_DESKTOP, 500, 100, 200, 200);
        make("C", HWND_DESKTOP, 500, 100, 200, 200, NULLHANDLE, 0, 0);
        make("A", HWND_DESKTOP, 100, 100, 300, 200);
        make("panel", at("A"), 20, 30, 200, 100);
        make("deep", at("panel"), 10, 10, 50, 40);
        make("sibling", at("A"), 250, 10, 40, 40);
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at(c.focus)));
        ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), at("A"));
        const HWND capture = std::string(c.capture) == "none" ? NULLHANDLE : at(c.capture);
        ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, capture));

        ASSERT_TRUE(WinDestroyWindow(at(c.destroyed)));
        pump();
        const std::string what = std::string("focus on ") + c.focus + ", " + c.destroyed + " destroyed";
        EXPECT_EQ(name_of(WinQueryFocus(HWND_DESKTOP)), c.focus_after) << what;
        EXPECT_EQ(name_of(WinQueryActiveWindow(HWND_DESKTOP)), c.active_after) << what;
        const HWND capture_after = WinQueryCapture(HWND_DESKTOP);
        // Capture ends exactly when its window goes, whether that window was destroyed itself or
        // went with a parent. With sibling capturing and deep destroyed it remains; with deep
        // capturing and panel destroyed it is gone.
        if (std::string(c.capture) != "none" && WinIsWindow(hab, capture)) {
            EXPECT_EQ(capture_after, capture) << what << ": the capture lies outside";
        } else {
            EXPECT_EQ(capture_after, NULLHANDLE) << what;
        }

        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        // Destroying the top-level windows takes their children along. A may already be gone, so
        // each handle is tested first.
        for (const char* name : {"A", "B", "C"}) {
            if (WinIsWindow(hab, at(name))) WinDestroyWindow(at(name));
        }
        pump();
    }
}

// Hiding the active window hands activation, and the focus, to the topmost visible top-level
// window left (not to hidden C above it); hiding another window changes nothing.
TEST_F(InputTest, hiding_the_active_window_activates_the_topmost_one_left) {
    make("B", HWND_DESKTOP, 500, 100, 200, 200);
    make("C", HWND_DESKTOP, 500, 100, 200, 200, NULLHANDLE, 0, 0);
    make("A", HWND_DESKTOP, 100, 100, 300, 200);
    make("panel", at("A"), 20, 30, 200, 100);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("panel")));
    ASSERT_TRUE(WinShowWindow(at("panel"), FALSE));
    EXPECT_EQ(name_of(WinQueryActiveWindow(HWND_DESKTOP)), "A") << "a child was hidden";
    ASSERT_TRUE(WinShowWindow(at("panel"), TRUE));
    // Puts the focus back inside A before A is hidden, whatever hiding and showing panel did to
    // it.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("panel")));

    ASSERT_TRUE(WinShowWindow(at("A"), FALSE));
    pump();
    EXPECT_EQ(name_of(WinQueryActiveWindow(HWND_DESKTOP)), "B");
    EXPECT_EQ(name_of(WinQueryFocus(HWND_DESKTOP)), "B");
    ASSERT_TRUE(WinShowWindow(at("A"), TRUE));
    EXPECT_EQ(name_of(WinQueryActiveWindow(HWND_DESKTOP)), "B") << "showing does not activate";
}

// A press handled after the pointer has moved on: WinQueryMsgPos gives where the pointer was when
// the press was made, WinQueryPointerPos where it is now.
TEST_F(InputTest, msg_pos_is_where_the_pointer_was_when_the_message_was_made) {
    make("A", HWND_DESKTOP, 100, 100, 300, 200);
    ASSERT_FALSE(HasFailure());
    pm::input::pointer_moved(POINTL{150, 160});
    pm::input::button_pressed(1);
    pm::input::pointer_moved(POINTL{320, 250});
    QMSG qmsg;
    // Starts outside the screen, so a position that was not filled in does not pass for a real
    // one.
    POINTL at_press{-1, -1};
    while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        // Asked between taking the message and taking the next one, since the answer belongs to
        // the message taken last.
        if (qmsg.msg == WM_BUTTON1DOWN) ASSERT_TRUE(WinQueryMsgPos(hab, &at_press));
        WinDispatchMsg(hab, &qmsg);
    }
    EXPECT_EQ(at_press.x, 150);
    EXPECT_EQ(at_press.y, 160);
    POINTL now{};
    ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &now));
    EXPECT_EQ(now.x, 320);
    EXPECT_FALSE(WinQueryMsgPos(NULLHANDLE, &at_press)) << "another anchor block";
}

// Read without pumping, so panel has to be told while WinDestroyWindow is still running. The last
// WM_SETFOCUS is the one checked, as a loss told to the dying window may come before it.
TEST_F(InputTest, focus_window_destroyed_tells_the_window_that_takes_the_focus) {
    make("A", HWND_DESKTOP, 100, 100, 300, 200);
    make("panel", at("A"), 20, 30, 200, 100);
    make("deep", at("panel"), 10, 10, 50, 40);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, at("deep")));
    forget();
    ASSERT_TRUE(WinDestroyWindow(at("deep")));
    const auto focus = received(WM_SETFOCUS);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back().hwnd, at("panel"));
    EXPECT_TRUE(SHORT1FROMMP(focus.back().mp2));
}

// ---- Setting the pointer's position ----

TEST_F(InputTest, set_pointer_pos_moves_the_pointer_with_a_mouse_move) {
    make("A", HWND_DESKTOP, 100, 100, 300, 200);
    make("panel", at("A"), 20, 30, 200, 100);
    ASSERT_FALSE(HasFailure());
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
               cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    struct Case {
        POINTL set;
        POINTL expected;  // where the pointer ends, on the screen
        const char* window;
        POINTL local;
    };
    const Case cases[] = {
        {{150, 150}, {150, 150}, "panel", {30, 20}},
        {{105, 290}, {105, 290}, "A", {5, 190}},
        {{10, 20}, {10, 20}, "desktop", {10, 20}},
        {{-5, cy + 100}, {0, cy - 1}, "desktop", {0, cy - 1}},
        {{cx + 3, -40}, {cx - 1, 0}, "desktop", {cx - 1, 0}},
    };
    for (const Case& c : cases) {
        forget();
        ASSERT_TRUE(WinSetPointerPos(HWND_DESKTOP, c.set.x, c.set.y));
        POINTL now{-1, -1};
        // Asked before pump(): the new position holds at once, while the window hears of it later
        // through the queue.
        ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &now));
        EXPECT_EQ(now.x, c.expected.x) << "set to " << c.set.x << ", " << c.set.y;
        EXPECT_EQ(now.y, c.expected.y) << "set to " << c.set.x << ", " << c.set.y;
        pump();
        const QMSG* moved = last_mouse_move();
        ASSERT_NE(moved, nullptr) << c.window;
        EXPECT_EQ(name_of(moved->hwnd), c.window);
        EXPECT_EQ(x_of(moved->mp1), c.local.x) << c.window;
        EXPECT_EQ(y_of(moved->mp1), c.local.y) << c.window;
    }
}

}  // namespace
