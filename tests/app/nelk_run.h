// A copy of build/nelk with build/Nelk.Hlp beside it, in a temporary folder of its own, run on
// the headless display under scripts; and what its dumps say about the main window.
#pragma once

#include <gtest/gtest.h>
#include <pm/pm.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "json_reader.h"
#include "support/scripted_run.h"

namespace nelk_test {

namespace fs = std::filesystem;
using nelk_json::JsonReader;
using nelk_json::JsonValue;

inline std::string read_text(const fs::path& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

struct Outcome {
    bool ended_by_itself = false;
    int exit_code = -1;  // or minus the signal that ended it
    std::string err;
};

struct Rect {
    std::int64_t x = 0, y = 0, cx = 0, cy = 0;
    bool contains(std::int64_t px, std::int64_t py) const {
        return px >= x && py >= y && px < x + cx && py < y + cy;
    }
    bool contains(const Rect& inner) const {
        return inner.x >= x && inner.y >= y && inner.x + inner.cx <= x + cx && inner.y + inner.cy <= y + cy;
    }
    Rect grown(std::int64_t by) const { return {x - by, y - by, cx + 2 * by, cy + 2 * by}; }
    std::int64_t centre_x() const { return x + cx / 2; }
    std::int64_t centre_y() const { return y + cy / 2; }
    bool operator==(const Rect&) const = default;
};

inline std::int64_t number_of(const JsonValue& object, const char* field) {
    const JsonValue* value = object.find(field);
    return value != nullptr ? value->integer() : -1;
}

inline Rect rect_of(const JsonValue& window) {
    const JsonValue* rect = window.find("rect");
    if (rect == nullptr || rect->array.size() != 4) return {};
    return {rect->array[0].integer(), rect->array[1].integer(), rect->array[2].integer(),
            rect->array[3].integer()};
}

inline bool is_visible(const JsonValue& window) {
    const JsonValue* visible = window.find("visible");
    return visible != nullptr && visible->boolean;
}

// The window with this parent and id, or nullptr.
inline const JsonValue* child_with_id(const JsonValue& dump, std::int64_t parent, std::int64_t id) {
    if (const JsonValue* windows = dump.find("windows")) {
        for (const JsonValue& window : windows->array) {
            if (number_of(window, "parent") == parent && number_of(window, "id") == id) return &window;
        }
    }
    return nullptr;
}

// The main window's frame (id 10004 on the desktop), its client, a control of the client.
inline const JsonValue* main_frame(const JsonValue& dump) { return child_with_id(dump, HWND_DESKTOP, 10004); }
inline const JsonValue* main_client(const JsonValue& dump) {
    const JsonValue* frame = main_frame(dump);
    return frame != nullptr ? child_with_id(dump, number_of(*frame, "hwnd"), FID_CLIENT) : nullptr;
}
inline const JsonValue* main_control(const JsonValue& dump, std::int64_t id) {
    const JsonValue* client = main_client(dump);
    return client != nullptr ? child_with_id(dump, number_of(*client, "hwnd"), id) : nullptr;
}

// The quick-help pop-up: a top-level window of class "QuickHelp", or nullptr before it exists.
inline const JsonValue* quick_help_popup(const JsonValue& dump) {
    if (const JsonValue* windows = dump.find("windows")) {
        for (const JsonValue& window : windows->array) {
            const JsonValue* cls = window.find("class");
            if (number_of(window, "parent") == HWND_DESKTOP && cls != nullptr && cls->string == "QuickHelp") {
                return &window;
            }
        }
    }
    return nullptr;
}

class NelkFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nelk_run_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::copy_file(NELK, dir_ / "nelk");
        fs::permissions(dir_ / "nelk", fs::perms::owner_all);
        fs::copy_file(NELK_HELP, dir_ / "Nelk.Hlp");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path path(const std::string& name) const { return dir_ / name; }

    // Runs the copy under the script in its folder; kills it when it has not ended in time.
    Outcome run(const std::string& script, std::chrono::seconds limit = std::chrono::seconds(60)) const {
        std::ofstream(path("script.pm"), std::ios::binary) << script;
        const std::string err = path("err.txt").string();
        const test_support::ScriptedRun ran = test_support::run_under_script(
            path("nelk").string(), {}, path("script.pm").string(), "/dev/null", err, dir_.string(), limit);
        return {ran.ended_by_itself, ran.exit_code, read_text(err)};
    }

    std::optional<JsonValue> dump(const std::string& name) const {
        if (!fs::exists(path(name))) return std::nullopt;
        return JsonReader::parse(read_text(path(name)));
    }

  private:
    fs::path dir_;
};

}  // namespace nelk_test
