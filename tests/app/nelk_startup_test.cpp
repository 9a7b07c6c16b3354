// The program's start-up, run as a user would see it: a copy of build/nelk in a folder of its
// own (the help library is looked for beside the executable, then in the working folder, which
// is the same one) on the headless display under a script. Without a usable help library it
// shows one "Help Creation Error" box and nothing else; Enter dismisses it and the main window
// comes, centred. Each way out of the main window ends the process with exit code 0.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "json_reader.h"
#include "nelk_run.h"
#include "support/png_screen.h"
#include "support/scripted_run.h"

namespace {

namespace fs = std::filesystem;
using nelk_json::JsonReader;
using nelk_json::JsonValue;
using nelk_test::child_with_id;
using nelk_test::number_of;
using nelk_test::Outcome;
using nelk_test::read_text;
using nelk_test::Rect;
using nelk_test::rect_of;
using test_support::read_png;
using test_support::Screen;

// How many pixels differ between two screens of the same size; -1 when the sizes differ.
long differing_pixels(const Screen& a, const Screen& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    long count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return count;
}

std::optional<JsonValue> read_dump(const fs::path& file) { return JsonReader::parse(read_text(file)); }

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

// The windows of the dump whose parent is `parent`, from the top down.
std::vector<const JsonValue*> children_of(const JsonValue& dump, std::int64_t parent) {
    std::vector<const JsonValue*> children;
    if (const JsonValue* windows = dump.find("windows")) {
        for (const JsonValue& window : windows->array) {
            if (number_of(window, "parent") == parent) children.push_back(&window);
        }
    }
    return children;
}

// The main window's frame as the dump shows it, or nullptr when it is not on the screen.
const JsonValue* main_frame(const JsonValue& dump) {
    const JsonValue* frame = child_with_id(dump, HWND_DESKTOP, 10004);
    const JsonValue* visible = frame != nullptr ? frame->find("visible") : nullptr;
    return visible != nullptr && visible->boolean ? frame : nullptr;
}

// The control `id` of the main window's client as the dump shows it, or nullptr.
const JsonValue* main_control(const JsonValue& dump, std::int64_t id) {
    const JsonValue* frame = main_frame(dump);
    const JsonValue* client =
        frame != nullptr ? child_with_id(dump, number_of(*frame, "hwnd"), FID_CLIENT) : nullptr;
    return client != nullptr ? child_with_id(dump, number_of(*client, "hwnd"), id) : nullptr;
}

// The centre of a window as a `move` step.
std::string move_to(const JsonValue& window) {
    const Rect rcl = rect_of(window);
    return "move " + std::to_string(rcl.x + rcl.cx / 2) + " " + std::to_string(rcl.y + rcl.cy / 2) + "\n";
}

// The main window as start-up leaves it: centred on the screen, active, with its action bar
// above the client, the client with its six controls, the entry field with the focus, listed in
// the switch list, its background painted in the dialog background colour.
void expect_main_window(const JsonValue& dump, const Screen& screen) {
    const JsonValue* frame = main_frame(dump);
    ASSERT_NE(frame, nullptr) << "no main window on the screen";
    EXPECT_EQ(text_of(*frame, "class"), "#1");
    EXPECT_EQ(text_of(*frame, "text"), "EXAMPLE of Flyhint with ZeQ");
    const std::int64_t hwndFrame = number_of(*frame, "hwnd");
    const Rect rclFrame = rect_of(*frame);
    ASSERT_FALSE(screen.pixels.empty()) << "no screenshot of the main window";
    EXPECT_EQ(rclFrame.x, (screen.width - rclFrame.cx) / 2) << "not centred across";
    EXPECT_EQ(rclFrame.y, (screen.height - rclFrame.cy) / 2) << "not centred up and down";
    EXPECT_EQ(number_of(dump, "active"), hwndFrame);

    const JsonValue* menu = child_with_id(dump, hwndFrame, FID_MENU);
    const JsonValue* client = child_with_id(dump, hwndFrame, FID_CLIENT);
    ASSERT_NE(menu, nullptr) << "no action bar";
    ASSERT_NE(client, nullptr) << "no client";
    EXPECT_TRUE(menu->find("visible")->boolean);
    EXPECT_TRUE(client->find("visible")->boolean);
    EXPECT_EQ(text_of(*client, "class"), "MainWindow");
    const Rect rclMenu = rect_of(*menu);
    const Rect rclClient = rect_of(*client);
    EXPECT_TRUE(rclFrame.contains(rclMenu));
    EXPECT_TRUE(rclFrame.contains(rclClient));
    EXPECT_GE(rclMenu.y, rclClient.y + rclClient.cy) << "the action bar is not above the client";

    // The controls of template 10004, by id: their class and text.
    const std::int64_t hwndClient = number_of(*client, "hwnd");
    const std::vector<std::tuple<std::int64_t, std::string, std::string>> expected = {
        {10005, "#3", ""}, {10023, "#3", ""},        {10024, "#3", ""},
        {10025, "#6", ""}, {10003, "#3", "~Dialog"}, {10022, "#3", "~Exit"}};
    ASSERT_EQ(children_of(dump, hwndClient).size(), expected.size());
    for (const auto& [id, cls, text] : expected) {
        const JsonValue* control = child_with_id(dump, hwndClient, id);
        ASSERT_NE(control, nullptr) << "no control " << id;
        EXPECT_EQ(text_of(*control, "class"), cls) << id;
        EXPECT_EQ(text_of(*control, "text"), text) << id;
        EXPECT_TRUE(control->find("visible")->boolean) << id;
        EXPECT_TRUE(rclClient.contains(rect_of(*control))) << id;
    }
    EXPECT_EQ(number_of(dump, "focus"), number_of(*child_with_id(dump, hwndClient, 10025), "hwnd"))
        << "the entry field does not have the focus";

    const JsonValue* switch_list = dump.find("switch_list");
    ASSERT_NE(switch_list, nullptr);
    ASSERT_EQ(switch_list->array.size(), 1u);
    const JsonValue& entry = switch_list->array.front();
    EXPECT_EQ(text_of(entry, "title"), "Nelk");
    EXPECT_EQ(number_of(entry, "hwnd"), hwndFrame);
    EXPECT_TRUE(entry.find("visible")->boolean);
    EXPECT_TRUE(entry.find("jumpable")->boolean);

    // Below the controls (the lowest stands 35 of the client's 89 dialog units up) the client
    // shows only its background: SYSCLR_DIALOGBACKGROUND, light grey in the platform's table.
    const std::int64_t x = rclClient.x + rclClient.cx / 2;
    const std::int64_t y = rclClient.y + 2;
    const std::size_t index = static_cast<std::size_t>((screen.height - 1 - y) * screen.width + x);
    ASSERT_LT(index, screen.pixels.size());
    EXPECT_EQ(screen.pixels[index], 0xCCCCCCu) << "the client's background at " << x << ", " << y;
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
        const std::string err = path("err.txt").string();
        const test_support::ScriptedRun ran = test_support::run_under_script(
            program.string(), std::move(args), path("script.pm").string(), "/dev/null", err, dir_.string());
        Outcome outcome;
        outcome.ended_by_itself = ran.ended_by_itself;
        outcome.exit_code = ran.exit_code;
        outcome.err = read_text(err);
        return outcome;
    }

    // Checks a dump and a shot taken while the start-up box was up: it must be the one
    // help-creation box with this text, alone on the screen.
    void expect_help_creation_box(const JsonValue& box, const Screen& screen, const char* text) const {
        // One window on the screen with its children: the box, captioned, with an OK button only.
        const std::vector<const JsonValue*> shown = visible_windows(box);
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
        const JsonValue* help = box.find("help");
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->array.size(), 1u) << "the failed help instance while its box is up";
        const JsonValue* switch_list = box.find("switch_list");
        ASSERT_NE(switch_list, nullptr);
        EXPECT_TRUE(switch_list->array.empty()) << "a main window was listed";

        // The text (painted, not a window text) and everything else on the screen: the same
        // pixels as the box made by hand with that text and caption.
        const Outcome probe = run(MESSAGE_BOX_PROBE, {text, "Help Creation Error"},
                                  "shot expected.png\n"
                                  "key Enter\n");
        ASSERT_TRUE(probe.ended_by_itself && probe.exit_code == 0) << probe.err;
        ASSERT_FALSE(screen.pixels.empty()) << "no screenshot while the box was up";
        EXPECT_EQ(differing_pixels(screen, read_png(path("expected.png"))), 0)
            << "the screen is not that of the box \"" << text << "\" alone";
    }

    // The program's start-up with the help library as it is in the folder now (one that the
    // help manager cannot use): the box, then after Enter the main window. The script then ends,
    // and so does the program.
    void expect_help_creation_box_then_main_window(const char* text) const {
        const Outcome nelk = run(path("nelk"), {},
                                 "dump box.json\n"
                                 "shot box.png\n"
                                 "key Enter\n"
                                 "dump main.json\n"
                                 "shot main.png\n");
        ASSERT_TRUE(nelk.ended_by_itself) << "the program did not end\n" << nelk.err;
        EXPECT_EQ(nelk.exit_code, 0) << nelk.err;

        const std::optional<JsonValue> box = read_dump(path("box.json"));
        ASSERT_TRUE(box) << "no dump while the box was up";
        expect_help_creation_box(*box, read_png(path("box.png")), text);

        const std::optional<JsonValue> main = read_dump(path("main.json"));
        ASSERT_TRUE(main) << "no dump after the box";
        expect_main_window(*main, read_png(path("main.png")));
        const JsonValue* help = main->find("help");
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->array.empty()) << "the failed help instance outlived its box";
    }

    // Runs the program without a help library, dismisses the box, checks that the main window
    // is up, then takes the steps: they must end the program by themselves, with exit code 0.
    // Had they not, the script's last step (a dump) would run and the script's end would stop
    // the program instead.
    void expect_steps_end_program(const std::string& steps) const {
        const Outcome nelk =
            run(path("nelk"), {}, "key Enter\ndump main.json\n" + steps + "dump after.json\n");
        ASSERT_TRUE(nelk.ended_by_itself) << "the program did not end\n" << nelk.err;
        EXPECT_EQ(nelk.exit_code, 0) << nelk.err;
        const std::optional<JsonValue> main = read_dump(path("main.json"));
        ASSERT_TRUE(main) << "no dump after the box";
        EXPECT_NE(main_frame(*main), nullptr) << "no main window before the steps";
        EXPECT_FALSE(fs::exists(path("after.json"))) << "still running after the steps\n"
                                                     << read_text(path("after.json"));
    }

    // The main window's layout without a help library: a dump after the box is dismissed.
    JsonValue layout() const {
        const Outcome nelk = run(path("nelk"), {}, "key Enter\ndump layout.json\n");
        EXPECT_TRUE(nelk.ended_by_itself && nelk.exit_code == 0) << nelk.err;
        return read_dump(path("layout.json")).value_or(JsonValue{});
    }

    // Compiles a help library beside the program with a panel of each id.
    void write_help_library(const std::vector<int>& panels) const {
        std::ofstream source(path("Nelk.ipf"), std::ios::binary);
        source << ":userdoc.\n";
        for (int panel : panels)
            source << ":h1 res=" << panel << ".Panel " << panel << "\n:i1.Panel " << panel << "\n:p.Help.\n";
        source << ":euserdoc.\n";
        source.close();
        const std::string compile =
            std::string(IPFC) + " -o " + path("Nelk.Hlp").string() + " " + path("Nelk.ipf").string();
        ASSERT_EQ(std::system(compile.c_str()), 0);
    }

    // What the help instance's viewer shows after the keys, with the help library as it is in
    // the folder now (one the help manager accepts): its page ("panel", "contents", "index",
    // "help for help", or "" for none) and, on a panel page, the panel. The program must still
    // be running then, with its one help instance.
    struct HelpShown {
        std::string page;
        std::int64_t panel = -1;
        bool operator==(const HelpShown&) const = default;
    };
    HelpShown help_after_keys(const std::string& keys) const {
        const Outcome nelk = run(path("nelk"), {}, keys + "dump help.json\n");
        EXPECT_TRUE(nelk.ended_by_itself && nelk.exit_code == 0) << nelk.err;
        const std::optional<JsonValue> dump = read_dump(path("help.json"));
        if (!dump) {
            ADD_FAILURE() << "the program ended before the dump";
            return {};
        }
        EXPECT_NE(main_frame(*dump), nullptr) << "no main window";
        const JsonValue* help = dump->find("help");
        if (help == nullptr || help->array.size() != 1) {
            ADD_FAILURE() << "not one help instance";
            return {};
        }
        const JsonValue& instance = help->array.front();
        HelpShown shown;
        if (const JsonValue* page = instance.find("page");
            page != nullptr && page->kind == JsonValue::Kind::string)
            shown.page = page->string;
        if (const JsonValue* panel = instance.find("panel");
            panel != nullptr && panel->kind == JsonValue::Kind::number)
            shown.panel = panel->integer();
        return shown;
    }
    std::optional<std::int64_t> panel_after_keys(const std::string& keys) const {
        const HelpShown shown = help_after_keys(keys);
        if (shown.page != "panel") return std::nullopt;
        return shown.panel;
    }

    fs::path dir_;
};

// A library that cannot be opened or read still gives a help instance, with the reason in its
// return code: start-up shows the box for that, ends the instance and goes on to the main window.
TEST_F(NelkStartup, WithoutHelpLibraryShowsHelpTerminatedThenMainWindow) {
    expect_help_creation_box_then_main_window("Help Terminated Due to Error");
}

TEST_F(NelkStartup, WithCorruptHelpLibraryShowsHelpTerminatedThenMainWindow) {
    std::ofstream(path("Nelk.Hlp"), std::ios::binary) << "IPF?\x01\x02";
    expect_help_creation_box_then_main_window("Help Terminated Due to Error");
}

// With a library the help manager accepts there is no box: the main window is up when the
// script's first step runs, served by the help instance.
TEST_F(NelkStartup, WithHelpLibraryShowsMainWindowAtOnce) {
    write_help_library({10000});
    const Outcome nelk = run(path("nelk"), {}, "dump start.json\nshot start.png\n");
    ASSERT_TRUE(nelk.ended_by_itself) << "the program did not end\n" << nelk.err;
    EXPECT_EQ(nelk.exit_code, 0) << nelk.err;
    const std::optional<JsonValue> start = read_dump(path("start.json"));
    ASSERT_TRUE(start) << "no dump at the first step";
    expect_main_window(*start, read_png(path("start.png")));
    const JsonValue* help = start->find("help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->array.size(), 1u);
}

// Without a display nothing runs: a script that was asked for is a failure (exit code 2, with
// why it was not run); the program alone ends with 0 after saying why it had no display.
TEST_F(NelkStartup, WithoutADisplayAScriptFailsAndTheProgramAloneEndsWithZero) {
    const struct {
        const char* display;  // the PM_DISPLAY setting, or nullptr for none
        std::string reason;
    } cases[] = {
        {"PM_DISPLAY=bogus", "PM_DISPLAY=bogus: unknown display; use PM_DISPLAY=sdl or PM_DISPLAY=headless"},
        {"PM_DISPLAY=Headless",
         "PM_DISPLAY=Headless: unknown display; use PM_DISPLAY=sdl or PM_DISPLAY=headless"},
        {"PM_DISPLAY=sdl",
         "PM_DISPLAY=sdl: cannot open an SDL2 window: DISPLAY and WAYLAND_DISPLAY are unset"},
        {nullptr, "no display reachable: set DISPLAY for a window, or PM_DISPLAY=headless"},
    };
    const std::string script = path("script.pm").string();
    std::ofstream(script, std::ios::binary) << "dump ran.json\n";
    const std::string err = path("err.txt").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display != nullptr ? c.display : "PM_DISPLAY unset");
        std::vector<std::string> no_display = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        no_display.push_back(c.display != nullptr ? c.display : "PM_DISPLAY");

        std::vector<std::string> scripted = no_display;
        scripted.push_back("PM_SCRIPT=" + script);
        const test_support::ScriptedRun with_script = test_support::run_with_environment(
            path("nelk").string(), {}, scripted, "/dev/null", err, dir_.string());
        ASSERT_TRUE(with_script.ended_by_itself);
        EXPECT_EQ(with_script.exit_code, 2);
        EXPECT_EQ(read_text(err), "PM_SCRIPT " + script + ": not run: " + c.reason + "\n");
        EXPECT_FALSE(fs::exists(path("ran.json")));

        no_display.push_back("PM_SCRIPT");
        const test_support::ScriptedRun alone = test_support::run_with_environment(
            path("nelk").string(), {}, no_display, "/dev/null", err, dir_.string());
        ASSERT_TRUE(alone.ended_by_itself);
        EXPECT_EQ(alone.exit_code, 0);
        EXPECT_EQ(read_text(err), c.reason + "\n");
    }
}

TEST_F(NelkStartup, F3EndsProgram) { expect_steps_end_program("key F3\n"); }

// The action bar with Alt, its "~File" pull-down, then its "~Exit" item by mnemonic.
TEST_F(NelkStartup, FileExitEndsProgram) { expect_steps_end_program("key Alt\nkey f\nkey e\n"); }

TEST_F(NelkStartup, ExitButtonEndsProgram) {
    const JsonValue main = layout();
    const JsonValue* button = main_control(main, 10022);
    ASSERT_NE(button, nullptr) << "no \"~Exit\" button";
    expect_steps_end_program(move_to(*button) + "click 1\n");
}

// Close from the system menu's accelerator: the frame's WM_CLOSE reaches the client.
TEST_F(NelkStartup, CloseEndsProgram) { expect_steps_end_program("key Alt+F4\n"); }

// Neither a picture button nor the entry field's keys end the program or open anything: the
// main window is still the only window on the screen afterwards.
TEST_F(NelkStartup, PictureButtonAndTypingChangeNothingElse) {
    const JsonValue before = layout();
    const JsonValue* button = main_control(before, 10005);
    ASSERT_NE(button, nullptr) << "no picture button";
    const Outcome nelk =
        run(path("nelk"), {}, "key Enter\ntype \"abc\"\n" + move_to(*button) + "click 1\ndump after.json\n");
    ASSERT_TRUE(nelk.ended_by_itself && nelk.exit_code == 0) << nelk.err;
    const std::optional<JsonValue> after = read_dump(path("after.json"));
    ASSERT_TRUE(after) << "the program ended before the dump";
    ASSERT_NE(main_frame(*after), nullptr);
    std::vector<std::string> top_level;
    for (const JsonValue* window : children_of(*after, HWND_DESKTOP)) {
        if (window->find("visible")->boolean) top_level.push_back(text_of(*window, "text"));
    }
    EXPECT_EQ(top_level, std::vector<std::string>{"EXAMPLE of Flyhint with ZeQ"});
    const JsonValue* entry = main_control(*after, 10025);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(text_of(*entry, "text"), "abc");
}

// Each command of the "~Help" pull-down, chosen by its mnemonic and by its accelerator, with a
// library that has the panels the program names: "~Extended help..." shows the general panel,
// "~Keys help..." the keys panel the client names, the others the viewer's own pages.
TEST_F(NelkStartup, HelpCommandsShowTheirPages) {
    write_help_library({9999, 10000, 10004});
    struct Command {
        const char* item;
        const char* accelerator;
        HelpShown shown;
    };
    const Command commands[] = {
        {"h", "Shift+F10", {"help for help", -1}},
        {"e", "F2", {"panel", 10000}},
        {"k", "F9", {"panel", 9999}},
        {"i", "F11", {"index", -1}},
        {"t", "Shift+F2", {"contents", -1}},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.accelerator);
        const HelpShown by_menu = help_after_keys(std::string("key Alt\nkey h\nkey ") + command.item + "\n");
        EXPECT_EQ(by_menu.page, command.shown.page) << "from the menu";
        EXPECT_EQ(by_menu.panel, command.shown.panel) << "from the menu";
        const HelpShown by_key = help_after_keys(std::string("key ") + command.accelerator + "\n");
        EXPECT_EQ(by_key.page, command.shown.page) << "by the accelerator";
        EXPECT_EQ(by_key.panel, command.shown.panel) << "by the accelerator";
    }
}

// The top-level windows on the screen, by their texts, from the top down.
std::vector<std::string> shown_top_level(const JsonValue& dump) {
    std::vector<std::string> texts;
    for (const JsonValue* window : children_of(dump, HWND_DESKTOP)) {
        if (window->find("visible")->boolean) texts.push_back(text_of(*window, "text"));
    }
    return texts;
}

// HMERR_NO_MEMORY from the help manager: the "Help Error" box over the main window, then, once
// it is dismissed, no help instance is left and every help command does nothing.
TEST_F(NelkStartup, HelpRunningOutOfMemoryEndsHelp) {
    write_help_library({9999, 10000, 10004});
    const Outcome nelk = run(path("nelk"), {},
                             "help_error 8199\ndump box.json\nkey Enter\n"
                             "key F1\nkey Shift+F10\nkey F2\nkey F9\nkey F11\nkey Shift+F2\n"
                             "key Alt\nkey h\nkey e\ndump after.json\n");
    ASSERT_TRUE(nelk.ended_by_itself && nelk.exit_code == 0) << nelk.err;
    const std::optional<JsonValue> box = read_dump(path("box.json"));
    const std::optional<JsonValue> after = read_dump(path("after.json"));
    ASSERT_TRUE(box && after) << "the program ended early";
    EXPECT_EQ(shown_top_level(*box), (std::vector<std::string>{"Help Error", "EXAMPLE of Flyhint with ZeQ"}));
    EXPECT_EQ(number_of(*children_of(*box, HWND_DESKTOP).front(), "owner"),
              number_of(*child_with_id(*box, number_of(*main_frame(*box), "hwnd"), FID_CLIENT), "hwnd"))
        << "the box is not owned by the client";
    EXPECT_EQ(box->find("help")->array.size(), 1u);
    EXPECT_TRUE(after->find("help")->array.empty()) << "the help instance outlived the error";
    EXPECT_EQ(shown_top_level(*after), std::vector<std::string>{"EXAMPLE of Flyhint with ZeQ"});
}

// Any other help error shows nothing and leaves help working.
TEST_F(NelkStartup, OtherHelpErrorsAreIgnored) {
    write_help_library({9999, 10000, 10004});
    for (const char* code : {"8198", "8200", "4102"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(panel_after_keys(std::string("help_error ") + code + "\nkey F2\n"), 10000);
        EXPECT_EQ(shown_top_level(read_dump(path("help.json")).value_or(JsonValue{})),
                  (std::vector<std::string>{"Nelk", "EXAMPLE of Flyhint with ZeQ"}));
    }
}

// F1: the help table has no item for the controls or the menu items, so the fall-back shows the
// frame's panel, 10004 for the main window, and the general panel in the "Text" dialog.
TEST_F(NelkStartup, TheHelpKeyShowsTheFramesPanel) {
    write_help_library({9999, 10000, 10004});
    EXPECT_EQ(panel_after_keys("key F1\n"), 10004) << "the entry field";
    EXPECT_EQ(panel_after_keys("key Alt\nkey h\nkey F1\n"), 10004) << "a Help menu item";
    EXPECT_EQ(panel_after_keys("key Alt+d\nkey F1\n"), 10000) << "the Text dialog";
}

// When the keys help fails (the library lacks its panel), "~Keys help..." shows the general one.
TEST_F(NelkStartup, KeysHelpFallsBackToGeneralPanel) {
    write_help_library({10000, 10004});
    EXPECT_EQ(panel_after_keys("key F9\n"), 10000);
}

// Without a help instance every help command does nothing: no window opens and the program goes
// on.
TEST_F(NelkStartup, WithoutHelpTheHelpCommandsDoNothing) {
    const Outcome nelk = run(path("nelk"), {},
                             "key Enter\nkey Shift+F10\nkey F2\nkey F9\nkey F11\nkey Shift+F2\n"
                             "dump after.json\n");
    ASSERT_TRUE(nelk.ended_by_itself && nelk.exit_code == 0) << nelk.err;
    const std::optional<JsonValue> after = read_dump(path("after.json"));
    ASSERT_TRUE(after) << "the program ended before the dump";
    ASSERT_NE(main_frame(*after), nullptr);
    std::size_t shown = 0;
    for (const JsonValue* window : children_of(*after, HWND_DESKTOP))
        shown += window->find("visible")->boolean ? 1 : 0;
    EXPECT_EQ(shown, 1u) << read_text(path("after.json"));
}

// The "Text" dialog, run from the main window without a help library.

// The top-level frame with this id, shown, or nullptr.
const JsonValue* shown_frame(const JsonValue& dump, std::int64_t id) {
    const JsonValue* frame = child_with_id(dump, HWND_DESKTOP, id);
    return frame != nullptr && frame->find("visible")->boolean ? frame : nullptr;
}

// The windows of a dump in the frame `hwnd`: the frame and its descendants, and the pull-downs
// its menus own.
std::vector<std::int64_t> windows_of_frame(const JsonValue& dump, std::int64_t hwnd) {
    std::vector<std::int64_t> found = {hwnd};
    for (std::size_t i = 0; i < found.size(); ++i) {
        for (const JsonValue& window : dump.find("windows")->array) {
            const bool below = number_of(window, "parent") == found[i];
            const bool pull_down = number_of(window, "parent") == HWND_DESKTOP &&
                                   number_of(window, "owner") == found[i] && found[i] != hwnd;
            if (below || pull_down) found.push_back(number_of(window, "hwnd"));
        }
    }
    return found;
}

class NelkTextDialog : public NelkStartup {
  protected:
    // Runs the program: Enter dismisses the help box, then `steps`; returns the dump `name`.
    JsonValue dump_after(const std::string& steps, const char* name) const {
        const Outcome nelk = run(path("nelk"), {}, "key Enter\n" + steps);
        EXPECT_TRUE(nelk.ended_by_itself && nelk.exit_code == 0) << nelk.err;
        const std::optional<JsonValue> dump = read_dump(path(name));
        EXPECT_TRUE(dump) << "no " << name;
        return dump.value_or(JsonValue{});
    }

    // The height of the system menu's pull-down of the frame `hwndFrame` when it is open.
    static std::int64_t sysmenu_height(const JsonValue& dump, std::int64_t hwndFrame) {
        const JsonValue* sysmenu = child_with_id(dump, hwndFrame, FID_SYSMENU);
        if (sysmenu == nullptr) return -1;
        for (const JsonValue* window : children_of(dump, HWND_DESKTOP)) {
            if (number_of(*window, "id") == SC_SYSMENU &&
                number_of(*window, "owner") == number_of(*sysmenu, "hwnd") &&
                window->find("visible")->boolean) {
                return rect_of(*window).cy;
            }
        }
        return -1;
    }
};

// "~Dialog", by its mnemonic or by a click, opens the dialog over the main window: active,
// centred on the screen, "~Return" alone in its client with the focus.
TEST_F(NelkTextDialog, OpensCentredWithReturnFocused) {
    const JsonValue main = layout();
    const JsonValue* dialogButton = main_control(main, 10003);
    ASSERT_NE(dialogButton, nullptr) << "no \"~Dialog\" button";

    for (const std::string& open : {std::string("key Alt+d\n"), move_to(*dialogButton) + "click 1\n"}) {
        SCOPED_TRACE(open);
        const JsonValue dump = dump_after(open + "dump dialog.json\nshot dialog.png\n", "dialog.json");
        const Screen screen = read_png(path("dialog.png"));
        ASSERT_FALSE(screen.pixels.empty());
        const JsonValue* frame = shown_frame(dump, 10027);
        ASSERT_NE(frame, nullptr) << "no dialog on the screen";
        EXPECT_EQ(frame, &dump.find("windows")->array.front()) << "the dialog is not on top";
        EXPECT_EQ(text_of(*frame, "text"), "Text");
        EXPECT_NE(main_frame(dump), nullptr) << "the main window is gone";
        const std::int64_t hwndFrame = number_of(*frame, "hwnd");
        EXPECT_EQ(number_of(dump, "active"), hwndFrame);
        const Rect rclFrame = rect_of(*frame);
        EXPECT_EQ(rclFrame.x, (screen.width - rclFrame.cx) / 2) << "not centred across";
        EXPECT_EQ(rclFrame.y, (screen.height - rclFrame.cy) / 2) << "not centred up and down";

        const JsonValue* client = child_with_id(dump, hwndFrame, FID_CLIENT);
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(text_of(*client, "class"), "DialogBox1");
        EXPECT_TRUE(client->find("visible")->boolean);
        const std::vector<const JsonValue*> controls = children_of(dump, number_of(*client, "hwnd"));
        ASSERT_EQ(controls.size(), 1u);
        EXPECT_EQ(number_of(*controls.front(), "id"), 10031);
        EXPECT_EQ(text_of(*controls.front(), "text"), "~Return");
        EXPECT_TRUE(rect_of(*client).contains(rect_of(*controls.front())));
        EXPECT_EQ(number_of(dump, "focus"), number_of(*controls.front(), "hwnd"))
            << "\"~Return\" is not focused";
    }
}

// The dialog's system menu keeps Move and Close only. Its pull-down is two lines high; the main
// window's, untrimmed, has eight lines and two 6-pixel separators: the same line height L and
// border B solve both.
TEST_F(NelkTextDialog, SystemMenuHasMoveAndCloseOnly) {
    const JsonValue main = dump_after("key Alt+Space\ndump sysmenu.json\n", "sysmenu.json");
    ASSERT_NE(main_frame(main), nullptr);
    const std::int64_t mainHeight = sysmenu_height(main, number_of(*main_frame(main), "hwnd"));
    const JsonValue dialog = dump_after("key Alt+d\nkey Alt+Space\ndump sysmenu.json\n", "sysmenu.json");
    const JsonValue* frame = shown_frame(dialog, 10027);
    ASSERT_NE(frame, nullptr);
    const std::int64_t dialogHeight = sysmenu_height(dialog, number_of(*frame, "hwnd"));
    ASSERT_GT(mainHeight, 0) << "the main window's system menu did not open";
    ASSERT_GT(dialogHeight, 0) << "the dialog's system menu did not open";

    const std::int64_t sixLines = mainHeight - dialogHeight - 2 * 6;
    ASSERT_GT(sixLines, 0);
    EXPECT_EQ(sixLines % 6, 0) << mainHeight << " against " << dialogHeight;
    const std::int64_t line = sixLines / 6;
    const std::int64_t twoBorders = dialogHeight - 2 * line;
    EXPECT_TRUE(twoBorders >= 0 && twoBorders % 2 == 0 && twoBorders < line)
        << "the dialog's pull-down is not two lines high: " << dialogHeight << ", line " << line;
}

// While the dialog runs, a click on the main window's "~Exit" is refused with a beep: the dialog
// stays on top and active and the program goes on. Each way of ending the dialog then removes
// all its windows and gives the main window back, active and working: F3 ends the program by
// itself.
TEST_F(NelkTextDialog, RefusesMainWindowAndEndsEachWay) {
    const JsonValue main = layout();
    ASSERT_NE(main_frame(main), nullptr);
    const std::int64_t hwndMain = number_of(*main_frame(main), "hwnd");
    const JsonValue* mainClient = child_with_id(main, hwndMain, FID_CLIENT);
    ASSERT_NE(mainClient, nullptr);
    const JsonValue* exitButton = child_with_id(main, number_of(*mainClient, "hwnd"), 10022);
    ASSERT_NE(exitButton, nullptr);
    const JsonValue opened = dump_after("key Alt+d\ndump dialog.json\n", "dialog.json");
    const JsonValue* frame = shown_frame(opened, 10027);
    ASSERT_NE(frame, nullptr);
    const JsonValue* client = child_with_id(opened, number_of(*frame, "hwnd"), FID_CLIENT);
    ASSERT_NE(client, nullptr);
    const JsonValue* returnButton = child_with_id(opened, number_of(*client, "hwnd"), 10031);
    ASSERT_NE(returnButton, nullptr);

    const std::vector<std::pair<const char*, std::string>> endings = {
        {"click on ~Return", move_to(*returnButton) + "click 1\n"},
        {"Alt+F4", "key Alt+F4\n"},
        {"Close in the system menu", "key Alt+Space\nkey c\n"},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        const Outcome nelk =
            run(path("nelk"), {},
                "key Enter\nkey Alt+d\ndump open.json\n" + move_to(*exitButton) +
                    "click 1\ndump refused.json\n" + end + "dump after.json\nkey F3\ndump unended.json\n");
        ASSERT_TRUE(nelk.ended_by_itself) << nelk.err;
        EXPECT_EQ(nelk.exit_code, 0) << nelk.err;
        const std::optional<JsonValue> open = read_dump(path("open.json"));
        const std::optional<JsonValue> refused = read_dump(path("refused.json"));
        const std::optional<JsonValue> after = read_dump(path("after.json"));
        ASSERT_TRUE(open && refused && after) << "the program ended early";

        const JsonValue* dialog = shown_frame(*refused, 10027);
        ASSERT_NE(dialog, nullptr) << "the click on the main window ended the dialog";
        const std::int64_t hwndDialog = number_of(*dialog, "hwnd");
        EXPECT_EQ(dialog, &refused->find("windows")->array.front()) << "the dialog is not on top";
        EXPECT_EQ(number_of(*refused, "active"), hwndDialog);
        EXPECT_EQ(number_of(*refused, "focus"), number_of(*open, "focus")) << "the click moved the focus";
        EXPECT_EQ(number_of(*refused, "alarms"), number_of(*open, "alarms") + 1) << "no beep";

        EXPECT_EQ(number_of(*after, "active"), hwndMain);
        EXPECT_EQ(number_of(*after, "sysmodal"), 0);
        std::vector<std::int64_t> left;
        for (std::int64_t hwnd : windows_of_frame(*open, hwndDialog)) {
            for (const JsonValue& window : after->find("windows")->array) {
                if (number_of(window, "hwnd") == hwnd) left.push_back(hwnd);
            }
        }
        EXPECT_GT(windows_of_frame(*open, hwndDialog).size(), 3u);
        EXPECT_TRUE(left.empty()) << left.size() << " of the dialog's windows are left";
        EXPECT_FALSE(fs::exists(path("unended.json"))) << "F3 did not end the program";
        fs::remove(path("unended.json"));
    }
}

// While the dialog runs, the main window's keys do nothing: F3 (its accelerator for Exit) does
// not end the program, and neither the typing nor Alt+e (its "~Exit" mnemonic) reaches it; the
// dialog keeps the focus. After the run the main window's entry field is as it was.
TEST_F(NelkTextDialog, MainWindowKeysDoNothingWhileItRuns) {
    const JsonValue during = dump_after(
        "key Alt+d\nkey F3\nkey Alt+e\ntype \"abc\"\ndump during.json\n"
        "key Alt+F4\ndump after.json\n",
        "during.json");
    const JsonValue* dialog = shown_frame(during, 10027);
    ASSERT_NE(dialog, nullptr) << "the dialog ended";
    const JsonValue* returnButton = child_with_id(
        during, number_of(*child_with_id(during, number_of(*dialog, "hwnd"), FID_CLIENT), "hwnd"), 10031);
    ASSERT_NE(returnButton, nullptr);
    EXPECT_EQ(number_of(during, "focus"), number_of(*returnButton, "hwnd"));
    const std::optional<JsonValue> after = read_dump(path("after.json"));
    ASSERT_TRUE(after) << "the program ended";
    ASSERT_NE(main_control(*after, 10025), nullptr);
    EXPECT_EQ(text_of(*main_control(*after, 10025), "text"), "");
}

// Quick help works over both windows while the dialog runs: resting on a control of the main
// window or on "~Return" shows the pop-up below the pointer, each with its own description (of
// its own width); over the dialog's background it hides. The pointer reaches "~Return" over the
// dialog's background, as a hand on the mouse takes it.
TEST_F(NelkTextDialog, QuickHelpWorksOverBothWindowsWhileItRuns) {
    const JsonValue opened = dump_after("key Alt+d\ndump dialog.json\n", "dialog.json");
    const JsonValue* mainButton = main_control(opened, 10005);
    const JsonValue* dialog = shown_frame(opened, 10027);
    ASSERT_TRUE(mainButton != nullptr && dialog != nullptr);
    const JsonValue* client = child_with_id(opened, number_of(*dialog, "hwnd"), FID_CLIENT);
    ASSERT_NE(client, nullptr);
    const JsonValue* returnButton = child_with_id(opened, number_of(*client, "hwnd"), 10031);
    ASSERT_NE(returnButton, nullptr);
    const Rect rclClient = rect_of(*client);
    const std::string overBackground =
        "move " + std::to_string(rclClient.x + 3) + " " + std::to_string(rclClient.y + 3) + "\n";

    const Outcome nelk = run(path("nelk"), {},
                             "key Enter\nkey Alt+d\n" + move_to(*mainButton) + "wait 1000\ndump main.json\n" +
                                 overBackground + move_to(*returnButton) + "wait 1000\ndump return.json\n" +
                                 overBackground + "wait 1000\ndump background.json\n");
    ASSERT_TRUE(nelk.ended_by_itself && nelk.exit_code == 0) << nelk.err;
    const auto popup = [this](const char* name) -> std::optional<Rect> {
        const std::optional<JsonValue> dump = read_dump(path(name));
        if (!dump) return std::nullopt;
        EXPECT_NE(shown_frame(*dump, 10027), nullptr) << name << ": the dialog ended";
        for (const JsonValue* window : visible_windows(*dump)) {
            if (text_of(*window, "class") == "QuickHelp") return rect_of(*window);
        }
        return std::nullopt;
    };
    const std::optional<Rect> overMain = popup("main.json");
    const std::optional<Rect> overReturn = popup("return.json");
    ASSERT_TRUE(overMain) << "no pop-up over the main window's control";
    ASSERT_TRUE(overReturn) << "no pop-up over \"~Return\"";
    EXPECT_FALSE(popup("background.json")) << "a pop-up over the dialog's background";
    const Rect rclMain = rect_of(*mainButton);
    const Rect rclReturn = rect_of(*returnButton);
    EXPECT_LT(overMain->y + overMain->cy, rclMain.y + rclMain.cy / 2)
        << "the pop-up is not below the pointer";
    EXPECT_LT(overReturn->y + overReturn->cy, rclReturn.y + rclReturn.cy / 2);
    EXPECT_NE(overMain->cx, overReturn->cx) << "the same description over both";
}

// The main window's controls where a dump shows them: each one's rectangle relative to the
// client's lower-left corner, and the client's size.
struct Layout {
    Rect client;
    std::vector<Rect> controls;  // in the template's order
};

Layout layout_of(const JsonValue& dump) {
    Layout layout;
    const JsonValue* frame = main_frame(dump);
    if (frame == nullptr) return layout;
    const JsonValue* client = child_with_id(dump, number_of(*frame, "hwnd"), FID_CLIENT);
    if (client == nullptr) return layout;
    layout.client = rect_of(*client);
    for (const std::int64_t id : {10005, 10023, 10024, 10025, 10003, 10022}) {
        const JsonValue* control = child_with_id(dump, number_of(*client, "hwnd"), id);
        if (control == nullptr) return Layout{};
        Rect rcl = rect_of(*control);
        rcl.x -= layout.client.x;
        rcl.y -= layout.client.y;
        layout.controls.push_back(rcl);
    }
    return layout;
}

// Dragging the main window's lower-right corner with the mouse makes it larger, and its controls
// keep their places and sizes in proportion to the client (within a pixel of rounding). After
// minimising and restoring it, the controls are back where they were (within rounding).
TEST_F(NelkStartup, ResizingTheMainWindowKeepsItsLayout) {
    const JsonValue before = layout();
    const JsonValue* frame = main_frame(before);
    ASSERT_NE(frame, nullptr);
    const Rect rclFrame = rect_of(*frame);
    const std::int64_t xCorner = rclFrame.x + rclFrame.cx - 2;
    const std::int64_t yCorner = rclFrame.y + 2;
    const std::string drag = "move " + std::to_string(xCorner) + " " + std::to_string(yCorner) +
                             "\ndown 1\nmove " + std::to_string(xCorner + 200) + " " +
                             std::to_string(yCorner - 100) + "\nup 1\n";
    const Outcome nelk = run(path("nelk"), {},
                             "key Enter\n" + drag + "dump resized.json\nshot resized.png\n" +
                                 "key Alt+F9\ndump minimised.json\nkey Alt+F5\ndump restored.json\n");
    ASSERT_TRUE(nelk.ended_by_itself && nelk.exit_code == 0) << nelk.err;
    const std::optional<JsonValue> resized = read_dump(path("resized.json"));
    const std::optional<JsonValue> restored = read_dump(path("restored.json"));
    ASSERT_TRUE(resized && restored) << "the program ended early";

    const Layout start = layout_of(before);
    const Layout large = layout_of(*resized);
    const Layout back = layout_of(*restored);
    ASSERT_EQ(start.controls.size(), 6u);
    ASSERT_EQ(large.controls.size(), 6u);
    ASSERT_EQ(back.controls.size(), 6u);
    EXPECT_EQ(large.client.cx, start.client.cx + 200) << "the drag did not widen the window";
    EXPECT_EQ(large.client.cy, start.client.cy + 100) << "the drag did not heighten the window";
    const auto scaled = [](std::int64_t value, std::int64_t from, std::int64_t to) {
        return (value * (to + 1) + from / 2) / (from + 1);
    };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Rect& a = start.controls[i];
        const Rect& b = large.controls[i];
        EXPECT_NEAR(b.x, scaled(a.x, start.client.cx, large.client.cx), 1);
        EXPECT_NEAR(b.cx, scaled(a.cx, start.client.cx, large.client.cx), 1);
        EXPECT_NEAR(b.y, scaled(a.y, start.client.cy, large.client.cy), 1);
        EXPECT_NEAR(b.cy, scaled(a.cy, start.client.cy, large.client.cy), 1);
        const Rect& c = back.controls[i];
        EXPECT_NEAR(c.x, b.x, 2);
        EXPECT_NEAR(c.y, b.y, 2);
        EXPECT_NEAR(c.cx, b.cx, 2);
        EXPECT_NEAR(c.cy, b.cy, 2);
    }
    EXPECT_EQ(back.client.cx, large.client.cx);
    EXPECT_EQ(back.client.cy, large.client.cy);
}

}  // namespace
