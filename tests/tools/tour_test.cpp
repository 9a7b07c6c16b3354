// The guided tour's reading: the steps of a tour script, what a dump says the pointer rests on
// (hand-written dumps, menus with and without their items), the quick help, beeps and help pages,
// the names of windows, and the part of the screen the contact sheet shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sheet_layout.h"
#include "step_reading.h"
#include "tour_script.h"
#include "window_names.h"

namespace {

using tour::DesktopRect;
using tour::StepReading;

// The caption's line must start a step exactly when "# tour:" has its blank, so "#tour:" adds no
// third step, while the indented line counts and loses the blanks around its words. Lines before
// the first caption belong to no step.
TEST(TourScript, StepsAreTheCaptionsWithTheFilesTheyWrite) {
    // Some lines end in "\r\n" and some in "\n"; the expected captions hold no "\r". The second
    // step writes its dump before its shot, so the order of the two is free.
    const std::string script =
        "# a comment\r\n"
        "move 1 2\n"
        "# tour: Rest on the \"Dialog\" button\r\n"
        "move 625 411\n"
        "wait 1700\n"
        "shot 01.png   # the screen\n"
        "dump 01.json\n"
        "\n"
        "#tour: not a caption without the blank\n"
        "  # tour:   Press F1  \n"
        "key F1\n"
        "dump b.json\n"
        "shot a.png\n"
        "key F3\n";
    std::string error;
    const auto steps = tour::read_tour(script, "t.tour", error);
    ASSERT_TRUE(steps) << error;
    // ASSERT stops here when the count is wrong, since the lines below index both steps.
    ASSERT_EQ(steps->size(), 2u);
    EXPECT_EQ((*steps)[0].caption, "Rest on the \"Dialog\" button");
    EXPECT_EQ((*steps)[0].shot, "01.png");
    EXPECT_EQ((*steps)[0].dump, "01.json");
    EXPECT_EQ((*steps)[1].caption, "Press F1");
    EXPECT_EQ((*steps)[1].shot, "a.png");
    EXPECT_EQ((*steps)[1].dump, "b.json");
}

// Each script has one fault, and the whole message is compared, line number included.
TEST(TourScript, FaultsNameTheFileAndLine) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"move 1 1\nshot a.png\n", "t.tour:2: shot before the first caption"},
        {"# tour: A\nmove 1 1\n# tour: B\nshot b.png\ndump b.json\n", "t.tour:1: step \"A\" has no shot"},
        {"# tour: A\nshot a.png\n", "t.tour:1: step \"A\" has no dump"},
        {"# tour: A\nshot a.png\nshot b.png\ndump a.json\n", "t.tour:3: a second shot in one step"},
        {"# tour: A\nshot ../a.png\n", "t.tour:2: shot needs a plain file name"},
        {"# tour: A\ndump \"a b.json\"\n", "t.tour:2: dump needs a plain file name"},
        {"# tour: A\nshot a.png\ndump a.json\n# tour: B\nshot a.png\n",
         "t.tour:5: a.png is written by an earlier step too"},
        {"# tour:\nshot a.png\n", "t.tour:1: a caption without words"},
        {"move 1 1\nkey F3\n", "t.tour: no \"# tour:\" caption"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(tour::read_tour(c.script, "t.tour", error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

TEST(TourScript, TheRepositorysTourReads) {
    std::stringstream text;
    // If the file cannot be opened, nothing is copied and the text stays empty, which can never
    // give the more than 20 steps asked for below.
    text << std::ifstream(NELK_TOUR_SCRIPT).rdbuf();
    std::string error;
    const auto steps = tour::read_tour(text.str(), NELK_TOUR_SCRIPT, error);
    ASSERT_TRUE(steps) << error;
    // A lower bound, so steps can be added to or taken from the tour without a change here.
    EXPECT_GT(steps->size(), 20u);
}

// The three "#3" cases differ in their last digit, 0, 7 and 2, and that makes them a push button,
// a user-drawn button and a check box. A number without a known kind is shown as a class number; a
// class name, and a lone "#", is shown as it stands.
TEST(WindowNames, KindsComeFromTheClassAndAButtonsStyle) {
    const struct {
        const char* window_class;
        std::uint32_t style;
        const char* kind;
    } cases[] = {
        {"#3", 0x82000000u, "push button"},
        {"#3", 0x82000007u, "user-drawn button"},
        {"#3", 0x80000002u, "check box"},
        {"#6", 0x8002000Cu, "entry field"},
        {"#1", 0, "frame"},
        {"#4", 0, "menu"},
        {"#41", 0, "minimize and maximize buttons"},
        {"MainWindow", 0, "MainWindow window"},
        {"#99", 0, "window of class #99"},
        {"#", 0, "# window"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tour::window_kind(c.window_class, c.style), c.kind) << c.window_class;
}

TEST(WindowNames, ShownTextDropsTheMnemonicAndIsUtf8) {
    EXPECT_EQ(tour::shown_text("~Exit"), "Exit");
    EXPECT_EQ(tour::shown_text("E~x~it"), "Ex~it");  // only the first tilde marks
    // Of two tildes side by side one is dropped and the other stays in the text.
    EXPECT_EQ(tour::shown_text("a~~b"), "a~b");
    EXPECT_EQ(tour::shown_text("caf\x82"), "caf\xC3\xA9");  // code page 850 0x82 is U+00E9
}

// A dump of the main window as the program writes it, with a pop-up, menus and a help instance
// to vary; `pointer`, `popup` and `menu` are pieces of JSON.
std::string dump_with(const std::string& pointer, const std::string& popup_visible, const std::string& menu,
                      const std::string& help_page = "null", int alarms = 0) {
    // The windows are listed from the top down, and each rect is left, bottom, width, height in
    // screen pixels, with y growing upwards. `menu` is put straight between two windows, so it
    // must be empty or end in its own comma. The style 2181038080 of the "Dialog" button is
    // 0x82000000, a push button as in the kinds tested above.
    return "{\"pointer\": " + pointer +
           ", \"focus\": 0, \"active\": 0, \"capture\": 0, \"sysmodal\": 0, "
           "\"alarms\": " +
           std::to_string(alarms) +
           ", "
           "\"help\": [{\"instance\": 9, \"page\": " +
           help_page +
           ", \"panel\": 10004}], \"windows\": ["
           "{\"hwnd\": 20, \"class\": \"QuickHelp\", \"id\": 20000, \"text\": \"open a dialog box\", "
           "\"parent\": 1, "
           "\"owner\": 1, \"rect\": [625, 371, 109, 17], \"visible\": " +
           popup_visible + ", \"enabled\": true, \"style\": 0}," + menu +
           "{\"hwnd\": 40, \"class\": \"#1\", \"id\": 10004, \"text\": \"Nelk\", \"parent\": 1, \"owner\": "
           "0, "
           "\"rect\": [345, 295, 333, 178], \"visible\": true, \"enabled\": true, \"style\": 0},"
           "{\"hwnd\": 48, \"class\": \"MainWindow\", \"id\": 32776, \"text\": \"\", \"parent\": 40, "
           "\"owner\": 40, "
           "\"rect\": [349, 299, 325, 130], \"visible\": true, \"enabled\": true, \"style\": 0},"
           // A hidden button above the "Dialog" button, at the same place.
           "{\"hwnd\": 52, \"class\": \"#3\", \"id\": 1, \"text\": \"~Hidden\", \"parent\": 48, \"owner\": "
           "48, "
           "\"rect\": [586, 399, 78, 24], \"visible\": false, \"enabled\": true, \"style\": 0},"
           "{\"hwnd\": 53, \"class\": \"#3\", \"id\": 10003, \"text\": \"~Dialog\", \"parent\": 48, "
           "\"owner\": 48, "
           "\"rect\": [586, 399, 78, 24], \"visible\": true, \"enabled\": true, \"style\": 2181038080},"
           "{\"hwnd\": 60, \"class\": \"#1\", \"id\": 7, \"text\": \"Below\", \"parent\": 1, \"owner\": 0, "
           "\"rect\": [0, 0, 1024, 768], \"visible\": false, \"enabled\": true, \"style\": 0}"
           "], \"switch_list\": [], \"memory\": 1, \"wakeups\": 2}";
}

// EXPECT and a default reading instead of ASSERT, because ASSERT can't be used in a function that
// returns a value. A dump that is refused fails the test here, and the checks after it run on an
// empty reading.
StepReading read(const std::string& dump) {
    std::string error;
    const auto step = tour::read_step(dump, error);
    EXPECT_TRUE(step) << error;
    return step.value_or(StepReading{});
}

// The empty piece: the window list then goes from the pop-up straight to the main frame.
const std::string kNoMenu;

// The File pull-down over the main window; `items` is its "items" field, or empty for none.
std::string file_menu(const std::string& items) {
    // The trailing comma joins it to the next window in dump_with. The rect covers x 349 to 434
    // and y 406 to 428, which the pointer positions in the menu tests rely on.
    return "{\"hwnd\": 30, \"class\": \"#4\", \"id\": 10006, \"text\": \"\", \"parent\": 1, \"owner\": 40, "
           "\"rect\": [349, 406, 86, 23], \"visible\": true, \"enabled\": true, \"style\": 0" +
           (items.empty() ? "" : ", \"items\": " + items) + "},";
}

// The rects overlap on purpose, so each case has several windows under the pointer, or only a
// hidden one, and one right answer.
TEST(StepReading, ThePointerRestsOnTheDeepestShownWindowUnderIt) {
    // The button covers x 586 to 663 and y 399 to 422, so (600, 410) is in it, in the client and
    // in the frame, and the button wins. (400, 320) is in the client but in no button. (346, 296)
    // is on the frame's border, left of the client's 349. (630, 380) is in both the frame and the
    // pop-up above it.
    const struct {
        const char* pointer;
        const char* resting_on;
    } cases[] = {
        {"[600, 410]", "push button 10003 \"Dialog\""},             // not the hidden button above it
        {"[400, 320]", "the client area of frame 10004 \"Nelk\""},  // a client stands for its frame
        {"[346, 296]", "frame 10004 \"Nelk\""},
        {"[630, 380]", "QuickHelp window 20000 \"open a dialog box\""},  // the pop-up is a window too
        {"[10, 10]", "the desktop"},                                     // the frame there is hidden
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(dump_with(c.pointer, "true", kNoMenu)).resting_on, c.resting_on) << c.pointer;
    }
}

// The item under the pointer comes first, then the highlighted item, then the menu itself.
TEST(StepReading, OnAMenuTheItemUnderThePointerOrTheHighlightedOne) {
    // "Exit" covers y 408 to 426, and the item without text is the single row y 427. With the
    // pointer at (360, 427) that item is named although "Exit" is highlighted. (350, 407) is
    // inside the menu but left of and below both items, so there the highlight decides. The tab in
    // the text parts the words from the key, shown as (F3).
    const std::string items_exit_highlighted =
        "[{\"id\": 10007, \"text\": \"~Exit\\tF3\", \"checked\": false, \"disabled\": false, "
        "\"highlighted\": true, "
        "\"rect\": [351, 408, 82, 19]},"
        "{\"id\": 10014, \"text\": \"\", \"checked\": false, \"disabled\": false, \"highlighted\": false, "
        "\"rect\": [351, 427, 82, 1]}]";
    const std::string items_none_highlighted =
        "[{\"id\": 10007, \"text\": \"~Exit\\tF3\", \"checked\": false, \"disabled\": false, "
        "\"highlighted\": false, "
        "\"rect\": [351, 408, 82, 19]}]";
    // Without a rect no item can be found under the pointer, so only the highlight can name one.
    const std::string items_without_rects =
        "[{\"id\": 10009, \"text\": \"~Help for help...\", \"checked\": false, \"disabled\": false, "
        "\"highlighted\": true, \"rect\": null}]";
    const struct {
        std::string pointer;
        std::string menu;
        const char* resting_on;
    } cases[] = {
        {"[375, 417]", file_menu(items_exit_highlighted), "menu item 10007 \"Exit\" (F3)"},
        {"[360, 427]", file_menu(items_exit_highlighted), "menu item 10014"},
        {"[350, 407]", file_menu(items_exit_highlighted), "menu item 10007 \"Exit\" (F3)"},  // the border
        {"[350, 407]", file_menu(items_none_highlighted), "menu 10006"},
        {"[375, 417]", file_menu(items_without_rects), "menu item 10009 \"Help for help...\""},
        {"[375, 417]", file_menu(""), "menu 10006"},
        {"[375, 417]", file_menu("[]"), "menu 10006"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(dump_with(c.pointer, "false", c.menu)).resting_on, c.resting_on)
            << c.pointer << c.menu;
    }
}

// The second argument of step_details is the alarm count to compare with: a beep is listed when
// the reading's own count differs from it.
TEST(StepReading, QuickHelpBeepsAndHelpPages) {
    const StepReading shown = read(dump_with("[600, 410]", "true", kNoMenu));
    EXPECT_EQ(shown.quick_help, "open a dialog box");
    EXPECT_EQ(tour::step_details(shown, 0),
              (std::vector<std::string>{"pointer on push button 10003 \"Dialog\"",
                                        "quick help \"open a dialog box\""}));

    // The pop-up is still in the dump with its text, but hidden, so it must not count as quick
    // help. The alarm count is 3: compared with 2 it gives a beep, compared with 3 it gives none.
    const StepReading hidden = read(dump_with("[600, 410]", "false", kNoMenu, "\"panel\"", 3));
    EXPECT_FALSE(hidden.quick_help);
    EXPECT_EQ(hidden.help_page, "panel 10004");
    EXPECT_EQ(tour::step_details(hidden, 2),
              (std::vector<std::string>{"pointer on push button 10003 \"Dialog\"", "no quick help", "beep",
                                        "help shows panel 10004"}));
    EXPECT_EQ(tour::step_details(hidden, 3).size(), 3u);  // no new beep

    // The panel number 10004 is in every one of these dumps, but it is shown only when the page is
    // "panel"; a null page means no help page.
    EXPECT_EQ(read(dump_with("[1, 1]", "false", kNoMenu, "\"contents\"")).help_page, "contents");
    EXPECT_FALSE(read(dump_with("[1, 1]", "false", kNoMenu)).help_page);
}

TEST(StepReading, TheShownWindowsOnTheDesktop) {
    const StepReading step = read(dump_with("[1, 1]", "true", file_menu("")));
    // Kept are the shown windows whose parent is 1, in the dump's order. The client and the
    // buttons have other parents, and window 60 is hidden.
    EXPECT_EQ(step.windows,
              (std::vector<DesktopRect>{{625, 371, 109, 17}, {349, 406, 86, 23}, {345, 295, 333, 178}}));
}

TEST(StepReading, WhatIsNotADump) {
    // In turn: no text, an array, an object that is not closed, no pointer, a pointer of one
    // number, no windows, and windows that are not a list.
    for (const char* text :
         {"", "[]", "{\"pointer\": [1, 2]", "{\"windows\": [], \"help\": []}",
          "{\"pointer\": [1], \"windows\": [], \"help\": []}", "{\"pointer\": [1, 2], \"help\": []}",
          "{\"pointer\": [1, 2], \"windows\": {}, \"help\": []}"}) {
        std::string error;
        EXPECT_FALSE(tour::read_step(text, error)) << text;
        // Only that a message is given is checked, not its words.
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SheetLayout, TheCutHoldsEveryWindowAndPointerWithinTheScreen) {
    StepReading menu;
    menu.pointer_x = 375;
    menu.pointer_y = 417;
    menu.windows = {{345, 295, 333, 178}, {349, 406, 86, 23}};
    StepReading popup;
    popup.pointer_x = 1020;  // near the screen's right edge
    popup.pointer_y = 700;
    popup.windows = {{345, 295, 333, 178}, {900, 660, 124, 17}};
    const tour::SheetLayout layout({menu, popup}, 1024, 768);
    // The cut is what holds all windows and pointers, 12 pixels wider on each side, kept within
    // the screen. Left is 345 - 12 and bottom 295 - 12. The right edge, 1024 + 12, is held to
    // 1024. The top comes from the pointer: its pixel row 700 ends at 701, and 12 more gives 713.
    EXPECT_EQ(layout.cut(), (DesktopRect{333, 283, 1024 - 333, 701 + 12 - 283}));
    // Wider than 640 pixels: scaled down to that.
    EXPECT_EQ(layout.picture_width(), 640);
    // The cut is 691 by 430 pixels, so the height is 430 * 640 / 691, about 398.3, cut to 398.
    EXPECT_EQ(layout.picture_height(), 398);
    // Two pictures side by side, with 16 pixels before, between and after them.
    EXPECT_EQ(layout.width(), 16 + 640 + 16 + 640 + 16);
    // The cut's top-left pixel is the first of the picture, in each cell.
    const tour::SheetPoint second = layout.sheet_point(1, 333, 712);
    // Screen y grows upwards, so the cut's top row is 283 + 430 - 1 = 712, and its point lands on
    // the picture's origin.
    EXPECT_EQ(second.x, layout.picture_origin(1).x);
    EXPECT_EQ(second.y, layout.picture_origin(1).y);

    StepReading whole_screen;
    whole_screen.windows = {{0, 0, 1024, 768}};
    const tour::SheetLayout scaled({whole_screen}, 1024, 768);
    // No margin can be added here, because the windows already reach every edge of the screen.
    EXPECT_EQ(scaled.cut(), (DesktopRect{0, 0, 1024, 768}));
    EXPECT_EQ(scaled.picture_width(), 640);
    EXPECT_EQ(scaled.picture_height(), 480);
}

}  // namespace
