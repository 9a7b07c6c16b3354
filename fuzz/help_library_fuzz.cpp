// Fuzz target: help library files, as the help manager opens them.
//
// The input is a whole file. read_library must refuse it or give a library that keeps the
// reader's promises: panels found by their ids, each listed once in the contents with a level
// of 1 to 3, links and index entries that lead to panels it holds, text runs that are not
// empty. A library it gives must also survive a round trip: written again with the writer
// and read back, it is the same library.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>

#include "formats/help_library.h"
#include "formats/help_writer.h"
#include "fuzz_support.h"

namespace {

using pm::help::HelpLibrary;
using pm::help::RunKind;

void check_library(const HelpLibrary& library) {
    std::set<std::uint16_t> ids;
    for (const pm::help::Panel& panel : library.contents()) {
        FUZZ_CHECK(ids.insert(panel.id).second);
        FUZZ_CHECK(panel.level >= 1 && panel.level <= 3);
        FUZZ_CHECK(library.panel(panel.id) == &panel);
    }
    for (const pm::help::Panel& panel : library.contents()) {
        for (const pm::help::Run& run : panel.runs) {
            if (run.kind == RunKind::link_start) FUZZ_CHECK(library.has_panel(run.target));
            if (run.kind == RunKind::text) FUZZ_CHECK(!run.text.empty());
        }
    }
    for (const pm::help::IndexEntry& entry : library.index()) {
        FUZZ_CHECK(!entry.text.empty() && library.has_panel(entry.panel));
    }
}

void check_round_trip(const HelpLibrary& library) {
    pm::help::Document document;
    document.title = library.title();
    document.panels.assign(library.contents().begin(), library.contents().end());
    document.index = library.index();
    const pm::help::Opened again = pm::help::read_library(pm::help::write_library(document));
    FUZZ_CHECK(again.error == pm::help::OpenError::none && again.library);
    FUZZ_CHECK(again.library->title() == library.title());
    FUZZ_CHECK(std::ranges::equal(again.library->contents(), library.contents()));
    FUZZ_CHECK(again.library->index() == library.index());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const pm::help::Opened opened = pm::help::read_library(std::span(data, size));
    FUZZ_CHECK(opened.library.has_value() == (opened.error == pm::help::OpenError::none));
    if (opened.library) {
        check_library(*opened.library);
        check_round_trip(*opened.library);
    }
    return 0;
}
