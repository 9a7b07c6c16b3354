// The help-library reader: what it gives back of a file the writer made (title, panels by id,
// contents in source order, the sorted index), and its refusal of missing, truncated and
// corrupted files, each with its reason.
#include "formats/help_library.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "formats/help_format.h"
#include "formats/help_writer.h"

namespace {

namespace fs = std::filesystem;
using pm::help::Document;
using pm::help::Emphasis;
using pm::help::IndexEntry;
using pm::help::ListKind;
using pm::help::OpenError;
using pm::help::Panel;
using pm::help::Run;  // (inside a TEST, Run names the test's own function)
using pm::help::RunKind;
using Bytes = std::vector<unsigned char>;
using Runs = std::vector<Run>;

// Panel 20 comes first in the source, panel 10 (whose body is one text run "abc") second.
Document sample() {
    Document document;
    document.title = "Sample";
    document.panels.push_back(
        Panel{20, 1, "Twenty",
              Runs{Run::marker(RunKind::paragraph), Run::text_run("see "), Run::link_start(10),
                   Run::text_run("ten", Emphasis::bold), Run::marker(RunKind::link_end),
                   Run::list_start(ListKind::ordered), Run::marker(RunKind::list_item),
                   Run::text_run("item", Emphasis::italic), Run::marker(RunKind::line_break),
                   Run::marker(RunKind::list_end)}});
    // The corruption cases rely on this body's layout: a kind byte, an emphasis byte, a 16-bit
    // length of 3, then the three letters. Changing the text means changing the lengths those
    // cases write.
    document.panels.push_back(Panel{10, 2, "Ten", Runs{Run::text_run("abc")}});
    // Deliberately unsorted, with one entry whose second field is filled: "core" belongs under
    // "apple", so the expected order depends on that field as well as on the entry's own text.
    document.index = {{"zebra", "", 10}, {"Apple", "", 20}, {"core", "apple", 10}, {"banana", "", 10}};
    return document;
}

// Reads a little-endian value: 10 00 00 00 gives 16. The top byte is cast before its shift so that
// a byte of 0x80 or more does not go into the sign bit of an int. Nothing checks the bounds, so at
// + 3 must lie inside bytes.
std::uint32_t get32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
void put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<unsigned char>(value);
    bytes[at + 1] = static_cast<unsigned char>(value >> 8);
}
// Low half first, to match get32: 0x00010002 is stored as 02 00 01 00. It overwrites four existing
// bytes and does not grow the buffer.
void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, static_cast<std::uint16_t>(value));
    put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// Field offsets of the header and of a panel record (help_format.h).
constexpr std::size_t kPanelCount = 6, kIndexCount = 8, kTitleSize = 16, kPanelsAt = 20, kContentsAt = 24;
// Relative to the start of a panel record, whose first two bytes are the panel's id.
constexpr std::size_t kRecordLevel = 2, kRecordBodyOffset = 12;

// Where panel record i (by id) lies, and the first byte of its body.
std::size_t record(const Bytes& bytes, std::size_t i) {
    // Records stand in ascending id, not in source order, so for sample() record 0 is panel 10 and
    // record 1 is panel 20. The table's place is read from the bytes themselves, so a case must
    // call this before it overwrites kPanelsAt.
    return get32(bytes, kPanelsAt) + i * pm::help::format::kPanelRecordSize;
}
// The offset in the record counts from the start of the file, so it is used as it stands. For
// sample(), body(bytes, 0) is the "abc" of panel 10.
std::size_t body(const Bytes& bytes, std::size_t i) {
    return get32(bytes, record(bytes, i) + kRecordBodyOffset);
}

// Besides giving the error, checks on each call that a library is present exactly when the error
// is none, so the tables of cases need not repeat it.
OpenError error_of(const Bytes& bytes) {
    const pm::help::Opened opened = pm::help::read_library(bytes);
    EXPECT_EQ(opened.library.has_value(), opened.error == OpenError::none);
    return opened.error;
}

TEST(HelpLibrary, GivesBackWhatWasWritten) {
    const Document document = sample();
    const pm::help::Opened opened = pm::help::read_library(pm::help::write_library(document));
    ASSERT_EQ(opened.error, OpenError::none);
    // Refers into opened, which has to stay alive for the rest of the test.
    const pm::help::HelpLibrary& library = *opened.library;
    EXPECT_EQ(library.title(), "Sample");
    ASSERT_EQ(library.contents().size(), 2u);
    // Contents keep the source order, so panel 20 comes first here although its record lies second
    // in the file.
    EXPECT_EQ(library.contents()[0], document.panels[0]);
    EXPECT_EQ(library.contents()[1], document.panels[1]);
    ASSERT_NE(library.panel(10), nullptr);
    EXPECT_EQ(*library.panel(10), document.panels[1]);
    EXPECT_TRUE(library.has_panel(20));
    // 15 falls between the two ids and 21 after the last, so a lookup that settles for the nearest
    // id would be caught in both places.
    EXPECT_FALSE(library.has_panel(15));
    EXPECT_FALSE(library.has_panel(21));
    // An entry with a second field is placed by that field first: by its own text "core" would
    // stand between "banana" and "zebra", but under "apple" it follows "Apple".
    EXPECT_EQ(library.index(),
              (std::vector<IndexEntry>{
                  {"Apple", "", 20}, {"core", "apple", 10}, {"banana", "", 10}, {"zebra", "", 10}}));
}

// A run's length is stored in 16 bits, so 70000 letters are written as 65535 and then 4465. The
// reader does not join them again: text this long comes back as two runs, not the one that was put
// in.
TEST(HelpLibrary, TextLongerThanARunIsSplit) {
    Document document;
    document.panels.push_back(Panel{1, 1, "Long", Runs{pm::help::Run::text_run(std::string(70000, 'x'))}});
    const pm::help::Opened opened = pm::help::read_library(pm::help::write_library(document));
    ASSERT_TRUE(opened.library);
    EXPECT_EQ(opened.library->panel(1)->runs,
              (Runs{pm::help::Run::text_run(std::string(65535, 'x')),
                    pm::help::Run::text_run(std::string(70000 - 65535, 'x'))}));
}

TEST(HelpLibrary, OpensByPathAndRefusesWhatIsNotAFile) {
    std::string pattern = (fs::temp_directory_path() / "help_library_XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable string, and the path below may
    // be taken from it only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const Bytes bytes = pm::help::write_library(sample());
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // file is opened for reading.
    std::ofstream(dir / "Nelk.Hlp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const pm::help::Opened opened = pm::help::open_library(dir / "Nelk.Hlp");
    EXPECT_EQ(opened.error, OpenError::none);
    EXPECT_TRUE(opened.library && opened.library->has_panel(10));
    EXPECT_EQ(pm::help::open_library(dir / "Other.Hlp").error, OpenError::missing);
    // A directory exists but is no file to read, and gets the same reason as a name that is not
    // there.
    EXPECT_EQ(pm::help::open_library(dir).error, OpenError::missing);
    fs::remove_all(dir);
}

// The peak of the process's resident memory, in bytes.
std::size_t peak_memory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux states ru_maxrss in KiB. It is a high-water mark that does not fall, so a later
    // reading minus an earlier one cannot wrap below zero.
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

// A huge file is judged by its header and the sizes it states, not read whole: a bad header, one
// that states tables past the end, and a plausible header over zeros are each refused, and the
// process's memory does not grow by anything like the file's size.
TEST(HelpLibrary, RefusesAHugeFileWithoutReadingItWhole) {
    constexpr std::size_t kHuge = std::size_t{1} << 30;
    struct Case {
        const char* name;
        std::function<void(Bytes&)> header;
        OpenError error;
    };
    // Fills in just the magic and the version; the other header fields stay 0 until a case sets
    // them, so the refusal comes from the field under test.
    const auto valid = [](Bytes& header) {
        std::ranges::copy(pm::help::format::kMagic, header.begin());
        put16(header, 4, pm::help::format::kVersion);
    };
    const Case cases[] = {
        {"zeros", [](Bytes&) {}, OpenError::bad_magic},
        {"tables past the end",
         [&](Bytes& header) {
             valid(header);
             put16(header, kPanelCount, 1);
             // A record holds at least 16 bytes, since its body offset at 12 takes four.
             // 0xFFFFFFF0 + 16 is 0 in 32 bits, so a bounds check that added in 32 bits would wrap
             // and accept this table.
             put32(header, kPanelsAt, 0xFFFFFFF0);
         },
         OpenError::bad_offset},
        {"records of zeros",
         [&](Bytes& header) {
             valid(header);
             put16(header, kPanelCount, 0xFFFF);
             // Half of 1 GiB is 0x20000000, which fits the 32-bit field. The table of 65535
             // records then lies inside the file, so the refusal has to come from the records'
             // contents: their ids are zero.
             put32(header, kPanelsAt, kHuge / 2);
         },
         OpenError::bad_panel_table},
    };
    std::string pattern = (fs::temp_directory_path() / "help_library_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "Nelk.Hlp";
    for (const Case& c : cases) {
        Bytes header(pm::help::format::kHeaderSize, 0);
        c.header(header);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        // Extending the file fills it with zeros without writing them out here. The peak is read
        // only after this, so that making the file does not count against the reader.
        fs::resize_file(file, kHuge);
        const std::size_t before = peak_memory();
        EXPECT_EQ(pm::help::open_library(file).error, c.error) << c.name;
        EXPECT_LT(peak_memory() - before, kHuge / 8) << c.name;
    }
    fs::remove_all(pattern);
}

TEST(HelpLibrary, RefusesCorruptedFiles) {
    struct Case {
        const char* what;
        // Changes a valid file in place; it may also shorten it.
        std::function<void(Bytes&)> corrupt;
        OpenError error;
    };
    // Notable values: setting record 1's id to 10 equals record 0's, so ids must rise strictly.
    // The contents list 20 then 10, and writing 10 over the first names panel 10 twice. A length
    // of 4 in the "abc" body reaches one byte past it, while 0 fits but is refused as well.
    // Cutting just the last byte is already an offset error.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, OpenError::truncated},
        {"cut in the header", [](Bytes& b) { b.resize(pm::help::format::kHeaderSize - 1); },
         OpenError::truncated},
        {"cut in the panel table", [](Bytes& b) { b.resize(record(b, 1) + 3); }, OpenError::bad_offset},
        {"last byte cut", [](Bytes& b) { b.pop_back(); }, OpenError::bad_offset},
        {"magic", [](Bytes& b) { b[0] ^= 0x20; }, OpenError::bad_magic},
        {"version", [](Bytes& b) { put16(b, 4, 2); }, OpenError::bad_version},
        {"panel table past the end",
         [](Bytes& b) { put32(b, kPanelsAt, static_cast<std::uint32_t>(b.size())); }, OpenError::bad_offset},
        {"contents past the end", [](Bytes& b) { put32(b, kContentsAt, 0xFFFFFFFF); }, OpenError::bad_offset},
        {"panel count too large", [](Bytes& b) { put16(b, kPanelCount, 0xFFFF); }, OpenError::bad_offset},
        {"index count too large", [](Bytes& b) { put32(b, kIndexCount, 0x10000000); }, OpenError::bad_offset},
        {"title past the end", [](Bytes& b) { put32(b, kTitleSize, 0xFFFFFFFF); }, OpenError::bad_offset},
        {"body offset past the end", [](Bytes& b) { put32(b, record(b, 0) + kRecordBodyOffset, 0xFFFFFFF0); },
         OpenError::bad_offset},
        {"ids not ascending", [](Bytes& b) { put16(b, record(b, 1), 10); }, OpenError::bad_panel_table},
        {"id zero", [](Bytes& b) { put16(b, record(b, 0), 0); }, OpenError::bad_panel_table},
        {"level 4", [](Bytes& b) { put16(b, record(b, 0) + kRecordLevel, 4); }, OpenError::bad_panel_table},
        {"contents lists a panel twice", [](Bytes& b) { put16(b, get32(b, kContentsAt), 10); },
         OpenError::bad_panel_table},
        {"unknown run", [](Bytes& b) { b[body(b, 0)] = 9; }, OpenError::bad_runs},
        {"unknown emphasis", [](Bytes& b) { b[body(b, 0) + 1] = 5; }, OpenError::bad_runs},
        {"text past its body", [](Bytes& b) { put16(b, body(b, 0) + 2, 4); }, OpenError::bad_runs},
        {"empty text run", [](Bytes& b) { put16(b, body(b, 0) + 2, 0); }, OpenError::bad_runs},
    };
    const Bytes good = pm::help::write_library(sample());
    // The unchanged file must open, or the refusals below would prove nothing about the
    // corruption.
    ASSERT_EQ(error_of(good), OpenError::none);
    for (const Case& c : cases) {
        // Each case starts from a new copy, so corruptions do not add up.
        Bytes bytes = good;
        c.corrupt(bytes);
        EXPECT_EQ(error_of(bytes), c.error) << c.what;
    }
}

TEST(HelpLibrary, RefusesBodiesWhoseRunsDoNotNestAndDanglingReferences) {
    const pm::help::Run text = pm::help::Run::text_run("t");
    const pm::help::Run item = pm::help::Run::marker(RunKind::list_item);
    const pm::help::Run list_end = pm::help::Run::marker(RunKind::list_end);
    const pm::help::Run link_end = pm::help::Run::marker(RunKind::link_end);
    const pm::help::Run list = pm::help::Run::list_start(ListKind::unordered);
    // Names the test document's own single panel, so this link has a target and only its nesting
    // can be at fault.
    const pm::help::Run link = pm::help::Run::link_start(1);
    struct Case {
        const char* what;
        Runs runs;
        OpenError error;
    };
    // Links may stand inside list items and lists inside lists, as the last case shows, but a link
    // may hold neither another link nor a paragraph, and a list may not end while a link opened in
    // it is still open. Closing the runs properly does not help: the link in a link has both its
    // ends.
    const Case cases[] = {
        {"list not ended", {list, item, text}, OpenError::bad_runs},
        {"list end without list", {text, list_end}, OpenError::bad_runs},
        {"item outside a list", {item, text}, OpenError::bad_runs},
        {"text before the first item", {list, text, item, list_end}, OpenError::bad_runs},
        {"link in a link", {link, link, link_end, link_end}, OpenError::bad_runs},
        {"paragraph in a link",
         {link, pm::help::Run::marker(RunKind::paragraph), link_end},
         OpenError::bad_runs},
        {"list ended in a link", {list, item, link, list_end, link_end}, OpenError::bad_runs},
        {"link end without link", {text, link_end}, OpenError::bad_runs},
        {"link not ended", {link, text}, OpenError::bad_runs},
        {"link to a missing panel", {pm::help::Run::link_start(2), text, link_end}, OpenError::bad_link},
        {"nested and closed",
         {list, item, list, item, link, text, link_end, list_end, list_end},
         OpenError::none},
    };
    for (const Case& c : cases) {
        Document document;
        // The writer puts the runs down as given, without checking their nesting, which is what
        // lets a malformed body reach the reader.
        document.panels.push_back(Panel{1, 1, "One", c.runs});
        EXPECT_EQ(error_of(pm::help::write_library(document)), c.error) << c.what;
    }
    Document document;
    document.panels.push_back(Panel{1, 1, "One", {}});
    document.index = {{"entry", "", 2}};
    EXPECT_EQ(error_of(pm::help::write_library(document)), OpenError::bad_index);
    // Panel 1 exists, so here it is the entry's missing text that is refused, not its reference.
    document.index = {{"", "", 1}};
    EXPECT_EQ(error_of(pm::help::write_library(document)), OpenError::bad_index);
}

}  // namespace
