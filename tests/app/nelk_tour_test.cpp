// The guided tour as `make run` shows it without a display: build/nelk-tour runs build/nelk under
// the repository's tour into a folder of the test's own; its lines tell each step, and its contact
// sheet shows the steps' screenshots, the quick-help pop-up among them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "json_reader.h"
#include "nelk_run.h"
#include "sheet_layout.h"
#include "step_reading.h"
#include "support/png_screen.h"
#include "support/scripted_run.h"
#include "tour_script.h"

namespace {

namespace fs = std::filesystem;
using nelk_json::JsonReader;
using nelk_test::quick_help_popup;
using nelk_test::read_text;
using nelk_test::rect_of;

// The system's entry-field colour, which the pop-up is filled with.
constexpr std::uint32_t kPopupFill = 0xFFFFCC;

class NelkTour : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "nelk_tour_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        out_ = folder_ / "out";
        // The tool puts its own PM_DISPLAY and PM_SCRIPT in the program's environment; these
        // two (no script) are only the helper's way of starting it.
        const test_support::ScriptedRun ran = test_support::run_under_script(
            NELK_TOUR, {"--nelk", NELK, "--out", out_.string()}, "", (folder_ / "out.txt").string(),
            (folder_ / "err.txt").string(), "", std::chrono::seconds(300));
        ended_by_itself_ = ran.ended_by_itself;
        exit_code_ = ran.exit_code;
        std::stringstream lines(read_text(folder_ / "out.txt"));
        for (std::string line; std::getline(lines, line);) lines_.push_back(line);
        std::string error;
        steps_ = tour::read_tour(read_text(NELK_TOUR_SCRIPT), NELK_TOUR_SCRIPT, error).value_or(steps_);
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    // The line of the step with this caption, or "" when there is none.
    static std::string line_of(const std::string& caption) {
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            if (steps_[i].caption == caption) return i + 1 < lines_.size() ? lines_[i + 1] : "";
        }
        return "";
    }

    static std::size_t step_index(const std::string& caption) {
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            if (steps_[i].caption == caption) return i;
        }
        ADD_FAILURE() << "no step \"" << caption << "\" in the tour";
        return 0;
    }

    static inline fs::path folder_;
    static inline fs::path out_;
    static inline bool ended_by_itself_ = false;
    static inline int exit_code_ = -1;
    static inline std::vector<std::string> lines_;
    static inline std::vector<tour::TourStep> steps_;
};

TEST_F(NelkTour, EndsWithExitCodeZeroAndALinePerStep) {
    ASSERT_TRUE(ended_by_itself_);
    ASSERT_EQ(exit_code_, 0) << read_text(folder_ / "err.txt");
    ASSERT_GT(steps_.size(), 20u);
    // The first line says what runs; then a line per step, in the tour's order.
    ASSERT_GE(lines_.size(), steps_.size() + 1);
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%02zu. ", i + 1);
        EXPECT_EQ(lines_[i + 1].rfind(number + steps_[i].caption + ": pointer on ", 0), 0u) << lines_[i + 1];
    }
    EXPECT_EQ(lines_.back(), "Contact sheet: " + (out_ / "sheet.png").string());
}

TEST_F(NelkTour, LinesTellWhatThePointerRestsOnAndTheQuickHelp) {
    const struct {
        const char* caption;
        const char* told;
    } cases[] = {
        {"Rest on the check-mark picture button",
         "user-drawn button 10005; quick help \"this is the OK button\""},
        {"Rest on the entry field", "pointer on entry field 10025; quick help \"type in your text\""},
        {"Rest on the \"Exit\" button", "push button 10022 \"Exit\"; quick help \"exit sample program\""},
        {"Rest on the \"Dialog\" button", "push button 10003 \"Dialog\"; quick help \"open a dialog box\""},
        {"Rest on File > Exit", "; quick help \"Exit application\""},
        {"Rest on Help > Keys help", "; no quick help"},
        {"Rest on Help > About", "; no quick help"},
        {"Rest on the dialog's \"Return\" button",
         "push button 10031 \"Return\"; quick help \"back to the main window\""},
        {"Click the main window behind the dialog", "; no quick help; beep"},
        {"Press F1 for help", "; help shows panel 10004"},
        {"Rest on the \"Dialog\" button after the resize", "quick help \"open a dialog box\""},
    };
    for (const auto& c : cases) {
        const std::string line = line_of(c.caption);
        EXPECT_NE(line.find(c.told), std::string::npos) << line << "\n  should tell: " << c.told;
    }
}

// The menu items under the pointer come from the items the dump lists for each menu.
TEST_F(NelkTour, LinesNameTheMenuItemUnderThePointer) {
    const struct {
        const char* caption;
        const char* told;
    } cases[] = {
        {"Rest on File > Exit", "pointer on menu item 10007 \"Exit\" (F3); quick help \"Exit application\""},
        {"Rest on Help > Help for help", "pointer on menu item 10009 \"Help for help...\"; no quick help"},
        {"Rest on Help > About", "pointer on menu item 10015 \"About\"; no quick help"},
    };
    for (const auto& c : cases) {
        const std::string line = line_of(c.caption);
        EXPECT_NE(line.find(c.told), std::string::npos) << line << "\n  should tell: " << c.told;
    }
}

// The share of the pixels inside the rectangle (sheet pixels, from the top left) that are `rgb`.
double share_of(const test_support::Screen& sheet, std::uint32_t rgb, tour::SheetPoint top_left,
                tour::SheetPoint bottom_right) {
    int found = 0, all = 0;
    for (int y = static_cast<int>(top_left.y); y < static_cast<int>(bottom_right.y); ++y) {
        for (int x = static_cast<int>(top_left.x); x < static_cast<int>(bottom_right.x); ++x) {
            ++all;
            found +=
                sheet.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(sheet.width) + x] == rgb;
        }
    }
    return all == 0 ? 0 : static_cast<double>(found) / all;
}

TEST_F(NelkTour, TheContactSheetShowsTheStepsAndThePopup) {
    ASSERT_EQ(exit_code_, 0);
    std::vector<tour::StepReading> readings;
    for (const tour::TourStep& step : steps_) {
        std::string error;
        const auto reading = tour::read_step(read_text(out_ / step.dump), error);
        ASSERT_TRUE(reading) << step.dump << ": " << error;
        readings.push_back(*reading);
        EXPECT_TRUE(fs::exists(out_ / step.shot)) << step.shot;
    }
    const tour::SheetLayout layout(readings, 1024, 768);
    const test_support::Screen sheet = test_support::read_png(out_ / "sheet.png");
    ASSERT_EQ(sheet.width, layout.width());
    ASSERT_EQ(sheet.height, layout.height());

    // The pop-up over the "Dialog" button, inside its border, in that step's picture; the same
    // place in the picture of the step after the dialog opened has none of its colour.
    const std::size_t shown = step_index("Rest on the \"Dialog\" button");
    const std::size_t hidden = step_index("Open the \"Text\" dialog with Alt+d");
    const auto dump = JsonReader::parse(read_text(out_ / steps_[shown].dump));
    ASSERT_TRUE(dump);
    const nelk_json::JsonValue* popup = quick_help_popup(*dump);
    ASSERT_NE(popup, nullptr);
    const nelk_test::Rect box = rect_of(*popup).grown(-2);
    for (const auto& [cell, least, most] : {std::tuple{shown, 0.5, 1.0}, std::tuple{hidden, 0.0, 0.05}}) {
        const tour::SheetPoint top_left = layout.sheet_point(cell, box.x, box.y + box.cy - 1);
        const tour::SheetPoint bottom_right = layout.sheet_point(cell, box.x + box.cx, box.y - 1);
        const double share = share_of(sheet, kPopupFill, top_left, bottom_right);
        EXPECT_GE(share, least) << "cell " << cell;
        EXPECT_LE(share, most) << "cell " << cell;
    }
}

TEST(NelkTourFaults, AProgramThatFailsOrWritesNothingIsReported) {
    std::string pattern = (fs::temp_directory_path() / "nelk_tour_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const struct {
        const char* program;
        std::string message;
    } cases[] = {
        {"/bin/false", "nelk-tour: /bin/false ended with exit code 1\n"},
        {"/bin/true",
         "nelk-tour: " + (folder / "out" / "01.json").string() +
             ": missing; nelk did not get to step 01, \"Rest on the check-mark picture button\"\n"},
        {"/nonexistent/nelk", "nelk-tour: cannot start /nonexistent/nelk: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const test_support::ScriptedRun ran = test_support::run_under_script(
            NELK_TOUR, {"--nelk", c.program, "--out", (folder / "out").string()}, "", "/dev/null",
            (folder / "err.txt").string());
        EXPECT_EQ(ran.exit_code, 1) << c.program;
        EXPECT_EQ(read_text(folder / "err.txt"), c.message);
        EXPECT_FALSE(fs::exists(folder / "out" / "sheet.png"));
    }
    fs::remove_all(folder);
}

}  // namespace
