// The controls demonstration as a user drives it, on the headless display under a script: the
// notebook shows its first page's window and hides the second's until the page is turned; the
// Records menu switches the container's view (Tree shows the two groups of fruit as a tree, read
// from the shot); F3 ends the program with exit code 0.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "json_reader.h"
#include "support/png_screen.h"
#include "support/scripted_run.h"

namespace {

namespace fs = std::filesystem;
using nelk_json::JsonReader;
using nelk_json::JsonValue;
using test_support::read_png;
using test_support::Screen;

constexpr std::int64_t kSettingsPage = 200;
constexpr std::int64_t kRecordsPage = 210;
constexpr std::int64_t kContainer = 211;
constexpr std::int64_t kMenuViewIcon = 311, kMenuViewTree = 314;
// What the container draws with: its records' texts and the signs in the expand boxes in black,
// the expand boxes and the tree's lines in SYSCLR_BUTTONDARK, grey in the platform's table.
constexpr std::uint32_t kInk = 0x000000, kLine = 0x808080;
// How far the first black of two texts that start at one place may lie apart: the space a
// letter leaves before its stroke.
constexpr int kBearing = 2;

class ControlsDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "controls_demo_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the demonstration under the script; true when it ended by itself with exit code 0.
    bool run(const std::string& script) const {
        std::ofstream(dir_ / "script.pm") << script;
        const test_support::ScriptedRun ran =
            test_support::run_under_script(CONTROLS_DEMO, {}, (dir_ / "script.pm").string(), "/dev/null",
                                           (dir_ / "err.txt").string(), dir_.string());
        return ran.ended_by_itself && ran.exit_code == 0;
    }

    std::optional<JsonValue> dump(const char* name) const {
        std::stringstream text;
        text << std::ifstream(dir_ / name).rdbuf();
        return JsonReader::parse(text.str());
    }

    fs::path dir_;
};

const JsonValue* window_with_id(const JsonValue& dump, std::int64_t id) {
    for (const JsonValue& window : dump.find("windows")->array) {
        if (window.find("id")->integer() == id) return &window;
    }
    return nullptr;
}

bool shown(const JsonValue& dump, std::int64_t id) {
    const JsonValue* window = window_with_id(dump, id);
    return window != nullptr && window->find("visible")->boolean;
}

// The menu item's MIA_CHECKED as the dump lists it; false when no menu has the item.
bool checked(const JsonValue& dump, std::int64_t item) {
    for (const JsonValue& window : dump.find("windows")->array) {
        const JsonValue* items = window.find("items");
        for (std::size_t i = 0; items != nullptr && i < items->array.size(); ++i) {
            if (items->array[i].find("id")->integer() == item)
                return items->array[i].find("checked")->boolean;
        }
    }
    return false;
}

// A part of a shot: columns [x0, x1), rows [top, bottom) counted from the top of the screen.
struct Area {
    int x0, x1, top, bottom;
};

// Where the container shows its records in the shot: inside its 2-pixel border and left of its
// scroll bar (its child), placed as the dump places them.
Area records_area(const JsonValue& dump, const JsonValue& container, int height) {
    const auto& rect = container.find("rect")->array;
    int x1 = static_cast<int>(rect[0].integer() + rect[2].integer()) - 2;
    for (const JsonValue& window : dump.find("windows")->array) {
        if (window.find("parent")->integer() == container.find("hwnd")->integer()) {
            x1 = std::min(x1, static_cast<int>(window.find("rect")->array[0].integer()));
        }
    }
    const int top = height - static_cast<int>(rect[1].integer() + rect[3].integer());
    return {static_cast<int>(rect[0].integer()) + 2, x1, top + 2,
            top + static_cast<int>(rect[3].integer()) - 2};
}

// One record as the tree shows it: the rows its black ink covers, where its text begins (the
// first black right of the grey the tree draws before it) and that grey's extent.
struct TreeRow {
    int top, bottom;
    int text_x;
    Area grey;
};

std::uint32_t pixel(const Screen& screen, int x, int y) {
    return screen.pixels[static_cast<std::size_t>(y * screen.width + x)];
}

// The records shown, from the top: each run of rows with black in them.
std::vector<TreeRow> tree_rows(const Screen& screen, const Area& area) {
    const auto has_ink = [&](int y) {
        for (int x = area.x0; x < area.x1; ++x) {
            if (pixel(screen, x, y) == kInk) return true;
        }
        return false;
    };
    std::vector<TreeRow> rows;
    for (int y = area.top; y < area.bottom; ++y) {
        if (!has_ink(y)) continue;
        TreeRow row{y, y, area.x1, {area.x1, area.x0, y, y}};
        while (row.bottom < area.bottom && has_ink(row.bottom)) ++row.bottom;
        y = row.bottom;
        for (int x = area.x0; x < area.x1; ++x) {
            for (int in = row.top; in < row.bottom; ++in) {
                if (pixel(screen, x, in) != kLine) continue;
                row.grey = {std::min(row.grey.x0, x), std::max(row.grey.x1, x + 1), row.top, row.bottom};
            }
        }
        for (int x = std::max(row.grey.x1, area.x0); x < area.x1 && row.text_x == area.x1; ++x) {
            for (int in = row.top; in < row.bottom; ++in) {
                if (pixel(screen, x, in) == kInk) row.text_x = x;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// The sign in an expand box: '-' for a black bar across its middle column, '+' for a bar down
// it too, '?' for anything else.
char sign_in_box(const Screen& screen, const Area& box, int middle_x) {
    std::vector<int> down;
    for (int y = box.top; y < box.bottom; ++y) {
        if (pixel(screen, middle_x, y) == kInk) down.push_back(y);
    }
    if (down.size() >= 3) return '+';
    if (down.size() != 1) return '?';
    int across = 0;
    for (int x = box.x0; x < box.x1; ++x) across += pixel(screen, x, down.front()) == kInk ? 1 : 0;
    return across >= 3 ? '-' : '?';
}

// The row of the longest grey run beside the record, and where that run starts: the line that
// joins a child to its parent's line; {-1, -1} without one.
std::pair<int, int> joining_line(const Screen& screen, const TreeRow& row) {
    std::pair<int, int> best{-1, -1};
    int longest = 0;
    for (int y = row.top; y < row.bottom; ++y) {
        for (int x = row.grey.x0, run = 0; x < row.grey.x1; ++x) {
            run = pixel(screen, x, y) == kLine ? run + 1 : 0;
            if (run > longest) longest = run, best = {y, x - run + 1};
        }
    }
    return longest >= 8 ? best : std::pair{-1, -1};
}

TEST_F(ControlsDemo, PagesTurnAndTheMenuSwitchesTheRecordsView) {
    // Tab takes the focus from the list to the notebook; Alt+PageDown turns to the second page.
    ASSERT_TRUE(
        run("dump start.json\nkey Tab\nkey Alt+PageDown\ndump turned.json\n"
            "key Alt+r\nkey r\nshot tree.png\ndump tree.json\nkey F3\ndump unended.json\n"));
    EXPECT_FALSE(fs::exists(dir_ / "unended.json")) << "F3 did not end the program";
    const std::optional<JsonValue> start = dump("start.json");
    const std::optional<JsonValue> turned = dump("turned.json");
    ASSERT_TRUE(start && turned);
    EXPECT_TRUE(shown(*start, kSettingsPage));
    EXPECT_FALSE(shown(*start, kRecordsPage));
    EXPECT_FALSE(shown(*turned, kSettingsPage));
    EXPECT_TRUE(shown(*turned, kRecordsPage));
    EXPECT_TRUE(shown(*turned, kContainer));

    // Records > Tree checks its item and shows the two groups as a tree: seven records, the
    // children's texts further in than their parents'; before each parent an expand box with a
    // "-" (expanded); a grey line from each box down to its last child, joined to each child.
    const std::optional<JsonValue> tree = dump("tree.json");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(checked(*tree, kMenuViewTree));
    EXPECT_FALSE(checked(*tree, kMenuViewIcon));
    const JsonValue* container = window_with_id(*tree, kContainer);
    const Screen shot = read_png(dir_ / "tree.png");
    ASSERT_TRUE(container != nullptr && shot.width > 0);
    const std::vector<TreeRow> rows = tree_rows(shot, records_area(*tree, *container, shot.height));
    ASSERT_EQ(rows.size(), 7u) << "Orchard, Apples, Pears, Plums, Garden, Figs, Quinces";
    struct Group {
        std::size_t parent, last_child;
    };
    for (const Group group : {Group{0, 3}, Group{4, 6}}) {
        const TreeRow& parent = rows[group.parent];
        const Area box = parent.grey;
        const int middle_x = (box.x0 + box.x1 - 1) / 2;
        EXPECT_EQ(sign_in_box(shot, box, middle_x), '-') << "the box before record " << group.parent;
        int end = -1;
        for (std::size_t child = group.parent + 1; child <= group.last_child; ++child) {
            EXPECT_GT(rows[child].text_x, parent.text_x + kBearing) << "record " << child << " is indented";
            EXPECT_NEAR(rows[child].text_x, rows[group.parent + 1].text_x, kBearing) << "record " << child;
            const auto [y, from] = joining_line(shot, rows[child]);
            EXPECT_EQ(from, middle_x) << "record " << child << " joins its parent's line";
            end = y;
        }
        ASSERT_GT(end, parent.bottom);
        for (int y = parent.bottom; y <= end; ++y) {
            EXPECT_EQ(pixel(shot, middle_x, y), kLine)
                << "the line below record " << group.parent << " at row " << y;
        }
        EXPECT_NE(pixel(shot, middle_x, end + 1), kLine) << "the line ends at record " << group.last_child;
    }
    EXPECT_NEAR(rows[0].text_x, rows[4].text_x, kBearing) << "the parents stand level";
}

}  // namespace
