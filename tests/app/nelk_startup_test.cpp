// The program's start-up, run as a user would see it: a copy of build/nelk in a folder of its
// own (the help library is looked for beside the executable, then in the working folder, which
// is the same one) on the headless display under a script. Without a usable help library it
// shows one "Help Creation Error" box and nothing else, Enter dismisses it, and the process ends
// with exit code 0; while the main window's procedure does not exist, start-up then takes the
// early exit without showing a main window.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pm/pm.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/json_reader.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using test_support::JsonReader;
using test_support::JsonValue;

std::string read_file(const fs::path& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

struct Outcome {
    bool ended_by_itself = false;
    int exit_code = -1;  // or minus the signal that ended it
    std::string err;
};

// The screen of a shot as 0xRRGGBB pixels, rows from the top; empty when it cannot be read.
struct Screen {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

Screen read_png(const fs::path& file) {
    Screen screen;
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(png);
        screen.width = cairo_image_surface_get_width(png);
        screen.height = cairo_image_surface_get_height(png);
        const unsigned char* data = cairo_image_surface_get_data(png);
        const int stride = cairo_image_surface_get_stride(png);
        for (int y = 0; y < screen.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < screen.width; ++x) screen.pixels.push_back(row[x] & 0xFFFFFFu);
        }
    }
    cairo_surface_destroy(png);
    return screen;
}

// How many pixels differ between two screens of the same size; -1 when the sizes differ.
long differing_pixels(const Screen& a, const Screen& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    long count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return count;
}

std::optional<JsonValue> read_dump(const fs::path& file) { return JsonReader::parse(read_file(file)); }

// The windows of a dump that are shown on the screen.
std::vector<const JsonValue*> visible_windows(const JsonValue& dump) {
    std::vector<const JsonValue*> shown;
    if (const JsonValue* windows = dump.find("windows")) {
        for (const JsonValue& window : windows->array) {
            const JsonValue* visible = window.find("visible");
            if (visible != nullptr && visible->boolean) shown.push_back(&window);
        }
    }
    return shown;
}

std::string text_of(const JsonValue& window, const char* field) {
    const JsonValue* value = window.find(field);
    return value != nullptr ? value->string : std::string();
}

std::int64_t number_of(const JsonValue& window, const char* field) {
    const JsonValue* value = window.find(field);
    return value != nullptr ? value->integer() : -1;
}

class NelkStartup : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nelk_startup_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::copy_file(NELK, dir_ / "nelk");
        fs::permissions(dir_ / "nelk", fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path path(const char* name) const { return dir_ / name; }

    // Runs program with the arguments in the test's folder, on the headless display under the
    // script; kills it when it has not ended after a minute (sanitizer builds take far less).
    Outcome run(const fs::path& program, std::vector<std::string> args, const std::string& script) const {
        std::ofstream(path("script.pm"), std::ios::binary) << script;
        std::vector<std::string> env_strings = {"PM_DISPLAY=headless", "PM_SCRIPT=" + path("script.pm").string()};
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "PM_DISPLAY=", 11) != 0 && std::strncmp(*e, "PM_SCRIPT=", 10) != 0) {
                env_strings.emplace_back(*e);
            }
        }
        std::vector<char*> env;
        for (std::string& s : env_strings) env.push_back(s.data());
        env.push_back(nullptr);
        args.insert(args.begin(), program.string());
        std::vector<char*> argv;
        for (std::string& s : args) argv.push_back(s.data());
        argv.push_back(nullptr);

        const std::string err = path("err.txt").string();
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addchdir_np(&files, dir_.c_str());
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&files);
        Outcome outcome;
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
            return outcome;
        }
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                outcome.err = read_file(err);
                return outcome;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        outcome.ended_by_itself = true;
        outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        outcome.err = read_file(err);
        return outcome;
    }

    // The program's start-up with the help library as it is in the folder now: the box it shows
    // must be the one help-creation box with this text, and Enter must end the program.
    void expect_help_creation_box(const char* text) const {
        const Outcome nelk = run(path("nelk"), {},
                             "dump box.json\n"
                             "shot box.png\n"
                             "key Enter\n"
                             "dump after.json\n");
        ASSERT_TRUE(nelk.ended_by_itself) << "the program did not end\n" << nelk.err;
        EXPECT_EQ(nelk.exit_code, 0) << nelk.err;

        // One window on the screen with its children: the box, captioned, with an OK button only.
        const std::optional<JsonValue> box = read_dump(path("box.json"));
        ASSERT_TRUE(box) << "no dump while the box was up";
        const std::vector<const JsonValue*> shown = visible_windows(*box);
        ASSERT_FALSE(shown.empty());
        const JsonValue& frame = *shown.front();
        EXPECT_EQ(text_of(frame, "class"), "#1");
        EXPECT_EQ(text_of(frame, "text"), "Help Creation Error");
        EXPECT_EQ(number_of(frame, "id"), 1);
        EXPECT_EQ(number_of(frame, "parent"), HWND_DESKTOP);
        std::vector<std::string> buttons;
        for (const JsonValue* window : shown) {
            if (window != &frame) {
                EXPECT_NE(number_of(*window, "parent"), HWND_DESKTOP) << text_of(*window, "text");
            }
            if (text_of(*window, "class") == "#3") buttons.push_back(text_of(*window, "text"));
        }
        EXPECT_EQ(buttons, std::vector<std::string>{"~OK"});
        // The instance whose library failed lives until the box is dismissed, then it is ended.
        const JsonValue* help = box->find("help");
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->array.size(), 1u) << "the failed help instance while its box is up";
        const JsonValue* switch_list = box->find("switch_list");
        ASSERT_NE(switch_list, nullptr);
        EXPECT_TRUE(switch_list->array.empty()) << "a main window was listed";

        // The text (painted, not a window text) and everything else on the screen: the same
        // pixels as the box made by hand with that text and caption.
        const Outcome probe = run(MESSAGE_BOX_PROBE, {text, "Help Creation Error"},
                              "shot expected.png\n"
                              "key Enter\n");
        ASSERT_TRUE(probe.ended_by_itself && probe.exit_code == 0) << probe.err;
        const Screen screen = read_png(path("box.png"));
        ASSERT_FALSE(screen.pixels.empty()) << "no screenshot while the box was up";
        EXPECT_EQ(differing_pixels(screen, read_png(path("expected.png"))), 0)
            << "the screen is not that of the box \"" << text << "\" alone";

        // After Enter the box is gone and no main window came: the program ends before it waits
        // again (so the last dump never runs), or that dump shows nothing.
        if (const std::optional<JsonValue> after = read_dump(path("after.json"))) {
            EXPECT_TRUE(visible_windows(*after).empty()) << read_file(path("after.json"));
        }
    }

    fs::path dir_;
};

// A library that cannot be opened or read still gives a help instance, with the reason in its
// return code: start-up shows the box for that, ends the instance and goes on.
TEST_F(NelkStartup, WithoutHelpLibraryShowsHelpTerminatedThenEndsWithoutMainWindow) {
    expect_help_creation_box("Help Terminated Due to Error");
}

TEST_F(NelkStartup, WithCorruptHelpLibraryShowsHelpTerminated) {
    std::ofstream(path("Nelk.Hlp"), std::ios::binary) << "IPF?\x01\x02";
    expect_help_creation_box("Help Terminated Due to Error");
}

// With a library the help manager accepts there is no box: start-up goes straight on to the main
// window, which cannot be built yet, and takes the early exit without ever waiting for input, so
// not even the script's first step runs.
TEST_F(NelkStartup, WithHelpLibraryShowsNoBox) {
    std::ofstream(path("Nelk.ipf"), std::ios::binary) << ":userdoc.\n:h1 res=10000.Nelk\n:p.Help.\n:euserdoc.\n";
    const std::string compile = std::string(IPFC) + " -o " + path("Nelk.Hlp").string() + " " + path("Nelk.ipf").string();
    ASSERT_EQ(std::system(compile.c_str()), 0);
    const Outcome nelk = run(path("nelk"), {}, "dump start.json\n");
    ASSERT_TRUE(nelk.ended_by_itself) << "the program did not end\n" << nelk.err;
    EXPECT_EQ(nelk.exit_code, 0) << nelk.err;
    EXPECT_FALSE(fs::exists(path("start.json"))) << read_file(path("start.json"));
}

}  // namespace
