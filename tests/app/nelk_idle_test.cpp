// The program at rest wakes only for the timers it has running. Quick help's 800 ms timer ticks
// while the pointer moves; the first tick that finds it still parks the timer until it moves
// again, so a program at rest wakes for nothing, with the pop-up shown or hidden.
//
// The dump's "wakeups" counts the waits for a message that ended. Under a script, the driver runs
// each of its actions from the display thread's idle point, so each action costs exactly one
// wakeup: a `dump` step one, a `wait` step one for its end and one more for each timer deadline
// it steps the clock to before its end (a timer due exactly at the end runs after it, without a
// wakeup of its own). A dump reads the count before its own wakeup is counted. So between two
// dumps around a `wait` the count grows by 2 plus the timer deadlines inside the wait, and
// between two dumps in a row by 1.
#include <string>

#include "nelk_run.h"

namespace {

using namespace nelk_test;

constexpr std::int64_t kQuickHelpPeriodMs = 800;
// The entry field's cursor blinks for 30 s after the last input; a rest starts after that.
constexpr int kPastBlinkingMs = 35000;

std::string move_to(std::int64_t x, std::int64_t y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

class NelkIdle : public NelkFolder {
  protected:
    void SetUp() override {
        NelkFolder::SetUp();
        const Outcome first = run("dump layout.json\n");
        ASSERT_TRUE(first.ended_by_itself && first.exit_code == 0) << first.err;
        const std::optional<JsonValue> layout = dump("layout.json");
        ASSERT_TRUE(layout);
        const JsonValue* client = main_client(*layout);
        const JsonValue* dialog = main_control(*layout, 10003);
        const JsonValue* entry = main_control(*layout, 10025);
        ASSERT_TRUE(client != nullptr && dialog != nullptr && entry != nullptr) << "no main window";
        client_ = rect_of(*client);
        dialog_ = rect_of(*dialog);
        entry_ = rect_of(*entry);
    }

    // The wakeups between two dumps of the last run.
    std::int64_t wakeups_between(const char* first, const char* second) const {
        const std::optional<JsonValue> a = dump(first);
        const std::optional<JsonValue> b = dump(second);
        EXPECT_TRUE(a && b) << "no dump " << first << " or " << second;
        if (!a || !b) return -1;
        return number_of(*b, "wakeups") - number_of(*a, "wakeups");
    }

    bool popup_shown(const char* name) const {
        const std::optional<JsonValue> state = dump(name);
        const JsonValue* popup = state ? quick_help_popup(*state) : nullptr;
        return popup != nullptr && is_visible(*popup);
    }

    // A point of the client's background, below its controls.
    std::string move_to_background() const { return move_to(client_.centre_x(), client_.y + 4); }

    Rect client_, dialog_, entry_;
};

TEST_F(NelkIdle, RestingWakesNothingOnceATickFoundThePointerStill) {
    const Outcome nelk = run(move_to_background() + "wait " + std::to_string(kPastBlinkingMs) + "\n" +
                             move_to(dialog_.centre_x(), dialog_.centre_y()) +
                             "dump on0.json\n"
                             "wait 8000\n"
                             "dump on1.json\n" +
                             move_to_background() +
                             "wait 2000\n"
                             "dump rest0.json\n"
                             "wait 60000\n"
                             "dump rest1.json\n"
                             "dump rest2.json\n");
    ASSERT_TRUE(nelk.ended_by_itself) << nelk.err;
    EXPECT_EQ(nelk.exit_code, 0) << nelk.err;

    // On the button: the tick that shows the pop-up, then one that finds the pointer still and
    // parks the timer until the pointer moves; nothing after that.
    EXPECT_TRUE(popup_shown("on1.json"));
    EXPECT_EQ(wakeups_between("on0.json", "on1.json"), 2 + 2) << "quick help ticks while the pointer rests";

    // On the background, after the tick that hid the pop-up: a minute passes without a wakeup
    // but the steps' own.
    EXPECT_FALSE(popup_shown("rest0.json"));
    EXPECT_FALSE(popup_shown("rest1.json"));
    EXPECT_EQ(wakeups_between("rest0.json", "rest1.json"), 2) << "woken while at rest";
    EXPECT_EQ(wakeups_between("rest1.json", "rest2.json"), 1) << "a dump step alone";
}

// A key makes quick help follow the focus, which starts its timer although the pointer stays
// where the last tick saw it; with the pop-up hidden that timer has nothing to do and stops,
// and the pop-up still comes when the pointer then moves onto the focused control.
TEST_F(NelkIdle, AKeyWithThePointerAtRestLeavesNoTimerRunning) {
    // The pop-up shows on the button, then the tick on the background hides it and sees the
    // pointer there.
    const Outcome nelk =
        run(move_to(dialog_.centre_x(), dialog_.centre_y()) + "wait 1000\n" + move_to_background() +
            "wait 2000\n"
            "dump hidden.json\n"
            "key Tab\n"
            "wait " +
            std::to_string(kPastBlinkingMs) +
            "\n"
            "dump key0.json\n"
            "wait 60000\n"
            "dump key1.json\n" +
            move_to(entry_.centre_x(), entry_.centre_y()) +
            "wait 1000\n"
            "dump entry.json\n");
    ASSERT_TRUE(nelk.ended_by_itself) << nelk.err;
    EXPECT_EQ(nelk.exit_code, 0) << nelk.err;
    EXPECT_FALSE(popup_shown("hidden.json"));
    EXPECT_FALSE(popup_shown("key0.json"));
    EXPECT_FALSE(popup_shown("key1.json"));
    EXPECT_EQ(wakeups_between("key0.json", "key1.json"), 2) << "woken while at rest after a key";

    const std::optional<JsonValue> entry = dump("entry.json");
    ASSERT_TRUE(entry);
    const JsonValue* popup = quick_help_popup(*entry);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(is_visible(*popup)) << "no pop-up over the entry field";
    EXPECT_EQ(rect_of(*popup).x, entry_.centre_x()) << "the pop-up is not at the pointer";
}

// The same with the pointer on the background from the start: the first tick after the key finds
// no description under the pointer and stops the timer; the pop-up for the focused control still
// comes once the pointer is on it.
TEST_F(NelkIdle, ThePopUpComesOverTheFocusedControlAfterItsTimerStopped) {
    const Outcome nelk =
        run(move_to_background() + "key Tab\nwait 2000\ndump stopped.json\nwait 8000\ndump later.json\n" +
            move_to(entry_.centre_x(), entry_.centre_y()) + "wait 1000\ndump entry.json\n");
    ASSERT_TRUE(nelk.ended_by_itself) << nelk.err;
    EXPECT_EQ(nelk.exit_code, 0) << nelk.err;
    EXPECT_FALSE(popup_shown("stopped.json"));
    // Only the entry field's blinking cursor ticks (500 ms): 15 deadlines inside the 8 s.
    EXPECT_EQ(wakeups_between("stopped.json", "later.json"), 2 + 8000 / 500 - 1)
        << "quick help's timer still runs";
    const std::optional<JsonValue> entry = dump("entry.json");
    ASSERT_TRUE(entry);
    const JsonValue* popup = quick_help_popup(*entry);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(is_visible(*popup)) << "no pop-up over the entry field";
    EXPECT_EQ(rect_of(*popup).x, entry_.centre_x()) << "the pop-up is not at the pointer";
}

// The keyboard walks a menu with the pointer at rest: Alt and Down open the File pull-down with
// "Exit" selected, which makes its description current, and the next tick finds the pointer still.
// When the pointer then moves onto "Exit" and rests there, the pop-up comes a full period after the
// movement with that description, although the menu reports nothing new.
TEST_F(NelkIdle, TheMenuItemTheKeysSelectedIsDescribedOnceThePointerRestsOnIt) {
    const Outcome opened = run("key Alt\nkey Down\ndump opened.json\n");
    ASSERT_TRUE(opened.ended_by_itself && opened.exit_code == 0) << opened.err;
    const std::optional<JsonValue> menu = dump("opened.json");
    ASSERT_TRUE(menu);
    const JsonValue* frame = main_frame(*menu);
    ASSERT_NE(frame, nullptr);
    const JsonValue* file = nullptr;  // the pull-down: a menu window with the File item's id
    for (const JsonValue& window : menu->find("windows")->array) {
        if (number_of(window, "id") == 10006 && is_visible(window)) file = &window;
    }
    ASSERT_NE(file, nullptr) << "Alt, Down opened no File pull-down";
    const Rect exit_item = rect_of(*file);  // its one item, "Exit"

    const Outcome nelk =
        run("key Alt\nkey Down\nwait 1000\n" + move_to(exit_item.centre_x(), exit_item.centre_y()) + "wait " +
            std::to_string(kQuickHelpPeriodMs - 1) +
            "\n"
            "dump early.json\n"
            "wait 1\n"
            "dump shown.json\n"
            "wait " +
            std::to_string(kPastBlinkingMs) +
            "\n"
            "dump rest0.json\n"
            "wait 60000\n"
            "dump rest1.json\n");
    ASSERT_TRUE(nelk.ended_by_itself) << nelk.err;
    EXPECT_EQ(nelk.exit_code, 0) << nelk.err;
    EXPECT_FALSE(popup_shown("early.json")) << "shown before a full period after the movement";
    const std::optional<JsonValue> shown = dump("shown.json");
    ASSERT_TRUE(shown);
    const JsonValue* popup = quick_help_popup(*shown);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(is_visible(*popup)) << "no pop-up over File > Exit";
    EXPECT_EQ(popup->find("text")->string, "Exit application");
    EXPECT_EQ(rect_of(*popup).x, exit_item.centre_x()) << "the pop-up is not at the pointer";
    EXPECT_EQ(rect_of(*popup).y + 40, exit_item.centre_y())
        << "its bottom is not 40 pixels below the pointer";
    EXPECT_TRUE(popup_shown("rest1.json"));
    EXPECT_EQ(wakeups_between("rest0.json", "rest1.json"), 2) << "woken while resting on the menu item";
}

}  // namespace
