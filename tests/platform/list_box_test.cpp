// The list box control: its items, selection, keyboard and pointer, the owner-draw handshake,
// its scroll bars, the item height and how it sizes itself, and how it looks.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "controls/scroll_bar.h"
#include "core/clock.h"
#include "core/compositor.h"
#include "gfx/colors.h"
#include "input/input.h"
#include "recording_owner.h"
#include "support/platform_fixture.h"

namespace {

using pm::core::Clock;
using pm::core::Compositor;
using test_support::kOwnerX;
using test_support::kOwnerY;
using test_support::PlatformTest;

// Comes back to the tests in two places: as the id in the WM_CONTROL notices and as mp1 of
// WM_MEASUREITEM, which measure_ids() collects.
constexpr USHORT kId = 42;
// The box's lower-left corner is in the owner's coordinates. A pixel check therefore adds it to
// kOwnerX and kOwnerY to get a point of the desktop.
constexpr LONG kBoxX = 20, kBoxY = 20, kBoxCx = 200;

// How the owner answers WM_DRAWITEM.
enum class OwnerDraw {
    kRefuse,       // answers FALSE: the list box draws the item
    kNothingKeep,  // draws nothing, answers TRUE and leaves the states
    kFillKeep,     // fills the item in kOwnerFill, answers TRUE and leaves the states
    kFillClear,    // fills it (kOwnerSelectedFill when selected), clears both states, TRUE
};
// Two different colours, so that a single pixel tells whether the owner saw the item as selected
// when it drew it.
constexpr LONG kOwnerFill = CLR_GREEN;
constexpr LONG kOwnerSelectedFill = CLR_RED;

using Notice = test_support::WindowNotice;

// The composed screen's pixel at a point of the desktop (origin lower-left), 0xRRGGBB.
ULONG screen_pixel(POINTL at) {
    cairo_surface_t* screen = Compositor::instance().screen();
    // Cairo asks for a flush before an image surface's memory is read directly; without it,
    // pending drawing might be missing from the data.
    cairo_surface_flush(screen);
    // Cairo's rows run down from the top while desktop points count up from the bottom. On a
    // screen 480 high, y = 0 is row 479 and y = 479 is row 0.
    const int row = static_cast<int>(Compositor::instance().height() - 1 - at.y);
    // The stride is in bytes, so it has to be added to the byte pointer, before the cast to 32-bit
    // pixels.
    const unsigned char* data =
        cairo_image_surface_get_data(screen) + row * cairo_image_surface_get_stride(screen);
    // The mask drops the top byte, so that the result compares equal to a plain 0xRRGGBB value.
    return reinterpret_cast<const std::uint32_t*>(data)[at.x] & 0xFFFFFFu;
}

ULONG rgb(LONG color) { return pm::gfx::rgb_of(color); }

LONG scroll_cx() { return WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL); }
LONG scroll_cy() { return WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL); }
// Where the items end on the right, in the list box: at the vertical scroll bar inside the border.
LONG items_right() { return kBoxCx - 2 - scroll_cx(); }

// A fixture with one owner window and one current list box. The tests steer the owner's answers
// through draw and measured_height, and the helpers act on whatever box the last make() left in
// box. Input goes in through pm::input and is dispatched by pump(); pixels are read back after
// show().
class ListBox : public PlatformTest {
  protected:
    void SetUp() override {
        // A fatal failure in the base class's SetUp returns from that function alone; the wrapper
        // makes this one stop too, instead of going on without a working environment.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        // The tests move time by hand with Clock::advance, for double clicks and for the scroll
        // arrow's repeat, so a clock that runs by itself would make them unpredictable.
        ASSERT_EQ(Clock::mode(), pm::core::ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
        pm::controls::register_list_box(hab);
        Clock::advance(std::chrono::seconds(10));  // no double click with an earlier test's click
        owner = track(recording.create(hab, 300, 260, SYSCLR_DIALOGBACKGROUND));
        ASSERT_NE(owner, NULLHANDLE);
        // The handler captures this and reads draw and measured_height when a message arrives, so
        // a test can change the owner's behaviour after SetUp. For messages other than the two it
        // knows, it gives nullopt and leaves the answer to the recorder.
        recording.answer = [this](HWND, ULONG msg, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
            if (msg == WM_MEASUREITEM) return MRFROM2SHORT(measured_height, 0);
            if (msg != WM_DRAWITEM) return std::nullopt;
            auto* item = static_cast<OWNERITEM*>(mp2);
            // The copy is taken before the states can be cleared below, so drawn holds what the
            // list box passed and not what the owner made of it.
            drawn.push_back(*item);
            if (draw == OwnerDraw::kRefuse) return MRFROMLONG(FALSE);
            if (draw == OwnerDraw::kFillKeep) WinFillRect(item->hps, &item->rclItem, kOwnerFill);
            if (draw == OwnerDraw::kFillClear) {
                // The colour depends on fsState, so the fill has to come before the states are
                // cleared.
                WinFillRect(item->hps, &item->rclItem, item->fsState ? kOwnerSelectedFill : kOwnerFill);
                // Clearing both states tells the list box that the owner has shown the emphasis
                // itself. If they were left as they came, a selected item would be inverted
                // afterwards.
                item->fsState = item->fsStateOld = FALSE;
            }
            // kNothingKeep matches none of the branches above and arrives here with the item
            // undrawn and its states untouched.
            return MRFROMLONG(TRUE);
        };
    }
    void TearDown() override {
        PlatformTest::TearDown();
        Compositor::instance().flush();
    }

    // A list box in the owner, 200 pixels wide and cy high, placed without adjustment.
    HWND make(ULONG style = 0, LONG cy = 120) {
        // Each call replaces box, so a test that makes several of them in a loop destroys the
        // current one at the end of each pass.
        box = track(WinCreateWindow(owner, WC_LISTBOX, "", WS_VISIBLE | style, kBoxX, kBoxY, kBoxCx, cy,
                                    owner, HWND_TOP, kId, nullptr, nullptr));
        // A non-fatal check, because the ASSERT_ macros can be used only in functions that return
        // void.
        EXPECT_NE(box, NULLHANDLE);
        return box;
    }
    // Reads the whole reply as a LONG, so that one helper serves counts, indexes, TRUE and FALSE,
    // and the LIT_ codes.
    LONG send(ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) const {
        return static_cast<LONG>(LONGFROMMR(WinSendMsg(box, msg, mp1, mp2)));
    }
    // The result is the index at which the item ended up, or LIT_ERROR when the place is not
    // valid.
    LONG insert(const char* text, SHORT where = LIT_END) const {
        return send(LM_INSERTITEM, MPFROMSHORT(where), MPFROMP(text));
    }
    // Appends in order, so in a box that was empty the text at position i becomes item i. The
    // single results are not checked here.
    void insert_all(const std::vector<std::string>& texts) const {
        for (const std::string& text : texts) insert(text.c_str());
    }
    std::string text_of(LONG index) const {
        // Zero-filled, so the function returns an empty string if the query writes nothing. Texts
        // of up to 255 characters fit beside the terminator.
        char buffer[256] = {};
        send(LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof buffer), MPFROMP(buffer));
        return buffer;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (LONG i = 0; i < send(LM_QUERYITEMCOUNT); ++i) out.push_back(text_of(i));
        return out;
    }
    std::vector<LONG> selection() const {
        std::vector<LONG> out;
        // Each index found is passed back as the place to search on from, until the list box
        // answers LIT_NONE. With items 1, 3 and 4 selected, the queries return 1, 3, 4 and then
        // LIT_NONE.
        for (LONG i = send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)); i != LIT_NONE;
             i = send(LM_QUERYSELECTION, MPFROMSHORT(i))) {
            out.push_back(i);
            // Ends the walk if the list box never answers LIT_NONE; the test then fails on an
            // overlong vector instead of hanging.
            if (out.size() > 100) break;
        }
        return out;
    }
    std::vector<USHORT> codes() const {
        std::vector<USHORT> out;
        for (const Notice& n : notices()) out.push_back(n.code);
        return out;
    }

    void pump() const {
        QMSG qmsg{};
        // The limit turns a window that keeps posting messages to itself into a test failure
        // rather than an endless loop.
        for (int i = 0; i < 10'000; ++i) {
            if (!WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) return;
            WinDispatchMsg(hab, &qmsg);
        }
        ADD_FAILURE() << "the queue never empties";
    }
    void show() const {
        // The order matters: the windows paint while their messages are dispatched, and the flush
        // then composes the result that screen_pixel() reads.
        pump();
        Compositor::instance().flush();
    }
    void key(USHORT virtual_key, USHORT character = 0) const {
        // Press and release are both put in before the queue is pumped. Tests pass a virtual key,
        // a character with virtual key 0, or both, as for the space bar.
        pm::input::key_pressed(virtual_key, 0, character);
        pm::input::key_released(virtual_key, 0, character);
        pump();
    }
    // The desktop point at x pixels into the item at index (as now scrolled), halfway up it.
    POINTL item_point(LONG index, LONG x = 100) const {
        // Asked anew on each call, because the list box may have scrolled since the last one. An
        // index above the top item gives a point outside the box.
        const LONG top = send(LM_QUERYTOPINDEX);
        const LONG height = item_height();
        RECTL rect{};
        WinQueryWindowRect(box, &rect);
        // Counted down from the box's top edge, past the 2 pixel border. In a box 120 high with
        // items of 20, item 1 gives 120 - 2 - 20 - 10 = 88. The height comes from the font, so the
        // point is right only where no other item height was measured or set.
        const LONG y = rect.yTop - 2 - (index - top) * height - height / 2;
        return POINTL{kOwnerX + kBoxX + x, kOwnerY + kBoxY + y};
    }
    // The list box's font, the font its owner has too.
    FONTMETRICS font() const {
        // Before make() there is no box, and the owner's presentation space is used. That lets a
        // test work out a box height from the item height first and create the box afterwards.
        const HPS hps = WinGetPS(box != NULLHANDLE ? box : owner);
        FONTMETRICS metrics{};
        GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
        WinReleasePS(hps);
        return metrics;
    }
    // A plain list box's items are as high as its font.
    LONG item_height() const { return font().lMaxBaselineExt; }
    // Looked up by its fixed id on each call, so the result belongs to the current box. It is
    // NULLHANDLE when the box has no such bar, as the plain style has no horizontal one.
    HWND vert_bar() const { return WinWindowFromID(box, FID_VERTSCROLL); }
    HWND horz_bar() const { return WinWindowFromID(box, FID_HORZSCROLL); }
    // What the list box's scroll bars would send it.
    void scroll(ULONG msg, USHORT command, SHORT position = 0) const {
        const USHORT id = msg == WM_VSCROLL ? FID_VERTSCROLL : FID_HORZSCROLL;
        // mp2 carries the position in its low half and the command in its high half. The message
        // is sent, not posted, so the scrolling is done when this returns; the bar itself takes no
        // part.
        WinSendMsg(box, msg, MPFROMSHORT(id), MPFROM2SHORT(position, command));
    }
    void move_pointer(POINTL at) const {
        pm::input::pointer_moved(at);
        pump();
    }
    void click(POINTL at) const {
        // The button calls take no position, so the pointer has to be at the target first. The
        // virtual clock does not move in here: two clicks in a row at one point count as a double
        // click unless the test advances it between them.
        move_pointer(at);
        pm::input::button_pressed(1);
        pump();
        pm::input::button_released(1);
        pump();
    }

    // The WM_CONTROL the owner got, in order.
    std::vector<Notice> notices() const { return recording.window_notices(); }
    // The ids of the WM_MEASUREITEM the owner got.
    std::vector<ULONG> measure_ids() const {
        // mp1 of WM_MEASUREITEM holds the id of the control that asks, so the length of this
        // vector is also the number of times the owner was asked.
        std::vector<ULONG> out;
        for (const test_support::OwnerMessage& m : recording.received(WM_MEASUREITEM))
            out.push_back(LONGFROMMP(m.mp1));
        return out;
    }
    // The WM_VSCROLL and WM_HSCROLL that reached the owner.
    std::size_t scrolls() const {
        // The list box is the one to act on its bars' messages, so the tests expect 0 here.
        return recording.received(WM_VSCROLL).size() + recording.received(WM_HSCROLL).size();
    }
    // Forgets what the owner got; it answers as it does by itself again.
    void forget() {
        // Since this also resets measured_height and draw, a test has to set those two after the
        // call, not before it. To drop just one kind of message, the tests call recording.forget
        // with its number.
        recording.forget();
        drawn.clear();
        measured_height = 0;
        draw = OwnerDraw::kRefuse;
    }

    test_support::RecordingOwner recording;
    std::vector<OWNERITEM> drawn;  // the records as the owner received them
    LONG measured_height = 0;      // WM_MEASUREITEM's answer; 0 answers nothing
    OwnerDraw draw = OwnerDraw::kRefuse;
    HWND owner = NULLHANDLE;
    // Keeps the old handle after WinDestroyWindow until the next make(), so the helpers must not
    // be used between the two.
    HWND box = NULLHANDLE;
};

// ---- Items ----

struct InsertCase {
    const char* name;
    std::vector<std::pair<SHORT, const char*>> inserts;  // where, text
    // One result for each insertion, in the order of the calls; order is the list as it stands
    // after the last of them.
    std::vector<LONG> results;
    std::vector<std::string> order;
};

TEST_F(ListBox, InsertsInPlaceAtTheEndAndSorted) {
    // In "at indexes" the third insertion goes to index 2 of a list of two, which appends; the
    // fourth goes to index 2 again and pushes "d" to 3. In "equal texts", "X" sorts before "x1"
    // and gets 0, and "x", equal to "X" but for case, goes behind it at 1. In the last case the
    // list holds one item, so 2 is beyond the end.
    const std::vector<InsertCase> cases = {
        {"at the end", {{LIT_END, "a"}, {LIT_END, "b"}, {LIT_END, "c"}}, {0, 1, 2}, {"a", "b", "c"}},
        {"at indexes", {{0, "b"}, {0, "a"}, {2, "d"}, {2, "c"}}, {0, 0, 2, 2}, {"a", "b", "c", "d"}},
        {"ascending, case-insensitive",
         {{LIT_SORTASCENDING, "pear"}, {LIT_SORTASCENDING, "Apple"}, {LIT_SORTASCENDING, "fig"}},
         {0, 0, 1},
         {"Apple", "fig", "pear"}},
        {"descending",
         {{LIT_SORTDESCENDING, "b"}, {LIT_SORTDESCENDING, "c"}, {LIT_SORTDESCENDING, "a"}},
         {0, 0, 2},
         {"c", "b", "a"}},
        {"equal texts keep their order",
         {{LIT_SORTASCENDING, "x1"}, {LIT_SORTASCENDING, "X"}, {LIT_SORTASCENDING, "x"}},
         {0, 0, 1},
         {"X", "x", "x1"}},
        {"past the end is an error", {{0, "a"}, {2, "b"}, {-4, "c"}}, {0, LIT_ERROR, LIT_ERROR}, {"a"}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each case, because the expected indexes count from an empty list.
        make();
        std::vector<LONG> results;
        for (const auto& [where, text] : c.inserts) results.push_back(insert(text, where));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(texts(), c.order);
        WinDestroyWindow(box);
    }
}

TEST_F(ListBox, ItemTextHandleAndDeletionRoundTrip) {
    make();
    insert_all({"one", "two", "three"});
    EXPECT_EQ(send(LM_QUERYITEMCOUNT), 3);
    // The length leaves out the terminator: "three" gives 5. Index 3 is one past the last item and
    // is refused.
    EXPECT_EQ(send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(2)), 5);
    EXPECT_EQ(send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(3)), LIT_ERROR);

    EXPECT_EQ(send(LM_SETITEMTEXT, MPFROMSHORT(1), MPFROMP("zwei")), TRUE);
    EXPECT_EQ(send(LM_SETITEMTEXT, MPFROMSHORT(7), MPFROMP("x")), FALSE);
    EXPECT_EQ(texts(), (std::vector<std::string>{"one", "zwei", "three"}));

    EXPECT_EQ(send(LM_SETITEMHANDLE, MPFROMSHORT(2), MPFROMLONG(0xCAFE)), TRUE);
    EXPECT_EQ(send(LM_SETITEMHANDLE, MPFROMSHORT(3), MPFROMLONG(1)), FALSE);
    EXPECT_EQ(send(LM_QUERYITEMHANDLE, MPFROMSHORT(2)), 0xCAFE);
    EXPECT_EQ(send(LM_QUERYITEMHANDLE, MPFROMSHORT(0)), 0);

    // The handle travels with its item when an item before it goes.
    EXPECT_EQ(send(LM_DELETEITEM, MPFROMSHORT(0)), 2);
    // The deletion above answered the number of items left, 2 of 3. What was item 2 is now item 1,
    // and its handle is found there.
    EXPECT_EQ(send(LM_QUERYITEMHANDLE, MPFROMSHORT(1)), 0xCAFE);
    EXPECT_EQ(send(LM_DELETEITEM, MPFROMSHORT(5)), LIT_ERROR);
    EXPECT_EQ(texts(), (std::vector<std::string>{"zwei", "three"}));

    EXPECT_EQ(send(LM_DELETEALL), TRUE);
    EXPECT_EQ(send(LM_QUERYITEMCOUNT), 0);
    // With no items there is no top item either, so the answer is LIT_NONE and not 0.
    EXPECT_EQ(send(LM_QUERYTOPINDEX), LIT_NONE);
}

TEST_F(ListBox, QueryItemTextTruncatesToTheBuffer) {
    make();
    insert("Hello");
    struct Case {
        USHORT size;
        LONG length;
        std::string text;
    };
    // The size counts the terminator: 3 leaves room for "He" and returns 2, and 6 is the first
    // size that holds all of "Hello". Size 1 holds just the terminator, while size 0 writes
    // nothing at all.
    for (const Case& c : std::vector<Case>{{0, 0, "untouched"},
                                           {1, 0, ""},
                                           {3, 2, "He"},
                                           {5, 4, "Hell"},
                                           {6, 5, "Hello"},
                                           {50, 5, "Hello"}}) {
        SCOPED_TRACE(c.size);
        char buffer[64];
        // The buffer starts with known text, so that the case of size 0 can show it was not
        // written to.
        std::snprintf(buffer, sizeof buffer, "untouched");
        EXPECT_EQ(send(LM_QUERYITEMTEXT, MPFROM2SHORT(0, c.size), MPFROMP(buffer)), c.length);
        EXPECT_EQ(std::string(buffer), c.text);
    }
    char buffer[8] = "x";
    // The list has one item, so index 1 does not exist; the answer is length 0 rather than
    // LIT_ERROR.
    EXPECT_EQ(send(LM_QUERYITEMTEXT, MPFROM2SHORT(1, sizeof buffer), MPFROMP(buffer)), 0);
}

TEST_F(ListBox, SearchStringFindsExactPrefixAndSubstring) {
    make();
    insert_all({"Apple", "apricot", "banana", "Band", "apple"});
    struct Case {
        // The flags travel in the low half of mp1 and the index to search after in the high half.
        USHORT flags;
        SHORT after;
        const char* text;
        LONG found;
    };
    // The search begins behind the given index: after 0, "apple" is found at 4, not at 0 again.
    // From 4 the prefix "ap" wraps to item 0. Without a flag the whole text has to match, so "app"
    // finds nothing although two items begin with it.
    const std::vector<Case> cases = {
        {0, LIT_FIRST, "apple", 0},
        {0, 0, "apple", 4},
        {LSS_CASESENSITIVE, LIT_FIRST, "apple", 4},
        {LSS_PREFIX, LIT_FIRST, "AP", 0},
        {LSS_PREFIX, 1, "ap", 4},
        {LSS_PREFIX, 4, "ap", 0},  // wraps round
        {LSS_PREFIX | LSS_CASESENSITIVE, LIT_FIRST, "Ban", 3},
        {LSS_SUBSTRING, LIT_FIRST, "NAN", 2},
        {0, LIT_FIRST, "app", LIT_NONE},
        {LSS_SUBSTRING, LIT_FIRST, "kiwi", LIT_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " after " + std::to_string(c.after));
        EXPECT_EQ(send(LM_SEARCHSTRING, MPFROM2SHORT(c.flags, c.after), MPFROMP(c.text)), c.found);
    }
}

// ---- Selection ----

TEST_F(ListBox, SingleSelectionKeepsOneItemAndNotifies) {
    make();
    insert_all({"a", "b", "c", "d"});
    EXPECT_EQ(send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), LIT_NONE);
    EXPECT_EQ(send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE)), TRUE);
    EXPECT_EQ(send(LM_SELECTITEM, MPFROMSHORT(3), MPFROMLONG(TRUE)), TRUE);
    EXPECT_EQ(selection(), std::vector<LONG>{3});
    EXPECT_EQ(send(LM_SELECTITEM, MPFROMSHORT(9), MPFROMLONG(TRUE)), FALSE);
    EXPECT_EQ(send(LM_SELECTITEM, MPFROMSHORT(3), MPFROMLONG(TRUE)), TRUE);  // no change, no notice
    // Four selections were asked for, but two changed something: item 1, then item 3. Item 9 does
    // not exist, and item 3 was already selected the second time.
    ASSERT_EQ(notices().size(), 2u);
    EXPECT_EQ(notices()[0].id, kId);
    EXPECT_EQ(notices()[0].code, LN_SELECT);
    EXPECT_EQ(notices()[0].hwnd, box);
    // LIT_NONE in place of an index takes the selection away, and this too is answered with TRUE.
    EXPECT_EQ(send(LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMLONG(FALSE)), TRUE);
    EXPECT_TRUE(selection().empty());
    // Deleting the selected item takes its selection with it.
    send(LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(TRUE));
    send(LM_DELETEITEM, MPFROMSHORT(2));
    EXPECT_TRUE(selection().empty());
}

TEST_F(ListBox, MultipleSelectionKeepsEachItemsOwnState) {
    make(LS_MULTIPLESEL);
    insert_all({"a", "b", "c", "d", "e"});
    send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
    send(LM_SELECTITEM, MPFROMSHORT(3), MPFROMLONG(TRUE));
    send(LM_SELECTITEM, MPFROMSHORT(4), MPFROMLONG(TRUE));
    EXPECT_EQ(selection(), (std::vector<LONG>{1, 3, 4}));
    send(LM_SELECTITEM, MPFROMSHORT(3), MPFROMLONG(FALSE));
    EXPECT_EQ(selection(), (std::vector<LONG>{1, 4}));
    // An insertion before selected items moves their selection with them.
    insert("new", 0);
    // Items 1 and 4 are now 2 and 5: the selection belongs to the item, not to the index.
    EXPECT_EQ(selection(), (std::vector<LONG>{2, 5}));
}

// ---- Keyboard and pointer ----

TEST_F(ListBox, KeyboardWalksTheSelectionAndKeepsItVisible) {
    ASSERT_GT(item_height(), 0);
    // The 4 is the border, 2 pixels above and 2 below, so that exactly four whole items fit.
    make(0, 4 + 4 * item_height());  // four items shown
    insert_all({"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "juliet"});
    WinSetFocus(HWND_DESKTOP, box);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), box);
    struct Step {
        const char* name;
        USHORT virtual_key;
        USHORT character;
        LONG selected;
    };
    // Each step goes on from where the last one ended, so their order matters. A page is the four
    // visible items less one: 0, 3, 6 and back to 3. From there 'g' finds "golf" at 6 and 'A'
    // finds "alpha" at 0, whatever the case, and 'z' leaves the selection alone.
    const std::vector<Step> steps = {
        {"Down from the cursor on the top item", VK_DOWN, 0, 1},
        {"Down", VK_DOWN, 0, 2},
        {"End", VK_END, 0, 9},
        {"Down at the end", VK_DOWN, 0, 9},
        {"Home", VK_HOME, 0, 0},
        {"Up at the top", VK_UP, 0, 0},
        {"Page down", VK_PAGEDOWN, 0, 3},
        {"Page down", VK_PAGEDOWN, 0, 6},
        {"Page up", VK_PAGEUP, 0, 3},
        {"letter", 0, 'g', 6},
        {"capital", 0, 'A', 0},
        {"no item", 0, 'z', 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        key(step.virtual_key, step.character);
        EXPECT_EQ(selection(), std::vector<LONG>{step.selected});
        const LONG top = send(LM_QUERYTOPINDEX);
        // Together these two checks say that the selected item is among the four shown, without
        // fixing which line it is on.
        EXPECT_LE(top, step.selected);
        EXPECT_LT(step.selected, top + 4);
    }
    // The walk above left its LN_SELECT notices behind; they must go before the notices for Enter
    // are compared.
    recording.forget(WM_CONTROL);
    key(VK_ENTER);
    EXPECT_EQ(codes(), std::vector<USHORT>{LN_ENTER});
    // Keys it has no use for go on to the owner (its WM_CHAR reaches the owner's procedure).
    recording.forget(WM_CONTROL);
    key(VK_TAB);
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(selection(), std::vector<LONG>{0});
}

TEST_F(ListBox, SpaceTogglesInMultipleSelection) {
    make(LS_MULTIPLESEL);
    insert_all({"a", "b", "c"});
    WinSetFocus(HWND_DESKTOP, box);
    key(VK_DOWN);  // the cursor starts on the top item
    key(VK_DOWN);
    EXPECT_TRUE(selection().empty()) << "the arrows move only the cursor";
    // The cursor is on item 2 after two steps down. Space selects it, Up and Space select item 1,
    // and one more Space there takes item 1 out again, which leaves 2.
    key(VK_SPACE, ' ');
    key(VK_UP);
    key(VK_SPACE, ' ');
    EXPECT_EQ(selection(), (std::vector<LONG>{1, 2}));
    key(VK_SPACE, ' ');
    EXPECT_EQ(selection(), std::vector<LONG>{2});
}

TEST_F(ListBox, ClickSelectsTakesTheFocusAndDragMovesTheSelection) {
    make();
    insert_all({"a", "b", "c", "d", "e"});
    show();
    click(item_point(2));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), box);
    EXPECT_EQ(selection(), std::vector<LONG>{2});
    // The order counts: the list box takes the focus before it selects the item.
    EXPECT_EQ(codes(), (std::vector<USHORT>{LN_SETFOCUS, LN_SELECT}));

    // Time has to pass here, or the next press could be taken for the second half of a double
    // click.
    Clock::advance(std::chrono::seconds(2));
    recording.forget(WM_CONTROL);
    move_pointer(item_point(0));
    pm::input::button_pressed(1);
    pump();
    move_pointer(item_point(3));
    EXPECT_EQ(selection(), std::vector<LONG>{3});
    pm::input::button_released(1);
    pump();
    // The mouse button is up, so the list box must have let go of the pointer; while it held the
    // capture, other windows would not get the pointer's messages.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    // One notice for the press on item 0 and one for the move straight to item 3. Letting go of
    // the button adds none.
    EXPECT_EQ(codes(), (std::vector<USHORT>{LN_SELECT, LN_SELECT}));

    Clock::advance(std::chrono::seconds(2));
    recording.forget(WM_CONTROL);
    click(item_point(1));
    click(item_point(1));
    // The first click selects item 1. The second comes with no time passed in between and counts
    // as a double click: it gives LN_ENTER and no second LN_SELECT.
    EXPECT_EQ(codes(), (std::vector<USHORT>{LN_SELECT, LN_ENTER}));

    WinSetFocus(HWND_DESKTOP, owner);
    EXPECT_EQ(notices().back().code, LN_KILLFOCUS);
}

// ---- Owner draw ----

struct HandshakeCase {
    const char* name;
    OwnerDraw draw;
    bool selected;
    ULONG expected;  // the item's pixel where no text is
};

TEST_F(ListBox, OwnerDrawHandshakeDecidesWhoDrawsTheEmphasis) {
    const ULONG entry = rgb(SYSCLR_ENTRYFIELD);
    // Inversion flips all 24 colour bits, hence the exclusive or with 0xFFFFFF: an owner's fill of
    // 0x00FF00 would show as 0xFF00FF. It happens when the owner answers TRUE and leaves a
    // selected item's states as they were, even if it drew nothing.
    const std::vector<HandshakeCase> cases = {
        {"refused, unselected: the list box draws it", OwnerDraw::kRefuse, false, entry},
        {"refused, selected: the list box highlights", OwnerDraw::kRefuse, true,
         rgb(SYSCLR_HILITEBACKGROUND)},
        {"drawn, states kept, unselected", OwnerDraw::kFillKeep, false, rgb(kOwnerFill)},
        {"drawn, states kept, selected: inverted", OwnerDraw::kFillKeep, true, rgb(kOwnerFill) ^ 0xFFFFFFu},
        {"nothing drawn, states kept, selected: inverted", OwnerDraw::kNothingKeep, true, entry ^ 0xFFFFFFu},
        {"drawn, states cleared, selected: left alone", OwnerDraw::kFillClear, true, rgb(kOwnerSelectedFill)},
        {"drawn, states cleared, unselected", OwnerDraw::kFillClear, false, rgb(kOwnerFill)},
    };
    for (const HandshakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        forget();
        // Set after forget(), which resets both values, and before make(), because the list box
        // asks for the item height only once.
        draw = c.draw;
        measured_height = 20;
        make(LS_OWNERDRAW);
        insert_all({"first", "second"});
        if (c.selected) send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
        show();
        // Far right in item 1, away from any text; item 0 is never selected.
        const POINTL at{kOwnerX + kBoxX + items_right() - 10, kOwnerY + kBoxY + 120 - 2 - 20 - 10};
        // The point is 88 pixels above the box's bottom: 120 less 2 for the border, 20 for item 0
        // and half of item 1.
        EXPECT_EQ(screen_pixel(at), c.expected);
        const POINTL other{at.x, at.y + 20};
        // Item 0 is unselected, so it shows the entry field's colour where the owner fills
        // nothing, and kOwnerFill in the two filling modes.
        EXPECT_EQ(screen_pixel(other), c.draw == OwnerDraw::kRefuse || c.draw == OwnerDraw::kNothingKeep
                                           ? entry
                                           : rgb(kOwnerFill));
        WinDestroyWindow(box);
    }
}

TEST_F(ListBox, OwnerItemRecordDescribesTheItem) {
    draw = OwnerDraw::kFillKeep;
    measured_height = 20;
    make(LS_OWNERDRAW, 124);
    insert_all({"first", "second", "third"});
    send(LM_SETITEMHANDLE, MPFROMSHORT(1), MPFROMLONG(77));
    send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
    show();
    // The insertions, the handle and the selection lead to a single paint in show(), so there is
    // one record for each item.
    ASSERT_EQ(drawn.size(), 3u);
    for (LONG i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const OWNERITEM& item = drawn[static_cast<std::size_t>(i)];
        EXPECT_EQ(item.hwnd, box);
        EXPECT_NE(item.hps, NULLHANDLE);
        EXPECT_EQ(item.idItem, i);
        EXPECT_EQ(item.hItem, i == 1 ? 77u : 0u);
        EXPECT_EQ(item.fsState, i == 1 ? ULONG{TRUE} : ULONG{FALSE});
        EXPECT_EQ(item.fsStateOld, ULONG{FALSE}) << "never drawn before";
        // The items hang from the top of the box: in a height of 124 their upper edges are at 122,
        // 102 and 82.
        EXPECT_EQ(item.rclItem.yTop, 124 - 2 - 20 * i);
        EXPECT_EQ(item.rclItem.yTop - item.rclItem.yBottom, 20);
        EXPECT_EQ(item.rclItem.xLeft, 2);
        EXPECT_EQ(item.rclItem.xRight, items_right()) << "left of the scroll bar";
    }
    // Moving the selection: the old and new states as drawn last time.
    drawn.clear();
    send(LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(TRUE));
    show();
    // Item 0 is drawn again as well, although its state did not change, so the records can still
    // be read by item index.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1].fsState, ULONG{FALSE});
    EXPECT_EQ(drawn[1].fsStateOld, ULONG{TRUE});
    EXPECT_EQ(drawn[2].fsState, ULONG{TRUE});
    EXPECT_EQ(drawn[2].fsStateOld, ULONG{FALSE});
}

TEST_F(ListBox, MeasuredHeightIsAskedOnceAndUsed) {
    draw = OwnerDraw::kFillKeep;
    measured_height = 23;
    make(LS_OWNERDRAW, 200);
    insert_all({"a", "b", "c"});
    show();
    send(LM_SETTOPINDEX, MPFROMSHORT(0));
    // Forces a second paint with nothing changed. A list box that asked for the height at each
    // paint would leave a second id in measure_ids().
    WinInvalidateRect(box, nullptr, FALSE);
    show();
    EXPECT_EQ(measure_ids(), std::vector<ULONG>{kId});
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].rclItem.yTop - drawn[0].rclItem.yBottom, 23);
    // The lower edge of one item is the upper edge of the next, so the rectangles have neither a
    // gap nor an overlap.
    EXPECT_EQ(drawn[0].rclItem.yBottom, drawn[1].rclItem.yTop);
}

// ---- Scroll bars ----

// What a scroll bar shows: its range, its position and its thumb's share.
struct BarState {
    SHORT first, last, position, visible, total;
    bool operator==(const BarState&) const = default;
};

// GoogleTest prints values with this operator, so a failed comparison shows the numbers in words.
std::ostream& operator<<(std::ostream& out, const BarState& b) {
    return out << "range " << b.first << ".." << b.last << " at " << b.position << ", thumb " << b.visible
               << " of " << b.total;
}

BarState bar_state(HWND bar) {
    const MRESULT range = WinSendMsg(bar, SBM_QUERYRANGE, MPVOID, MPVOID);
    const auto position = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID)));
    // The two messages give the range and the position; the thumb's share is read from the
    // control's own state, which it keeps behind its window pointer.
    const auto* state = static_cast<const pm::controls::ScrollBar*>(WinQueryWindowPtr(bar, 0));
    if (state == nullptr) return {};
    return {static_cast<SHORT>(SHORT1FROMMR(range)), static_cast<SHORT>(SHORT2FROMMR(range)), position,
            state->visible, state->total};
}

TEST_F(ListBox, ScrollBarsLieAlongTheEdgesInsideTheBorder) {
    struct Case {
        const char* name;
        ULONG style;
        LONG cx, cy;  // the list box's size, after it was made 200 by 120
    };
    const std::vector<Case> cases = {
        {"vertical only", 0, kBoxCx, 120},
        {"both", LS_HORZSCROLL, kBoxCx, 120},
        {"both, sized", LS_HORZSCROLL | LS_NOADJUSTPOS, 150, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.style);
        // With SWP_SIZE alone the zeros for x and y are ignored and the box stays where it was
        // made.
        WinSetWindowPos(box, NULLHANDLE, 0, 0, c.cx, c.cy, SWP_SIZE);
        SWP swp{};
        WinQueryWindowPos(box, &swp);
        const LONG cy = swp.cy;  // whole items unless LS_NOADJUSTPOS
        ASSERT_NE(vert_bar(), NULLHANDLE);
        EXPECT_EQ(WinQueryWindow(vert_bar(), QW_OWNER), box);
        EXPECT_NE(WinQueryWindowULong(vert_bar(), QWL_STYLE) & SBS_VERT, 0u);
        WinQueryWindowPos(vert_bar(), &swp);
        // The bar starts 2 pixels above the bottom and is 4 pixels shorter than the box, so it
        // runs the full height between the borders.
        EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}),
                  (std::vector<LONG>{c.cx - 2 - scroll_cx(), 2, scroll_cx(), cy - 4}));
        if ((c.style & LS_HORZSCROLL) == 0) {
            EXPECT_EQ(horz_bar(), NULLHANDLE);
        } else {
            ASSERT_NE(horz_bar(), NULLHANDLE);
            EXPECT_EQ(WinQueryWindowULong(horz_bar(), QWL_STYLE) & SBS_VERT, 0u);
            // The horizontal bar starts at the left border and stops where the vertical one
            // begins, so the corner at the lower right belongs to the vertical bar.
            WinQueryWindowPos(horz_bar(), &swp);
            EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}),
                      (std::vector<LONG>{2, 2, c.cx - 4 - scroll_cx(), scroll_cy()}));
        }
        WinDestroyWindow(box);
    }
}

TEST_F(ListBox, ScrollBarFollowsTheItemsTheTopIndexAndTheSize) {
    const LONG height = item_height();
    ASSERT_GT(height, 0);
    make(0, 4 + 4 * height);  // four items shown
    struct Step {
        const char* name;
        std::function<void()> act;
        BarState shown;
    };
    // The last position is the item count less the visible lines, and never below 0: ten items in
    // four lines give 6. Deleting three leaves 7 - 4 = 3 and pulls the top back from 6 to 3. Six
    // lines for eight items give 2, and the top moves back again. The steps build on one another
    // and cannot be reordered.
    const std::vector<Step> steps = {
        {"empty", [] {}, {0, 0, 0, 4, 0}},
        {"ten items",
         [&] {
             insert_all({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
         },
         {0, 6, 0, 4, 10}},
        {"LM_SETTOPINDEX", [&] { send(LM_SETTOPINDEX, MPFROMSHORT(5)); }, {0, 6, 5, 4, 10}},
        {"keyboard to the end",
         [&] {
             WinSetFocus(HWND_DESKTOP, box);
             key(VK_END);
         },
         {0, 6, 6, 4, 10}},
        {"three deleted: the top follows",
         [&] {
             for (int i = 0; i < 3; ++i) send(LM_DELETEITEM, MPFROMSHORT(0));
         },
         {0, 3, 3, 4, 7}},
        {"one inserted at the top", [&] { insert("new", 0); }, {0, 4, 3, 4, 8}},
        {"sized to six lines",
         [&] { WinSetWindowPos(box, NULLHANDLE, 0, 0, kBoxCx, 4 + 6 * height, SWP_SIZE); },
         {0, 2, 2, 6, 8}},
        {"all fit",
         [&] {
             send(LM_DELETEITEM, MPFROMSHORT(0));
             send(LM_DELETEITEM, MPFROMSHORT(0));
         },
         {0, 0, 0, 6, 6}},
        {"all deleted", [&] { send(LM_DELETEALL); }, {0, 0, 0, 6, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(bar_state(vert_bar()), step.shown);
        // For an empty list the top index is LIT_NONE while the bar stands at 0, so the two are
        // compared only when there are items.
        if (send(LM_QUERYITEMCOUNT) > 0) {
            EXPECT_EQ(send(LM_QUERYTOPINDEX), step.shown.position);
        }
    }
}

TEST_F(ListBox, ScrollCommandsMoveTheTopIndexAndGoNoFurther) {
    const LONG height = item_height();
    ASSERT_GT(height, 0);
    make(0, 4 + 4 * height);
    insert_all({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});  // tops 0..6
    struct Case {
        LONG from;
        USHORT command;
        SHORT position;
        LONG top;
    };
    // The position is what a scroll bar would send; it matters for the slider commands and is
    // ignored for lines and pages. A page here is four lines, one more than with the page keys: 0
    // goes to 4 and 5 to 1. From 4 a page would lead to 8, but the top stops at 6, just as for a
    // slider position of 99.
    const std::vector<Case> cases = {
        {0, SB_LINEDOWN, 0, 1},       {3, SB_LINEUP, 3, 2},       {0, SB_LINEUP, 0, 0},
        {6, SB_LINEDOWN, 6, 6},       {0, SB_PAGEDOWN, 0, 4},     {4, SB_PAGEDOWN, 4, 6},
        {5, SB_PAGEUP, 5, 1},         {2, SB_PAGEUP, 2, 0},       {0, SB_SLIDERTRACK, 3, 3},
        {1, SB_SLIDERPOSITION, 5, 5}, {1, SB_SLIDERTRACK, 99, 6}, {4, SB_ENDSCROLL, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " command " + std::to_string(c.command));
        send(LM_SETTOPINDEX, MPFROMSHORT(c.from));
        scroll(WM_VSCROLL, c.command, c.position);
        EXPECT_EQ(send(LM_QUERYTOPINDEX), c.top);
        EXPECT_EQ(bar_state(vert_bar()).position, c.top);
    }
    EXPECT_EQ(scrolls(), 0u) << "the owner hears nothing of them";
    EXPECT_TRUE(selection().empty()) << "scrolling selects nothing";

    WinEnableWindow(box, FALSE);
    EXPECT_FALSE(WinIsWindowEnabled(vert_bar())) << "disabled with the list box";
    // The last case above left the top at 4, so a line up would show as 3 if the command were
    // carried out.
    scroll(WM_VSCROLL, SB_LINEUP, 4);
    EXPECT_EQ(send(LM_QUERYTOPINDEX), 4) << "a disabled list box does not scroll";
    WinEnableWindow(box, TRUE);
    EXPECT_TRUE(WinIsWindowEnabled(vert_bar()));
}

TEST_F(ListBox, ClicksOnTheScrollBarScroll) {
    const LONG height = item_height();
    ASSERT_GT(height, 0);
    make(0, 4 + 4 * height);
    // Sixteen items in four lines leave tops 0 to 12, enough that the clicks below never reach the
    // end of the list.
    insert_all({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"});
    show();
    RECTL bar{};
    WinQueryWindowRect(vert_bar(), &bar);
    // A RECTL holds four LONGs in the order of two POINTLs, lower left and upper right, so it can
    // be converted as a pair of points.
    WinMapWindowPoints(vert_bar(), HWND_DESKTOP, reinterpret_cast<POINTL*>(&bar), 2);
    // The arrow buttons are taken to be square, so the bar's width also serves as their height.
    const LONG x = (bar.xLeft + bar.xRight) / 2, arrow = bar.xRight - bar.xLeft;
    const POINTL up{x, bar.yTop - arrow / 2}, down{x, bar.yBottom + arrow / 2};
    // Two pixels above the lower arrow: in the shaft, and below the thumb as long as the list is
    // not scrolled to its end.
    const POINTL below_thumb{x, bar.yBottom + arrow + 2};

    click(down);
    EXPECT_EQ(send(LM_QUERYTOPINDEX), 1);
    // Keeps the next click on the same arrow from being paired with this one.
    Clock::advance(std::chrono::seconds(1));
    click(down);
    click(up);
    EXPECT_EQ(send(LM_QUERYTOPINDEX), 1) << "one line down and one up";
    Clock::advance(std::chrono::seconds(1));
    click(below_thumb);
    // The top was at 1, and the four visible lines make a page: 1 + 4 = 5.
    EXPECT_EQ(send(LM_QUERYTOPINDEX), 5) << "a page down";

    // Held down, the arrow scrolls again on the clock.
    Clock::advance(std::chrono::seconds(1));
    move_pointer(up);
    pm::input::button_pressed(1);
    pump();
    // One second passes in ten small steps, and the queue is pumped after each, so that a repeat
    // that falls due is handled before the clock moves on. The time has to be enough for the five
    // lines from 5 up to 0.
    for (int i = 0; i < 10; ++i) {
        Clock::advance(std::chrono::milliseconds(100));
        pump();
    }
    pm::input::button_released(1);
    pump();
    EXPECT_EQ(send(LM_QUERYTOPINDEX), 0);
    EXPECT_EQ(bar_state(vert_bar()).position, 0);
    EXPECT_EQ(scrolls(), 0u);
    EXPECT_TRUE(selection().empty());
}

TEST_F(ListBox, ItemsAreNotDrawnUnderTheScrollBar) {
    make();
    // Sixty wide letters are far more than fits in the box, so text that was not clipped would
    // show up under the hidden bar.
    insert_all({std::string(60, 'W'), "b"});
    send(LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
    // With the bar hidden, the owner's background shows wherever the list box does not draw.
    WinShowWindow(vert_bar(), FALSE);
    WinInvalidateRect(owner, nullptr, TRUE);
    show();
    const LONG left = kOwnerX + kBoxX;
    for (LONG index : {0, 1}) {
        SCOPED_TRACE(index);
        const LONG y = item_point(index).y;
        const ULONG item = rgb(index == 0 ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD);
        EXPECT_EQ(screen_pixel({left + items_right() - 2, y}), item) << "the item reaches the bar";
        // Covers the whole width of the hidden bar, from the first column after the items up to
        // the border.
        for (LONG x = items_right(); x < kBoxCx - 2; ++x) {
            EXPECT_EQ(screen_pixel({left + x, y}), rgb(SYSCLR_DIALOGBACKGROUND)) << x;
        }
    }
    // Shown again, the bar is drawn there.
    WinShowWindow(vert_bar(), TRUE);
    show();
    EXPECT_EQ(screen_pixel({left + items_right() + scroll_cx() / 2, kOwnerY + kBoxY + 60}),
              rgb(SYSCLR_SCROLLBAR));
}

TEST_F(ListBox, HorizontalScrollBarScrollsTheTextSideways) {
    make(LS_HORZSCROLL);
    const std::string long_text = "The quick brown fox jumps over the lazy dog and on and on and on";
    insert_all({long_text, "short"});
    show();
    ASSERT_NE(horz_bar(), NULLHANDLE);
    // The horizontal bar counts in average character widths, not in pixels, so position 1 means
    // that the text has moved by this many pixels.
    const LONG step = font().lAveCharWidth;
    ASSERT_GT(step, 0);
    const BarState wide = bar_state(horz_bar());
    EXPECT_EQ(wide.first, 0);
    EXPECT_GT(wide.last, 0) << "the long text does not fit";
    EXPECT_EQ(wide.position, 0);

    // A few rows of the long item, from the left border to the scroll bar.
    const auto rows = [&] {
        // Composes the screen first, so each call sees the effect of the scrolling just before it.
        show();
        std::vector<std::vector<ULONG>> out;
        for (LONG dy = -3; dy <= 3; ++dy) {
            std::vector<ULONG> row;
            for (LONG x = 2; x < items_right(); ++x) {
                POINTL at = item_point(0, x);
                at.y += dy;
                row.push_back(screen_pixel(at));
            }
            out.push_back(row);
        }
        return out;
    };
    const auto before = rows();
    scroll(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(bar_state(horz_bar()).position, 1);
    const auto after = rows();
    for (std::size_t r = 0; r < before.size(); ++r) {
        // After scrolling by step pixels, column x shows what column x + step showed before. The
        // first step columns of the old row have gone off to the left, and the last ones of the
        // new row are newly uncovered; both are left out of the comparison.
        const std::vector<ULONG> shifted(before[r].begin() + step, before[r].end());
        EXPECT_EQ(std::vector<ULONG>(after[r].begin(), after[r].end() - step), shifted) << "row " << r;
    }

    scroll(WM_HSCROLL, SB_SLIDERPOSITION, 999);
    EXPECT_EQ(bar_state(horz_bar()).position, wide.last) << "no further than the end of the widest text";
    scroll(WM_HSCROLL, SB_PAGELEFT);
    // A page to the left is as many units as the thumb shows visible, and it stops at 0 if the
    // range is shorter than that.
    EXPECT_EQ(bar_state(horz_bar()).position,
              std::max<SHORT>(0, static_cast<SHORT>(wide.last - wide.visible)));
    EXPECT_EQ(scrolls(), 0u);

    // Without the long text everything fits: no range, and the text back in place.
    send(LM_DELETEITEM, MPFROMSHORT(0));
    EXPECT_EQ(bar_state(horz_bar()).last, 0);
    EXPECT_EQ(bar_state(horz_bar()).position, 0);
    // The same text back in the same place must give the same pixels as at the start, which shows
    // that no sideways offset was left over.
    send(LM_INSERTITEM, MPFROMSHORT(0), MPFROMP(long_text.c_str()));
    EXPECT_EQ(rows(), before);
}

// ---- Size ----

TEST_F(ListBox, AdjustWindowPosMakesTheHeightWholeItems) {
    struct Case {
        const char* name;
        ULONG style;
        ULONG flags;
        LONG asked;
        LONG expected;  // in items of 20 pixels plus the border (and a horizontal scroll bar), or -1 for
                        // exactly as asked
    };
    const LONG bar = scroll_cy();
    // In "rounded down" 77 pixels are asked for: less 4 for the border that is 73, or three items
    // of 20, and the box becomes 64 high. A height of 9 has no room for an item and is raised to
    // 24. The two cases without adjustment ask for 77 as well and have to keep it.
    const std::vector<Case> cases = {
        {"rounded down", 0, SWP_MOVE | SWP_SIZE, 4 + 20 * 3 + 13, 3},
        {"already whole", 0, SWP_MOVE | SWP_SIZE, 4 + 20 * 5, 5},
        {"size alone", 0, SWP_SIZE, 4 + 20 * 2 + 19, 2},
        {"at least one item", 0, SWP_SIZE, 9, 1},
        {"LS_NOADJUSTPOS", LS_NOADJUSTPOS, SWP_MOVE | SWP_SIZE, 77, -1},
        {"SWP_NOADJUST", 0, SWP_MOVE | SWP_SIZE | SWP_NOADJUST, 77, -1},
        {"with a horizontal scroll bar", LS_HORZSCROLL, SWP_MOVE | SWP_SIZE, 4 + bar + 20 * 3 + 13, 3},
        {"a horizontal scroll bar, already whole", LS_HORZSCROLL, SWP_SIZE, 4 + bar + 20 * 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.style, 100);
        // Sets a fixed item height, so the numbers in the cases do not depend on the font.
        send(LM_SETITEMHEIGHT, MPFROMLONG(20));
        const LONG top_edge = 10 + 150;
        // y is chosen so that the top edge comes out at 160 for any height. Asked for 77, the box
        // starts at y = 83; rounded to 64, it has to move up to y = 96 to keep that edge.
        ASSERT_TRUE(WinSetWindowPos(box, NULLHANDLE, 5, top_edge - c.asked, 150, c.asked, c.flags));
        SWP swp{};
        WinQueryWindowPos(box, &swp);
        const LONG frame = 4 + ((c.style & LS_HORZSCROLL) != 0 ? bar : 0);
        const LONG expected = c.expected < 0 ? c.asked : frame + 20 * c.expected;
        EXPECT_EQ(swp.cy, expected);
        EXPECT_EQ(swp.cx, 150);
        // Without SWP_MOVE the y passed above is ignored, so the box's top edge is not at top_edge
        // and is not checked.
        if ((c.flags & SWP_MOVE) != 0) {
            EXPECT_EQ(swp.y + swp.cy, top_edge) << "the top edge stays";
        }
        WinDestroyWindow(box);
    }
}

TEST_F(ListBox, AnswersNoDialogCode) {
    make();
    EXPECT_EQ(send(WM_QUERYDLGCODE), 0);
}

// ---- Look ----

TEST_F(ListBox, LooksSunkenWithTheSelectionHighlightedAndTheFocusDotted) {
    const LONG height = item_height();
    ASSERT_GT(height, 0);
    make(0, 4 + 6 * height);
    insert_all({"Apple", "Banana", "Cherry", "Damson", "Elderberry", "Fig", "Grape", "Hazelnut"});
    send(LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(TRUE));
    WinSetFocus(HWND_DESKTOP, box);
    show();
    // A picture for looking at the result by eye; none of the checks reads it.
    Compositor::instance().write_png("/tmp/listbox.png");
    // top is the box's highest row of pixels, hence the - 1: with items of 20 the box is 124 high,
    // and its rows are bottom to bottom + 123.
    const LONG left = kOwnerX + kBoxX, bottom = kOwnerY + kBoxY, top = bottom + 4 + 6 * height - 1;
    EXPECT_EQ(screen_pixel({left, top}), rgb(SYSCLR_BUTTONDARK)) << "sunken: dark at the top left";
    EXPECT_EQ(screen_pixel({left + kBoxCx - 1, bottom}), rgb(SYSCLR_BUTTONLIGHT))
        << "light at the bottom right";
    EXPECT_EQ(screen_pixel(item_point(0, items_right() - 1)), rgb(SYSCLR_ENTRYFIELD));
    EXPECT_EQ(screen_pixel(item_point(2, items_right() - 2)), rgb(SYSCLR_HILITEBACKGROUND));
    // Some text pixels of the selected item are in the highlight text colour.
    bool hilite_text = false;
    // Where the strokes of the letters fall depends on the font, so a small block around the
    // middle of the item is searched until one pixel matches exactly.
    for (LONG x = 3; x < 40 && !hilite_text; ++x) {
        for (LONG dy = -4; dy <= 4; ++dy) {
            POINTL at = item_point(2, x);
            at.y += dy;
            hilite_text = hilite_text || screen_pixel(at) == rgb(SYSCLR_HILITEFOREGROUND);
        }
    }
    EXPECT_TRUE(hilite_text);

    // The focus emphasis: a dotted line along the top of the cursor item, gone with the focus.
    const auto dots_along_top = [&] {
        show();
        POINTL at = item_point(2, 0);
        // item_point() gives the point height / 2 below the item's upper edge, so going up by one
        // less ends on the top row inside the item. With a height of 20 that is 10 down and 9 up.
        at.y += height / 2 - 1;  // the item's top row
        LONG dots = 0;
        for (LONG x = 10; x < 60; ++x)
            dots += screen_pixel({at.x + x, at.y}) == rgb(SYSCLR_HILITEFOREGROUND) ? 1 : 0;
        return dots;
    };
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), box);
    // Fifty columns are looked at. A line with every other pixel set would give 25, so 20 leaves
    // some room for the pattern.
    EXPECT_GE(dots_along_top(), 20);
    WinSetFocus(HWND_DESKTOP, owner);
    // The item is still selected and highlighted, so what disappears here is the focus emphasis
    // alone.
    EXPECT_EQ(dots_along_top(), 0);
}

}  // namespace
