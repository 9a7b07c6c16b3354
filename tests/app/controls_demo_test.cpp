// The controls demonstration as a user drives it, on the headless display under a script: the
// notebook shows its first page's window and hides the second's until the page is turned; the
// Records menu switches the container's view; F3 ends the program with exit code 0.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "json_reader.h"
#include "support/scripted_run.h"

namespace {

namespace fs = std::filesystem;
using nelk_json::JsonReader;
using nelk_json::JsonValue;

constexpr std::int64_t kSettingsPage = 200;
constexpr std::int64_t kRecordsPage = 210;
constexpr std::int64_t kContainer = 211;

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
        const test_support::ScriptedRun ran = test_support::run_under_script(
            CONTROLS_DEMO, {}, (dir_ / "script.pm").string(), "/dev/null", (dir_ / "err.txt").string(),
            dir_.string());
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

TEST_F(ControlsDemo, PagesTurnAndTheMenuSwitchesTheRecordsView) {
    // Tab takes the focus from the list to the notebook; Alt+PageDown turns to the second page.
    ASSERT_TRUE(run("dump start.json\nkey Tab\nkey Alt+PageDown\ndump turned.json\n"
                    "shot icons.png\nkey Alt+r\nkey r\nshot tree.png\nkey F3\ndump unended.json\n"));
    EXPECT_FALSE(fs::exists(dir_ / "unended.json")) << "F3 did not end the program";
    const std::optional<JsonValue> start = dump("start.json");
    const std::optional<JsonValue> turned = dump("turned.json");
    ASSERT_TRUE(start && turned);
    EXPECT_TRUE(shown(*start, kSettingsPage));
    EXPECT_FALSE(shown(*start, kRecordsPage));
    EXPECT_FALSE(shown(*turned, kSettingsPage));
    EXPECT_TRUE(shown(*turned, kRecordsPage));
    EXPECT_TRUE(shown(*turned, kContainer));

    // The tree view shows the children the icon view leaves out, so the two screens differ.
    std::stringstream icons, tree;
    icons << std::ifstream(dir_ / "icons.png", std::ios::binary).rdbuf();
    tree << std::ifstream(dir_ / "tree.png", std::ios::binary).rdbuf();
    ASSERT_FALSE(icons.str().empty());
    EXPECT_NE(icons.str(), tree.str()) << "Records > Tree changed nothing";
}

}  // namespace
