// A help library in memory: what tools/ipfc compiles a source into, what help_writer turns into
// a file and what help_library reads back. Text is code page 850, as the platform draws it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pm::help {

// A panel body is a flat sequence of runs that a viewer lays out in order. Lists and links are
// brackets: list_start ... list_end, link_start ... link_end (see help_library.h for the rules
// a readable body keeps).
enum class RunKind : std::uint8_t {
    paragraph = 1,   // a new paragraph begins
    line_break = 2,  // the line ends here (text of :lines.)
    list_start = 3,  // Run::list says which kind
    list_item = 4,   // the next item of the innermost list begins
    list_end = 5,    // the innermost list ends
    text = 6,        // Run::text in Run::emphasis
    link_start = 7,  // the text up to link_end leads to panel Run::target
    link_end = 8,
};

// How text is set off: :hp1. italic, :hp2. bold, :hp3. bold italic, :hp5. underlined; the
// colour emphases :hp4. and :hp6. to :hp9. are shown bold.
enum class Emphasis : std::uint8_t { plain = 0, italic = 1, bold = 2, bold_italic = 3, underline = 4 };

enum class ListKind : std::uint8_t {
    unordered = 1,  // :ul., bulleted
    ordered = 2,    // :ol., numbered
    simple = 3,     // :sl., neither
};

struct Run {
    RunKind kind = RunKind::paragraph;
    Emphasis emphasis = Emphasis::plain;  // text
    ListKind list = ListKind::unordered;  // list_start
    std::uint16_t target = 0;             // link_start: a panel's resource id
    std::string text;                     // text: never empty

    // A run of a kind without fields (paragraph, line_break, list_item, list_end, link_end).
    static Run marker(RunKind kind) {
        Run run;
        run.kind = kind;
        return run;
    }
    static Run text_run(std::string text, Emphasis emphasis = Emphasis::plain) {
        Run run = marker(RunKind::text);
        run.text = std::move(text);
        run.emphasis = emphasis;
        return run;
    }
    static Run list_start(ListKind list) {
        Run run = marker(RunKind::list_start);
        run.list = list;
        return run;
    }
    static Run link_start(std::uint16_t target) {
        Run run = marker(RunKind::link_start);
        run.target = target;
        return run;
    }

    bool operator==(const Run&) const = default;
};

struct Panel {
    std::uint16_t id = 0;    // resource id, 1..65535, unique in a library
    std::uint8_t level = 1;  // heading level, 1..3
    std::string heading;
    std::vector<Run> runs;

    bool operator==(const Panel&) const = default;
};

// An index entry leads to the panel it was written in. A secondary entry (:i2.) names the
// primary entry (:i1.) it stands under; a primary entry has an empty `primary`.
struct IndexEntry {
    std::string text;
    std::string primary;
    std::uint16_t panel = 0;

    bool operator==(const IndexEntry&) const = default;
};

struct Document {
    std::string title;
    std::vector<Panel> panels;  // in the source's order: the order of the contents
    std::vector<IndexEntry> index;
};

}  // namespace pm::help
