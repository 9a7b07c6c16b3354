// Bad scripts: each gives one message with file, line and column, and the tool exits 1 leaving
// its output as it was. Outputs it cannot write, inputs it must not write over and named files
// that are not regular files are errors too.
#include <gtest/gtest.h>
#include <pm/resources.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "compile_support.h"
#include "diagnostics.h"

namespace {

// Checks what the compiler says about faulty scripts and how the command-line tool behaves when it
// cannot finish. The scripts in the table are compiled in memory, one test a row, and the message
// of the thrown CompileError is held against the expected one. Two builders make scripts that nest
// to a chosen depth: the table goes just past a limit, the Limits test just up to it, and a Tool
// test far beyond. Apart from one that calls the compiler directly, the Tool tests run the real
// program through a shell in a directory of their own, and look at its exit status, its output and
// the files left behind.
struct BadScript {
    const char* name;
    rc_test::Files files;
    const char* message;  // the whole message, "file:line:column: error: ..." up to its end or a cut
};

// A case shows as its name in the test log, not as its bytes.
void PrintTo(const BadScript& script, std::ostream* out) { *out << script.name; }

// One byte more than a string table can hold: a string's length byte counts the NUL too, so 255
// characters would need the value 256. The table below reads this string while it is itself being
// initialized, so the definition has to stay above it.
const std::string kLong(255, 'x');

// "MENU" with an id written inside `depth` copies of `open` (and as many `close`), then BEGIN END.
std::string nested_menu(int depth, const std::string& open, const std::string& close = "") {
    // The id starts at column 6, after "MENU ", so with one-character openers the n-th stands at
    // column 5 + n. The first one past the limit of 256 is the 257th, at column 262, which is
    // where the expected messages point.
    std::string id;
    for (int i = 0; i < depth; ++i) id += open;
    id += "7";
    for (int i = 0; i < depth; ++i) id += close;
    return "MENU " + id + " BEGIN END";
}

// #define lines A0 to A`levels`, each Ak standing for `body` with A(k-1) in place of "@", then a
// MENU whose id is A`levels`: "@" nests the names, "@ | @" doubles the tokens at every level.
std::string define_chain(int levels, const std::string& body) {
    const auto name = [](int k) { return std::string("A").append(std::to_string(k)); };
    std::string script = "#define A0 7\n";
    for (int k = 1; k <= levels; ++k) {
        std::string replacement = body;
        // Ends because the names put in hold no "@" themselves. With the body "@ | @" and k = 1
        // the line becomes "#define A1 A0 | A0".
        for (std::size_t at; (at = replacement.find('@')) != std::string::npos;)
            replacement.replace(at, 1, name(k - 1));
        script += "#define " + name(k) + " " + replacement + "\n";
    }
    return script + "MENU " + name(levels) + " BEGIN END";
}

const char* const kRowTooShort = "static char *b[] = {\n\"2 2 1 1\",\n\". c #000000\",\n\".\",\n\"..\"};";

// Positions name the file at fault, so an error in an image or an include carries that file's
// name. A macro's faulty text is reported where it is used: "ID" becomes "1 +" and the error falls
// on the BEGIN after it, in main.rc. When the script ends too early, the position is that of its
// last token, such as the 1 at 2:15 in "missing END". A duplicate is reported at the second
// definition and names the first.
const BadScript kBadScripts[] = {
    {"unknown keyword",
     {{"main.rc", "MENU 1 BEGIN END\n  FOO 1"}},
     "main.rc:2:3: error: unknown keyword 'FOO'"},
    {"unknown window keyword",
     {{"main.rc", "DLGTEMPLATE 1 BEGIN BUTTON \"a\" END"}},
     "main.rc:1:21: error: unknown keyword 'BUTTON': expected a window statement"},
    {"bad number",
     {{"main.rc", "MENU 1 BEGIN MENUITEM \"a\", 12z END"}},
     "main.rc:1:28: error: bad number '12z'"},
    {"bad octal", {{"main.rc", "MENU 09 BEGIN END"}}, "main.rc:1:6: error: bad number '09'"},
    {"unknown name",
     {{"main.rc", "MENU 1 BEGIN MENUITEM \"a\", 2, MIS_TXT END"}},
     "main.rc:1:31: error: unknown name 'MIS_TXT'"},
    {"id out of range",
     {{"main.rc", "MENU 65536 BEGIN END"}},
     "main.rc:1:6: error: expected a resource id from 0 to 65535"},
    {"duplicate id",
     {{"main.rc", "MENU 1 BEGIN END\nMENU 1 BEGIN END"}},
     "main.rc:2:1: error: duplicate RT_MENU resource 1; the first is at main.rc:1:1"},
    {"duplicate string",
     {{"main.rc", "STRINGTABLE BEGIN 5, \"a\" END\nSTRINGTABLE BEGIN 5, \"b\" END"}},
     "main.rc:2:19: error: duplicate string 5; the first is at main.rc:1:19"},
    {"missing include",
     {{"main.rc", "\n#include \"nope.h\""}},
     "main.rc:2:10: error: cannot find include file 'nope.h'"},
    {"missing image",
     {{"main.rc", "BITMAP 1 \"nope.xpm\""}},
     "main.rc:1:10: error: cannot find file 'nope.xpm'"},
    {"bad XPM row",
     {{"main.rc", "BITMAP 1 \"b.xpm\""}, {"b.xpm", kRowTooShort}},
     "b.xpm:4:1: error: XPM row: expected 2 pixels, found 1"},
    {"XPM pixel without colour",
     {{"main.rc", "POINTER 1 \"b.xpm\""}, {"b.xpm", "{\"2 1 1 1\", \". c None\", \".q\"}"}},
     "b.xpm:1:27: error: XPM row: pixel character without a colour line"},
    {"XPM of 17 colours",
     {{"main.rc", "BITMAP 1 \"b.xpm\""},
      {"b.xpm",
       "{\"1 1 17 1\",\"a c #000000\",\"b c #000000\",\"c c #000000\",\"d c #000000\",\"e c #000000\","
       "\"f c #000000\",\"g c #000000\",\"h c #000000\",\"i c #000000\",\"j c #000000\",\"k c #000000\","
       "\"l c #000000\",\"m c #000000\",\"n c #000000\",\"o c #000000\",\"p c #000000\",\n\"q c "
       "#000000\",\"a\"}"}},
     "b.xpm:2:1: error: XPM: more than 16 colours"},
    {"transparent bitmap",
     {{"main.rc", "BITMAP 1 \"b.xpm\""}, {"b.xpm", "{\"1 1 1 1\",\n\". c None\", \".\"}"}},
     "b.xpm:2:1: error: a bitmap has no transparent pixels"},
    {"string too long",
     {{"main.rc", "STRINGTABLE BEGIN 1, \"" + kLong + "\" END"}},
     "main.rc:1:22: error: string of 255 bytes is too long"},
    {"character outside code page 850",
     {{"main.rc", "STRINGTABLE BEGIN 1, \"ab\xE2\x82\xAC\" END"}},
     "main.rc:1:25: error: character not in code page 850"},
    {"NUL byte inside a string",
     {{"main.rc", std::string("STRINGTABLE BEGIN 1, \"a\0b\" END", 29)}},
     "main.rc:1:24: error: a NUL character cannot stand inside a string"},
    {"overlong UTF-8 in a string",
     {{"main.rc", "STRINGTABLE BEGIN 1, \"a\xC0\xAF\" END"}},
     "main.rc:1:24: error: malformed UTF-8: an overlong form"},
    {"cut-short UTF-8 in an included comment",
     {{"main.rc", "#include \"ids.h\""}, {"ids.h", "// caf\xC3\n#define ID 1\n"}},
     "ids.h:1:7: error: malformed UTF-8: a sequence cut short"},
    {"string not closed",
     {{"main.rc", "STRINGTABLE BEGIN\n 1, \"abc\nEND"}},
     "main.rc:2:5: error: string not closed"},
    {"missing END",
     {{"main.rc", "MENU 1 BEGIN\nMENUITEM \"a\", 1\n"}},
     "main.rc:2:15: error: expected MENUITEM, SUBMENU or END"},
    {"missing comma",
     {{"main.rc", "ACCELTABLE 1 BEGIN VK_F1 2 END"}},
     "main.rc:1:26: error: expected ',' after the key"},
    {"bad accelerator option",
     {{"main.rc", "ACCELTABLE 1 BEGIN VK_F1, 2, SHIFTED END"}},
     "main.rc:1:30: error: expected an accelerator option"},
    {"ifdef not closed", {{"main.rc", "#ifndef X\n#define X\n"}}, "main.rc:1:2: error: #ifdef not closed"},
    {"macro with parameters",
     {{"main.rc", "#define F(x) x"}},
     "main.rc:1:10: error: macros with parameters are not supported"},
    {"broken define from an include",
     {{"main.rc", "#include \"ids.h\"\nMENU ID BEGIN END"}, {"ids.h", "#define ID 1 +\n"}},
     "main.rc:2:9: error: unknown name 'BEGIN'"},
    {"two top windows",
     {{"main.rc", "DLGTEMPLATE 1 BEGIN\nLTEXT \"a\", 1, 0, 0, 1, 1\nLTEXT \"b\", 2, 0, 0, 1, 1\nEND"}},
     "main.rc:3:1: error: expected END: a dialog template holds one top window"},
    {"parentheses nested too deeply",
     {{"main.rc", nested_menu(257, "(", ")")}},
     "main.rc:1:262: error: expression nested too deeply: more than 256 parentheses and unary operators "
     "inside each other"},
    {"complements nested too deeply",
     {{"main.rc", nested_menu(257, "~")}},
     "main.rc:1:262: error: expression nested too deeply"},
    {"negations nested too deeply",
     {{"main.rc", nested_menu(257, "-")}},
     "main.rc:1:262: error: expression nested too deeply"},
    {"operators and parentheses nested too deeply together",
     {{"main.rc", nested_menu(86, "~(~", ")")}},
     "main.rc:1:262: error: expression nested too deeply"},
    {"define names nested too deeply",
     {{"main.rc", define_chain(256, "@")}},
     "main.rc:258:6: error: #define names nested too deeply: replacing 'A256' goes through more than 256 "
     "names"},
    {"define names doubling 40 times",
     {{"main.rc", define_chain(40, "@ | @")}},
     "main.rc:42:6: error: #define names give too many tokens: replacing 'A40' takes the script past "
     "1000000"},
    {"help subitem of the wrong size",
     {{"main.rc", "HELPSUBTABLE 1 BEGIN HELPSUBITEM 1, 2, 3 END"}},
     "main.rc:1:34: error: expected 2 words in this item (SUBITEMSIZE), found 3"},
};

class BadScripts : public testing::TestWithParam<BadScript> {};

TEST_P(BadScripts, ReportFileLineAndColumn) {
    // Only as many characters as the row gives are compared, so a row may stop before the end of a
    // long message. A message shorter than the row still fails, since substr then returns less
    // than expected.
    const BadScript& bad = GetParam();
    try {
        rc_test::compile(bad.files);
        // FAIL returns from the test body instead of throwing, so the handler below sees nothing
        // but errors of the compiler.
        FAIL() << "compiled without an error";
    } catch (const rc::CompileError& error) {
        EXPECT_EQ(error.message().substr(0, std::string(bad.message).size()), bad.message) << error.message();
    }
}

// GoogleTest accepts only letters, digits and underscores in the name of a test, and the names
// must differ. "bad XPM row" becomes "bad_XPM_row", so two rows whose names differ only in spaces
// or punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Compiler, BadScripts, testing::ValuesIn(kBadScripts), [](const auto& test) {
    std::string name = test.param.name;
    for (char& c : name) {
        // The cast is needed because isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

// Nesting up to each limit compiles, and gives the id written at its heart.
TEST(Limits, NestingUpToEachLimitCompiles) {
    // The counts are chosen so that the id is still 7. An even number of complements or negations
    // cancels out: 256 of either, or the 170 complements in 85 copies of "~(~". Those copies nest
    // 255 deep, and one more would make 258. A chain of 255 levels replaces 256 names, A255 down
    // to A0. Doubling 17 times gives 131072 sevens joined by 131071 bars, below the limit of
    // 1000000 tokens, and 7 | 7 is 7.
    const std::pair<const char*, std::string> scripts[] = {
        {"256 parentheses", nested_menu(256, "(", ")")},
        {"256 complements", nested_menu(256, "~")},
        {"256 negations", nested_menu(256, "-")},
        {"255 complements and parentheses", nested_menu(85, "~(~", ")")},
        {"256 names inside each other", define_chain(255, "@")},
        {"names doubling 17 times", define_chain(17, "@ | @")},
    };
    for (const auto& [name, script] : scripts) {
        // Caught inside the loop, so that one script that fails to compile does not keep the
        // others from being tried.
        try {
            EXPECT_FALSE(rc_test::resource(rc_test::compile(script), RT_MENU, 7).empty()) << name;
        } catch (const rc::CompileError& error) {
            ADD_FAILURE() << name << ": " << error.message();
        }
    }
}

// Runs the tool; its exit status, with standard error in *output.
int run_tool(const std::string& arguments, std::string* output) {
    // The shell sends standard error into the same pipe as standard output, so *output holds both,
    // and the tests of --dump read their listing from it. The shell also splits the arguments at
    // spaces, so the paths given must not contain any.
    const std::string command = std::string(RC_TOOL) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[256];
    // Callers use one string for several runs, so the text of the run before has to go first.
    output->clear();
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) *output += buffer;
    // The pipe has been read to its end by now, so the tool cannot be stuck writing to it. pclose
    // gives a wait status, not an exit code. A tool killed by a signal shows as -1 or as the
    // shell's 128 plus the signal number, and so is not mistaken for the status 1 of a reported
    // error.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives a test an empty directory for its scripts and outputs, and removes it with its contents
// afterwards. Some tests count the entries in it to find temporary files left behind, so nothing
// else may be put there.
class Tool : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name together keep tests that run at the same time in
        // separate processes out of each other's directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("rc_tool_test_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Replaces a file that exists already and returns its full path, ready for a command line. A
    // folder within name must have been made before.
    std::string write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the tool starts.
        std::ofstream(path) << text;
        return path.string();
    }
    // A file that cannot be opened reads as an empty string, so comparing with a text that is not
    // empty also shows that the file is there.
    static std::string text_of(const std::string& path) {
        std::ifstream file(path);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    std::filesystem::path dir_;
};

TEST_F(Tool, ErrorExitsOneAndLeavesNoOutput) {
    const std::string script = write("bad.rc", "MENU 1 BEGIN\n  MENUITEM \"a\", 1, 2, 3, 4\nEND");
    const std::string out = (dir_ / "bad.res").string();
    std::string output;
    EXPECT_EQ(run_tool("-o " + out + " " + script, &output), 1);
    EXPECT_EQ(output, script + ":2:24: error: expected MENUITEM, SUBMENU or END\n");
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1) << "only the script is left";

    // The second run starts with an output already in place. It must come through unchanged, which
    // a tool that opened its output before compiling would not manage.
    write("bad.res", "an older file");
    EXPECT_EQ(run_tool("-o " + out + " " + script, &output), 1);
    EXPECT_EQ(text_of(out), "an older file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2) << "no temporary file";
}

// Every output that cannot be written is an error naming it, with exit status 1, and an input is
// never written over: compiling to the script itself, embedding into the resource file itself.
TEST_F(Tool, OutputsThatCannotBeWrittenAreErrors) {
    const std::string script = write("good.rc", "STRINGTABLE BEGIN 1, \"a\" END");
    const std::string res = (dir_ / "good.res").string();
    std::string output;
    // An ASSERT, because the cases below need a good resource file both as input and as an output
    // to be refused.
    ASSERT_EQ(run_tool("-o " + res + " " + script, &output), 0) << output;
    std::filesystem::create_directory(dir_ / "folder");
    const std::string folder = (dir_ / "folder").string();
    struct Case {
        std::string arguments;
        std::string message;
    };
    // -o takes the output first and the script after it, while --embed takes the resource file
    // first and the output last. In the last two cases both are the same path.
    const Case cases[] = {
        {"-o " + folder + " " + script, folder + ": error: cannot write the file: Is a directory\n"},
        {"--embed " + res + " " + folder, folder + ": error: cannot write the file: Is a directory\n"},
        {"-o " + script + " " + script, script + ": error: the output is the input file " + script + "\n"},
        {"--embed " + res + " " + res, res + ": error: the output is the input file " + res + "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run_tool(c.arguments, &output), 1) << c.arguments;
        EXPECT_EQ(output, c.message) << c.arguments;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // Dumping the file proves that it still reads as resources after the refused --embed onto
    // itself.
    EXPECT_EQ(run_tool("--dump " + res, &output), 0) << "the resource file is kept";
    EXPECT_EQ(text_of(script), "STRINGTABLE BEGIN 1, \"a\" END");
    // The three entries are the script, the resource file and the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3) << "no temporary file";
}

TEST_F(Tool, EmbedRefusesAFileThatIsNotResources) {
    // The first four bytes are not "NRES", so the input is refused, and the check below finds that
    // no source file was begun.
    const std::string junk = write("junk.res", "not resources");
    const std::string source = (dir_ / "junk.cpp").string();
    std::string output;
    EXPECT_EQ(run_tool("--embed " + junk + " " + source, &output), 1);
    EXPECT_EQ(output, junk + ": error: not a resource file: expected \"NRES\"\n");
    EXPECT_FALSE(std::filesystem::exists(source));
}

// An include or an image that names a folder or a FIFO says so, instead of "cannot find", and
// the FIFO is not waited on.
TEST_F(Tool, NamedFilesThatAreNotRegularFilesAreRefused) {
    std::filesystem::create_directory(dir_ / "folder");
    // Opening a FIFO to read waits until someone opens it to write, and nobody does here. A
    // compiler that opened the file before looking at its kind would hang this test instead of
    // failing it.
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* script;
        std::string message;  // after "main.rc:1:"
    };
    // The 10 is the column of the opening quote, which is the same after "#include " and after
    // "BITMAP 1 ".
    const Case cases[] = {
        {"#include \"folder\"",
         "10: error: include file 'folder' is not a regular file: " + (dir_ / "folder").string()},
        {"#include \"fifo\"",
         "10: error: include file 'fifo' is not a regular file: " + (dir_ / "fifo").string()},
        {"BITMAP 1 \"fifo\"", "10: error: file 'fifo' is not a regular file: " + (dir_ / "fifo").string()},
    };
    for (const Case& c : cases) {
        const std::string script = write("main.rc", c.script);
        try {
            // Without a third argument the files come from the disk, not from a map in memory as
            // in the tests above.
            rc::compile_script(script, {});
            ADD_FAILURE() << c.script << ": compiled without an error";
        } catch (const rc::CompileError& error) {
            EXPECT_EQ(error.message(), script + ":1:" + c.message);
        }
    }
}

// Nesting that would overflow the stack is an error, not a crash.
TEST_F(Tool, DeepNestingIsAnError) {
    const std::pair<std::string, std::string> cases[] = {
        {nested_menu(30000, "(", ")"), ":1:262: error: expression nested too deeply"},
        {nested_menu(100000, "~"), ":1:262: error: expression nested too deeply"},
        {define_chain(100000, "@"), ":100002:6: error: #define names nested too deeply"},
    };
    for (const auto& [text, message] : cases) {
        const std::string script = write("deep.rc", text);
        std::string output;
        EXPECT_EQ(run_tool("-o " + (dir_ / "deep.res").string() + " " + script, &output), 1);
        EXPECT_EQ(output.substr(0, script.size() + message.size()), script + message) << output;
    }
}

TEST_F(Tool, CompilesBesideTheScriptAndDumps) {
    const std::string script = write("good.rc", "#include \"ids.h\"\nSTRINGTABLE BEGIN ID, \"hello\" END");
    std::filesystem::create_directories(dir_ / "inc");
    write("inc/ids.h", "#define ID 17\n");
    std::string output;
    // No -o is given, so the result goes beside the script under its name with .res, where the
    // next run reads it. The include is not beside the script and is found only through -I.
    EXPECT_EQ(run_tool("-I " + (dir_ / "inc").string() + " " + script, &output), 0) << output;
    EXPECT_EQ(run_tool("--dump " + (dir_ / "good.res").string(), &output), 0);
    // String 17 belongs to bundle 17 / 16 + 1 = 2. The 39 bytes are 2 for the code page, 15 empty
    // strings of 2 bytes, and 7 for "hello" with its length byte and NUL.
    EXPECT_EQ(output, "RT_STRING 2, 39 bytes\n  codepage 850\n  17 \"hello\"\n");
}

TEST_F(Tool, DumpRejectsAFileThatIsNotResources) {
    // Here the four letters are right, but the file stops after 5 bytes, short of the 8-byte
    // header, and gets the same message as a file with other contents.
    const std::string file = write("junk.res", "NRES\x01");
    std::string output;
    EXPECT_EQ(run_tool("--dump " + file, &output), 1);
    EXPECT_EQ(output, file + ": error: not a resource file: expected \"NRES\"\n");
}

}  // namespace
