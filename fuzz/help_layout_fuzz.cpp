// Fuzz target: the help viewer's layout of every page of a help library.
//
// The input is a help library file. A library the reader gives has each panel, its contents
// page and its index page laid out at a few widths, from none at all to wider than the screen.
// Every layout keeps its promises: lines from the top down, each as high as its fonts, one after
// another without a gap; pieces left to right without overlapping, inside the width but for a
// single character or a list's number that has no room; every character of the page's heading,
// text and list marks there in order (blanks aside); the links those of the page, in order; and
// the window's questions (which link is where, how many lines fit, where a page up goes)
// answered inside the page.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/help_library.h"
#include "fuzz_support.h"
#include "help/help_viewer_state.h"

namespace {

using pm::help::Layout;
using pm::help::PageText;
using pm::help::RunKind;

constexpr LONG kRights[] = {0, 30, 200, 1500};
constexpr LONG kViews[] = {0, 15, 300};

std::string without_blanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The page's characters in the order the layout must show them, blanks aside, list marks
// included.
std::string expected_characters(const PageText& page) {
    std::string out = without_blanks(page.heading);
    std::vector<std::pair<pm::help::ListKind, int>> lists;
    for (const pm::help::Run& run : page.runs) {
        switch (run.kind) {
            case RunKind::text: out += without_blanks(run.text); break;
            case RunKind::list_start: lists.emplace_back(run.list, 0); break;
            case RunKind::list_end:
                if (!lists.empty()) lists.pop_back();
                break;
            case RunKind::list_item:
                if (lists.empty()) break;
                ++lists.back().second;
                if (lists.back().first == pm::help::ListKind::unordered) out += '\x07';
                if (lists.back().first == pm::help::ListKind::ordered)
                    out += std::to_string(lists.back().second) + ".";
                break;
            default: break;
        }
    }
    return out;
}

bool is_list_number(const std::string& text) {
    return text.size() >= 2 && text.back() == '.' && text.find_first_not_of("0123456789") == text.size() - 1;
}

void check_layout(const PageText& page, LONG right) {
    const Layout layout = pm::help::lay_out(page, right);
    FUZZ_CHECK(!layout.lines.empty());
    LONG top = 0;
    std::string shown;
    for (const pm::help::Line& line : layout.lines) {
        FUZZ_CHECK(line.top == top && line.ascent >= 0 && line.descent >= 0 && line.height() > 0);
        top += line.height();
        for (std::size_t i = 0; i < line.pieces.size(); ++i) {
            const pm::help::Piece& piece = line.pieces[i];
            FUZZ_CHECK(piece.width >= 0 && !piece.text.empty());
            if (i > 0) FUZZ_CHECK(piece.x >= line.pieces[i - 1].x + line.pieces[i - 1].width);
            FUZZ_CHECK(piece.x + piece.width <= right || piece.text.size() == 1 ||
                       (i == 0 && is_list_number(piece.text)));
            FUZZ_CHECK(piece.style.link < static_cast<int>(layout.links.size()));
            if (piece.style.link >= 0 && piece.width > 0) {
                FUZZ_CHECK(layout.link_at(piece.x + piece.width / 2, line.top + line.height() / 2) ==
                           piece.style.link);
            }
            shown += without_blanks(piece.text);
        }
    }
    FUZZ_CHECK(layout.height == top);
    FUZZ_CHECK(shown == expected_characters(page));

    std::vector<std::uint16_t> links;
    for (const pm::help::Run& run : page.runs) {
        if (run.kind == RunKind::link_start) links.push_back(run.target);
    }
    FUZZ_CHECK(layout.links == links);
    for (std::size_t link = 0; link < links.size(); ++link) {
        const LONG line = layout.line_of_link(static_cast<int>(link));
        FUZZ_CHECK(line >= -1 && line < static_cast<LONG>(layout.lines.size()));
    }

    const auto lines = static_cast<LONG>(layout.lines.size());
    for (const LONG view : kViews) {
        const LONG last = layout.last_top(view);
        FUZZ_CHECK(last >= 0 && last < lines);
        for (const LONG from : {LONG{0}, last, lines - 1}) {
            const LONG fitting = layout.lines_fitting(from, view);
            FUZZ_CHECK(fitting >= 1 && from + fitting <= lines);
            const LONG up = layout.page_up_from(from, view);
            FUZZ_CHECK(up >= 0 && up <= from && (from == 0 || up < from));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::platform();  // the viewer's fonts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const pm::help::Opened opened = pm::help::read_library(std::span(data, size));
    if (!opened.library) return 0;
    const pm::help::HelpLibrary& library = *opened.library;
    std::vector<PageText> pages = {pm::help::contents_page(library), pm::help::index_page(library)};
    for (const pm::help::Panel& panel : library.contents())
        pages.push_back(PageText{panel.heading, panel.runs});
    for (const PageText& page : pages) {
        for (const LONG right : kRights) check_layout(page, right);
    }
    return 0;
}
