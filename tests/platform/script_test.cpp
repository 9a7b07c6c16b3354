// The PM_SCRIPT language: good lines and the steps they make, bad lines and the errors that
// name them, what each step does in turn, and reading script files.
#include "automation/script.h"

#include <gtest/gtest.h>
#include <pm/pm.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "automation/script_driver.h"
#include "core/clock.h"
#include "core/display.h"
#include "support/platform_fixture.h"

namespace {

using pm::automation::Action;
using pm::automation::kAltKey;
using pm::automation::kCtrlKey;
using pm::automation::kShiftKey;
using pm::automation::parse_script;
using pm::automation::Step;
using pm::automation::StepKind;
using pm::input::Key;

// Fills in only what a move uses and leaves the other fields at their defaults, as the builders
// below do for their kinds. The tests compare whole steps with ==, so a parser that leaves a stray
// value in a compared field its kind does not use fails too. The line number is also left alone;
// the test that compares sets it.
Step move(LONG x, LONG y) {
    Step step;
    step.kind = StepKind::move;
    step.x = x;
    step.y = y;
    return step;
}

Step button(StepKind kind, int number) {
    Step step;
    step.kind = kind;
    step.button = number;
    return step;
}

// The order of the modifiers counts, because vectors compare element by element: "Ctrl+Shift+Home"
// and "Shift+Ctrl+Home" are different steps. The order later decides which key goes down first.
Step key(std::vector<Key> modifiers, Key pressed) {
    Step step;
    step.kind = StepKind::key;
    step.modifiers = std::move(modifiers);
    step.key = pressed;
    return step;
}

// Serves the kinds that carry a string: the characters of a type step, after its escapes are
// resolved, and the file name of a shot or dump, without its quotes.
Step with_text(StepKind kind, std::string text) {
    Step step;
    step.kind = kind;
    step.text = std::move(text);
    return step;
}

Step wait(std::uint32_t ms) {
    Step step;
    step.kind = StepKind::wait;
    step.ms = ms;
    return step;
}

Step help_error(ULONG code) {
    Step step;
    step.kind = StepKind::help_error;
    step.code = code;
    return step;
}

// Makes the "got" and "want" text of a failed comparison. A key prints as virtual key/scan
// code/character, with the scan code cast to int so that it shows as a number even if its type is
// a character type.
std::string describe(const Step& step) {
    std::ostringstream out;
    const auto key_text = [&out](const Key& k) {
        out << ' ' << k.virtual_key << '/' << static_cast<int>(k.scan_code) << '/' << k.character;
    };
    out << "kind " << static_cast<int>(step.kind) << " line " << step.line << " x " << step.x << " y "
        << step.y << " button " << step.button << " ms " << step.ms << " text \"" << step.text
        << "\" modifiers";
    for (const Key& k : step.modifiers) key_text(k);
    out << " key";
    key_text(step.key);
    return out.str();
}

// The three values of a key are its virtual key, scan code and character. These keys are shared
// because they are reached in two ways: by name in a key step, and from a tab, newline or space
// inside the text of a type step.
constexpr Key kTab{VK_TAB, 0x0F, 0x09};
constexpr Key kEnter{VK_NEWLINE, 0x1C, 0x0D};
constexpr Key kSpace{VK_SPACE, 0x39, 0x20};

// A script of one line and the step it must give, with the step's line number still unset.
struct GoodLine {
    std::string line;
    Step step;
};

TEST(ScriptParse, GoodLinesMakeTheirSteps) {
    // Some cases fix rules that are easy to break. Leading zeros stay decimal, so 007 is 7. Key
    // and modifier names ignore case, but a single character keeps its own: "A" and "d" arrive as
    // written. Shift+Tab turns into VK_BACKTAB with no character, yet keeps the Shift modifier. A
    // '+' in last place can be the key itself, as in "Ctrl++", and a modifier in last place is the
    // pressed key, so "Ctrl+Alt" is Alt with Ctrl held. A # inside quotes is text, outside them a
    // comment.
    const GoodLine cases[] = {
        {"move 10 20", move(10, 20)},
        {"move -32768 32767", move(-32768, 32767)},
        {"move 007 0", move(7, 0)},
        {"  move\t1   2  # to the corner", move(1, 2)},
        {"move 1 2#a comment right after", move(1, 2)},
        {"down 1", button(StepKind::down, 1)},
        {"up 3", button(StepKind::up, 3)},
        {"click 2", button(StepKind::click, 2)},
        {"dblclick 1", button(StepKind::dblclick, 1)},
        {"key Tab", key({}, kTab)},
        {"key tab", key({}, kTab)},
        {"key Esc", key({}, {VK_ESC, 0x01, 0x1B})},
        {"key Enter", key({}, kEnter)},
        {"key Backspace", key({}, {VK_BACKSPACE, 0x0E, 0x08})},
        {"key Delete", key({}, {VK_DELETE, 0x69, 0})},
        {"key Home", key({}, {VK_HOME, 0x60, 0})},
        {"key End", key({}, {VK_END, 0x65, 0})},
        {"key PageUp", key({}, {VK_PAGEUP, 0x62, 0})},
        {"key PageDown", key({}, {VK_PAGEDOWN, 0x67, 0})},
        {"key Left", key({}, {VK_LEFT, 0x63, 0})},
        {"key Right", key({}, {VK_RIGHT, 0x64, 0})},
        {"key Up", key({}, {VK_UP, 0x61, 0})},
        {"key Down", key({}, {VK_DOWN, 0x66, 0})},
        {"key Space", key({}, kSpace)},
        {"key Insert", key({}, {VK_INSERT, 0x68, 0})},
        {"key F1", key({}, {VK_F1, 0x3B, 0})},
        {"key F10", key({}, {VK_F10, 0x44, 0})},
        {"key F11", key({}, {VK_F11, 0x57, 0})},
        {"key F12", key({}, {VK_F12, 0x58, 0})},
        {"key Shift+F10", key({kShiftKey}, {VK_F10, 0x44, 0})},
        {"key Shift+Tab", key({kShiftKey}, {VK_BACKTAB, 0x0F, 0})},
        {"key Alt+d", key({kAltKey}, {0, 0x20, 'd'})},
        {"key Alt+F4", key({kAltKey}, {VK_F4, 0x3E, 0})},
        {"key Ctrl+Shift+Home", key({kCtrlKey, kShiftKey}, {VK_HOME, 0x60, 0})},
        {"key SHIFT+ctrl+x", key({kShiftKey, kCtrlKey}, {0, 0x2D, 'x'})},
        {"key Ctrl++", key({kCtrlKey}, {0, 0x0D, '+'})},
        {"key +", key({}, {0, 0x0D, '+'})},
        {"key A", key({}, {0, 0x1E, 'A'})},
        {"key 1", key({}, {0, 0x02, '1'})},
        {"key ?", key({}, {0, 0x35, '?'})},
        {"key Alt", key({}, kAltKey)},
        {"key Ctrl+Alt", key({kCtrlKey}, kAltKey)},
        {"type \"Hello, world\"", with_text(StepKind::type, "Hello, world")},
        {"type \"say \\\"hi\\\" \\\\ \\n\\t\\x82\\xfF\"",
         with_text(StepKind::type, "say \"hi\" \\ \n\t\x82\xff")},
        {"type \"\"", with_text(StepKind::type, "")},
        {"type \"# not a comment\" # a comment", with_text(StepKind::type, "# not a comment")},
        {"wait 0", wait(0)},
        {"wait 800", wait(800)},
        {"wait 86400000", wait(86'400'000)},
        {"help_error 8199", help_error(HMERR_NO_MEMORY)},
        {"help_error 4294967295", help_error(0xFFFFFFFF)},
        {"shot out.png", with_text(StepKind::shot, "out.png")},
        {"shot \"with space.png\"", with_text(StepKind::shot, "with space.png")},
        {"shot /tmp/a/b.PNG", with_text(StepKind::shot, "/tmp/a/b.PNG")},
        {"dump state.json # after the click", with_text(StepKind::dump, "state.json")},
        {"dump \"d\\\\q.json\"", with_text(StepKind::dump, "d\\q.json")},
    };
    for (const GoodLine& c : cases) {
        const auto parsed = parse_script(c.line, "t.pm");
        // These two checks are ASSERTs because steps[0] is read below: with an empty list that
        // would be undefined behaviour. A failure here ends the test, so the cases after it do not
        // run.
        ASSERT_TRUE(parsed.ok()) << c.line << ": " << parsed.error;
        ASSERT_EQ(parsed.script.steps.size(), 1u) << c.line;
        Step expected = c.step;
        expected.line = 1;
        EXPECT_EQ(parsed.script.steps[0], expected)
            << c.line << "\n got " << describe(parsed.script.steps[0]) << "\nwant " << describe(expected);
    }
}

TEST(ScriptParse, CommentsBlankLinesAndLineEndsKeepLineNumbers) {
    const std::string text =
        "# a script\n"
        "\n"
        "move 1 2\r\n"
        "   \t  \n"
        "   # indented comment\n"
        "click 1 # comment\n"
        "wait 5";  // no newline at the end
    const auto parsed = parse_script(text, "t.pm");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.script.steps.size(), 3u);
    EXPECT_EQ(parsed.script.steps[0].line, 3);
    EXPECT_EQ(parsed.script.steps[0].kind, StepKind::move);
    EXPECT_EQ(parsed.script.steps[1].line, 6);
    EXPECT_EQ(parsed.script.steps[1].kind, StepKind::click);
    EXPECT_EQ(parsed.script.steps[2].line, 7);
    EXPECT_EQ(parsed.script.steps[2].ms, 5u);
    EXPECT_EQ(parsed.script.name, "t.pm");

    // A script without steps is a good one: no error and an empty list, also when its only line is
    // a bare CR LF.
    for (const char* empty : {"", "\n\n\n", "# only a comment", "\r\n"}) {
        const auto nothing = parse_script(empty, "t.pm");
        EXPECT_TRUE(nothing.ok()) << nothing.error;
        EXPECT_TRUE(nothing.script.steps.empty());
    }
}

// The error is kept without its "PM_SCRIPT file:line: " start, which the loop adds, since each bad
// line is put at the same place in a script.
struct BadLine {
    std::string line;
    std::string error;
};

TEST(ScriptParse, BadLinesAreErrorsNamingTheLine) {
    // The line is too long only because of its trailing blanks: 8 bytes of a good move and 4096
    // spaces make 4104. The limit therefore covers the raw line, not just the part that has
    // meaning.
    const std::string long_line = "move 1 2" + std::string(pm::automation::kMaxLineBytes, ' ');
    // The texts are compared exactly, so a reworded message must be changed here too. Words quoted
    // in an error have their quotes, backslashes, control bytes and high bytes written as \xHH, so
    // a"b" shows as a\x22b\x22. The NUL cases give their length (9 and 10 bytes), because a string
    // made from a plain literal would end at the NUL. A CR is part of the line end only right
    // before the newline; in the middle of a line it is a control byte.
    const BadLine cases[] = {
        {"jump 1 2",
         "unknown step \"jump\" (the steps are move, down, up, click, dblclick, key, type, wait, shot, "
         "dump, help_error)"},
        {"Move 1 2",
         "unknown step \"Move\" (the steps are move, down, up, click, dblclick, key, type, wait, shot, "
         "dump, help_error)"},
        {"\"move\" 1 2", "a step starts with its name, not with quoted text"},
        {"move 1", "move takes two whole numbers: move X Y"},
        {"move 1 2 3", "move takes two whole numbers: move X Y"},
        {"move \"1\" 2", "move takes two whole numbers: move X Y"},
        {"move a 2", "move: \"a\" is not a whole number"},
        {"move 1 -", "move: \"-\" is not a whole number"},
        {"move +5 2", "move: \"+5\" is not a whole number"},
        {"move 0x10 2", "move: \"0x10\" is not a whole number"},
        {"move 1.5 2", "move: \"1.5\" is not a whole number"},
        {"move 1 32768", "move: \"32768\" is out of range (-32768 to 32767)"},
        {"move -32769 1", "move: \"-32769\" is out of range (-32768 to 32767)"},
        {"move 99999999999999999999999999 1",
         "move: \"99999999999999999999999999\" is out of range (-32768 to 32767)"},
        {"click", "click takes a button number, 1 to 3: click N"},
        {"click 1 2", "click takes a button number, 1 to 3: click N"},
        {"click 0", "click: button \"0\" is out of range (1 to 3)"},
        {"down 4", "down: button \"4\" is out of range (1 to 3)"},
        {"up left", "up: button \"left\" is not a whole number"},
        {"dblclick -1", "dblclick: button \"-1\" is out of range (1 to 3)"},
        {"key", "key takes one key, with any modifiers joined by '+': key NAME, key Shift+F10"},
        {"key Tab Tab", "key takes one key, with any modifiers joined by '+': key NAME, key Shift+F10"},
        {"key Foo",
         "key: unknown key \"Foo\" (a name such as Tab, Esc, Enter, F1 to F12, Left, or one printable "
         "character)"},
        {"key F13",
         "key: unknown key \"F13\" (a name such as Tab, Esc, Enter, F1 to F12, Left, or one printable "
         "character)"},
        {"key Shift+", "key: \"Shift+\" has an empty part"},
        {"key +a", "key: \"+a\" has an empty part"},
        {"key ++", "key: \"++\" has an empty part"},
        {"key Ctrl++Alt+x", "key: \"Ctrl++Alt+x\" has an empty part"},
        {"key Meta+a", "key: \"Meta\" is not a modifier (Shift, Ctrl, Alt)"},
        {"key Shift+Shift+a", "key: \"Shift\" is named twice"},
        {"key Alt+alt", "key: \"alt\" is named twice"},
        {"key \"a\"", "key takes one key, with any modifiers joined by '+': key NAME, key Shift+F10"},
        {"type abc", "type takes one quoted text: type \"text\""},
        {"type", "type takes one quoted text: type \"text\""},
        {"type \"a\" \"b\"", "type takes one quoted text: type \"text\""},
        {"type \"abc", "missing closing quote"},
        {"type \"abc\\", "missing closing quote"},
        {"type \"a\"b", "text right after the closing quote: \"b\""},
        {"type a\"b\"", "a quote inside a word: \"a\\x22b\\x22\""},
        {"type \"a\\qb\"", "unknown escape \"\\x5Cq\" (the escapes are \\\" \\\\ \\n \\t \\xHH)"},
        {"type \"\\x4\"", "\\x needs two hexadecimal digits"},
        {"type \"\\xg0\"", "\\x needs two hexadecimal digits"},
        {"type \"\\x00\"", "\\x00 is not a character"},
        {"type \"caf\xc3\xa9\"",
         "type: a byte above 0x7F in the text (write code page 850 characters as \\xHH)"},
        {"type \"a\tb\"", "a tab in quoted text (write \\t)"},
        {"wait", "wait takes a time in milliseconds: wait MS"},
        {"wait -1", "wait: \"-1\" is out of range (0 to 86400000)"},
        {"wait 86400001", "wait: \"86400001\" is out of range (0 to 86400000)"},
        {"wait 1s", "wait: \"1s\" is not a whole number"},
        {"help_error", "help_error takes an error code as a whole number: help_error CODE"},
        {"help_error 0x2007", "help_error: \"0x2007\" is not a whole number"},
        {"help_error 4294967296", "help_error: \"4294967296\" is out of range (0 to 4294967295)"},
        {"shot", "shot takes one file name ending in .png: shot FILE.png"},
        {"shot a.png b.png", "shot takes one file name ending in .png: shot FILE.png"},
        {"shot a.json", "shot: \"a.json\" does not end in .png"},
        {"shot .png", "shot: \".png\" does not end in .png"},
        {"dump a.png", "dump: \"a.png\" does not end in .json"},
        {"dump \"a\\nb.json\"", "dump: a control character in the file name"},
        {std::string("move 1 2\0", 9), "a NUL byte in the line"},
        {std::string("type \"a\0b\"", 10), "a NUL byte in the line"},
        {"move\x01 1 2", "a control byte \"\\x01\" in the line"},
        {"move 1 2\x7f", "a control byte \"\\x7F\" in the line"},
        {"move 1 2\rclick 1", "a control byte \"\\x0D\" in the line"},
        {long_line, "the line is longer than 4096 bytes"},
        {"\xff\xfe",
         "unknown step \"\\xFF\\xFE\" (the steps are move, down, up, click, dblclick, key, type, wait, shot, "
         "dump, help_error)"},
    };
    for (const BadLine& c : cases) {
        // Two good lines before it: the error names line 3, and no step survives.
        const auto parsed = parse_script("move 1 2\n# comment\n" + c.line + "\nclick 1\n", "dir/t.pm");
        EXPECT_FALSE(parsed.ok()) << c.line;
        EXPECT_EQ(parsed.error, "PM_SCRIPT dir/t.pm:3: " + c.error) << c.line;
        EXPECT_TRUE(parsed.script.steps.empty()) << c.line;
    }
}

TEST(ScriptParse, LongTextsAndWordsAreShortenedInErrors) {
    // The unknown word has 110 characters, and the error keeps the first 40: the 10 of
    // "frobnicate" and 30 of the x's, then three dots.
    const auto parsed = parse_script("frobnicate" + std::string(100, 'x'), "t.pm");
    EXPECT_EQ(parsed.error,
              "PM_SCRIPT t.pm:1: unknown step \"frobnicate" + std::string(30, 'x') +
                  "...\" (the steps are move, down, up, click, dblclick, key, type, wait, shot, dump, "
                  "help_error)");
    // A line of exactly the longest length is still read.
    const auto longest =
        parse_script("move 1 2 #" + std::string(pm::automation::kMaxLineBytes - 10, '#'), "t.pm");
    // "move 1 2 #" is 10 bytes, so 4086 more make exactly 4096. The limit is inclusive; a check
    // with >= in place of > would fail here.
    EXPECT_TRUE(longest.ok()) << longest.error;
}

TEST(ScriptParse, TheFirstBadLineIsTheOneNamed) {
    const auto parsed = parse_script("click 1\nclick 9\njump\n", "t.pm");
    EXPECT_EQ(parsed.error, "PM_SCRIPT t.pm:2: click: button \"9\" is out of range (1 to 3)");
}

// Like the step builders, these set the kind and the one value it needs and leave the rest at the
// defaults, so that == on whole actions also notices stray values.
Action press(int n) {
    Action a;
    a.kind = Action::Kind::press;
    a.button = n;
    return a;
}
Action release(int n) {
    Action a;
    a.kind = Action::Kind::release;
    a.button = n;
    return a;
}
Action down(Key k) {
    Action a;
    a.kind = Action::Kind::key_down;
    a.key = k;
    return a;
}
Action up(Key k) {
    Action a;
    a.kind = Action::Kind::key_up;
    a.key = k;
    return a;
}

// One line and everything its step does, in order. An empty list means that the step has nothing
// to do.
struct Expansion {
    std::string line;
    std::vector<Action> actions;
};

TEST(ScriptActions, StepsBecomeTheirPressesAndReleasesInOrder) {
    constexpr Key kHome{VK_HOME, 0x60, 0};
    constexpr Key kA{0, 0x1E, 'a'};
    constexpr Key kB{0, 0x30, 'B'};
    // The kind is not set here, so this expectation relies on a new Action being a pointer move by
    // default. Changing that default breaks the "move" case below.
    Action to{};
    to.at = POINTL{-3, 700};
    Action pause{};
    pause.kind = Action::Kind::wait;
    pause.ms = 250;
    Action shot{};
    shot.kind = Action::Kind::shot;
    shot.file = "s.png";
    Action dump{};
    dump.kind = Action::Kind::dump;
    dump.file = "d.json";
    // Modifiers go down in the order written and come up in reverse, around the key: Ctrl, Shift,
    // Home down, then Home, Shift, Ctrl up. Typed text gives a down and an up for each character,
    // so "a B\n\t" makes ten actions. The capital B is sent as its character, with no Shift around
    // it. The byte 0x82 goes out with the character alone, its virtual key and scan code both 0.
    const Expansion cases[] = {
        {"move -3 700", {to}},
        {"down 2", {press(2)}},
        {"up 2", {release(2)}},
        {"click 3", {press(3), release(3)}},
        {"dblclick 1", {press(1), release(1), press(1), release(1)}},
        {"key Home", {down(kHome), up(kHome)}},
        {"key Ctrl+Shift+Home",
         {down(kCtrlKey), down(kShiftKey), down(kHome), up(kHome), up(kShiftKey), up(kCtrlKey)}},
        {"type \"a B\\n\\t\"",
         {down(kA), up(kA), down(kSpace), up(kSpace), down(kB), up(kB), down(kEnter), up(kEnter), down(kTab),
          up(kTab)}},
        {"type \"\\x82\"", {down({0, 0, 0x82}), up({0, 0, 0x82})}},
        {"type \"\"", {}},
        {"wait 250", {pause}},
        {"shot s.png", {shot}},
        {"dump d.json", {dump}},
    };
    for (const Expansion& c : cases) {
        const auto parsed = parse_script(c.line, "t.pm");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        // at() throws when there is no step, which gtest reports as a failure, where [] would read
        // past the end of the vector.
        EXPECT_EQ(pm::automation::actions_of(parsed.script.steps.at(0)), c.actions) << c.line;
    }
}

// A display that is not the headless one, to see scripts refused there.
class HostDisplay final : public pm::core::Display {
  public:
    // The refusal message quotes this name, so the test of it expects "the sdl display". No SDL is
    // used: the other members return fixed values or do nothing.
    const char* name() const override { return "sdl"; }
    int width() const override { return 1024; }
    int height() const override { return 768; }
    bool headless() const override { return false; }
    void present(const pm::core::Frame&, std::span<const pm::core::DeviceRect>) override {}
    int event_fd() const override { return -1; }
    bool pump() override { return true; }
    void beep(unsigned) override {}
};

// Gives each test a new directory of its own under /tmp and clears it away afterwards, so tests
// that run side by side cannot meet on a file name such as "good.pm".
class ScriptFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the six X's, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/script_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The files go first because rmdir removes only an empty directory. A name written more
        // than once is listed more than once; its later removals fail, and that is ignored.
        for (const std::string& file : files_) std::remove(file.c_str());
        rmdir(dir_.c_str());
    }
    // Binary mode keeps CR and LF bytes as given. The stream is a temporary that is closed at the
    // end of its statement, so the text is handed to the system before the path is returned.
    // Writing the same name again replaces the old content.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        files_.push_back(path);
        return path;
    }
    std::string dir_;
    std::vector<std::string> files_;
};

// Every step of a file, as a reader gives them; the reader's error after the last.
std::vector<Step> steps_of(const std::string& path, std::string& error) {
    pm::automation::ScriptReader reader(path);
    std::vector<Step> steps;
    // next() returns false both at the end of the file and at an error, so the loop alone cannot
    // tell them apart. The error is read after it: empty means that the end was reached.
    for (Step step; reader.next(step);) steps.push_back(step);
    error = reader.error();
    return steps;
}

TEST_F(ScriptFile, ReadsAFileAndNamesItInErrors) {
    const std::string good = write("good.pm", "move 5 6\nclick 1\n");
    std::string error;
    const std::vector<Step> steps = steps_of(good, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].kind, StepKind::click);
    EXPECT_EQ(pm::automation::check_script(good), "");

    const std::string bad = write("bad.pm", "move 5 6\nclick 1\nwait forever\n");
    const std::string expected = "PM_SCRIPT " + bad + ":3: wait: \"forever\" is not a whole number";
    EXPECT_EQ(pm::automation::check_script(bad), expected);
    EXPECT_EQ(steps_of(bad, error).size(), 2u);
    EXPECT_EQ(error, expected);
}

TEST_F(ScriptFile, MissingAndUnreadableFilesAreErrors) {
    const std::string missing = dir_ + "/missing.pm";
    EXPECT_EQ(pm::automation::check_script(missing),
              "PM_SCRIPT " + missing + ": cannot open the script: No such file or directory");
    // On Linux a directory can be opened for reading and fails only at the first read, so this
    // case reaches the read error, while the missing file above stops at the open.
    EXPECT_EQ(pm::automation::check_script(dir_),
              "PM_SCRIPT " + dir_ + ": cannot read the script: Is a directory");
}

// The reader takes a file through a buffer of its own: the longest line allowed, and one byte
// more, wherever they fall against the buffer's edges, read as a whole file read at once does.
TEST_F(ScriptFile, LinesAcrossTheReadersBufferReadAsInOnePiece) {
    const std::string longest = "move 1 2 #" + std::string(pm::automation::kMaxLineBytes - 10, '#');
    // Each count is the offset at which the long line starts, as that many newlines come before
    // it. Most lie near 65536 and 131072: from 65535 - 4096 = 61439 a 4096-byte line ends just
    // short of 65536 with its newline as the last byte before it, from 65530 the line is split
    // after 6 bytes, and from 65536 it starts right on the edge.
    for (const std::size_t before : {0u, 1u, 60000u, 65535u - 4096u, 65530u, 65536u, 131071u}) {
        for (const std::string& line : {longest, longest + "#", longest + "\r"}) {
            const std::string text = std::string(before, '\n') + line + "\nclick 1\r\nwait 5";
            const std::string path = write("edge.pm", text);
            const auto whole = parse_script(text, path);
            std::string error;
            const std::vector<Step> steps = steps_of(path, error);
            // The expected result is not spelled out: parse_script on the same text decides
            // whether a line is accepted and what the error says, line number included.
            EXPECT_EQ(error, whole.error) << before << " lines before one of " << line.size() << " bytes";
            // After an error parse_script has no steps, while a reader may have given some, so the
            // reader's steps count only when it ended without one.
            EXPECT_EQ(error.empty() ? steps : std::vector<Step>(), whole.script.steps) << before;
        }
    }
}

// A script longer than the reader's buffer many times over (here 18 MB) is read to its end, and
// only an error stops it.
TEST_F(ScriptFile, AScriptOfAnyLengthIsReadToItsEnd) {
    constexpr int kMoves = 2000000;
    std::string text;
    for (int i = 0; i < kMoves; ++i) text += "move 1 2\n";
    const std::string path = write("long.pm", text + "click 3\n");
    EXPECT_EQ(pm::automation::check_script(path), "");
    std::string error;
    const std::vector<Step> steps = steps_of(path, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(steps.size(), kMoves + 1u);
    EXPECT_EQ(steps.back().kind, StepKind::click);
    EXPECT_EQ(steps.back().line, kMoves + 1);

    const std::string bad = write("long_bad.pm", text + "click 4\n");
    // Only the start of the error is compared: the file, the line number after two million good
    // lines, and the step's name. The rest of the wording is covered by the table of bad lines.
    EXPECT_TRUE(pm::automation::check_script(bad).starts_with("PM_SCRIPT " + bad + ":" +
                                                              std::to_string(kMoves + 1) + ": click"))
        << pm::automation::check_script(bad);
}

TEST_F(ScriptFile, ScriptsRunOnlyOnTheHeadlessDisplay) {
    // The script itself is good, so the display is the only possible reason for the error.
    const std::string good = write("good.pm", "click 1\n");
    EXPECT_EQ(pm::automation::check_script_for(HostDisplay(), good),
              "PM_SCRIPT " + good +
                  ": scripts run only on the headless display (PM_DISPLAY=headless), not on the sdl "
                  "display");
}

MRESULT timer_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class ScriptWait : public test_support::PlatformTest {};

// What the clock must show after each turn of a driver that runs "wait 1000" beside timers of 300
// and 700 ms.
struct WaitCase {
    bool take_timers;                         // does the program take its WM_TIMERs between turns?
    std::vector<std::int64_t> clock_at_turn;  // ms after the wait started, after each turn
};

// A wait steps the virtual clock to each timer deadline on its way, so the program sees every
// tick; a timer its thread leaves due (a filtered loop, say) does not hold the wait up.
TEST_F(ScriptWait, StepsTheClockToEachTimerDeadlineOnTheWay) {
    using pm::core::Clock;
    // The exact times below hold only on the virtual clock, which moves when it is told to. On a
    // real clock they would depend on the speed of the machine.
    ASSERT_EQ(Clock::mode(), pm::core::ClockMode::virtual_time);
    ASSERT_TRUE(WinRegisterClass(hab, "ScriptWaitTest", timer_window_proc, 0, 0));
    // Timers taken: timer 1 is due at 300, 600 and 900, timer 2 at 700, and the wait ends at 1000,
    // which makes five turns. Timers left: timer 1 stays due from 300 on and gives no new
    // deadline, so the next stops are 700 for timer 2 and then 1000.
    const WaitCase cases[] = {
        {true, {300, 600, 700, 900, 1000}},
        {false, {300, 700, 1000}},
    };
    for (const WaitCase& c : cases) {
        // Each case has its own window and timers, started at the clock's present time, so the
        // ticks left over from one case do not reach the next.
        const HWND window = create_window(HWND_DESKTOP, "ScriptWaitTest");
        ASSERT_NE(WinStartTimer(hab, window, 1, 300), 0u);
        ASSERT_NE(WinStartTimer(hab, window, 2, 700), 0u);
        char path[] = "/tmp/script_wait.XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "wait 1000\n", 10), 10);
        // The file is complete and closed before the driver is given its path. The count of 10
        // above is the length of "wait 1000" with its newline.
        close(fd);
        pm::automation::ScriptDriver driver(path);
        const auto start = Clock::now();
        std::vector<std::int64_t> turns;
        // The longest case needs five turns. The cap of 20 makes a driver that never finishes fail
        // the comparison below and not hang the test.
        for (int turn = 0; turn < 20 && !driver.finished(); ++turn) {
            EXPECT_TRUE(driver.run_next());
            turns.push_back(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
            QMSG qmsg;
            // The time was noted before this, so taking the ticks belongs to the gap between two
            // turns. take_timers is tested first, so in the other case no message is even looked
            // at and the timers stay due.
            while (c.take_timers && WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE))
                WinDispatchMsg(hab, &qmsg);
        }
        EXPECT_EQ(turns, c.clock_at_turn) << (c.take_timers ? "taking timers" : "leaving timers due");
        WinDestroyWindow(window);
        std::remove(path);
    }
}

}  // namespace
