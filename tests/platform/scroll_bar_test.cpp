// The scroll bar: range and position round trips with clamping, the commands its owner gets for
// presses on the arrows and the shaft (repeated on the clock while held), dragging the thumb,
// the thumb's size, the keys, and how it looks.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "controls/controls.h"
#include "core/clock.h"
#include "gfx/colors.h"
#include "input/input.h"
#include "recording_owner.h"
#include "support/platform_fixture.h"
#include "support/screen_probe.h"

namespace {

using pm::core::Clock;
using test_support::desktop_rect;
using test_support::screen_pixel;

constexpr ULONG kBarId = 42;

// One WM_VSCROLL / WM_HSCROLL the owner received.
struct Scroll {
    ULONG msg;
    USHORT id;
    SHORT position;
    USHORT command;
    bool operator==(const Scroll&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Scroll& s) {
    return out << (s.msg == WM_VSCROLL ? "V" : "H") << "(id " << s.id << ", pos " << s.position << ", cmd "
               << s.command << ")";
}

SHORT query_pos(HWND bar) {
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID)));
}

struct Range {
    SHORT first, last;
    bool operator==(const Range&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Range& r) { return out << r.first << ".." << r.last; }

Range query_range(HWND bar) {
    const MRESULT r = WinSendMsg(bar, SBM_QUERYRANGE, MPVOID, MPVOID);
    return {static_cast<SHORT>(SHORT1FROMMR(r)), static_cast<SHORT>(SHORT2FROMMR(r))};
}

class ScrollBarTest : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        pm::controls::register_scroll_bar(hab);
        owner = track(recording.create(hab, 400, 300, test_support::kCanvasRgb));
        ASSERT_NE(owner, NULLHANDLE);
        recording.answer = [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
            if (page == 0 || (msg != WM_VSCROLL && msg != WM_HSCROLL)) return std::nullopt;
            const Scroll scroll = scroll_of({msg, mp1, mp2});
            if (scroll.command == SB_PAGEUP || scroll.command == SB_PAGEDOWN) {
                const auto delta = static_cast<SHORT>(scroll.command == SB_PAGEUP ? -page : page);
                WinSendMsg(WinWindowFromID(hwnd, scroll.id), SBM_SETPOS, MPFROMSHORT(scroll.position + delta),
                           MPVOID);
            }
            return std::nullopt;
        };
    }
    void TearDown() override {
        pm::input::button_released(1);
        pump();
        PlatformTest::TearDown();
    }

    // A bar of the owner at 0..100, position 50; vertical 20 by 200, horizontal 200 by 20.
    HWND make_bar(ULONG style, SHORT position = 50) {
        const bool vertical = (style & SBS_VERT) != 0;
        const HWND bar =
            WinCreateWindow(owner, WC_SCROLLBAR, "", style | WS_VISIBLE, 40, 40, vertical ? 20 : 200,
                            vertical ? 200 : 20, owner, HWND_TOP, kBarId, nullptr, nullptr);
        EXPECT_NE(bar, NULLHANDLE);
        WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(position), MPFROM2SHORT(0, 100));
        return bar;
    }
    void pump() { ASSERT_TRUE(test_support::pump_all(hab)); }

    // Moves the pointer to (x, y) of the bar's window.
    void point_at(HWND bar, LONG x, LONG y) {
        const RECTL r = desktop_rect(bar);
        pm::input::pointer_moved(POINTL{r.xLeft + x, r.yBottom + y});
        pump();
    }
    void press() {
        pm::input::button_pressed(1);
        pump();
    }
    void release() {
        pm::input::button_released(1);
        pump();
    }
    void wait_ms(long ms) {
        Clock::advance(std::chrono::milliseconds(ms));
        pump();
    }
    std::vector<USHORT> commands() const {
        std::vector<USHORT> out;
        for (const Scroll& s : scrolls()) out.push_back(s.command);
        return out;
    }
    static Scroll scroll_of(const test_support::OwnerMessage& m) {
        return {m.msg, m.id(), static_cast<SHORT>(SHORT1FROMMP(m.mp2)), SHORT2FROMMP(m.mp2)};
    }
    // The WM_VSCROLL and WM_HSCROLL the owner got, in order.
    std::vector<Scroll> scrolls() const {
        std::vector<Scroll> out;
        for (const test_support::OwnerMessage& m : recording.messages) {
            if (m.msg == WM_VSCROLL || m.msg == WM_HSCROLL) out.push_back(scroll_of(m));
        }
        return out;
    }

    test_support::RecordingOwner recording;
    HWND owner = NULLHANDLE;
    SHORT page = 0;  // when non-zero, the owner moves the bar by this much on a page command
};

// ---- Range and position ----

TEST_F(ScrollBarTest, RangeAndPositionRoundTripClamped) {
    struct Case {
        SHORT position, first, last;
        Range range;
        SHORT expected;
    };
    const std::vector<Case> cases = {
        {5, 0, 10, {0, 10}, 5},
        {-3, 0, 10, {0, 10}, 0},
        {11, 0, 10, {0, 10}, 10},
        {0, -20, -10, {-20, -10}, -10},
        {7, 10, 0, {0, 10}, 7},
        {3, 4, 4, {4, 4}, 4},
        {-32768, -32768, 32767, {-32768, 32767}, -32768},
    };
    const HWND bar = make_bar(SBS_VERT);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " in " << c.first << ".." << c.last);
        EXPECT_TRUE(LONGFROMMR(
            WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(c.position), MPFROM2SHORT(c.first, c.last))));
        EXPECT_EQ(query_range(bar), c.range);
        EXPECT_EQ(query_pos(bar), c.expected);
    }

    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(10, 20));
    for (const auto& [asked, kept] :
         std::vector<std::pair<SHORT, SHORT>>{{15, 15}, {9, 10}, {21, 20}, {20, 20}}) {
        EXPECT_TRUE(LONGFROMMR(WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(asked), MPVOID)));
        EXPECT_EQ(query_pos(bar), kept) << asked;
    }
    EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, WM_QUERYDLGCODE, MPVOID, MPVOID)) & 0xFFu, DLGC_SCROLLBAR);
}

TEST_F(ScrollBarTest, ControlDataGivesRangeAndPosition) {
    SBCDATA data{sizeof(SBCDATA), 0, 10, 90, 120, 5, 50};
    const HWND bar =
        WinCreateWindow(owner, WC_SCROLLBAR, "", SBS_HORZ, 0, 0, 100, 20, owner, HWND_TOP, 1, &data, nullptr);
    ASSERT_NE(bar, NULLHANDLE);
    EXPECT_EQ(query_range(bar), (Range{10, 90}));
    EXPECT_EQ(query_pos(bar), 90);
}

// ---- Presses ----

// Where a press lands, in the bar's window, for a bar whose thumb is in the middle: the arrows'
// middles, and the shaft halfway between an arrow and the thumb.
struct PressCase {
    const char* name;
    LONG along;  // from the bar's start (top or left): its length is 200, its breadth 20
    USHORT command;
};

const std::vector<PressCase> kPressCases = {
    {"back arrow", 10, SB_LINEUP},
    {"forward arrow", 190, SB_LINEDOWN},
    {"shaft before the thumb", 40, SB_PAGEUP},
    {"shaft after the thumb", 160, SB_PAGEDOWN},
};

TEST_F(ScrollBarTest, PressesSendTheirCommandsWithThePosition) {
    for (const bool vertical : {true, false}) {
        for (const PressCase& c : kPressCases) {
            SCOPED_TRACE(testing::Message() << c.name << (vertical ? " vertical" : " horizontal"));
            const HWND bar = make_bar(vertical ? SBS_VERT : SBS_HORZ, 50);
            recording.forget();
            if (vertical)
                point_at(bar, 10, 199 - c.along);
            else
                point_at(bar, c.along, 10);
            press();
            EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), bar);
            release();
            const ULONG msg = vertical ? WM_VSCROLL : WM_HSCROLL;
            EXPECT_EQ(scrolls(),
                      (std::vector<Scroll>{{msg, kBarId, 50, c.command}, {msg, kBarId, 50, SB_ENDSCROLL}}));
            EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
            EXPECT_EQ(query_pos(bar), 50);  // the owner moves the bar, not the bar itself
            WinDestroyWindow(bar);
        }
    }
}

TEST_F(ScrollBarTest, HeldArrowRepeatsOnTheClockWhileThePointerIsOverIt) {
    const HWND bar = make_bar(SBS_VERT);
    point_at(bar, 10, 5);  // the down arrow
    press();
    EXPECT_EQ(commands(), (std::vector<USHORT>{SB_LINEDOWN}));
    wait_ms(100);
    EXPECT_EQ(commands().size(), 1u) << "repeats only after a first, longer wait";
    wait_ms(300);
    EXPECT_EQ(commands().size(), 2u);
    wait_ms(50);
    wait_ms(50);
    EXPECT_EQ(commands().size(), 4u);
    point_at(bar, 10, 100);  // off the arrow: no more
    wait_ms(200);
    EXPECT_EQ(commands().size(), 4u);
    point_at(bar, 10, 5);
    wait_ms(50);
    EXPECT_EQ(commands().size(), 5u);
    release();
    wait_ms(500);
    EXPECT_EQ(commands(), (std::vector<USHORT>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN,
                                               SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, HeldShaftPagesUntilTheThumbReachesThePointer) {
    page = 10;
    const HWND bar = make_bar(SBS_VERT, 0);
    point_at(bar, 10, 199 - 120);  // well below the thumb at the top, above the down arrow
    press();
    wait_ms(400);
    for (int i = 0; i < 20; ++i) wait_ms(50);
    release();
    ASSERT_GE(scrolls().size(), 3u);
    EXPECT_EQ(scrolls().back().command, SB_ENDSCROLL);
    // Each page went on from where the last one left the bar, and it stopped before the end.
    for (std::size_t i = 0; i + 1 < scrolls().size(); ++i) {
        EXPECT_EQ(scrolls()[i].command, SB_PAGEDOWN) << i;
        EXPECT_EQ(scrolls()[i].position, static_cast<SHORT>(10 * i)) << i;
    }
    EXPECT_LT(query_pos(bar), 100);
    EXPECT_GT(query_pos(bar), 50);
}

// ---- Dragging the thumb ----

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
    const HWND bar = make_bar(SBS_VERT, 0);
    point_at(bar, 10, 199 - 30);  // the thumb, just below the up arrow
    press();
    EXPECT_TRUE(scrolls().empty()) << "a press on the thumb alone sends nothing";
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), bar);
    point_at(bar, 10, 199 - 80);
    point_at(bar, 10, 199 - 110);
    release();

    ASSERT_GE(scrolls().size(), 4u);
    const std::size_t n = scrolls().size();
    SHORT last_track = 0;
    for (std::size_t i = 0; i + 2 < n; ++i) {
        EXPECT_EQ(scrolls()[i].command, SB_SLIDERTRACK) << i;
        EXPECT_GT(scrolls()[i].position, last_track) << "dragging down moves on towards the last position";
        last_track = scrolls()[i].position;
    }
    EXPECT_EQ(scrolls()[n - 2], (Scroll{WM_VSCROLL, kBarId, last_track, SB_SLIDERPOSITION}));
    EXPECT_EQ(scrolls()[n - 1], (Scroll{WM_VSCROLL, kBarId, last_track, SB_ENDSCROLL}));
    EXPECT_EQ(query_pos(bar), last_track);
    EXPECT_GT(last_track, 0);
    EXPECT_LT(last_track, 100);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(ScrollBarTest, DraggingPastTheEndStopsAtTheLastPosition) {
    const HWND bar = make_bar(SBS_HORZ, 50);
    point_at(bar, 100, 10);  // the thumb in the middle
    press();
    point_at(bar, 400, 10);  // far beyond the right end: the bar holds the pointer
    point_at(bar, 500, 10);
    release();
    ASSERT_GE(scrolls().size(), 3u);
    EXPECT_EQ(scrolls().front(), (Scroll{WM_HSCROLL, kBarId, 100, SB_SLIDERTRACK}));
    EXPECT_EQ(scrolls().size(), 3u) << "no track for a move that does not change the position";
    EXPECT_EQ(query_pos(bar), 100);
}

TEST_F(ScrollBarTest, ThumbSizeShowsTheVisibleShare) {
    // Position 0: the thumb starts below the up arrow. A press a third of the way down the
    // shaft is on a half-shaft thumb, but after a square one.
    for (const bool sized : {false, true}) {
        SCOPED_TRACE(sized ? "thumb size" : "square thumb");
        const HWND bar = make_bar(SBS_VERT | (sized ? SBS_THUMBSIZE : 0u), 0);
        WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(50, 100), MPVOID);
        recording.forget();
        point_at(bar, 10, 199 - (20 + 160 / 3));
        press();
        point_at(bar, 10, 199 - (20 + 160 / 3) - 20);
        release();
        ASSERT_FALSE(scrolls().empty());
        EXPECT_EQ(scrolls().front().command, sized ? SB_SLIDERTRACK : SB_PAGEDOWN);
        WinDestroyWindow(bar);
    }
}

// ---- Keys ----

TEST_F(ScrollBarTest, KeysSendLineAndPageCommands) {
    struct Case {
        ULONG style;
        USHORT key;
        USHORT command;  // 0: left alone
    };
    const std::vector<Case> cases = {
        {SBS_VERT, VK_UP, SB_LINEUP},
        {SBS_VERT, VK_DOWN, SB_LINEDOWN},
        {SBS_VERT, VK_PAGEUP, SB_PAGEUP},
        {SBS_VERT, VK_PAGEDOWN, SB_PAGEDOWN},
        {SBS_VERT, VK_LEFT, 0},
        {SBS_HORZ, VK_LEFT, SB_LINELEFT},
        {SBS_HORZ, VK_RIGHT, SB_LINERIGHT},
        {SBS_HORZ, VK_UP, 0},
    };
    for (const Case& c : cases) {
        const HWND bar = make_bar(c.style);
        recording.forget();
        WinSendMsg(bar, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, c.key));
        if (c.command == 0) {
            EXPECT_TRUE(scrolls().empty()) << c.key;
        } else {
            EXPECT_EQ(commands(), (std::vector<USHORT>{c.command, SB_ENDSCROLL})) << c.key;
        }
        WinDestroyWindow(bar);
    }
}

// ---- Look ----

TEST_F(ScrollBarTest, LooksLikeRaisedArrowsAndThumbOnAGreyShaft) {
    const HWND bar = make_bar(SBS_VERT, 0);
    test_support::park_pointer();
    pump();
    const RECTL r = desktop_rect(bar);
    const std::uint32_t light = pm::gfx::rgb_of(SYSCLR_BUTTONLIGHT),
                        dark = pm::gfx::rgb_of(SYSCLR_BUTTONDARK);
    const std::uint32_t ink = pm::gfx::rgb_of(SYSCLR_WINDOWTEXT), shaft = pm::gfx::rgb_of(SYSCLR_SCROLLBAR);
    // Up arrow: light top-left edge, dark bottom-right, a black triangle in the middle.
    EXPECT_EQ(screen_pixel(r.xLeft, r.yTop - 10), light);
    EXPECT_EQ(screen_pixel(r.xRight - 1, r.yTop - 10), dark);
    EXPECT_EQ(screen_pixel(r.xLeft + 10, r.yTop - 10), ink);
    EXPECT_EQ(screen_pixel(r.xLeft + 10, r.yBottom + 10), ink);
    // The thumb right below the up arrow: its light top edge; the shaft grey below it.
    EXPECT_EQ(screen_pixel(r.xLeft + 10, r.yTop - 21), light);
    EXPECT_EQ(screen_pixel(r.xLeft + 10, r.yBottom + 100), shaft);
}

}  // namespace
