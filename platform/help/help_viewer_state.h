// What the help viewer's files share: the text of each kind of page (help_viewer_pages.cpp), the
// layout of a page's runs into lines (help_viewer_layout.cpp), the state one viewer keeps and its
// navigation (help_viewer.cpp), its windows and their procedures (help_viewer_window.cpp) and
// their drawing (help_viewer_paint.cpp).
//
// The state is owned by the Viewer; its client window keeps a pointer to it in its window words
// from WM_CREATE to WM_DESTROY. The viewer's windows belong to the thread that made the viewer.
//
// Layout coordinates run from the top of the page down: a line's top is how many pixels of the
// page lie above it, and x counts from the client's left edge. The client draws the page under
// a top margin, above the strip of push buttons, scrolled by whole lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/help_document.h"
#include "formats/help_library.h"
#include "gfx/fonts.h"
#include "help/help_viewer.h"
#include "pm/win.h"

namespace pm::help {

// What a page says: its heading and its body, as runs. Contents, index and help for help are
// built as runs too, so every page is laid out and drawn the same way.
struct PageText {
    std::string heading;
    std::vector<Run> runs;
};

PageText contents_page(const HelpLibrary& library);
PageText index_page(const HelpLibrary& library);
PageText help_for_help_page();

// How a piece of text is drawn: the heading's font or the body's in an emphasis, and the link
// (its number on the page) it belongs to, -1 for none.
struct PieceStyle {
    bool heading = false;
    Emphasis emphasis = Emphasis::plain;
    int link = -1;

    bool operator==(const PieceStyle&) const = default;
};

const gfx::Font& font_of(const PieceStyle& style);
// Underlined: the underline emphasis and links.
bool underlined(const PieceStyle& style);

// Text of one style on one line, from x to x + width.
struct Piece {
    LONG x = 0;
    LONG width = 0;
    PieceStyle style;
    std::string text;
};

struct Line {
    LONG top = 0;
    LONG ascent = 0;
    LONG descent = 0;
    std::vector<Piece> pieces;  // left to right; none for a blank line

    LONG height() const { return ascent + descent; }
};

struct Layout {
    std::vector<Line> lines;           // the heading's first; never empty
    std::vector<std::uint16_t> links;  // the target panel of each link, in the page's order
    LONG height = 0;                   // of all the lines

    // The first line that holds a piece of the link, or -1.
    LONG line_of_link(int link) const;
    // The link at point (x, y) of the page, or -1.
    int link_at(LONG x, LONG y) const;
    // How many lines from `top` on fit in `view` pixels (at least 1), the highest top that
    // still fills the view, and the top one page up from `top`.
    LONG lines_fitting(LONG top, LONG view) const;
    LONG last_top(LONG view) const;
    LONG page_up_from(LONG top, LONG view) const;
};

// Margins round the page, the indent of each list level and the gap between a list item's mark
// and its text, in pixels.
constexpr LONG kPageMargin = 8;
constexpr LONG kListIndent = 24;
constexpr LONG kMarkGap = 6;

// Lays the page out in lines that end before `right` (window x); words wrap at blanks, and a
// word wider than a whole line is broken where it reaches the edge. Paragraphs, lists and the
// heading are set off from what comes before them by one blank line.
Layout lay_out(const PageText& page, LONG right);

// The ids of the push buttons, children of the client and owned by it.
constexpr USHORT kPreviousId = 1;
constexpr USHORT kContentsId = 2;
constexpr USHORT kIndexId = 3;

// How many pages the way back keeps: past that, each page shown forgets the oldest, so that a
// viewer kept open however long holds no more.
constexpr std::size_t kMaxBack = 100;

// A page shown, as it is kept on the way back: where it was scrolled to and the link selected.
struct Shown {
    Page page = Page::panel;
    std::uint16_t panel = 0;
    LONG top = 0;       // the first line shown
    int selected = -1;  // the link selected, -1 for none

    bool same_page(const Shown& other) const { return page == other.page && panel == other.panel; }
};

struct ViewerState {
    ViewerState(const HelpLibrary& shown_library, std::string frame_title, HWND owner_window)
        : library(shown_library), title(std::move(frame_title)), owner(owner_window) {}

    const HelpLibrary& library;
    std::string title;
    HWND owner = NULLHANDLE;
    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;
    std::array<HWND, 3> buttons{};  // Previous, Contents, Index
    bool placed = false;            // centred, the first time it was shown or after place_over
    HWND relative = NULLHANDLE;     // centred over this window rather than the screen
    bool has_page = false;          // false until a page is shown, and again once dismissed
    Shown shown;
    std::vector<Shown> back;  // the pages to go back to, the last one at the end; kMaxBack at most
    PageText text;
    Layout layout;
};

// Navigation (help_viewer.cpp). show_page shows a page, pushing the one shown now unless it is
// the same page; go_back shows the page before (false when there is none); follow_link shows
// the panel a link of the page leads to.
void show_page(ViewerState& state, Shown next);
bool go_back(ViewerState& state);
void follow_link(ViewerState& state, int link);
void dismiss(ViewerState& state);

// The windows (help_viewer_window.cpp): made hidden, destroyed with the viewer.
void create_windows(ViewerState& state);
void destroy_windows(ViewerState& state);
// Makes the viewer visible and active, centred (over `relative` when that is a window) when it
// is not placed yet.
void show_windows(ViewerState& state);
// Lays the page out again for the client's width and brings the scroll bar, the buttons and the
// drawing up to date.
void refresh(ViewerState& state);

// The strip of push buttons at the bottom of the client, and the client's height above it.
LONG button_strip_height();
// The client's height left for the page's lines, under the top margin.
LONG view_height(HWND client);

// Paints the client (help_viewer_paint.cpp).
void paint_client(HWND client, const ViewerState& state);

}  // namespace pm::help
