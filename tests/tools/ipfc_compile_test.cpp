// The help compiler, source to library: sources compiled in-process, written with the
// platform's writer and read back with its reader, which must give the panels, runs, index
// and text the source says.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "compiler.h"
#include "formats/help_library.h"
#include "formats/help_writer.h"

namespace {

using pm::help::Emphasis;
using pm::help::HelpLibrary;
using pm::help::IndexEntry;
using pm::help::ListKind;
using pm::help::Run;
using pm::help::RunKind;

using Runs = std::vector<Run>;  // (inside a TEST, Run names the test's own function)

Run text(std::string value, Emphasis emphasis = Emphasis::plain) {
    return Run::text_run(std::move(value), emphasis);
}
Run list(ListKind kind) { return Run::list_start(kind); }
Run link(std::uint16_t target) { return Run::link_start(target); }
// These kinds carry neither text nor a target, so one shared value of each can stand in any
// expected list.
const Run kParagraph = Run::marker(RunKind::paragraph);
const Run kItem = Run::marker(RunKind::list_item);
const Run kListEnd = Run::marker(RunKind::list_end);
const Run kLinkEnd = Run::marker(RunKind::link_end);
const Run kBreak = Run::marker(RunKind::line_break);

// The library a source compiles to, through the file format.
HelpLibrary library_of(std::string_view source) {
    // The compiled document goes through the writer and the reader, so the tests compare what
    // survives the file format, not the compiler's own structures.
    const ipfc::CompileResult result = ipfc::compile(source);
    if (!result.document) {
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded with its place in the source and an empty library goes back. Callers therefore
        // check has_panel() or the sizes before they dereference or index.
        ADD_FAILURE() << result.where.line << ":" << result.where.column << ": " << result.error;
        return {};
    }
    pm::help::Opened opened = pm::help::read_library(pm::help::write_library(*result.document));
    EXPECT_EQ(opened.error, pm::help::OpenError::none);
    return opened.library ? std::move(*opened.library) : HelpLibrary{};
}

// The runs of the one panel (res=1) of a document whose body is `body`.
std::vector<Run> runs_of(std::string_view body) {
    const HelpLibrary library =
        library_of(":userdoc.\n:h1 res=1.One\n" + std::string(body) + "\n:h1 res=2.Two\n:euserdoc.\n");
    // A missing panel gives an empty list, so a failed compile shows up as a mismatch in the
    // caller instead of a null dereference.
    const pm::help::Panel* panel = library.panel(1);
    return panel != nullptr ? panel->runs : std::vector<Run>{};
}

TEST(IpfcCompile, PanelsKeepTheirIdsLevelsAndSourceOrder) {
    const HelpLibrary library = library_of(R"(.* Nelk's help
:userdoc.
:title.Nelk   Help
:h1 res=10000 id=general.General help
:p.Text.
:h2 res=9999.Keys
:h3 res=10004.Main    window
:euserdoc.
)");
    EXPECT_EQ(library.title(), "Nelk Help");
    ASSERT_EQ(library.contents().size(), 3u);
    // The ids are deliberately out of numeric order: 9999 comes after 10000 in the source and must
    // stay there, so a table of contents sorted by id would fail.
    const std::vector<std::pair<std::uint16_t, std::uint8_t>> expected = {{10000, 1}, {9999, 2}, {10004, 3}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(library.contents()[i].id, expected[i].first);
        EXPECT_EQ(library.contents()[i].level, expected[i].second);
    }
    ASSERT_TRUE(library.has_panel(10004));
    EXPECT_EQ(library.panel(10004)->heading, "Main window");
    EXPECT_EQ(library.panel(9999)->heading, "Keys");
    EXPECT_FALSE(library.has_panel(10001));
    EXPECT_FALSE(library.has_panel(0));
}

TEST(IpfcCompile, BlanksCollapseAndDropAtBlockEdges) {
    // Blanks right after ':p.' and before the next ':p.' vanish, while a line end with the blanks
    // around it, or a tab, becomes one blank between words.
    EXPECT_EQ(runs_of(":p.  two   words\n  and\ta line   \n:p.next"),
              (Runs{kParagraph, text("two words and a line"), kParagraph, text("next")}));
}

TEST(IpfcCompile, EmphasisKinds) {
    struct Case {
        int hp;
        Emphasis emphasis;
    };
    // Nine highlight levels map to four kinds of emphasis: 4 and 6 to 9 all give bold, as 2 does.
    const Case cases[] = {{1, Emphasis::italic}, {2, Emphasis::bold},      {3, Emphasis::bold_italic},
                          {4, Emphasis::bold},   {5, Emphasis::underline}, {6, Emphasis::bold},
                          {7, Emphasis::bold},   {8, Emphasis::bold},      {9, Emphasis::bold}};
    for (const Case& c : cases) {
        const std::string n = std::to_string(c.hp);
        // A blank belongs to the run in which it stands: the one before the start tag stays in "a
        // ", and the one after the end tag opens " d". Text without ':p.' gets no paragraph
        // marker.
        EXPECT_EQ(runs_of("a :hp" + n + ".b c:ehp" + n + ". d"),
                  (Runs{text("a "), text("b c", c.emphasis), text(" d")}))
            << "hp" << c.hp;
    }
    // The innermost open emphasis is the one in effect.
    EXPECT_EQ(runs_of(":hp2.a :hp1.b:ehp1. c:ehp2."),
              (Runs{text("a ", Emphasis::bold), text("b", Emphasis::italic), text(" c", Emphasis::bold)}));
}

TEST(IpfcCompile, LinksKeepTheBlanksAroundThemOutside) {
    // The blank before ':elink.' and the one after it collapse into one, and that one goes to the
    // text after the link, so the link ends in " panel" and " now" follows.
    EXPECT_EQ(runs_of("see :link reftype=hd res=2.the  :hp2.second:ehp2. panel :elink. now"),
              (Runs{text("see "), link(2), text("the "), text("second", Emphasis::bold), text(" panel"),
                    kLinkEnd, text(" now")}));
    // Attributes in any order and case, values quoted or not.
    EXPECT_EQ(runs_of(":LINK RES='2' reftype=\"hd\".x:ELINK."), (Runs{link(2), text("x"), kLinkEnd}));
}

TEST(IpfcCompile, ListsNestWithTheirKinds) {
    // The end marker is the same for all three kinds, so a reader must match ends to starts by
    // nesting. The line ends between tags leave no text, and "compact" is accepted but adds no
    // run.
    EXPECT_EQ(
        runs_of(":ul compact.\n:li.one\n:li.two\n:ol.\n:li.inner\n:eol.\n:eul.\n:sl.:li.plain:esl.after"),
        (Runs{list(ListKind::unordered), kItem, text("one"), kItem, text("two"), list(ListKind::ordered),
              kItem, text("inner"), kListEnd, kListEnd, list(ListKind::simple), kItem, text("plain"),
              kListEnd, text("after")}));
}

TEST(IpfcCompile, LinesKeepBreaksAndBlanks) {
    // The block opens with a paragraph marker, and its line ends become breaks, the last one
    // included. Blanks are kept inside it; after ':elines.' they collapse again, as "then
    // flowing" shows.
    EXPECT_EQ(
        runs_of(":lines.\n  indented  text\nsecond\n:elines.\nthen  flowing"),
        (Runs{kParagraph, text("  indented  text"), kBreak, text("second"), kBreak, text("then flowing")}));
}

TEST(IpfcCompile, NoteIsABoldNoteParagraph) {
    // The blank between the label and the text belongs to the plain run, so the bold run ends at
    // the colon.
    EXPECT_EQ(runs_of("before\n:note.Keep  it."),
              (Runs{text("before"), kParagraph, text("Note:", Emphasis::bold), text(" Keep it.")}));
}

TEST(IpfcCompile, SymbolsAndCodePage850) {
    // The nine symbols give nine bytes in one run. The 0xFF from &rbl. is not treated as an
    // ordinary blank: it neither collapses nor drops.
    EXPECT_EQ(runs_of("&colon.&amp.&period.&semi.&lbrk.&rbrk.&bxv.&rbl.&sterling."),
              (Runs{text(":&.;[]\xB3\xFF\x9C")}));
    // UTF-8 in the source, code page 850 in the library: é 0x82, Ü 0x9A, ½ 0xAB, ─ 0xC4.
    EXPECT_EQ(runs_of("caf\xC3\xA9 \xC3\x9C \xC2\xBD \xE2\x94\x80"), (Runs{text("caf\x82 \x9A \xAB \xC4")}));
    // Titles and headings get the same conversion and symbol lookup as body text: À becomes 0xB7,
    // and &lpar. and &rpar. become parentheses.
    const HelpLibrary library =
        library_of(":userdoc.\n:title.R\xC3\xA9sum\xC3\xA9\n:h1 res=5.\xC3\x80 &lpar.5&rpar.\n:euserdoc.");
    EXPECT_EQ(library.title(), "R\x82sum\x82");
    ASSERT_TRUE(library.has_panel(5));
    EXPECT_EQ(library.panel(5)->heading, "\xB7 (5)");
}

TEST(IpfcCompile, IndexSortedCaselesslyWithSecondariesUnderTheirPrimary) {
    // An entry holds its text, its primary's text and the panel it stands in, so Tab points to
    // panel 2 though its primary "keys" is in panel 1. Byte order would put Window before about
    // and Tab before arrows. The literal is split before "dition" because 'd' is a hex digit and
    // would be read as part of the escape.
    const HelpLibrary library = library_of(
        ":userdoc.\n"
        ":h1 res=1.One\n"
        ":i1 id=keys.keys\n"
        ":i1.Window\n"
        ":h1 res=2.Two\n"
        ":i2 refid=keys.Tab\n"
        ":i1.\xC3\x89"
        "dition\n"
        ":i1.about\n"
        ":i2 refid=keys.arrows\n"
        ":euserdoc.\n");
    // É (0x90) sorts as é, after the ASCII letters.
    EXPECT_EQ(library.index(), (std::vector<IndexEntry>{{"about", "", 2},
                                                        {"keys", "", 1},
                                                        {"arrows", "keys", 2},
                                                        {"Tab", "keys", 2},
                                                        {"Window", "", 1},
                                                        {"\x90"
                                                         "dition",
                                                         "", 2}}));
}

// Nesting is bounded by the source alone: 100,000 highlights and 100,000 lists inside each
// other compile, one line each, with every run in place.
TEST(IpfcCompile, DeepNestingCompiles) {
    constexpr int kDepth = 100000;
    std::string highlights;
    for (int i = 0; i < kDepth; ++i) highlights += ":hp" + std::to_string(i % 9 + 1) + ".\n";
    highlights += "x";
    // End tags come in reverse order, since a highlight must be closed before the one around it.
    // The innermost has i = 99999, which 9 divides, so it is :hp1.; the next one out has remainder
    // 8 and is :hp9.
    for (int i = kDepth - 1; i >= 0; --i) highlights += ":ehp" + std::to_string(i % 9 + 1) + ". y\n";
    const Runs emphasized = runs_of(highlights);
    ASSERT_GE(emphasized.size(), 3u);
    EXPECT_EQ(emphasized[0], text("x", Emphasis::italic));  // in the innermost, :hp1.
    EXPECT_EQ(emphasized[1].emphasis, Emphasis::bold);      // after it, in :hp9.
    // No leading blank here: the line end before the last end tag already gave one to the run
    // inside it.
    EXPECT_EQ(emphasized.back(), text("y"));                // after the outermost
    // Levels 6 to 9 are all bold, so the number of runs says little about the depth. The letters
    // do: one y follows each end tag, however the text is divided into runs.
    std::size_t ys = 0;
    for (const pm::help::Run& run : emphasized)
        ys += static_cast<std::size_t>(std::ranges::count(run.text, 'y'));
    EXPECT_EQ(ys, kDepth);

    std::string lists;
    for (int i = 0; i < kDepth; ++i) lists += ":ul.\n:li.\n";
    lists += "x\n";
    for (int i = 0; i < kDepth; ++i) lists += ":eul.\n";
    const Runs listed = runs_of(lists);
    // Each level gives a list start, an item and a list end, and the x adds one more: 300,001
    // runs. The starts and items come first, two per level, so the x is at index 200,000. The size
    // is asserted first because that index is read below.
    ASSERT_EQ(listed.size(), 3u * kDepth + 1);
    EXPECT_EQ(std::ranges::count(listed, list(ListKind::unordered)), kDepth);
    EXPECT_EQ(std::ranges::count(listed, kItem), kDepth);
    EXPECT_EQ(listed[2 * kDepth], text("x"));
    EXPECT_EQ(std::ranges::count(listed, kListEnd), kDepth);
}

TEST(IpfcCompile, CommentsAndBlankLinesAroundTheDocumentAreIgnored) {
    // The source begins with a UTF-8 byte order mark and has CRLF line ends. The '&' in the
    // comment is not taken for a symbol, and a comment may follow ':euserdoc.', where other text
    // would be an error.
    const HelpLibrary library = library_of(
        "\xEF\xBB\xBF.* a comment: with & anything\r\n\r\n:userdoc.\r\n"
        ":h1 res=1.One\r\n.* inside\r\nword\r\n:euserdoc.\r\n.* after\r\n");
    ASSERT_TRUE(library.has_panel(1));
    EXPECT_EQ(library.panel(1)->runs, (Runs{text("word")}));
}

}  // namespace
