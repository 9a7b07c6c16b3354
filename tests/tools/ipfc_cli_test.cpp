// The ipfc program: its output file, its error messages with their place, exit status 1 with the
// output left as it was on an error, and its refusal to write over its input or to a folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/help_library.h"

namespace {

namespace fs = std::filesystem;

// Compiles without error and defines panel 1, which the first test looks up in the library it
// opens.
constexpr const char* kGood = ":userdoc.\n:h1 res=1.One\n:p.Text.\n:euserdoc.\n";

// The defaulted comparison lets one EXPECT_EQ check the exit status and the whole of stderr
// together, so an extra message fails a test as surely as a wrong status.
struct Outcome {
    int status = -1;
    std::string errors;
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the same namespace as Outcome.
void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << outcome.status << " \"" << outcome.errors << '"';
}

class IpfcCli : public ::testing::Test {
  protected:
    // mkdtemp fills in the X's in place, so it needs the string's own writable buffer, and dir_ is
    // taken from the string after the call. A failed ASSERT here makes GoogleTest skip the test
    // body.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ipfc_cli_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary that closes at the end of its statement, so the text is flushed
    // before a later run() reads the file. An existing file of that name is replaced.
    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    // The shell splits the arguments at blanks, so options and paths come in one string. The
    // redirection empties errors.txt at the start of a run, so an outcome holds the messages of
    // its own run.
    Outcome run(const std::string& arguments) const {
        const fs::path errors = dir_ / "errors.txt";
        const std::string command = std::string(IPFC) + " " + arguments + " 2>" + errors.string();
        const int status = std::system(command.c_str());
        std::ifstream file(errors);
        // std::system returns a wait status, from which the exit code must be extracted. A command
        // that did not exit normally gives -1, which matches neither the 0 nor the 1 the tests
        // expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}};
    }

    // The names in the test's folder but the captured errors, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename() != "errors.txt") found.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified, so the names are sorted before they are compared. The
        // order is by byte: "Nelk.Hlp" comes before "Nelk.hlp" because 'H' is less than 'h'.
        std::ranges::sort(found);
        return found;
    }
    // A file that cannot be opened reads as an empty string, so a match with non-empty text also
    // proves that the file is there.
    static std::string text_of(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST_F(IpfcCli, WritesBesideTheSourceOrWhereToldAndLeavesAnUnchangedLibraryAlone) {
    const fs::path source = write("Nelk.ipf", kGood);
    Outcome outcome = run(source.string());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(pm::help::open_library(dir_ / "Nelk.hlp").error, pm::help::OpenError::none);

    // Differs from the default name in the case of one letter, so on a case-sensitive file system
    // this is a second library, and the list of names below has both.
    const fs::path output = dir_ / "Nelk.Hlp";
    ASSERT_EQ(run("-o " + output.string() + " " + source.string()).status, 0);
    const pm::help::Opened opened = pm::help::open_library(output);
    ASSERT_TRUE(opened.library);
    EXPECT_TRUE(opened.library->has_panel(1));

    const auto written = fs::last_write_time(output);
    // Moving the time back an hour makes a rewrite visible even where timestamps are coarse: a
    // rewrite would set the time to about now, while an untouched file keeps the earlier one.
    fs::last_write_time(output, written - std::chrono::hours(1));
    ASSERT_EQ(run("-o " + output.string() + " " + source.string()).status, 0);
    EXPECT_EQ(fs::last_write_time(output), written - std::chrono::hours(1));
    EXPECT_EQ(names(), (std::vector<std::string>{"Nelk.Hlp", "Nelk.hlp", "Nelk.ipf"})) << "no temporary file";
}

TEST_F(IpfcCli, UsageAndUnreadableSource) {
    EXPECT_EQ(run(""), (Outcome{1, "usage: ipfc [-o out.hlp] source.ipf\n"}));
    EXPECT_EQ(run("-o"), (Outcome{1, "usage: ipfc [-o out.hlp] source.ipf\n"}));
    const fs::path missing = dir_ / "missing.ipf";
    // The message has no line and column because it concerns the file as a whole; its last part is
    // the system's text for a missing file.
    EXPECT_EQ(run(missing.string()),
              (Outcome{1, missing.string() + ": error: cannot read the file: No such file or directory\n"}));
}

TEST_F(IpfcCli, BadSourcesGiveTheirPlaceAndLeaveTheOutputAsItWas) {
    struct Case {
        const char* source;
        const char* message;  // after "FILE:"
    };
    // Lines and columns count from 1, and columns count characters, not bytes: after the ten
    // characters of ":h1 res=1." the two-byte é is column 11, the blank 12 and U+4E2D 13. A source
    // that ends too early is reported where it ends, so two full lines give 3:1, but a list left
    // open is reported at its start tag. One error is expected per source: the case with the
    // unclosed ":p" also lacks ':euserdoc.', yet its message names the tag alone.
    const Case cases[] = {
        {"", "1:1: error: missing ':userdoc.'"},
        {"text\n:userdoc.", "1:1: error: text before ':userdoc.'"},
        {":h1 res=1.x\n", "1:1: error: ':h1.' before ':userdoc.'"},
        {":userdoc.\n:h1 res=1.One\n", "3:1: error: missing ':euserdoc.'"},
        {":userdoc.\n:euserdoc.\nmore", "3:1: error: text after ':euserdoc.'"},
        {":userdoc.\nloose\n:euserdoc.", "2:1: error: text before the first heading"},
        {":userdoc.\n:h1.No id\n:euserdoc.", "2:1: error: ':h1.' needs res="},
        {":userdoc.\n:h2 res=0.Zero\n:euserdoc.", "2:5: error: res=0 is not a panel id (1 to 65535)"},
        {":userdoc.\n:h1 res=65536.Big\n:euserdoc.", "2:5: error: res=65536 is not a panel id (1 to 65535)"},
        {":userdoc.\n:h1 res=7.A\n:h1 res=7.B\n:euserdoc.",
         "3:1: error: panel 7 is already defined at line 2"},
        {":userdoc.\n:h1 res=7.\n:euserdoc.", "2:1: error: ':h1.' has no heading text"},
        {":userdoc.\n:h1 res=1 x=2.A\n:euserdoc.", "2:11: error: tag ':h1' has no attribute 'x'"},
        {":userdoc.\n:h1 res=1.A\n  :foo.\n:euserdoc.", "3:3: error: unknown tag ':foo.'"},
        {":userdoc.\n:h1 res=1.A\n:hp0.x\n:euserdoc.", "3:1: error: unknown tag ':hp0.'"},
        {":userdoc.\n:h1 res=1.A\nNote: x\n:euserdoc.",
         "3:5: error: ':' does not start a tag (write &colon. for a colon)"},
        {":userdoc.\n:h1 res=1.A\n:p\n", "3:1: error: tag ':p' is not closed with '.'"},
        {":userdoc.\n:h1 res=1.A\nx &bogus. y\n:euserdoc.", "3:3: error: unknown symbol '&bogus.'"},
        {":userdoc.\n:h1 res=1.A\nfish & chips\n:euserdoc.",
         "3:6: error: '&' does not start a symbol (write &amp. for an ampersand)"},
        {":userdoc.\n:h1 res=1.A\nsee :link reftype=hd res=9.it:elink.\n:euserdoc.",
         "3:5: error: link to panel 9, which no heading defines"},
        {":userdoc.\n:h1 res=1.A\n:link res=1.it:elink.\n:euserdoc.",
         "3:1: error: ':link.' needs reftype=hd"},
        {":userdoc.\n:h1 res=1.A\n:link reftype=hd res=1.:p.:elink.\n:euserdoc.",
         "3:24: error: ':p.' inside ':link.' from line 3"},
        {":userdoc.\n:h1 res=1.A\n:ul.\ntext\n:eul.\n:euserdoc.",
         "4:1: error: text in a list before its first ':li.'"},
        {":userdoc.\n:h1 res=1.A\n:li.x\n:euserdoc.", "3:1: error: ':li.' outside a list"},
        {":userdoc.\n:h1 res=1.A\n:ul.:li.x\n:eol.\n:euserdoc.", "4:1: error: ':eol.' without ':ol.'"},
        {":userdoc.\n:h1 res=1.A\n:ul.:li.:hp2.x\n:eul.\n:euserdoc.",
         "4:1: error: ':eul.' inside ':hp2.' from line 3"},
        {":userdoc.\n:h1 res=1.A\n:hp1.x:ehp2.\n:euserdoc.", "3:7: error: ':ehp2.' without ':hp2.'"},
        {":userdoc.\n:h1 res=1.A\n:ol.:li.x\n:h1 res=2.B\n:euserdoc.", "3:1: error: ':ol.' is not ended"},
        {":userdoc.\n:h1 res=1.A\n:i2 refid=k.sub\n:euserdoc.", "3:5: error: no ':i1.' before it has id=k"},
        {":userdoc.\n:h1 res=1.\xC3\xA9 \xE4\xB8\xAD\n:euserdoc.",
         "2:13: error: character U+4E2D is not in code page 850"},
        {":userdoc.\n:h1 res=1.A\nab\xC3(\n:euserdoc.", "3:3: error: malformed UTF-8: a sequence cut short"},
        {":userdoc.\n:h1 res=1.A\nx\xED\xA0\x80\n:euserdoc.",
         "3:2: error: malformed UTF-8: a surrogate (U+D800..U+DFFF)"},
        {":userdoc.\n:h1 res=1.A\n\x01\n:euserdoc.", "3:1: error: character U+0001 is not in code page 850"},
    };
    const fs::path output = dir_ / "out.hlp";
    for (const Case& c : cases) {
        const fs::path source = write("bad.ipf", c.source);
        // Written anew for each case, so that a library damaged by one case cannot affect the
        // checks of the next.
        write("out.hlp", "an older library");
        EXPECT_EQ(run("-o " + output.string() + " " + source.string()),
                  (Outcome{1, source.string() + ":" + c.message + "\n"}))
            << c.source;
        EXPECT_EQ(text_of(output), "an older library") << c.source;
        EXPECT_EQ(names(), (std::vector<std::string>{"bad.ipf", "out.hlp"})) << c.source;
    }
    // With no earlier output in place, a failed compile must not create one. The empty source
    // repeats the first case, and write() finishes before run() starts because it supplies part of
    // the argument.
    fs::remove(output);
    ASSERT_EQ(run("-o " + output.string() + " " + write("bad.ipf", "").string()).status, 1);
    EXPECT_EQ(names(), std::vector<std::string>{"bad.ipf"}) << "no library and no temporary file";
}

// An output that is the source itself (by its name, a default name, or a hard link) is refused
// before anything is compiled or written, and the source is kept byte for byte.
TEST_F(IpfcCli, NeverWritesOverItsSource) {
    const fs::path library = dir_ / "library.hlp";
    ASSERT_EQ(run("-o " + library.string() + " " + write("good.ipf", kGood).string()).status, 0);
    const std::string library_bytes = text_of(library);
    // Without -o the output takes the source's name with .hlp, which for library.hlp is the source
    // itself. The expected message is the refusal, not a complaint about the library's bytes as
    // help source.
    EXPECT_EQ(run(library.string()), (Outcome{1, library.string() + ": error: the output is the input file " +
                                                     library.string() + "\n"}));
    EXPECT_EQ(text_of(library), library_bytes);

    struct Case {
        const char* source;
        const char* output;
    };
    // The second source has a heading without res=, so a compile would report that; expecting the
    // refusal instead proves that the files are compared first. In the third case the names differ
    // but the hard link leads to the same file, so comparing paths as text would not be enough.
    for (const Case& c :
         {Case{kGood, "in.ipf"}, Case{":userdoc.\n:h1.broken", "in.ipf"}, Case{kGood, "link.ipf"}}) {
        const fs::path source = write("in.ipf", c.source);
        if (std::string_view(c.output) == "link.ipf") fs::create_hard_link(source, dir_ / "link.ipf");
        const fs::path output = dir_ / c.output;
        EXPECT_EQ(
            run("-o " + output.string() + " " + source.string()),
            (Outcome{1, output.string() + ": error: the output is the input file " + source.string() + "\n"}))
            << c.source << " -> " << c.output;
        EXPECT_EQ(text_of(source), c.source);
        // Removing a name that does not exist is no error, so this also serves the cases that made
        // no link.
        fs::remove(dir_ / "link.ipf");
    }
}

TEST_F(IpfcCli, AnOutputThatIsAFolderIsAnError) {
    const fs::path folder = dir_ / "folder";
    fs::create_directory(folder);
    const fs::path source = write("good.ipf", kGood);
    EXPECT_EQ(run("-o " + folder.string() + " " + source.string()),
              (Outcome{1, folder.string() + ": error: cannot write the file: Is a directory\n"}));
    // names() does not look into subfolders, so both checks are needed: this one for a file left
    // inside the folder, the next for one left beside it.
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "good.ipf"}));
}

}  // namespace
