// The pages the viewer makes itself: the contents and the index of a library, as links to its
// panels, and help for help. Each is one simple list (no marks), so its entries stand one a
// line under the heading; deeper levels are lists nested in it, one indent further in.
#include <initializer_list>

#include "help/help_viewer_state.h"

namespace pm::help {

namespace {

void add_link(std::vector<Run>& runs, std::uint16_t target, const std::string& text) {
    runs.push_back(Run::marker(RunKind::list_item));
    runs.push_back(Run::link_start(target));
    runs.push_back(Run::text_run(text));
    runs.push_back(Run::marker(RunKind::link_end));
}

// Opens or closes nested lists until `depth` lists are open.
void nest(std::vector<Run>& runs, int& open, int depth) {
    for (; open < depth; ++open) runs.push_back(Run::list_start(ListKind::simple));
    for (; open > depth; --open) runs.push_back(Run::marker(RunKind::list_end));
}

void add_paragraph(std::vector<Run>& runs, const char* text) {
    runs.push_back(Run::marker(RunKind::paragraph));
    runs.push_back(Run::text_run(text));
}

// Text set off in bold (the keys) among plain text.
struct Words {
    const char* text;
    Emphasis emphasis = Emphasis::plain;
};
constexpr Emphasis kKey = Emphasis::bold;

void add_item(std::vector<Run>& runs, std::initializer_list<Words> words) {
    runs.push_back(Run::marker(RunKind::list_item));
    for (const Words& each : words) runs.push_back(Run::text_run(each.text, each.emphasis));
}

}  // namespace

// Each panel under the one before it of a lower level: level 1 at the list's indent, 2 and 3
// one and two indents further in.
PageText contents_page(const HelpLibrary& library) {
    PageText page{"Contents", {}};
    int open = 0;
    for (const Panel& panel : library.contents()) {
        nest(page.runs, open, panel.level);
        add_link(page.runs, panel.id, panel.heading);
    }
    nest(page.runs, open, 0);
    return page;
}

// The index comes sorted with each secondary entry after its primary one, so secondary entries
// go in a list nested under it.
PageText index_page(const HelpLibrary& library) {
    PageText page{"Index", {}};
    int open = 0;
    for (const IndexEntry& entry : library.index()) {
        nest(page.runs, open, entry.primary.empty() ? 1 : 2);
        add_link(page.runs, entry.panel, entry.text);
    }
    nest(page.runs, open, 0);
    return page;
}

PageText help_for_help_page() {
    PageText page{"Using help", {}};
    std::vector<Run>& runs = page.runs;
    add_paragraph(runs,
                  "This window shows help one page at a time. Words in blue are links: each leads "
                  "to another page of help.");
    add_paragraph(runs, "These keys work in the window:");
    runs.push_back(Run::list_start(ListKind::unordered));
    add_item(runs, {{"Tab", kKey},
                    {" and "},
                    {"Shift+Tab", kKey},
                    {" select the next or the previous link; "},
                    {"Enter", kKey},
                    {" shows the page it leads to. A click on a link does the same."}});
    add_item(runs, {{"Up", kKey},
                    {", "},
                    {"Down", kKey},
                    {", "},
                    {"Page Up", kKey},
                    {", "},
                    {"Page Down", kKey},
                    {", "},
                    {"Home", kKey},
                    {" and "},
                    {"End", kKey},
                    {" scroll the text, as the scroll bar does."}});
    add_item(runs, {{"Esc", kKey},
                    {" and "},
                    {"Backspace", kKey},
                    {" go back to the page shown before; Esc on the first page closes the window."}});
    runs.push_back(Run::marker(RunKind::list_end));
    add_paragraph(runs,
                  "The buttons under the text: Previous goes back one page, Contents lists every "
                  "page of the help by its heading, and Index lists the entries of its index. Close "
                  "the window from its system menu when you are done.");
    return page;
}

}  // namespace pm::help
