// The help viewer: showing a panel (where, how, what it answers), the contents and the index as
// links to the library's panels, links followed by the keyboard and by a click, the way back
// (Previous, Esc, Backspace) and dismissing without ending the message loop, scrolling by keys
// and by the scroll bar, wrapping and re-laying out on a new size, help for help; and the layout
// of runs into lines on its own.
//
// The library is written and read back in memory. Input is injected through pm::input and the
// queue pumped as a message loop would; pixels are read from the composed screen. With
// HELP_VIEWER_SCREENSHOT set, the drawing test also writes the screen to that PNG file.
#include "help/help_viewer.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "core/clock.h"
#include "core/compositor.h"
#include "formats/help_library.h"
#include "formats/help_writer.h"
#include "gfx/colors.h"
#include "help/help_viewer_state.h"
#include "input/input.h"
#include "support/keys.h"
#include "support/platform_fixture.h"
#include "support/screen_probe.h"

namespace {

using pm::core::Clock;
using pm::help::Document;
using pm::help::Emphasis;
using pm::help::HelpLibrary;
using pm::help::IndexEntry;
using pm::help::Layout;
using pm::help::ListKind;
using pm::help::Page;
using pm::help::PageText;
using pm::help::Panel;
using pm::help::Run;
using pm::help::RunKind;
using pm::help::Viewer;
using test_support::Box;
using test_support::PlatformTest;
using Runs = std::vector<Run>;

// Links, index entries and show_panel name a panel by these ids, which differ from its place in
// the library, so code that mixes up the two fails. Keep 0 and 99 free: the tests read 0 as "no
// panel on show" and use 99 as an id the library lacks.
constexpr std::uint16_t kPrinting = 10;  // a heading, two paragraphs, emphasis, a list, a link
constexpr std::uint16_t kPaper = 20;     // long enough to scroll
constexpr std::uint16_t kSettings = 30;
constexpr std::uint16_t kColours = 40;

// A body is a flat stream of runs: a paragraph or item marker starts a block and the text runs
// after it fill it, while lists and links are bracketed by a start run and an end marker.
Run para() { return Run::marker(RunKind::paragraph); }
Run item() { return Run::marker(RunKind::list_item); }
Run text(const char* words, Emphasis emphasis = Emphasis::plain) { return Run::text_run(words, emphasis); }

// The click test aims at the middle of the box round all blue pixels on this panel. A second link,
// or one that wraps onto two lines, would move that middle off the link.
Runs printing_body() {
    return Runs{para(),
                text("Nelk prints the picture its window shows. Choose "),
                text("Print", Emphasis::bold),
                text(" from the "),
                text("File", Emphasis::italic),
                text(" menu; the picture goes to the printer at once."),
                para(),
                text("Before you print, check that:"),
                Run::list_start(ListKind::unordered),
                item(),
                text("the printer is switched on and has paper;"),
                item(),
                text("the picture fits the page: "),
                text("large pictures are scaled down", Emphasis::underline),
                text("."),
                Run::marker(RunKind::list_end),
                para(),
                text("For what the printer can do, see "),
                Run::link_start(kSettings),
                text("Printer settings"),
                Run::marker(RunKind::link_end),
                text(".")};
}

// The number in each paragraph makes the text differ from one scroll position to the next, which
// the comparisons of pixel rows need in order to tell a moved page from a still one.
Runs paper_body() {
    Runs runs;
    for (int i = 1; i <= 30; ++i) {
        runs.push_back(para());
        runs.push_back(text(("Paragraph " + std::to_string(i) +
                             " of the paper sizes, long enough to take "
                             "more than one line in the viewer at its first size.")
                                .c_str()));
    }
    return runs;
}

// The panels have levels 1, 2, 2, 1, and one index entry stands under a primary one, so both lists
// have something to indent. Colours comes before Settings in the index but after it in the
// contents, so a page built from the wrong list leads to the wrong panel.
Document sample() {
    Document document;
    document.title = "Test help";
    document.panels = {
        Panel{kPrinting, 1, "Printing a picture", printing_body()},
        Panel{kPaper, 2, "Paper sizes", paper_body()},
        Panel{kSettings, 2, "Printer settings", Runs{para(), text("Settings.")}},
        Panel{kColours, 1, "Colours",
              Runs{para(), text("See "), Run::link_start(kPaper), text("paper"),
                   Run::marker(RunKind::link_end)}},
    };
    document.index = {{"Printing", "", kPrinting},
                      {"paper", "Printing", kPaper},
                      {"Colours", "", kColours},
                      {"Settings", "", kSettings}};
    return document;
}

// Goes through the writer and the reader, so the viewer works on what a library file would give.
// The check is an EXPECT because an ASSERT returns without a value and cannot be used in a
// function that returns one.
HelpLibrary read_sample() {
    const std::vector<unsigned char> bytes = pm::help::write_library(sample());
    pm::help::Opened opened = pm::help::read_library(bytes);
    EXPECT_EQ(opened.error, pm::help::OpenError::none);
    return std::move(*opened.library);
}

// Both colour tests want an exact match, so a pixel blended with the background counts as neither.
// Link text is blue and therefore stays out of the box of dark pixels.
bool is_blue(std::uint32_t pixel) { return pixel == pm::gfx::rgb_of(CLR_BLUE); }
bool is_dark(std::uint32_t pixel) { return pixel == 0x000000; }

// Runs a viewer on the platform's own queue without a message loop: the helpers inject input and
// then pump, so a test sees the result as soon as a helper returns. Positions are desktop
// coordinates, whose y grows upward from the bottom of the screen.
class HelpViewerTest : public PlatformTest {
  protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp only returns from that function; the wrapper makes
        // this one stop as well, before it uses hab.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_EQ(Clock::mode(), pm::core::ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
        pm::controls::register_controls(hab);
        ASSERT_TRUE(test_support::register_canvas(hab));
        Clock::advance(std::chrono::seconds(10));  // no double click with an earlier test's press
        test_support::park_pointer();
        // A window under HWND_OBJECT is not shown on the desktop, so the owner adds nothing to the
        // pixels the tests read.
        owner = create_window(HWND_OBJECT, test_support::kCanvasClass);
        viewer = std::make_unique<Viewer>(library, "Test help", owner);
        // Clears the messages left by creation, so that a test starts with an empty queue.
        pump();
    }
    void TearDown() override {
        // A test that stops early may leave the button down, and the input state is not part of
        // this object, so it is released here. The viewer then goes before the base class tears
        // the platform down, with a pump between for the messages its end leaves behind.
        pm::input::button_released(1);
        viewer.reset();
        pump();
        PlatformTest::TearDown();
    }

    // Dispatches every message due, noting any WM_QUIT taken from the queue.
    void pump() {
        QMSG qmsg{};
        // The limit turns a window that keeps posting messages to itself into a failed test
        // instead of one that hangs.
        for (int i = 0; i < 10'000; ++i) {
            if (!WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) return;
            // WinPeekMsg hands WM_QUIT over like any other message, unlike WinGetMsg, which
            // returns FALSE for it. The loop therefore goes on after a quit and has to note it
            // here.
            if (qmsg.msg == WM_QUIT) quit_seen = true;
            WinDispatchMsg(hab, &qmsg);
        }
        ADD_FAILURE() << "the queue never empties";
    }
    // Sends only a virtual key, with no scan code and no character. Press and release are both
    // queued before the pump.
    void key(USHORT vk) {
        pm::input::key_pressed(vk, 0, 0);
        pm::input::key_released(vk, 0, 0);
        pump();
    }
    // Shift stays down while key() pumps, so Tab is dispatched with Shift held; releasing it
    // before that pump could turn the stroke into a plain Tab.
    void shift_tab() {
        pm::input::key_pressed(test_support::kShift.virtual_key, test_support::kShift.scan_code, 0);
        key(VK_TAB);
        pm::input::key_released(test_support::kShift.virtual_key, test_support::kShift.scan_code, 0);
        pump();
    }
    // Pumps after each step, so the move, the press and the release are handled one at a time, as
    // from a real mouse. The pointer is parked at the end so that it does not rest on the page
    // when pixels are read next.
    void click(POINTL at) {
        pm::input::pointer_moved(at);
        pump();
        pm::input::button_pressed(1);
        pump();
        pm::input::button_released(1);
        pump();
        test_support::park_pointer();
        pump();
    }
    // The push buttons are children of the client, while the scroll bar is a child of the frame,
    // so the two are looked up from different parents.
    HWND client() const { return WinWindowFromID(viewer->frame(), FID_CLIENT); }
    HWND button(USHORT id) const { return WinWindowFromID(client(), id); }
    HWND bar() const { return WinWindowFromID(viewer->frame(), FID_VERTSCROLL); }
    // The reply carries the position in its low 16 bits; the cast to SHORT restores the sign. The
    // position counts lines of the layout, not pixels: one Down key adds 1.
    LONG bar_pos() const {
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar(), SBM_QUERYPOS, MPVOID, MPVOID)));
    }
    // SBM_QUERYRANGE answers with the first position in the low half and the last in the high
    // half, hence SHORT2 here.
    LONG bar_last() const {
        return static_cast<SHORT>(SHORT2FROMMR(WinSendMsg(bar(), SBM_QUERYRANGE, MPVOID, MPVOID)));
    }
    static POINTL middle(const RECTL& rect) {
        return POINTL{(rect.xLeft + rect.xRight) / 2, (rect.yBottom + rect.yTop) / 2};
    }
    // The desktop rectangle of the page: the client above its strip of buttons.
    RECTL page_rect() const {
        RECTL rect = test_support::desktop_rect(client());
        // The y axis points up, so raising the bottom edge cuts the buttons off the rectangle.
        rect.yBottom += pm::help::button_strip_height();
        return rect;
    }
    Box pixels(const std::function<bool(std::uint32_t)>& wanted) const {
        return test_support::pixels_box(page_rect(), wanted);
    }
    // Each row of the page from the top down, as a string of its pixels.
    std::vector<std::string> page_rows() const {
        const RECTL rect = page_rect();
        std::vector<std::string> rows;
        // The top and right edges of a RECTL lie just outside it, so the rows start at yTop - 1
        // and the columns stop before xRight.
        for (LONG y = rect.yTop - 1; y >= rect.yBottom; --y) {
            std::string row;
            // The comma keeps neighbouring pixels apart: without it the values 1, 23 and 12, 3
            // would give the same string.
            for (LONG x = rect.xLeft; x < rect.xRight; ++x)
                row += std::to_string(test_support::screen_pixel(x, y)) + ",";
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // The filter admits WM_QUIT alone and PM_NOREMOVE leaves it in the queue, so a later pump()
    // still finds it and sets quit_seen.
    bool has_quit_queued() {
        QMSG qmsg{};
        return WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
    }

    // Declared before the viewer that is built from it, so it is constructed first and destroyed
    // last.
    HelpLibrary library = read_sample();
    HWND owner = NULLHANDLE;
    std::unique_ptr<Viewer> viewer;
    // Stays set once a pump has met WM_QUIT; a fresh fixture object for the next test clears it.
    bool quit_seen = false;
};

// Whether the page moved up between two pictures of its rows: some shift lines the rows under
// the top margin up, except those near the bottom that scrolling brings in new.
bool moved_up(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    // Rows at the bottom left out of the comparison, since a scroll fills them with text the
    // earlier picture lacks. With 300 rows and a shift of 15, row + 15 + 40 < 300 lets rows from
    // the margin down to 244 be compared.
    constexpr std::size_t kNewAtBottom = 40;
    const auto margin = static_cast<std::size_t>(pm::help::kPageMargin);
    for (std::size_t shift = 1; margin + shift + kNewAtBottom < before.size(); ++shift) {
        bool lined_up = true;
        for (std::size_t row = margin; row + shift + kNewAtBottom < before.size() && lined_up; ++row) {
            // Text that went up by shift pixels now stands in row where it stood in row + shift
            // before. Rows count from the top down here, unlike screen coordinates.
            lined_up = after[row] == before[row + shift];
        }
        if (lined_up) return true;
    }
    return false;
}

TEST_F(HelpViewerTest, ShowsAPanelCentredActiveAndTitled) {
    EXPECT_FALSE(viewer->visible());
    EXPECT_FALSE(viewer->show_panel(99)) << "no such panel";
    EXPECT_FALSE(viewer->visible());

    ASSERT_TRUE(viewer->show_panel(kPrinting));
    pump();
    EXPECT_EQ(viewer->page(), Page::panel);
    EXPECT_EQ(viewer->panel_id(), kPrinting);
    EXPECT_TRUE(viewer->visible());
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), viewer->frame());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client());
    EXPECT_EQ(WinQueryWindow(viewer->frame(), QW_OWNER), owner);
    char title[64]{};
    WinQueryWindowText(viewer->frame(), sizeof title, title);
    EXPECT_STREQ(title, "Test help");
    SWP swp{};
    WinQueryWindowPos(viewer->frame(), &swp);
    // Compares centres rather than edges, which holds for whatever size the viewer picks; both
    // sides are halved as integers.
    EXPECT_EQ(swp.x + swp.cx / 2, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) / 2);
    EXPECT_EQ(swp.y + swp.cy / 2, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) / 2);
    EXPECT_GE(swp.cx, 400);
    EXPECT_GE(swp.cy, 300);
    EXPECT_FALSE(WinIsWindowEnabled(button(pm::help::kPreviousId))) << "nothing to go back to";

    EXPECT_FALSE(viewer->show_panel(99));
    EXPECT_EQ(viewer->panel_id(), kPrinting);
    // Had the failed call saved the page on show, previous() would find it and return true.
    EXPECT_FALSE(viewer->previous()) << "the unknown id pushed nothing";

    viewer->set_title("Other title");
    WinQueryWindowText(viewer->frame(), sizeof title, title);
    EXPECT_STREQ(title, "Other title");
}

TEST_F(HelpViewerTest, DrawsAPanelLikeAHelpWindow) {
    ASSERT_TRUE(viewer->show_panel(kPrinting));
    pump();
    const RECTL page = page_rect();
    // Three pixels in from the top right corner lies outside the text, so this reads plain
    // background.
    EXPECT_EQ(test_support::screen_pixel(page.xRight - 3, page.yTop - 3),
              pm::gfx::rgb_of(SYSCLR_HELPBACKGROUND));
    const Box text = pixels(is_dark);
    const Box link = pixels(is_blue);
    ASSERT_FALSE(text.empty());
    ASSERT_FALSE(link.empty()) << "the link is drawn in blue";
    // With y growing upward, a smaller top edge means lower on the screen.
    EXPECT_LT(link.y1, text.y1) << "the link comes below the heading";
    EXPECT_GE(text.x0, page.xLeft + pm::help::kPageMargin) << "text keeps the margin";
    // The heading, at the top, is taller than a body line.
    const Layout layout = pm::help::lay_out(PageText{"Printing a picture", printing_body()}, 400);
    EXPECT_GT(layout.lines[0].height(), layout.lines[2].height());
    // Every push button is in the strip under the page.
    for (const USHORT id : {pm::help::kPreviousId, pm::help::kContentsId, pm::help::kIndexId}) {
        const RECTL rect = test_support::desktop_rect(button(id));
        EXPECT_LE(rect.yTop, page.yBottom) << id;
        EXPECT_GT(rect.xRight - rect.xLeft, 40) << id;
    }
    if (const char* path = std::getenv("HELP_VIEWER_SCREENSHOT")) {
        EXPECT_TRUE(pm::core::Compositor::instance().write_png(path));
    }
}

TEST_F(HelpViewerTest, ContentsAndIndexLinkEveryEntryToItsPanel) {
    std::vector<std::uint16_t> contents, index;
    // The expected targets come from the library that was read, in its own order, so the test
    // follows a change to the sample.
    for (const Panel& panel : library.contents()) contents.push_back(panel.id);
    for (const IndexEntry& entry : library.index()) index.push_back(entry.panel);
    struct Case {
        const char* name;
        Page page;
        USHORT button;
        std::vector<std::uint16_t> panels;  // where the links lead, in order
    };
    const Case cases[] = {{"contents", Page::contents, pm::help::kContentsId, contents},
                          {"index", Page::index, pm::help::kIndexId, index}};
    ASSERT_TRUE(viewer->show_panel(kSettings));
    pump();
    for (const Case& c : cases) {
        for (std::size_t n = 0; n < c.panels.size(); ++n) {
            // Pressing the button shows the list afresh with no link selected, so the tabs below
            // count from the start whatever link the last round followed.
            click(middle(test_support::desktop_rect(button(c.button))));
            ASSERT_EQ(viewer->page(), c.page) << c.name;
            // The first Tab selects link 0, so link n takes n + 1 presses: for link 2 the loop
            // runs with tab at 0, 1 and 2.
            for (std::size_t tab = 0; tab <= n; ++tab) key(VK_TAB);
            key(VK_ENTER);
            EXPECT_EQ(viewer->panel_id(), c.panels[n]) << c.name << " link " << n;
            ASSERT_TRUE(viewer->previous());
            EXPECT_EQ(viewer->page(), c.page) << c.name;
        }
        click(middle(test_support::desktop_rect(button(c.button))));  // shown afresh: no link selected
        // With nothing selected, Shift+Tab wraps round to the last link, which is why the target
        // is panels.back().
        shift_tab();
        key(VK_ENTER);
        EXPECT_EQ(viewer->panel_id(), c.panels.back()) << c.name;
    }
}

// Contents entries are indented by level, secondary index entries under their primary one.
TEST_F(HelpViewerTest, ContentsAndIndexIndentDeeperEntries) {
    // Finds the x of a link's first piece, or -1 if its line holds no such piece; no expected
    // indent is negative, so that fails the check. It is written LONG{-1} because all returns of a
    // lambda without a stated type must agree.
    const auto link_x = [](const Layout& layout, int link) {
        const auto& line = layout.lines[static_cast<std::size_t>(layout.line_of_link(link))];
        for (const auto& piece : line.pieces) {
            if (piece.style.link == link) return piece.x;
        }
        return LONG{-1};
    };
    const Layout contents = pm::help::lay_out(pm::help::contents_page(library), 400);
    ASSERT_EQ(contents.links.size(), library.contents().size());
    for (std::size_t n = 0; n < contents.links.size(); ++n) {
        // Level 1 already stands one indent in from the margin, and level 2 stands two in.
        EXPECT_EQ(link_x(contents, static_cast<int>(n)),
                  pm::help::kPageMargin + pm::help::kListIndent * library.contents()[n].level)
            << n;
    }
    const Layout index = pm::help::lay_out(pm::help::index_page(library), 400);
    ASSERT_EQ(index.links.size(), library.index().size());
    for (std::size_t n = 0; n < index.links.size(); ++n) {
        const LONG depth = library.index()[n].primary.empty() ? 1 : 2;
        EXPECT_EQ(link_x(index, static_cast<int>(n)), pm::help::kPageMargin + pm::help::kListIndent * depth)
            << n;
        // Entry 0 has no line before it and is compared with -1 instead.
        EXPECT_NE(index.line_of_link(static_cast<int>(n)),
                  n == 0 ? -1 : index.line_of_link(static_cast<int>(n) - 1))
            << "one entry a line";
    }
}

TEST_F(HelpViewerTest, AClickOnALinkFollowsIt) {
    ASSERT_TRUE(viewer->show_panel(kPrinting));
    pump();
    const Box text = pixels(is_dark);
    // The box of dark pixels begins at its top with the heading, so a point just inside its top
    // left corner falls on heading text.
    click(POINTL{text.x0 + 2, text.y1 - 4});  // on the heading
    EXPECT_EQ(viewer->panel_id(), kPrinting) << "text that is not a link leads nowhere";
    const Box link = pixels(is_blue);
    ASSERT_FALSE(link.empty());
    // mid_x2 and mid_y2 give twice the middle, so they are halved to get the point to click.
    click(POINTL{link.mid_x2() / 2, link.mid_y2() / 2});
    EXPECT_EQ(viewer->panel_id(), kSettings);
    EXPECT_TRUE(WinIsWindowEnabled(button(pm::help::kPreviousId)));
}

TEST_F(HelpViewerTest, PreviousEscAndBackspaceWalkBackThenEscDismisses) {
    // Leaves 10, 20, 30 on the way back with 40 on show; opening the index then adds 40. The steps
    // below return to 40, 30, 20 and 10 in turn, through the button, Backspace and Esc.
    for (const std::uint16_t id : {kPrinting, kPaper, kSettings, kColours})
        ASSERT_TRUE(viewer->show_panel(id));
    pump();
    // The key goes in as a character with no virtual key, so it can only work as the mnemonic.
    pm::input::key_pressed(0, 0x17, 'i');  // the Index button's mnemonic
    pm::input::key_released(0, 0x17, 'i');
    pump();
    EXPECT_EQ(viewer->page(), Page::index);
    click(middle(test_support::desktop_rect(button(pm::help::kPreviousId))));
    EXPECT_EQ(viewer->panel_id(), kColours) << "Previous";
    click(middle(test_support::desktop_rect(button(pm::help::kPreviousId))));
    EXPECT_EQ(viewer->panel_id(), kSettings) << "Previous";
    key(VK_BACKSPACE);
    EXPECT_EQ(viewer->panel_id(), kPaper) << "Backspace";
    key(VK_ESC);
    EXPECT_EQ(viewer->panel_id(), kPrinting) << "Esc";
    EXPECT_FALSE(WinIsWindowEnabled(button(pm::help::kPreviousId)));
    key(VK_BACKSPACE);
    EXPECT_TRUE(viewer->visible()) << "Backspace on the first page stays";
    key(VK_ESC);
    EXPECT_FALSE(viewer->visible()) << "Esc on the first page dismisses";
    EXPECT_FALSE(quit_seen);
    EXPECT_TRUE(WinIsWindow(hab, viewer->frame())) << "hidden, not destroyed";

    ASSERT_TRUE(viewer->show_panel(kColours));
    // Dismissing empties the way back, and the hidden viewer's last page is not saved when a new
    // panel is shown.
    EXPECT_FALSE(viewer->previous()) << "the pages were forgotten";
}

// A viewer kept open keeps the last kMaxBack pages on its way back, however many it has shown.
TEST_F(HelpViewerTest, TheWayBackKeepsTheLastPagesOnly) {
    const std::uint16_t ids[] = {kPrinting, kPaper, kSettings, kColours};
    constexpr std::size_t kShown = pm::help::kMaxBack + 50;
    for (std::size_t n = 0; n < kShown; ++n) ASSERT_TRUE(viewer->show_panel(ids[n % 4]));
    std::size_t back = 0;
    // n is the place of the page on show in the sequence. If kMaxBack were 100, 150 pages would be
    // shown: the first step back expects ids[148 % 4], which is kPrinting, and the loop ends after
    // 100 steps with n at 49. Neighbouring ids differ, so a skipped or repeated page is caught.
    for (std::size_t n = kShown - 1; viewer->previous(); ++back) {
        --n;
        ASSERT_EQ(viewer->panel_id(), ids[n % 4]) << back + 1 << " pages back";
    }
    EXPECT_EQ(back, pm::help::kMaxBack);
}

TEST_F(HelpViewerTest, CloseHidesWithoutEndingTheMessageLoop) {
    // One way sends the system menu's Close command, the other posts WM_CLOSE straight to the
    // frame. Default handling of WM_CLOSE posts WM_QUIT, which would end the application's loop
    // along with its help window.
    const std::function<void(HWND)> closes[] = {
        [](HWND frame) {
            WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        },
        [](HWND frame) { WinPostMsg(frame, WM_CLOSE, MPVOID, MPVOID); },
    };
    for (const auto& close : closes) {
        ASSERT_TRUE(viewer->show_panel(kPrinting));
        // With a second page on show, a close that merely went back one would leave kPrinting
        // there, and the check for panel id 0 would fail.
        ASSERT_TRUE(viewer->show_panel(kPaper));
        pump();
        close(viewer->frame());
        // Catches a quit posted during the sent command. The posted WM_CLOSE has not been handled
        // yet at this point; for that one, quit_seen tells after the pump.
        EXPECT_FALSE(has_quit_queued());
        pump();
        EXPECT_FALSE(viewer->visible());
        EXPECT_FALSE(quit_seen);
        EXPECT_EQ(viewer->panel_id(), 0);
    }
}

TEST_F(HelpViewerTest, KeysAndTheScrollBarScrollTheText) {
    ASSERT_TRUE(viewer->show_panel(kPaper));
    pump();
    // The steps need this room: they count single lines, put the thumb at 4 and expect a page to
    // be at least 5 lines.
    ASSERT_GT(bar_last(), 5) << "the panel is longer than the window";
    const HWND frame = viewer->frame();
    // Sends the frame what its scroll bar would: the bar's id in the first parameter, the position
    // and the command in the second.
    const auto bar_command = [frame](SHORT command, SHORT position = 0) {
        WinSendMsg(frame, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(position, command));
    };
    const RECTL bar_rect = test_support::desktop_rect(bar());
    struct Step {
        const char* name;
        std::function<void()> act;
        // Takes the bar's position before the step and gives the one expected after it.
        std::function<LONG(LONG before)> want;
    };
    const auto plus = [](LONG by) { return [by](LONG before) { return before + by; }; };
    // The steps run on one page and build on each other: the position goes 1, 2, 1, 2, 3, then at
    // least 8, the last line, the same again, 0, 4 and 0. Reordering them changes what the later
    // ones prove.
    const Step steps[] = {
        {"Down", [&] { key(VK_DOWN); }, plus(1)},
        {"Down again", [&] { key(VK_DOWN); }, plus(1)},
        {"Up", [&] { key(VK_UP); }, plus(-1)},
        {"line down by the bar", [&] { bar_command(SB_LINEDOWN); }, plus(1)},
        {"the bar's down arrow",
         [&] {
             // Three pixels above the bar's lower edge is inside its down arrow.
             click(POINTL{(bar_rect.xLeft + bar_rect.xRight) / 2, bar_rect.yBottom + 3});
         },
         plus(1)},
        {"Page Down", [&] { key(VK_PAGEDOWN); }, [](LONG before) { return before + 5; }},
        {"End", [&] { key(VK_END); }, [&](LONG) { return bar_last(); }},
        {"Down at the end", [&] { key(VK_DOWN); }, plus(0)},
        {"Home", [&] { key(VK_HOME); }, [](LONG) { return 0; }},
        {"the bar's thumb put down", [&] { bar_command(SB_SLIDERPOSITION, 4); }, [](LONG) { return 4; }},
        {"page up by the bar", [&] { bar_command(SB_PAGEUP); }, [](LONG) { return 0; }},
    };
    for (const Step& step : steps) {
        const LONG before = bar_pos();
        const std::vector<std::string> rows_before = page_rows();
        step.act();
        pump();
        const LONG after = bar_pos();
        if (std::string(step.name) == "Page Down") {
            // How many lines make a page depends on the window's height and the font, so only a
            // lower bound is checked.
            EXPECT_GE(after, step.want(before)) << step.name << ": a page is several lines";
        } else {
            EXPECT_EQ(after, step.want(before)) << step.name;
        }
        // Only a step of one line down is small enough to look for the old rows higher up; for
        // other moves it is enough that the picture changed.
        if (after == before + 1) {
            EXPECT_TRUE(moved_up(rows_before, page_rows())) << step.name << ": the text moved up a line";
        } else if (after != before) {
            EXPECT_NE(page_rows(), rows_before) << step.name << ": the text moved";
        } else {
            // When the position stays the same the whole page must match pixel for pixel, as with
            // Down at the end.
            EXPECT_EQ(page_rows(), rows_before) << step.name << ": nothing moved";
        }
    }
}

TEST_F(HelpViewerTest, ANarrowerViewerWrapsIntoMoreLines) {
    ASSERT_TRUE(viewer->show_panel(kPaper));
    pump();
    const LONG wide_last = bar_last();
    SWP swp{};
    WinQueryWindowPos(viewer->frame(), &swp);
    // SWP_SIZE alone makes the call ignore the position and the window to go behind, so only the
    // width changes, to two thirds.
    WinSetWindowPos(viewer->frame(), NULLHANDLE, swp.x, swp.y, swp.cx * 2 / 3, swp.cy, SWP_SIZE);
    pump();
    EXPECT_GT(bar_last(), wide_last) << "more lines to scroll through";
    EXPECT_LE(pixels(is_dark).x1, page_rect().xRight - pm::help::kPageMargin)
        << "the text wraps inside the page";
}

TEST_F(HelpViewerTest, HelpForHelpIsBuiltIn) {
    ASSERT_TRUE(viewer->show_panel(kColours));
    viewer->show_help_for_help();
    pump();
    EXPECT_EQ(viewer->page(), Page::help_for_help);
    // This page comes from no library panel, so the id is 0; it still joins the way back, and Esc
    // returns to Colours.
    EXPECT_EQ(viewer->panel_id(), 0);
    EXPECT_TRUE(viewer->visible());
    const Layout layout = pm::help::lay_out(pm::help::help_for_help_page(), 400);
    EXPECT_GT(layout.lines.size(), 10u) << "a few paragraphs";
    EXPECT_FALSE(pixels(is_dark).empty());
    key(VK_ESC);
    EXPECT_EQ(viewer->panel_id(), kColours);
}

// The layout on its own: one table of pages, each with what its lines must show.
TEST(HelpViewerLayout, SetsRunsInLines) {
    using pm::help::kListIndent;
    using pm::help::kPageMargin;
    // Ends each piece with a bar, so a check sees where the line was split as well as its text.
    const auto texts = [](const pm::help::Line& line) {
        std::string all;
        for (const auto& piece : line.pieces) all += piece.text + "|";
        return all;
    };
    struct Case {
        const char* name;
        Runs runs;
        // The x that text may not pass, counted from the page's left edge, so the left margin
        // comes out of it too.
        LONG right;
        std::function<void(const Layout&)> check;
    };
    const Case cases[] = {
        {"paragraphs are set off by one blank line", Runs{para(), text("one"), para(), para(), text("two")},
         400,
         [&](const Layout& l) {
             // An ASSERT in a check leaves only that lambda, which is enough to keep the indexing
             // below it in range. The empty paragraph between the two texts adds no second blank
             // line.
             ASSERT_EQ(l.lines.size(), 5u);  // heading, blank, one, blank, two
             EXPECT_TRUE(l.lines[1].pieces.empty());
             EXPECT_EQ(texts(l.lines[2]), "one|");
             EXPECT_TRUE(l.lines[3].pieces.empty());
             EXPECT_EQ(texts(l.lines[4]), "two|");
             // Layout coordinates grow downward, against the screen's: a line starts where the one
             // above it ends.
             EXPECT_EQ(l.lines[4].top, l.lines[3].top + l.lines[3].height());
         }},
        {"emphasis splits pieces, not words",
         Runs{para(), text("a "), text("bold", Emphasis::bold), text("er b")}, 400,
         [&](const Layout& l) {
             // The word "bolder" changes emphasis in the middle; it becomes two pieces but stays
             // on one line.
             EXPECT_EQ(texts(l.lines[2]), "a |bold|er b|");
             EXPECT_EQ(l.lines[2].pieces[1].style.emphasis, Emphasis::bold);
         }},
        {"lists indent, mark and number their items",
         Runs{Run::list_start(ListKind::ordered), item(), text("first"), item(), text("second"),
              Run::list_start(ListKind::unordered), item(), text("inner"), Run::marker(RunKind::list_end),
              Run::marker(RunKind::list_end)},
         400,
         [&](const Layout& l) {
             // Heading, blank and three items: neither the items nor the nested list are set off
             // by blank lines.
             ASSERT_EQ(l.lines.size(), 5u);
             EXPECT_EQ(texts(l.lines[2]), "1.|first|");
             EXPECT_EQ(texts(l.lines[3]), "2.|second|");
             EXPECT_EQ(texts(l.lines[4]), "\x07|inner|");
             EXPECT_EQ(l.lines[2].pieces[1].x, kPageMargin + kListIndent);
             // The mark is a piece of its own that ends to the left of the item's text, inside the
             // indent.
             EXPECT_LT(l.lines[2].pieces[0].x + l.lines[2].pieces[0].width, l.lines[2].pieces[1].x);
             EXPECT_EQ(l.lines[4].pieces[1].x, kPageMargin + 2 * kListIndent);
         }},
        {"line breaks end lines, twice a blank one",
         Runs{text("a"), Run::marker(RunKind::line_break), Run::marker(RunKind::line_break), text("b")}, 400,
         [&](const Layout& l) {
             // The first break ends the line with "a", the second ends a line with nothing on it.
             ASSERT_EQ(l.lines.size(), 5u);
             EXPECT_EQ(texts(l.lines[2]), "a|");
             EXPECT_TRUE(l.lines[3].pieces.empty());
             EXPECT_EQ(texts(l.lines[4]), "b|");
         }},
        {"links are numbered and found by their place",
         Runs{text("go "), Run::link_start(7), text("here"), Run::marker(RunKind::link_end), text(" or "),
              Run::link_start(9), text("there"), Run::marker(RunKind::link_end)},
         400,
         [&](const Layout& l) {
             // A link's number is its place in this list, 0 or 1 here, while the list holds the
             // panel ids it leads to, 7 and 9.
             EXPECT_EQ(l.links, (std::vector<std::uint16_t>{7, 9}));
             const pm::help::Line& line = l.lines[2];
             for (const auto& piece : line.pieces) {
                 // Probes the middle of the piece, just below the line's top, and expects the
                 // number the piece itself carries; past the last piece the answer is -1.
                 EXPECT_EQ(l.link_at(piece.x + piece.width / 2, line.top + 1), piece.style.link)
                     << piece.text;
             }
             EXPECT_EQ(l.link_at(line.pieces.back().x + line.pieces.back().width + 5, line.top + 1), -1);
         }},
        {"narrow lines wrap at blanks and break a word wider than a line",
         Runs{text("wrap these words Supercalifragilisticexpialidocious")}, 60,
         [&](const Layout& l) {
             EXPECT_GT(l.lines.size(), 5u);
             for (const auto& line : l.lines) {
                 for (const auto& piece : line.pieces) {
                     // The heading is left out of the width check, since this case is about body
                     // text.
                     if (!piece.style.heading) {
                         EXPECT_LE(piece.x + piece.width, 60) << piece.text;
                     }
                     EXPECT_NE(piece.text.front(), ' ') << "no blank starts a line";
                 }
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout layout = pm::help::lay_out(PageText{"Heading", c.runs}, c.right);
        ASSERT_FALSE(layout.lines.empty());
        EXPECT_TRUE(layout.lines[0].pieces.at(0).style.heading);
        c.check(layout);
    }
}

TEST(HelpViewerLayout, WrapsIntoMoreLinesWhenNarrower) {
    const PageText page{"Paper sizes", paper_body()};
    const Layout wide = pm::help::lay_out(page, 460);
    const Layout narrow = pm::help::lay_out(page, 230);
    EXPECT_GT(narrow.lines.size(), wide.lines.size());
    EXPECT_GT(narrow.height, wide.height);
    EXPECT_GT(narrow.last_top(200), wide.last_top(200));
    // A page down goes past the lines that fit; a page up from there goes back over as many
    // lines as fit, and no more.
    const auto top_of = [&](LONG line) { return wide.lines[static_cast<std::size_t>(line)].top; };
    const LONG down = 3 + wide.lines_fitting(3, 200);
    EXPECT_LE(top_of(down) - top_of(3), 200);
    EXPECT_GT(top_of(down + 1) - top_of(3), 200);
    const LONG up = wide.page_up_from(down, 200);
    EXPECT_LE(up, 3);
    EXPECT_LE(top_of(down) - top_of(up), 200);
    EXPECT_GT(top_of(down) - top_of(up - 1), 200);
}

}  // namespace
