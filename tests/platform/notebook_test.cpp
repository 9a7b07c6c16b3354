// The notebook control: its pages and their ids, the page windows as pages turn, turning by
// pointer and keyboard with the owner's notices, and how the tabs and the status line look.
#include "controls/notebook.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "core/clock.h"
#include "core/compositor.h"
#include "gfx/colors.h"
#include "input/input.h"
#include "recording_owner.h"
#include "support/keys.h"
#include "support/platform_fixture.h"
#include "support/screen_probe.h"

namespace {

using pm::core::Clock;
using pm::core::Compositor;
using test_support::kAlt;
using test_support::PlatformTest;

// The id the notebook is created with; turns() checks that each notice carries it back.
constexpr USHORT kId = 77;
// Position and size inside the 460 by 360 owner: the notebook ends at x 420 and y 320, so 40 units
// stay free at the right and the top.
constexpr LONG kBookX = 20, kBookY = 20, kBookCx = 400, kBookCy = 300;
constexpr ULONG kTabBitmapRgb = 0xC03080;  // in no system colour

// One WM_CONTROL as the owner saw it. For codes other than BKN_PAGESELECTED, record stays zeroed
// and top_then stays 0.
struct Notice {
    USHORT id;
    USHORT code;
    PAGESELECTNOTIFY record;
    ULONG top_then;  // the notebook's top page while the owner heard of the turn
};
ULONG rgb(LONG color) { return pm::gfx::rgb_of(color); }

// A RECTL is laid out as two points, lower left then upper right, so it can be mapped in place as
// an array of two POINTL. The rectangle is taken by value, which leaves the caller's copy in
// window coordinates.
RECTL to_desktop(HWND hwnd, RECTL rect) {
    WinMapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINTL*>(&rect), 2);
    return rect;
}
POINTL middle(const RECTL& rect) {
    return POINTL{(rect.xLeft + rect.xRight) / 2, (rect.yBottom + rect.yTop) / 2};
}

// Sets up one notebook inside a recording owner for each test. Tests drive it by messages through
// send(), or by simulated input through click() and key(), then compare the notebook's answers
// with the notices the owner collected.
class Notebook : public PlatformTest {
  protected:
    void SetUp() override {
        // A fatal failure in the base SetUp only returns from that function; the macro makes this
        // one stop as well, before anything uses a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        // Clock::advance below moves the time by hand, which calls for the virtual clock.
        ASSERT_EQ(Clock::mode(), pm::core::ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
        pm::controls::register_notebook(hab);
        ASSERT_TRUE(test_support::register_canvas(hab));
        Clock::advance(std::chrono::seconds(10));  // no double click with an earlier test's click
        owner = track(recording.create(hab, 460, 360, test_support::kCanvasRgb));
        ASSERT_NE(owner, NULLHANDLE);
        // A turn's record lasts only while the owner hears of it; the top page is read then too.
        recording.answer = [this](HWND, ULONG msg, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
            // nullopt is returned for notices too, further down, so this hook only watches and
            // never supplies an answer of its own.
            if (msg != WM_CONTROL) return std::nullopt;
            Notice notice{SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), {}, 0};
            // mp2 is read as a PAGESELECTNOTIFY for this code alone; with another code it need not
            // point to such a record.
            if (notice.code == BKN_PAGESELECTED) {
                notice.record = *static_cast<PAGESELECTNOTIFY*>(PVOIDFROMMP(mp2));
                // WinSendMsg returns only once the query is answered, so this is the top page at
                // the very moment of the notice, not after the turn has finished.
                notice.top_then = LONGFROMMR(
                    WinSendMsg(notice.record.hwndBook, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_TOP, 0)));
            }
            notices.push_back(notice);
            return std::nullopt;
        };
        // The recording window is both parent and owner. Being the owner is what brings the
        // notebook's WM_CONTROL messages to the hook above, so the hook is installed first.
        book = track(WinCreateWindow(owner, WC_NOTEBOOK, "", WS_VISIBLE | WS_TABSTOP, kBookX, kBookY, kBookCx,
                                     kBookCy, owner, HWND_TOP, kId, nullptr, nullptr));
        ASSERT_NE(book, NULLHANDLE);
        WinSetActiveWindow(HWND_DESKTOP, owner);
        test_support::park_pointer();
    }
    void TearDown() override {
        // Bitmaps from solid_bitmap() belong to the fixture and are deleted here, so a test must
        // not delete one itself.
        for (const HBITMAP bitmap : bitmaps_) GpiDeleteBitmap(bitmap);
        PlatformTest::TearDown();
        Compositor::instance().flush();
    }

    // The result is narrowed to a signed LONG. Callers that expect an id, a handle or data with
    // the top bit set cast it back to an unsigned type before comparing.
    LONG send(ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) const {
        return static_cast<LONG>(LONGFROMMR(WinSendMsg(book, msg, mp1, mp2)));
    }
    // Returns the new page's id, or 0 when the notebook refuses. next_to is the reference page for
    // BKA_NEXT and BKA_PREV and may stay 0 for BKA_FIRST and BKA_LAST. BKA_AUTOPAGESIZE is added
    // to whatever style is asked for, so the page windows in these tests are sized by the
    // notebook.
    ULONG insert(USHORT style = BKA_STATUSTEXTON | BKA_TEXT, USHORT place = BKA_LAST,
                 ULONG next_to = 0) const {
        return send(BKM_INSERTPAGE, MPFROMLONG(next_to), MPFROM2SHORT(style | BKA_AUTOPAGESIZE, place));
    }
    // from matters for BKA_NEXT and BKA_PREV, which look from that page; the answer is 0 when
    // there is no such page.
    ULONG page_id(USHORT which, ULONG from = 0) const {
        return send(BKM_QUERYPAGEID, MPFROMLONG(from), MPFROM2SHORT(which, 0));
    }
    ULONG top() const { return page_id(BKA_TOP); }
    // Every page id from first to last, as BKA_FIRST and BKA_NEXT walk them.
    std::vector<ULONG> ids() const {
        std::vector<ULONG> out;
        // The limit of 100 ends the walk if the pages ever linked back in a circle, so such a
        // fault shows as a failed comparison and not as a hang.
        for (ULONG id = page_id(BKA_FIRST); id != 0 && out.size() < 100; id = page_id(BKA_NEXT, id))
            out.push_back(id);
        return out;
    }
    std::string tab_text(ULONG page, ULONG size = 64) const {
        char buffer[64] = "untouched";
        BOOKTEXT text{buffer, size};
        send(BKM_QUERYTABTEXT, MPFROMLONG(page), MPFROMP(&text));
        return buffer;
    }
    // A page with a canvas child of the notebook as its window.
    ULONG page_with_window(const char* tab, HWND* window, USHORT style = BKA_STATUSTEXTON | BKA_TEXT) {
        // The window is made without WS_VISIBLE and 30 by 30, so when a test later finds it
        // visible or filling the page area, that is the notebook's doing. The tab text is set even
        // for bitmap tabs.
        const ULONG page = insert(style);
        send(BKM_SETTABTEXT, MPFROMLONG(page), MPFROMP(tab));
        *window = WinCreateWindow(book, test_support::kCanvasClass, "", 0, 0, 0, 30, 30, book, HWND_TOP, 0,
                                  nullptr, nullptr);
        send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(page), MPFROMHWND(*window));
        return page;
    }
    HBITMAP solid_bitmap(LONG cx, LONG cy, ULONG color) {
        const std::vector<ULONG> pixels(static_cast<std::size_t>(cx * cy), color);
        const HBITMAP bitmap = GpiCreateBitmapFromPixels(cx, cy, pixels.data());
        bitmaps_.push_back(bitmap);
        return bitmap;
    }
    // Lists the pages turned to, in order, and checks each notice on the way. A notice with
    // another code fails the test here, so clear notices first if earlier ones should not count.
    std::vector<ULONG> turns() const {
        std::vector<ULONG> out;
        for (const Notice& n : notices) {
            EXPECT_EQ(n.id, kId);
            EXPECT_EQ(n.code, BKN_PAGESELECTED);
            EXPECT_EQ(n.record.hwndBook, book);
            EXPECT_EQ(n.top_then, n.record.ulPageIdNew) << "told after the new page is on top";
            out.push_back(n.record.ulPageIdNew);
        }
        return out;
    }

    // Where the parts lie, from the notebook's own geometry, in desktop coordinates.
    pm::controls::NotebookLayout layout() const {
        // Worked out anew on each call, so it follows a resize; a rectangle kept from an earlier
        // call does not.
        return pm::controls::layout_of(book, *pm::controls::notebook_of(book));
    }
    // nth counts from 0: with pages One, Two and Three, tab_on_desktop(2) is the tab of Three.
    RECTL tab_on_desktop(std::size_t nth) const {
        pm::controls::Notebook& state = *pm::controls::notebook_of(book);
        return to_desktop(book, pm::controls::tab_rect(book, state, layout(), nth));
    }

    // The assertion leaves only this function. A failed pump marks the test as failed, but the
    // caller carries on.
    void pump() const { ASSERT_TRUE(test_support::pump_all(hab)); }
    // Messages are pumped after each step, so the notebook has handled the move before the press
    // and the press before the release. The pointer is parked at the end and does not stay over
    // the part just clicked.
    void click(POINTL at) const {
        pm::input::pointer_moved(at);
        pump();
        pm::input::button_pressed(1);
        pump();
        pm::input::button_released(1);
        pump();
        test_support::park_pointer();
    }
    // Alt goes down before the key and up after it, and messages are pumped once the whole chord
    // has been fed in.
    void key(USHORT virtual_key, bool alt = false) const {
        if (alt) pm::input::key_pressed(kAlt.virtual_key, kAlt.scan_code, 0);
        pm::input::key_pressed(virtual_key, 0, 0);
        pm::input::key_released(virtual_key, 0, 0);
        if (alt) pm::input::key_released(kAlt.virtual_key, kAlt.scan_code, 0);
        pump();
    }

    test_support::RecordingOwner recording;
    std::vector<Notice> notices;  // the WM_CONTROL the owner got, in order
    HWND owner = NULLHANDLE;
    HWND book = NULLHANDLE;

  private:
    std::vector<HBITMAP> bitmaps_;
};

// ---- Pages ----

TEST_F(Notebook, InsertsFirstLastNextAndPrevious) {
    // The order grows as a; a b; c a b; c d a b; c d a e b. Each of the four places is used at
    // least once, and BKA_NEXT and BKA_PREV both land between existing pages.
    const ULONG a = insert();
    const ULONG b = insert(0, BKA_LAST);
    const ULONG c = insert(0, BKA_FIRST);
    const ULONG d = insert(0, BKA_NEXT, c);
    const ULONG e = insert(0, BKA_PREV, b);
    EXPECT_EQ(ids(), (std::vector<ULONG>{c, d, a, e, b}));
    for (const ULONG id : ids()) EXPECT_NE(id, 0u);
    EXPECT_EQ(send(BKM_QUERYPAGECOUNT, MPVOID, MPFROMSHORT(BKA_END)), 5);
    EXPECT_EQ(top(), a) << "the first page inserted comes on top";
    EXPECT_EQ(page_id(BKA_LAST), b);
    EXPECT_EQ(page_id(BKA_PREV, d), c);
    EXPECT_EQ(page_id(BKA_PREV, c), 0u);
    EXPECT_EQ(page_id(BKA_NEXT, b), 0u);
    EXPECT_TRUE(notices.empty()) << "inserting turns no page";
}

TEST_F(Notebook, PageDataAndTextsAreKeptAndCopied) {
    const ULONG page = insert();
    char tab[] = "~Colours";
    char status[] = "Page 1 of 3";
    EXPECT_EQ(send(BKM_SETTABTEXT, MPFROMLONG(page), MPFROMP(tab)), TRUE);
    EXPECT_EQ(send(BKM_SETSTATUSLINETEXT, MPFROMLONG(page), MPFROMP(status)), TRUE);
    EXPECT_EQ(send(BKM_SETPAGEDATA, MPFROMLONG(page), MPFROMLONG(0xDEADBEEF)), TRUE);
    // Both new strings are as long as the ones they replace, 8 and 11 characters, so they fit the
    // arrays. The queries below must still give the old texts, which shows that the notebook kept
    // copies.
    std::strcpy(tab, "changed!");
    std::strcpy(status, "changed too");
    // 0xDEADBEEF has its top bit set and comes back from send() as a negative LONG, hence the
    // cast.
    EXPECT_EQ(static_cast<ULONG>(send(BKM_QUERYPAGEDATA, MPFROMLONG(page))), 0xDEADBEEFu);

    struct Case {
        ULONG size;
        LONG length;
        std::string text;
    };
    // The size includes the terminating zero: 4 leaves room for "~Co" and returns 3, and 1 leaves
    // room for the zero alone and returns 0. Size 0 writes nothing and returns the full length, 8
    // with the tilde counted, so a caller can ask how large a buffer it needs.
    for (const Case& c :
         std::vector<Case>{{64, 8, "~Colours"}, {4, 3, "~Co"}, {1, 0, ""}, {0, 8, "untouched"}}) {
        SCOPED_TRACE(c.size);
        char buffer[64] = "untouched";
        BOOKTEXT text{buffer, c.size};
        EXPECT_EQ(send(BKM_QUERYTABTEXT, MPFROMLONG(page), MPFROMP(&text)), c.length);
        EXPECT_EQ(std::string(buffer), c.text);
    }
    char buffer[64] = {};
    BOOKTEXT text{buffer, sizeof buffer};
    EXPECT_EQ(send(BKM_QUERYSTATUSLINETEXT, MPFROMLONG(page), MPFROMP(&text)), 11);
    EXPECT_STREQ(buffer, "Page 1 of 3");

    const HBITMAP bitmap = solid_bitmap(4, 4, kTabBitmapRgb);
    EXPECT_EQ(send(BKM_SETTABBITMAP, MPFROMLONG(page), MPFROMLONG(bitmap)), TRUE);
    EXPECT_EQ(static_cast<HBITMAP>(send(BKM_QUERYTABBITMAP, MPFROMLONG(page))), bitmap);
}

TEST_F(Notebook, UnknownPageIdsAreRefused) {
    const ULONG page = insert();
    // The notebook holds a single page, so an id 1000 higher belongs to none.
    const ULONG unknown = page + 1000;
    char buffer[16] = "untouched";
    BOOKTEXT text{buffer, sizeof buffer};
    struct Case {
        const char* name;
        ULONG msg;
        MPARAM mp2;
    };
    // The second parameters are mostly usable ones, such as a real window and a real text buffer,
    // so a refusal points to the page id and not to the other argument.
    for (const Case& c : std::vector<Case>{{"set data", BKM_SETPAGEDATA, MPFROMLONG(5)},
                                           {"query data", BKM_QUERYPAGEDATA, MPVOID},
                                           {"set window", BKM_SETPAGEWINDOWHWND, MPFROMHWND(owner)},
                                           {"query window", BKM_QUERYPAGEWINDOWHWND, MPVOID},
                                           {"set tab text", BKM_SETTABTEXT, MPFROMP("x")},
                                           {"query tab text", BKM_QUERYTABTEXT, MPFROMP(&text)},
                                           {"set bitmap", BKM_SETTABBITMAP, MPFROMLONG(1)},
                                           {"set status", BKM_SETSTATUSLINETEXT, MPFROMP("x")},
                                           {"query status", BKM_QUERYSTATUSLINETEXT, MPFROMP(&text)},
                                           {"turn", BKM_TURNTOPAGE, MPVOID},
                                           {"delete", BKM_DELETEPAGE, MPFROMLONG(BKA_SINGLE)}}) {
        SCOPED_TRACE(c.name);
        // ULONG{0} gives both list elements the same type, which the braced list needs. Id 0 has
        // to be refused as well, because it is the answer for "no page" and must not stand for the
        // first or the top one.
        for (const ULONG id : {unknown, ULONG{0}}) EXPECT_EQ(send(c.msg, MPFROMLONG(id), c.mp2), 0);
    }
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(page_id(BKA_NEXT, unknown), 0u);
    EXPECT_EQ(insert(0, BKA_NEXT, unknown), 0u);
    EXPECT_EQ(insert(0, 0x7000), 0u) << "no place";
    // Here the page is real and the window handle is not, the reverse of the cases above.
    EXPECT_EQ(send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(page), MPFROMHWND(0xFFF0)), FALSE) << "no such window";
    EXPECT_EQ(ids(), std::vector<ULONG>{page});
    EXPECT_TRUE(notices.empty());
}

TEST_F(Notebook, PageIdsSurviveDeletes) {
    // Declarators in one declaration are evaluated from left to right, so the pages stand in the
    // order a, b, c, d.
    const ULONG a = insert(), b = insert(), c = insert(), d = insert();
    // The data lets the test see, once b is gone and c has moved up a place, that c's id still
    // leads to c and not to whatever now stands third.
    send(BKM_SETPAGEDATA, MPFROMLONG(c), MPFROMLONG(33));
    EXPECT_EQ(send(BKM_DELETEPAGE, MPFROMLONG(b), MPFROMLONG(BKA_SINGLE)), TRUE);
    EXPECT_EQ(ids(), (std::vector<ULONG>{a, c, d}));
    EXPECT_EQ(send(BKM_QUERYPAGEDATA, MPFROMLONG(c)), 33);
    const ULONG e = insert();
    EXPECT_NE(e, b) << "a deleted page's id is not given out again at once";
    EXPECT_EQ(ids(), (std::vector<ULONG>{a, c, d, e}));

    // The top page goes: the page after it comes on top, or the one before at the end.
    EXPECT_EQ(top(), a);
    send(BKM_DELETEPAGE, MPFROMLONG(a), MPFROMLONG(BKA_SINGLE));
    EXPECT_EQ(top(), c);
    // e is the last page, so deleting it leaves nothing after it and the top falls back to d.
    send(BKM_TURNTOPAGE, MPFROMLONG(e));
    send(BKM_DELETEPAGE, MPFROMLONG(e), MPFROMLONG(BKA_SINGLE));
    EXPECT_EQ(top(), d);

    EXPECT_EQ(send(BKM_DELETEPAGE, MPVOID, MPFROMLONG(BKA_ALL)), TRUE);
    EXPECT_EQ(send(BKM_QUERYPAGECOUNT, MPVOID, MPFROMSHORT(BKA_END)), 0);
    EXPECT_EQ(top(), 0u);
    EXPECT_EQ(page_id(BKA_FIRST), 0u);
}

TEST_F(Notebook, DeletingATabTakesItsMinorPages) {
    // Two minor pages follow the major page a, then comes the major page b. BKA_TAB removes a and
    // the minor pages up to b, where the next tab begins.
    const ULONG a = insert(BKA_MAJOR);
    insert(BKA_MINOR);
    insert(BKA_MINOR);
    const ULONG b = insert(BKA_MAJOR);
    EXPECT_EQ(send(BKM_DELETEPAGE, MPFROMLONG(a), MPFROMLONG(BKA_TAB)), TRUE);
    EXPECT_EQ(ids(), std::vector<ULONG>{b});
}

// ---- Page windows ----

TEST_F(Notebook, TopPageWindowIsShownAndSizedOthersHidden) {
    HWND one = NULLHANDLE, two = NULLHANDLE, three = NULLHANDLE;
    page_with_window("One", &one);
    const ULONG p2 = page_with_window("Two", &two);
    const ULONG p3 = page_with_window("Three", &three, BKA_TEXT);
    // BKM_CALCPAGERECT rewrites the rectangle in place: TRUE turns the notebook's rectangle into
    // its page area, FALSE goes the other way.
    const auto page_area = [&] {
        RECTL rect{};
        WinQueryWindowRect(book, &rect);
        send(BKM_CALCPAGERECT, MPFROMP(&rect), MPFROMLONG(TRUE));
        return rect;
    };
    // WinQueryWindowPos gives a position relative to the parent. For a child of the notebook these
    // are the same coordinates as page_area() uses, so the two compare directly.
    const auto window_rect = [](HWND hwnd) {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        return RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    };
    const auto same = [](const RECTL& a, const RECTL& b) {
        return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
    };
    const auto shown = [&] {
        return std::vector<bool>{WinIsWindowVisible(one) != FALSE, WinIsWindowVisible(two) != FALSE,
                                 WinIsWindowVisible(three) != FALSE};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    const RECTL area = page_area();
    // More than half of the notebook in each direction is a loose lower bound: it rules out an
    // empty or tiny page area without tying the test to exact tab sizes.
    EXPECT_GT(area.xRight - area.xLeft, kBookCx / 2);
    EXPECT_GT(area.yTop - area.yBottom, kBookCy / 2);
    EXPECT_TRUE(same(window_rect(one), area));

    EXPECT_EQ(send(BKM_TURNTOPAGE, MPFROMLONG(p2)), TRUE);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(same(window_rect(two), area));

    // Sized again with the notebook; the page area keeps its distance from the edges.
    WinSetWindowPos(book, NULLHANDLE, 0, 0, kBookCx - 100, kBookCy - 60, SWP_SIZE);
    const RECTL smaller = page_area();
    EXPECT_EQ(smaller.xRight - smaller.xLeft, area.xRight - area.xLeft - 100);
    EXPECT_TRUE(same(window_rect(two), smaller));
    // Starting from the page area, the reverse calculation must give back the full window, 300 by
    // 240 after the resize.
    RECTL back = smaller;
    send(BKM_CALCPAGERECT, MPFROMP(&back), MPFROMLONG(FALSE));
    EXPECT_TRUE(same(back, RECTL{0, 0, kBookCx - 100, kBookCy - 60})) << "the two ways round agree";

    // Another window for the top page: the old one is hidden, the new one takes the page.
    const HWND other = WinCreateWindow(book, test_support::kCanvasClass, "", 0, 0, 0, 5, 5, book, HWND_TOP, 0,
                                       nullptr, nullptr);
    EXPECT_EQ(send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(p2), MPFROMHWND(other)), TRUE);
    EXPECT_EQ(static_cast<HWND>(send(BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(p2))), other);
    EXPECT_FALSE(WinIsWindowVisible(two));
    EXPECT_TRUE(WinIsWindowVisible(other));
    EXPECT_TRUE(same(window_rect(other), smaller));

    // Deleting the top page hides its window and shows the next top's; none is destroyed.
    send(BKM_DELETEPAGE, MPFROMLONG(p2), MPFROMLONG(BKA_SINGLE));
    EXPECT_TRUE(WinIsWindow(hab, other));
    EXPECT_FALSE(WinIsWindowVisible(other));
    EXPECT_EQ(top(), p3);
    EXPECT_TRUE(WinIsWindowVisible(three));
    EXPECT_FALSE(WinIsWindowVisible(one));
    // The first page coming on top, the new window and the delete also changed what is shown, yet
    // none of them sent a notice.
    EXPECT_EQ(turns(), std::vector<ULONG>{p2}) << "only BKM_TURNTOPAGE turned";
}

TEST_F(Notebook, PageWindowOfAnotherParentIsLeftAlone) {
    const ULONG p1 = insert(), p2 = insert();
    // This window is a child of the owner, not of the notebook. It starts visible and 10 wide, so
    // hiding, moving to a new parent or sizing would each show in the checks below.
    const HWND elsewhere = track(WinCreateWindow(owner, test_support::kCanvasClass, "", WS_VISIBLE, 5, 5, 10,
                                                 10, owner, HWND_TOP, 0, nullptr, nullptr));
    EXPECT_EQ(send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(p2), MPFROMHWND(elsewhere)), TRUE);
    // Turning to the page and away again covers both moments at which the notebook would act on a
    // page window: showing and hiding.
    send(BKM_TURNTOPAGE, MPFROMLONG(p2));
    send(BKM_TURNTOPAGE, MPFROMLONG(p1));
    SWP swp{};
    WinQueryWindowPos(elsewhere, &swp);
    EXPECT_EQ(WinQueryWindow(elsewhere, QW_PARENT), owner);
    EXPECT_TRUE(WinIsWindowVisible(elsewhere));
    EXPECT_EQ(swp.cx, 10);
}

// ---- Turning ----

TEST_F(Notebook, ClicksOnTabsAndTurnButtonsTurnAndNotify) {
    HWND w1 = NULLHANDLE, w2 = NULLHANDLE, w3 = NULLHANDLE;
    const ULONG p1 = page_with_window("One", &w1);
    const ULONG p2 = page_with_window("Two", &w2);
    const ULONG p3 = page_with_window("Three", &w3);
    pump();

    click(middle(tab_on_desktop(2)));
    // Fatal, because the next lines read notices[0].
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].record.ulPageIdCur, p1);
    EXPECT_EQ(notices[0].record.ulPageIdNew, p3);
    EXPECT_EQ(top(), p3);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), book) << "a click on a tab focuses the notebook";
    EXPECT_TRUE(WinIsWindowVisible(w3));

    const RECTL back = to_desktop(book, layout().back);
    const RECTL forward = to_desktop(book, layout().forward);
    // From p3, two clicks go back to p2 and p1 and the third does nothing; forward gives p2, and a
    // click on p2's own tab does nothing. With the first click that makes four notices from six
    // clicks.
    click(middle(back));
    click(middle(back));
    click(middle(back));  // nothing before the first page
    click(middle(forward));
    click(middle(tab_on_desktop(1)));  // the tab of the page already on top
    EXPECT_EQ(turns(), (std::vector<ULONG>{p3, p2, p1, p2}));

    // Pressed on a turn button and let go elsewhere: no turn.
    pm::input::pointer_moved(middle(forward));
    pump();
    pm::input::button_pressed(1);
    pump();
    // 40 to the left of the button and 40 above its top edge, so the release falls outside it
    // while the press fell inside.
    pm::input::pointer_moved(POINTL{forward.xLeft - 40, forward.yTop + 40});
    pump();
    pm::input::button_released(1);
    pump();
    EXPECT_EQ(top(), p2);
    // A press followed by a release elsewhere must still end the pointer capture, or later clicks
    // would keep going to the notebook.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(Notebook, KeysTurnPagesFromTheNotebookAndFromItsPages) {
    HWND w1 = NULLHANDLE, w2 = NULLHANDLE, w3 = NULLHANDLE;
    const ULONG p1 = page_with_window("One", &w1);
    const ULONG p2 = page_with_window("Two", &w2);
    const ULONG p3 = page_with_window("Three", &w3);
    WinSetFocus(HWND_DESKTOP, book);
    pump();
    key(VK_PAGEDOWN, true);
    key(VK_PAGEDOWN, true);
    key(VK_PAGEDOWN, true);  // the last page: no further
    key(VK_PAGEUP, true);
    key(VK_UP);
    key(VK_DOWN);
    key(VK_RIGHT);
    key(VK_LEFT);
    key(VK_PAGEDOWN);  // without Alt: not the notebook's
    // Starting on p1: Alt+PageDown gives p2, p3 and then nothing; Alt+PageUp gives p2, Up p1, Down
    // p2, Right p3 and Left p2. The final plain PageDown adds nothing, so nine keys make seven
    // turns.
    EXPECT_EQ(turns(), (std::vector<ULONG>{p2, p3, p2, p1, p2, p3, p2}));

    // Keys a page's client hands on: Alt+PageDown turns, even from the page being hidden, whose
    // focus goes to the notebook; arrows and other keys are not the notebook's then.
    notices.clear();
    WinSetFocus(HWND_DESKTOP, w2);
    // Sends WM_CHAR straight to the notebook while the focus is elsewhere, as a page's window
    // would when passing on a key it does not use. The result tells whether the notebook took the
    // key.
    const auto forwarded = [&](USHORT flags, USHORT virtual_key) {
        return send(WM_CHAR, MPFROMSH2CH(flags | KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, virtual_key));
    };
    // The same arrow turned a page above, when the notebook itself had the focus; with the focus
    // in the page it is left alone.
    EXPECT_EQ(forwarded(0, VK_RIGHT), FALSE);
    EXPECT_EQ(forwarded(0, VK_TAB), FALSE);
    EXPECT_EQ(forwarded(KC_ALT, VK_PAGEDOWN), TRUE);
    EXPECT_EQ(turns(), std::vector<ULONG>{p3});
    EXPECT_FALSE(WinIsWindowVisible(w2));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), book);
    EXPECT_EQ(send(WM_QUERYDLGCODE), 0) << "an ordinary tab stop that keeps its arrows";
}

// ---- Look ----

TEST_F(Notebook, TabsShowTheirTextOrBitmapAndTheStatusLineItsText) {
    HWND w1 = NULLHANDLE, w2 = NULLHANDLE, w3 = NULLHANDLE;
    const ULONG p1 = page_with_window("General", &w1);
    const ULONG p2 = page_with_window("Colours", &w2);
    // BKA_BITMAP alone leaves out BKA_STATUSTEXTON, which the last check of this test relies on.
    const ULONG p3 = page_with_window("", &w3, BKA_BITMAP);
    // Width and height differ, so a bitmap drawn with its sides swapped would fail the size
    // checks.
    send(BKM_SETTABBITMAP, MPFROMLONG(p3), MPFROMLONG(solid_bitmap(16, 12, kTabBitmapRgb)));
    send(BKM_SETSTATUSLINETEXT, MPFROMLONG(p1), MPFROMP("Page 1 of 3"));
    send(BKM_SETSTATUSLINETEXT, MPFROMLONG(p2), MPFROMP("Page 2 of 3"));
    WinSetFocus(HWND_DESKTOP, book);
    pump();
    // The picture is for a person to look at; no check reads it.
    Compositor::instance().write_png("/tmp/notebook.png");

    // The box encloses the pixels of the bitmap's own colour. Exactly 16 by 12 means the bitmap
    // was neither stretched nor cut off.
    const test_support::Box bitmap =
        test_support::pixels_box(tab_on_desktop(2), [](std::uint32_t p) { return p == kTabBitmapRgb; });
    EXPECT_EQ(bitmap.x1 - bitmap.x0, 16) << bitmap;
    EXPECT_EQ(bitmap.y1 - bitmap.y0, 12) << bitmap;
    const auto dark = [](std::uint32_t p) { return p == rgb(SYSCLR_WINDOWTEXT); };
    EXPECT_FALSE(test_support::pixels_box(tab_on_desktop(1), dark).empty()) << "a text tab's text";

    const RECTL status = to_desktop(book, layout().status);
    EXPECT_FALSE(test_support::pixels_box(status, dark).empty()) << "the top page's status text";
    const RECTL page = to_desktop(book, layout().page);
    EXPECT_EQ(test_support::screen_pixel(middle(page).x, middle(page).y),
              static_cast<std::uint32_t>(test_support::kCanvasRgb))
        << "the page window fills the page area";
    // xRight lies just outside the rectangle, so xRight - 1 is the last column of the status line.
    EXPECT_EQ(test_support::screen_pixel(status.xRight - 1, middle(status).y), rgb(SYSCLR_BUTTONMIDDLE));

    // The bitmap page has no status text on: its status line is empty.
    click(middle(tab_on_desktop(2)));
    pump();
    Compositor::instance().write_png("/tmp/notebook_bitmap_page.png");
    EXPECT_TRUE(test_support::pixels_box(status, dark).empty());
    EXPECT_EQ(top(), p3);
}

}  // namespace
