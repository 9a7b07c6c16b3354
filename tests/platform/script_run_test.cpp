// PM_SCRIPT end to end: script_probe (a program with one visible window and a timer) runs under
// PM_DISPLAY=headless with a script that moves, clicks, waits, types into nothing, double-clicks,
// dumps and takes a screenshot; the program must end by itself with exit code 0, having seen
// the input at the right places and the timer at the right times, and the dumps must show it.
// Bad scripts must fail with the line named and a non-zero exit before the program does
// anything.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "json_reader.h"
#include "support/scripted_run.h"

namespace {

using nelk_json::JsonReader;
using nelk_json::JsonValue;

std::string read_file(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct ProbeRun {
    bool ended_by_itself = false;
    int exit_code = -1;  // or minus the signal that ended it
    std::string out;
    std::string err;
};

class ScriptRun : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/script_run_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        for (const char* name :
             {"script.pm", "out.txt", "err.txt", "before.json", "after.json", "screen.png"}) {
            std::remove((dir_ + "/" + name).c_str());
        }
        rmdir(dir_.c_str());
    }

    std::string path(const char* name) const { return dir_ + "/" + name; }

    std::string write_script(const std::string& text) const {
        const std::string script = path("script.pm");
        std::ofstream(script, std::ios::binary) << text;
        return script;
    }

    // Runs the probe with PM_SCRIPT=script on the headless display; kills it if it has not
    // ended after a minute (slow sanitizer builds take far less).
    ProbeRun run_probe(const std::string& script) const {
        const std::string out = path("out.txt");
        const std::string err = path("err.txt");
        const test_support::ScriptedRun ran =
            test_support::run_under_script(SCRIPT_PROBE, {}, script, out, err);
        ProbeRun run;
        run.ended_by_itself = ran.ended_by_itself;
        run.exit_code = ran.exit_code;
        run.out = read_file(out);
        run.err = read_file(err);
        return run;
    }

    std::string dir_;
};

// The dump's entry for hwnd, and its place in the list; nullptr when it is not there.
const JsonValue* window_entry(const JsonValue& dump, std::int64_t hwnd, std::size_t* index = nullptr) {
    const JsonValue* windows = dump.find("windows");
    if (windows == nullptr) return nullptr;
    for (std::size_t i = 0; i < windows->array.size(); ++i) {
        const JsonValue* handle = windows->array[i].find("hwnd");
        if (handle != nullptr && handle->integer() == hwnd) {
            if (index != nullptr) *index = i;
            return &windows->array[i];
        }
    }
    return nullptr;
}

std::vector<std::int64_t> numbers(const JsonValue* array) {
    std::vector<std::int64_t> values;
    if (array != nullptr) {
        for (const JsonValue& n : array->array) values.push_back(n.integer());
    }
    return values;
}

// The composed screen's pixel at desktop point (x, y) of a PNG the size of the screen, 0xRRGGBB.
std::uint32_t png_pixel(const std::string& file, int x, int y) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    std::uint32_t pixel = 0xFFFFFFFFu;
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(png);
        const int height = cairo_image_surface_get_height(png);
        const unsigned char* row =
            cairo_image_surface_get_data(png) +
            static_cast<std::ptrdiff_t>(height - 1 - y) * cairo_image_surface_get_stride(png);
        pixel = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    }
    cairo_surface_destroy(png);
    return pixel;
}

TEST_F(ScriptRun, MovesClicksTypesIntoNothingDumpsAndExits) {
    const std::string typed = "hi there\n";
    const std::string script = write_script(
        "# the probe's window lies at (100, 200), 300 x 150\n"
        "move 150 260\n"
        "click 1\n"
        "dump " +
        path("before.json") +
        "\n"
        "wait 1200        # its 500 ms timer ticks twice\n"
        "type \"hi there\\n\"  # no window has the focus\n"
        "move 160 270\n"
        "dblclick 1\n"
        "dump \"" +
        path("after.json") +
        "\"\n"
        "shot " +
        path("screen.png") + "\n");
    const ProbeRun run = run_probe(script);
    ASSERT_TRUE(run.ended_by_itself) << "the program did not end after the script\nstdout:\n"
                                     << run.out << "stderr:\n"
                                     << run.err;
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // (Sanitizer builds may add their own report to standard error.)
    EXPECT_EQ(run.err.find("PM_SCRIPT"), std::string::npos) << run.err;

    // What the program saw, in order: the click at the window's (50, 60), the timer at 500 and
    // 1000 ms (stepped to, not jumped over), each typed character on the desktop, the double
    // click at (60, 70).
    const std::vector<std::string> seen = lines_of(run.out);
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen[0].rfind("ready ", 0), 0u) << seen[0];
    const std::int64_t hwnd = std::stoll(seen[0].substr(6));
    std::vector<std::string> expected = {seen[0], "button1down 50 60", "button1up 50 60", "timer 500",
                                         "timer 1000"};
    for (const char c : typed) expected.push_back("desktop-char " + std::to_string(c == '\n' ? 0x0D : c));
    for (const char* line :
         {"button1down 60 70", "button1up 60 70", "button1dblclk 60 70", "button1up 60 70", "quit"}) {
        expected.emplace_back(line);
    }
    EXPECT_EQ(seen, expected);

    const auto before = JsonReader::parse(read_file(path("before.json")));
    const auto after = JsonReader::parse(read_file(path("after.json")));
    ASSERT_TRUE(before.has_value()) << read_file(path("before.json"));
    ASSERT_TRUE(after.has_value()) << read_file(path("after.json"));

    EXPECT_EQ(numbers(before->find("pointer")), (std::vector<std::int64_t>{150, 260}));
    EXPECT_EQ(numbers(after->find("pointer")), (std::vector<std::int64_t>{160, 270}));
    for (const JsonValue* dump : {&*before, &*after}) {
        for (const char* none : {"focus", "active", "capture", "sysmodal"}) {
            ASSERT_NE(dump->find(none), nullptr) << none;
            EXPECT_EQ(dump->find(none)->integer(), 0) << none;
        }
    }
    ASSERT_NE(before->find("alarms"), nullptr);
    EXPECT_EQ(before->find("alarms")->integer(), 0);
    EXPECT_EQ(after->find("alarms")->integer(), 1) << "the double click sounds one alarm";

    std::size_t at = 0;
    const JsonValue* window = window_entry(*before, hwnd, &at);
    ASSERT_NE(window, nullptr) << "the probe's window is not in the dump";
    EXPECT_EQ(window->find("class")->string, "ScriptProbe");
    EXPECT_EQ(window->find("id")->integer(), 42);
    EXPECT_EQ(window->find("text")->string, "Probe \"one\" \\ \x82");
    EXPECT_EQ(window->find("parent")->integer(), static_cast<std::int64_t>(HWND_DESKTOP));
    EXPECT_EQ(window->find("owner")->integer(), 0);
    EXPECT_EQ(numbers(window->find("rect")), (std::vector<std::int64_t>{100, 200, 300, 150}));
    EXPECT_TRUE(window->find("visible")->boolean);
    EXPECT_TRUE(window->find("enabled")->boolean);
    EXPECT_EQ(window->find("style")->integer() & WS_VISIBLE, WS_VISIBLE);
    // Its hidden child comes right after it, placed in desktop coordinates.
    const JsonValue& child = before->find("windows")->array.at(at + 1);
    EXPECT_EQ(child.find("id")->integer(), 43);
    EXPECT_EQ(child.find("parent")->integer(), hwnd);
    EXPECT_EQ(numbers(child.find("rect")), (std::vector<std::int64_t>{110, 220, 30, 40}));
    EXPECT_FALSE(child.find("visible")->boolean);

    const JsonValue* later = window_entry(*after, hwnd);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->find("text")->string, "ticks 2");

    // The screenshot shows the red window on the desktop.
    EXPECT_EQ(png_pixel(path("screen.png"), 390, 340), 0xFF0000u);
    EXPECT_NE(png_pixel(path("screen.png"), 50, 50), 0xFF0000u);
}

struct BadScript {
    std::string text;
    std::string error;  // after "PM_SCRIPT FILE"
};

TEST_F(ScriptRun, BadScriptsFailBeforeAnythingRuns) {
    const BadScript cases[] = {
        {"move 1 2\n\njump 3 4\nclick 1\n",
         ":3: unknown step \"jump\" (the steps are move, down, up, click, dblclick, "
         "key, type, wait, shot, dump, help_error)"},
        {"click 1\nkey Shift+Nothing\n",
         ":2: key: unknown key \"Nothing\" (a name such as Tab, Esc, Enter, F1 to F12, "
         "Left, or one printable character)"},
        {"type \"unterminated\n", ":1: missing closing quote"},
        {std::string("wait 10\0", 8), ":1: a NUL byte in the line"},
    };
    for (const BadScript& c : cases) {
        const std::string script = write_script(c.text);
        const ProbeRun run = run_probe(script);
        ASSERT_TRUE(run.ended_by_itself) << c.text;
        EXPECT_EQ(run.exit_code, 2) << c.text;
        EXPECT_EQ(run.err, "PM_SCRIPT " + script + c.error + "\n");
        EXPECT_EQ(run.out, "") << "the program ran before the script was checked";
    }

    const std::string missing = path("missing.pm");
    const ProbeRun run = run_probe(missing);
    ASSERT_TRUE(run.ended_by_itself);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "PM_SCRIPT " + missing + ": cannot open the script: No such file or directory\n");
    EXPECT_EQ(run.out, "");
}

TEST_F(ScriptRun, ADumpThatCannotBeWrittenEndsTheRunNamingItsLine) {
    const std::string unwritable = path("no such dir/state.json");
    const std::string script = write_script("click 1\ndump \"" + unwritable + "\"\nclick 1\n");
    const ProbeRun run = run_probe(script);
    ASSERT_TRUE(run.ended_by_itself);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err,
              "PM_SCRIPT " + script + ":2: cannot write " + unwritable + ": No such file or directory\n");
    EXPECT_EQ(run.out.rfind("ready ", 0), 0u) << "the program ran up to the dump";
    EXPECT_EQ(run.out.find("quit"), std::string::npos);
}

}  // namespace
