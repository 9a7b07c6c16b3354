// The slider control: its messages, control data, what its owner hears when the arm is dragged,
// the shaft clicked or the keys pressed, read-only and disabled sliders, and how it looks: tick
// marks, texts, the arm, the ribbon strip, the focus and the disabled colours.
#include "controls/slider.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "core/clock.h"
#include "gfx/colors.h"
#include "input/input.h"
#include "recording_owner.h"
#include "support/platform_fixture.h"
#include "support/screen_probe.h"

namespace {

using pm::controls::SliderLayout;
using pm::core::Clock;
using test_support::desktop_rect;
using test_support::screen_pixel;

// Each slider gets this window id. It comes back in the low half of a notice's mp1, which is how
// the owner's destroy hook finds the slider, so tests that make several sliders destroy one before
// making the next.
constexpr USHORT kId = 42;
constexpr LONG kSliderX = 20, kSliderY = 20;
// The owner's background, which the slider takes for its own: unlike any colour it draws with.
constexpr LONG kBackRgb = test_support::kCanvasRgb;

// One WM_CONTROL the owner received.
struct Notice {
    USHORT id;
    USHORT code;
    // Carried by the focus notices too, not only by those about a moved arm; an owner can read the
    // arm's position from any of the four.
    LONG position;
    // Lets whole vectors of notices be compared, so a test checks count, order and contents in one
    // go.
    bool operator==(const Notice&) const = default;
};

// Makes a failed comparison readable. The names are indexed by the notification code, so the table
// relies on the codes 1 to 4 standing in this order. The code is unsigned, so the upper bound
// alone keeps the index inside the table; 0 and anything above 4 print as "?".
std::ostream& operator<<(std::ostream& out, const Notice& n) {
    static const char* const kNames[] = {"?", "CHANGE", "SLIDERTRACK", "SETFOCUS", "KILLFOCUS"};
    return out << "{" << n.id << ", " << (n.code <= 4 ? kNames[n.code] : "?") << ", " << n.position << "}";
}

// Turns a system or CLR_ colour index into the pixel value that the screen probes return, so that
// the two can be compared directly.
std::uint32_t rgb(LONG color) { return pm::gfx::rgb_of(color); }

// Drives a real slider from both sides. The helpers send it messages or feed raw pointer and key
// input through pm::input, and the recording owner keeps what the slider says in return. Most
// helpers act on the member slider, which make replaces, so a test works with one slider at a
// time. Input shows its effect only once the queue has been pumped.
class SliderTest : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        // press moves the clock on by hand, which needs virtual time.
        ASSERT_EQ(Clock::mode(), pm::core::ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
        // The class has to be registered before make can create a window of it.
        pm::controls::register_slider(hab);
        owner = track(recording.create(hab, 400, 420, kBackRgb));
        ASSERT_NE(owner, NULLHANDLE);
        // The owner's answers. It takes every key it is offered, so a key the slider passes on
        // ends here and is recorded. For other messages the empty optional means that the hook has
        // no answer of its own.
        recording.answer = [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
            if (msg == WM_CHAR) return MRFROMLONG(TRUE);
            // The high half of mp1 is the notification code and the low half the id. The window is
            // destroyed while the slider is still in the middle of telling its owner, which is the
            // case a slider must survive.
            if (msg == WM_CONTROL && destroy_on != 0 && SHORT2FROMMP(mp1) == destroy_on) {
                WinDestroyWindow(WinWindowFromID(hwnd, SHORT1FROMMP(mp1)));
            }
            return std::nullopt;
        };
        ULONG back = kBackRgb;
        WinSetPresParam(owner, PP_BACKGROUNDCOLOR, sizeof back, &back);
        test_support::park_pointer();
    }
    void TearDown() override {
        // A test that stopped between press and release would otherwise leave the button down for
        // the next one. The release is pumped while the windows still exist, before the base class
        // tears down.
        pm::input::button_released(1);
        pump();
        PlatformTest::TearDown();
    }

    // The WM_CONTROL the owner got, in order.
    std::vector<Notice> notices() const {
        std::vector<Notice> out;
        for (const test_support::OwnerMessage& m : recording.received(WM_CONTROL)) {
            out.push_back({m.id(), m.code(), static_cast<LONG>(LONGFROMMP(m.mp2))});
        }
        return out;
    }
    // The virtual keys of the WM_CHAR key presses that reached the owner.
    std::vector<USHORT> keys() const {
        std::vector<USHORT> out;
        for (const test_support::OwnerMessage& m : recording.received(WM_CHAR)) {
            // key sends a press and a release, so leaving out the releases gives one entry for
            // each key struck.
            if ((SHORT1FROMMP(m.mp1) & KC_KEYUP) == 0) out.push_back(SHORT2FROMMP(m.mp2));
        }
        return out;
    }
    // Forgets what the owner got and has it destroy no slider.
    void forget() {
        // Tests call this after their preparation, because setting the position or the focus also
        // produces notices that would show up in the expected list.
        recording.forget();
        destroy_on = 0;
    }

    // A slider of the owner with count positions (no control data when count is 0).
    HWND make(ULONG style, USHORT count = 5, LONG cx = 0, LONG cy = 0, USHORT spacing = 0) {
        // A size of 0 stands for the usual size of the orientation: 300 by 60 lying, 80 by 300
        // standing. An empty window therefore can't be asked for here; it has to be made small and
        // then sized to nothing.
        const bool vertical = (style & SLS_VERTICAL) != 0;
        if (cx == 0) cx = vertical ? 80 : 300;
        if (cy == 0) cy = vertical ? 300 : 60;
        // The data lives only until this function returns, so the slider must take what it needs
        // while it is being created.
        SLDCDATA data{sizeof(SLDCDATA), count, spacing, 0, 0};
        slider = track(WinCreateWindow(owner, WC_SLIDER, "", style | WS_VISIBLE, kSliderX, kSliderY, cx, cy,
                                       owner, HWND_TOP, kId, count != 0 ? &data : nullptr, nullptr));
        EXPECT_NE(slider, NULLHANDLE);
        return slider;
    }
    LONG send(ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) const {
        return static_cast<LONG>(LONGFROMMR(WinSendMsg(slider, msg, mp1, mp2)));
    }
    LONG position() const {
        // SMA_INCREMENTVALUE asks in positions, counted from 0 at home; SMA_RANGEVALUE, used by
        // arm_pixels, asks in pixels.
        return send(SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE));
    }
    void set_position(SHORT at) const {
        send(SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), MPFROMSHORT(at));
    }
    // The arm's distance in pixels from the home position's place.
    LONG arm_pixels() const {
        // The answer packs two shorts: the low one is the arm's offset, the high one the whole
        // travel. The cast keeps the sign of the low one.
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(
            slider, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), MPVOID)));
    }
    std::string text_at(SHORT at) const {
        // The buffer starts out zeroed, so a query that writes nothing reads as an empty text.
        char buffer[64] = {};
        send(SLM_QUERYSCALETEXT, MPFROM2SHORT(at, sizeof buffer), MPFROMP(buffer));
        return buffer;
    }
    // The slider's geometry, as it paints and hit-tests.
    SliderLayout layout() const { return pm::controls::layout_of(slider, *pm::controls::slider_of(slider)); }
    LONG offset_of(LONG at) const {
        // The offset counts from home, whichever end that is. It grows with the position even
        // where home is at the right or the top and the window coordinate falls. The layout is
        // worked out anew on each call, so it follows a new size, but it needs a living slider.
        return pm::controls::offset_of(layout(), *pm::controls::slider_of(slider), at);
    }
    // The window point at an along and an across coordinate.
    POINTL window_point(LONG along, LONG across) const {
        // Along is the direction the arm travels and across is the other one. Tests written in
        // these terms run unchanged for both orientations: a vertical slider has along as y and
        // across as x.
        return layout().vertical ? POINTL{across, along} : POINTL{along, across};
    }
    // The desktop point of a window point of the slider.
    POINTL desktop(POINTL at) const {
        // Window coordinates start at the lower left corner, so y is added to the bottom edge.
        const RECTL r = desktop_rect(slider);
        return POINTL{r.xLeft + at.x, r.yBottom + at.y};
    }
    // The composed screen at a point of the slider given along and across.
    std::uint32_t pixel(LONG along, LONG across) const {
        const POINTL at = desktop(window_point(along, across));
        return screen_pixel(at.x, at.y);
    }
    // The along coordinate of a position's place.
    LONG along_of_position(LONG at) const { return pm::controls::along_at(layout(), offset_of(at)); }
    // The middle of the band across, where the arm and the shaft are.
    LONG band_middle() const {
        const SliderLayout l = layout();
        // Halfway between the band's edges lies on the arm and on the shaft alike, so a press here
        // hits one or the other depending on the along coordinate only.
        return (l.band.begin + l.band.end) / 2;
    }

    // A failed ASSERT leaves only this function; the calling test goes on after it.
    void pump() const { ASSERT_TRUE(test_support::pump_all(hab)); }
    // Moves the pointer and pumps at once, so that consecutive moves reach the slider one by one
    // and each can be seen in the notices.
    void point_along(LONG along, LONG across) const {
        pm::input::pointer_moved(desktop(window_point(along, across)));
        pump();
    }
    // Presses wherever the pointer is, so point_along comes first.
    void press() const {
        Clock::advance(std::chrono::seconds(5));  // never a double click with an earlier press
        pm::input::button_pressed(1);
        pump();
    }
    void release() const {
        pm::input::button_released(1);
        pump();
    }
    void click_along(LONG along, LONG across) const {
        point_along(along, across);
        press();
        release();
    }
    void key(USHORT virtual_key) const {
        pm::input::key_pressed(virtual_key, 0, 0);
        pm::input::key_released(virtual_key, 0, 0);
        pump();
    }
    // A press gives the slider the focus only if it hasn't got it yet. Dropping the focus notices
    // keeps expectations about the arm free of that history.
    std::vector<Notice> notices_but_focus() const {
        std::vector<Notice> out;
        for (const Notice& n : notices())
            if (n.code != SLN_SETFOCUS && n.code != SLN_KILLFOCUS) out.push_back(n);
        return out;
    }
    // The runtime's scale of five positions (ZeqSetSliderScale with "~;0;~; ;10" and 8).
    void set_runtime_scale() const {
        // Position 1 gets a long tick and "0", position 3 a short tick and a blank, position 4 a
        // long tick and "10". Positions 0 and 2 get no tick, and a null text means that none is
        // sent. The slider needs at least five positions for all of this to be taken.
        const struct {
            SHORT length;
            const char* text;
        } marks[] = {{0, nullptr}, {8, "0"}, {0, nullptr}, {4, " "}, {8, "10"}};
        for (SHORT at = 0; at < 5; ++at) {
            send(SLM_SETTICKSIZE, MPFROM2SHORT(at, marks[at].length));
            if (marks[at].text != nullptr) send(SLM_SETSCALETEXT, MPFROMSHORT(at), MPFROMP(marks[at].text));
        }
    }

    test_support::RecordingOwner recording;
    USHORT destroy_on = 0;  // a notification code on which the owner destroys the slider
    HWND owner = NULLHANDLE;
    // The slider made last. The handle stays here after the window is destroyed, so that a test
    // can ask whether it is still a window.
    HWND slider = NULLHANDLE;
};

// ---- Messages ----

TEST_F(SliderTest, MessagesAnswerAsTheHeaderSays) {
    struct Case {
        const char* what;
        ULONG msg;
        MPARAM mp1;
        MPARAM mp2;
        LONG answer;
    };
    static char low[] = "low";
    const MPARAM arm = MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE);
    // The rows run in order on one slider and build on each other: a query answers what earlier
    // rows have set. A row put in between can change the answers after it. Ticks and texts outside
    // the range are refused with FALSE, while an arm position outside it is accepted and clamped:
    // 9 gives 4 and -1 gives 0 with five positions.
    const std::vector<Case> cases = {
        {"a tick", SLM_SETTICKSIZE, MPFROM2SHORT(0, 4), MPVOID, TRUE},
        {"its length", SLM_QUERYTICKSIZE, MPFROMSHORT(0), MPVOID, 4},
        {"the last position's tick", SLM_SETTICKSIZE, MPFROM2SHORT(4, 12), MPVOID, TRUE},
        {"its length", SLM_QUERYTICKSIZE, MPFROMSHORT(4), MPVOID, 12},
        {"untouched position", SLM_QUERYTICKSIZE, MPFROMSHORT(2), MPVOID, 0},
        {"tick past the end", SLM_SETTICKSIZE, MPFROM2SHORT(5, 3), MPVOID, FALSE},
        {"tick before the start", SLM_SETTICKSIZE, MPFROM2SHORT(-2, 3), MPVOID, FALSE},
        {"length past the end", SLM_QUERYTICKSIZE, MPFROMSHORT(5), MPVOID, 0},
        {"length before the start", SLM_QUERYTICKSIZE, MPFROMSHORT(-1), MPVOID, 0},
        {"all ticks", SLM_SETTICKSIZE, MPFROM2SHORT(SMA_SETALLTICKS, 6), MPVOID, TRUE},
        {"all: the first", SLM_QUERYTICKSIZE, MPFROMSHORT(0), MPVOID, 6},
        {"all: the middle", SLM_QUERYTICKSIZE, MPFROMSHORT(2), MPVOID, 6},
        {"all: the last", SLM_QUERYTICKSIZE, MPFROMSHORT(4), MPVOID, 6},
        {"no tick", SLM_SETTICKSIZE, MPFROM2SHORT(1, 0), MPVOID, TRUE},
        {"its length", SLM_QUERYTICKSIZE, MPFROMSHORT(1), MPVOID, 0},
        {"a text", SLM_SETSCALETEXT, MPFROMSHORT(0), MPFROMP(low), TRUE},
        {"a text past the end", SLM_SETSCALETEXT, MPFROMSHORT(5), MPFROMP(low), FALSE},
        {"a text before the start", SLM_SETSCALETEXT, MPFROMSHORT(-1), MPFROMP(low), FALSE},
        {"no text", SLM_SETSCALETEXT, MPFROMSHORT(4), MPVOID, TRUE},
        {"the arm at first", SLM_QUERYSLIDERINFO, arm, MPVOID, 0},
        {"moving the arm", SLM_SETSLIDERINFO, arm, MPFROMSHORT(3), TRUE},
        {"where it is", SLM_QUERYSLIDERINFO, arm, MPVOID, 3},
        {"past the end", SLM_SETSLIDERINFO, arm, MPFROMSHORT(9), TRUE},
        {"clamped to the last", SLM_QUERYSLIDERINFO, arm, MPVOID, 4},
        {"before the start", SLM_SETSLIDERINFO, arm, MPFROMSHORT(-1), TRUE},
        {"clamped to the first", SLM_QUERYSLIDERINFO, arm, MPVOID, 0},
        {"an unknown value kind", SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, 7), MPFROMSHORT(2),
         FALSE},
        {"an unknown attribute", SLM_SETSLIDERINFO, MPFROM2SHORT(2, SMA_INCREMENTVALUE), MPFROMSHORT(2),
         FALSE},
        {"not moved by either", SLM_QUERYSLIDERINFO, arm, MPVOID, 0},
        {"an unknown query", SLM_QUERYSLIDERINFO, MPFROM2SHORT(5, SMA_INCREMENTVALUE), MPVOID, 0},
        {"the dialog code", WM_QUERYDLGCODE, MPVOID, MPVOID, static_cast<LONG>(DLGC_SCROLLBAR)},
    };
    make(SLS_HORIZONTAL, 5);
    for (const Case& c : cases) EXPECT_EQ(send(c.msg, c.mp1, c.mp2), c.answer) << c.what;
    // The text set at 0 has outlived the refused ones at 5 and -1.
    EXPECT_EQ(text_at(0), "low");
    EXPECT_EQ(text_at(4), "");
}

TEST_F(SliderTest, ScaleTextsAreCopiedAndCutToTheBuffer) {
    make(SLS_HORIZONTAL, 5);
    char text[] = "Medium";
    EXPECT_TRUE(send(SLM_SETSCALETEXT, MPFROMSHORT(2), MPFROMP(text)));
    // Overwrites the caller's buffer after the call. A slider that kept the pointer would now
    // answer "Other".
    std::strcpy(text, "Other");
    EXPECT_EQ(text_at(2), "Medium") << "the slider keeps its own copy";

    // cch is the size of the buffer with its closing zero and the answer is the number of
    // characters without it: 4 gives "Med" and 3, and 1 leaves room for the zero alone. Positions
    // without a text or out of range still get an empty string written.
    struct Case {
        SHORT at;
        USHORT cch;
        LONG answer;
        const char* buffer;
    };
    for (const Case& c : std::vector<Case>{{2, 64, 6, "Medium"},
                                           {2, 4, 3, "Med"},
                                           {2, 1, 0, ""},
                                           {3, 64, 0, ""},
                                           {5, 64, 0, ""},
                                           {-1, 64, 0, ""}}) {
        char buffer[64];
        // Filled with something other than zero, so that the end of the string can only come from
        // the slider.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(send(SLM_QUERYSCALETEXT, MPFROM2SHORT(c.at, c.cch), MPFROMP(buffer)), c.answer)
            << c.at << " " << c.cch;
        EXPECT_STREQ(buffer, c.buffer) << c.at << " " << c.cch;
    }
    char untouched[4] = "abc";
    // With a size of 0 not even the closing zero fits, so the buffer must keep what it had. The
    // null buffer below has to answer 0 as well.
    EXPECT_EQ(send(SLM_QUERYSCALETEXT, MPFROM2SHORT(2, 0), MPFROMP(untouched)), 0);
    EXPECT_STREQ(untouched, "abc") << "no room, nothing written";
    EXPECT_EQ(send(SLM_QUERYSCALETEXT, MPFROM2SHORT(2, 64), MPVOID), 0);

    EXPECT_TRUE(send(SLM_SETSCALETEXT, MPFROMSHORT(2), MPVOID));
    EXPECT_EQ(text_at(2), "") << "no text clears it";
}

TEST_F(SliderTest, SetSliderInfoTellsTheOwnerWhenTheArmMoved) {
    make(SLS_HORIZONTAL, 5);
    // Only a real change is told. The second 2 is silent, 7 is clamped to 4 and told as 4, and the
    // 4 after it changes nothing.
    set_position(2);
    set_position(2);
    set_position(7);
    set_position(4);
    EXPECT_EQ(notices(), (std::vector<Notice>{{kId, SLN_CHANGE, 2}, {kId, SLN_CHANGE, 4}}));
}

// ---- Control data ----

TEST_F(SliderTest, ControlDataGivesTheNumberOfPositionsAndBadDataTheDefault) {
    // The number of positions, seen as the last position the arm reaches.
    const auto positions = [&](const void* data) {
        slider = track(WinCreateWindow(owner, WC_SLIDER, "", WS_VISIBLE, 0, 0, 200, 40, owner, HWND_TOP, kId,
                                       const_cast<void*>(data), nullptr));
        EXPECT_NE(slider, NULLHANDLE);
        // The largest SHORT lies past the last position, so the arm is clamped to that one, and
        // the number of positions is one more.
        set_position(0x7FFF);
        const LONG count = position() + 1;
        // Checks the same count from another side: the last position takes a tick and the one
        // after it is refused.
        EXPECT_TRUE(send(SLM_SETTICKSIZE, MPFROM2SHORT(count - 1, 1)));
        EXPECT_FALSE(send(SLM_SETTICKSIZE, MPFROM2SHORT(count, 1)));
        // Frees the id for the slider of the next call.
        WinDestroyWindow(slider);
        return count;
    };
    const SLDCDATA five{sizeof(SLDCDATA), 5, 0, 0, 0};
    // One byte short of the structure: the data is refused as a whole, and the 5 in it doesn't
    // count.
    const SLDCDATA short_size{sizeof(SLDCDATA) - 1, 5, 0, 0, 0};
    // Zero positions lead to the default, whereas too many are cut down to the maximum.
    const SLDCDATA no_positions{sizeof(SLDCDATA), 0, 0, 0, 0};
    const SLDCDATA one{sizeof(SLDCDATA), 1, 0, 0, 0};
    const SLDCDATA too_many{sizeof(SLDCDATA), 0xFFFF, 0, 0, 0};
    const SLDCDATA garbage_high_size{0xABCD0000u | sizeof(SLDCDATA), 7, 0, 0, 0};
    EXPECT_EQ(positions(&five), 5);
    EXPECT_EQ(positions(nullptr), pm::controls::kDefaultSliderPositions);
    EXPECT_EQ(positions(&short_size), pm::controls::kDefaultSliderPositions);
    EXPECT_EQ(positions(&no_positions), pm::controls::kDefaultSliderPositions);
    EXPECT_EQ(positions(&one), 1);
    EXPECT_EQ(positions(&too_many), pm::controls::kMaxSliderPositions);
    EXPECT_EQ(positions(&garbage_high_size), 7) << "only the low 16 bits of cbSize are read";

    // Unaligned, as in a template.
    unsigned char bytes[sizeof(SLDCDATA) + 1] = {};
    const SLDCDATA six{sizeof(SLDCDATA), 6, 0, 0, 0};
    // Copied to one byte into the array, where the structure need not be aligned, so the slider
    // can't count on alignment when it reads control data.
    std::memcpy(bytes + 1, &six, sizeof six);
    EXPECT_EQ(positions(bytes + 1), 6);
}

TEST_F(SliderTest, ASpacingThatFitsPlacesThePositionsThatFarApart) {
    make(SLS_HORIZONTAL, 5, 300, 40, 20);
    // The last position lies at 4 * 20 = 80 pixels, which fits easily into a window 300 wide.
    for (LONG at = 0; at < 5; ++at) EXPECT_EQ(offset_of(at), 20 * at) << at;
    WinDestroyWindow(slider);
    make(SLS_HORIZONTAL, 5, 300, 40, 200);  // 800 pixels do not fit: spread
    // The spacing asked for is dropped altogether, and the positions share out the room there is:
    // the last one lies well along the window but inside it.
    EXPECT_GT(offset_of(4), 200);
    EXPECT_LT(offset_of(4), 300);
}

TEST_F(SliderTest, TheArmSetInPixelsRestsThereUnlessItSnaps) {
    // Both kinds get the same pixel offsets and tell the owner the same; they differ only in where
    // the arm rests.
    for (const bool snap : {false, true}) {
        SCOPED_TRACE(snap ? "snap to increment" : "free");
        make(SLS_HORIZONTAL | (snap ? SLS_SNAPTOINCREMENT : 0u), 5);
        const MPARAM pixels = MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE);
        // The high half of the answer is the travel, which is also the offset of the last
        // position.
        const LONG travel =
            static_cast<SHORT>(SHORT2FROMMR(WinSendMsg(slider, SLM_QUERYSLIDERINFO, pixels, MPVOID)));
        EXPECT_EQ(travel, offset_of(4));
        forget();
        // Four pixels short of position 3 is far less than half the distance between two
        // positions, so 3 is the nearest. A snapping arm goes on to its place and a free one stays
        // at this pixel.
        const LONG near_three = offset_of(3) - 4;
        EXPECT_TRUE(send(SLM_SETSLIDERINFO, pixels, MPFROMSHORT(near_three)));
        EXPECT_EQ(position(), 3);
        EXPECT_EQ(arm_pixels(), snap ? offset_of(3) : near_three);
        // Pixels outside the travel are clamped like positions: -5 gives 0 and 9999 the far end.
        EXPECT_TRUE(send(SLM_SETSLIDERINFO, pixels, MPFROMSHORT(-5)));
        EXPECT_EQ(arm_pixels(), 0);
        EXPECT_TRUE(send(SLM_SETSLIDERINFO, pixels, MPFROMSHORT(9999)));
        EXPECT_EQ(arm_pixels(), travel);
        EXPECT_EQ(notices(),
                  (std::vector<Notice>{{kId, SLN_CHANGE, 3}, {kId, SLN_CHANGE, 0}, {kId, SLN_CHANGE, 4}}));
        WinDestroyWindow(slider);
    }
}

TEST_F(SliderTest, AnEmptyWindowAnswersAndLaysItselfOutWhenSized) {
    // make takes 0 for its usual size, so the window starts at one pixel and is then sized to
    // nothing. With SWP_SIZE alone the place and order arguments are ignored.
    make(SLS_HORIZONTAL, 5, 1, 1);
    WinSetWindowPos(slider, HWND_TOP, kSliderX, kSliderY, 0, 0, SWP_SIZE);
    set_runtime_scale();
    pump();
    // With no travel all positions fall on the same place. Keys must still change the position,
    // and the arm's offset stays 0 whatever the position is.
    EXPECT_EQ(layout().travel, 0);
    WinSetFocus(HWND_DESKTOP, slider);
    key(VK_END);
    EXPECT_EQ(position(), 4);
    // An empty window contains no point, so the click can't reach the arm or the shaft.
    click_along(0, 0);
    EXPECT_EQ(position(), 4);
    EXPECT_EQ(arm_pixels(), 0);

    WinSetWindowPos(slider, HWND_TOP, kSliderX, kSliderY, 300, 60, SWP_SIZE);
    pump();
    EXPECT_GT(layout().travel, 200);
    // The position was chosen while there was no room. Once there is, the arm must stand at that
    // position's new place.
    EXPECT_EQ(arm_pixels(), offset_of(4));
    EXPECT_EQ(pixel(along_of_position(4), layout().band.end - 3), rgb(SYSCLR_BUTTONMIDDLE))
        << "the arm drawn";
}

TEST_F(SliderTest, ANewSizePutsARestingArmBackOnItsPosition) {
    make(SLS_HORIZONTAL, 5);
    send(SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE),
         MPFROMSHORT(offset_of(2) + 5));
    // Confirms that the arm starts between positions; without this the test could pass with
    // nothing to correct.
    ASSERT_EQ(arm_pixels(), offset_of(2) + 5);
    WinSetWindowPos(slider, HWND_TOP, kSliderX, kSliderY, 250, 60, SWP_SIZE);
    pump();
    EXPECT_EQ(position(), 2);
    // The position outlives the new size but the 5 extra pixels don't, since they were measured on
    // the old travel.
    EXPECT_EQ(arm_pixels(), offset_of(2));
}

// ---- The arm: dragging ----

struct StyleCase {
    const char* name;
    ULONG style;
};
// Both orientations, both home ends and the shaft moved to a side. The two that snap have to
// behave like the others in tests that drag or click exactly on positions.
const std::vector<StyleCase> kStyles = {
    {"horizontal", SLS_HORIZONTAL},
    {"vertical", SLS_VERTICAL},
    {"horizontal, home right", SLS_HORIZONTAL | SLS_HOMERIGHT},
    {"vertical, home top", SLS_VERTICAL | SLS_HOMETOP},
    {"horizontal, shaft at the bottom", SLS_HORIZONTAL | SLS_BOTTOM | SLS_SNAPTOINCREMENT},
    {"vertical, shaft at the right", SLS_VERTICAL | SLS_RIGHT | SLS_SNAPTOINCREMENT},
};

TEST_F(SliderTest, DraggingTheArmTracksThenTellsTheChangeOnRelease) {
    for (const StyleCase& c : kStyles) {
        SCOPED_TRACE(c.name);
        make(c.style, 5);
        forget();
        // A new slider's arm is at position 0, so this press lands on the arm and starts a drag.
        point_along(along_of_position(0), band_middle());
        press();
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), slider);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), slider) << "a press takes the focus";
        // One step at a time, each pumped, so there is one SLN_SLIDERTRACK for each position
        // reached.
        for (LONG at = 1; at <= 3; ++at) point_along(along_of_position(at), band_middle());
        EXPECT_EQ(position(), 3) << "the arm's position follows the drag";
        release();
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
        // The order matters: the focus comes first, still with the old position, then the tracks,
        // and a single SLN_CHANGE at the release.
        EXPECT_EQ(notices(), (std::vector<Notice>{{kId, SLN_SETFOCUS, 0},
                                                  {kId, SLN_SLIDERTRACK, 1},
                                                  {kId, SLN_SLIDERTRACK, 2},
                                                  {kId, SLN_SLIDERTRACK, 3},
                                                  {kId, SLN_CHANGE, 3}}));
        EXPECT_EQ(position(), 3);
        EXPECT_EQ(arm_pixels(), offset_of(3));
        WinDestroyWindow(slider);
        pump();
    }
}

TEST_F(SliderTest, ADragThatEndsWhereItBeganTellsNoChange) {
    make(SLS_HORIZONTAL, 5);
    set_position(2);
    forget();
    const LONG grab = along_of_position(2) + 2;  // off the arm's middle: the arm keeps the grab
    point_along(grab, band_middle());
    press();
    release();
    EXPECT_EQ(notices_but_focus(), std::vector<Notice>{}) << "a press and release on the arm";
    press();
    // Moves by exactly one spacing from the grab, so the arm goes from 2 to 3, and then back by
    // the same amount.
    point_along(grab + offset_of(1), band_middle());
    point_along(grab, band_middle());
    release();
    // The tracks are told as they happen, but the release compares with where the drag began: 2
    // against 2 is no change.
    EXPECT_EQ(notices_but_focus(),
              (std::vector<Notice>{{kId, SLN_SLIDERTRACK, 3}, {kId, SLN_SLIDERTRACK, 2}}));
    // Back at the exact pixel: the 2 pixels between the grab and the arm's middle were not added
    // to its place.
    EXPECT_EQ(arm_pixels(), offset_of(2));
}

TEST_F(SliderTest, DraggingPastTheEndsStopsThere) {
    make(SLS_HORIZONTAL, 5);
    set_position(2);
    forget();
    point_along(along_of_position(2), band_middle());
    press();
    // The across coordinate is off the window as well; during a drag only the along one counts.
    point_along(-200, 300);  // far out of the window: the slider holds the pointer
    EXPECT_EQ(position(), 0);
    point_along(900, band_middle());
    release();
    // Each leap gives one track with the place reached, not one for every position passed over.
    // The change is told against 2, where the drag began.
    EXPECT_EQ(
        notices_but_focus(),
        (std::vector<Notice>{{kId, SLN_SLIDERTRACK, 0}, {kId, SLN_SLIDERTRACK, 4}, {kId, SLN_CHANGE, 4}}));
}

TEST_F(SliderTest, WithoutSnapTheArmRestsWhereItIsLetGoAndWithSnapOnAPosition) {
    for (const bool snap : {false, true}) {
        SCOPED_TRACE(snap ? "snap to increment" : "free");
        make(SLS_HORIZONTAL | (snap ? SLS_SNAPTOINCREMENT : 0u), 5);
        forget();
        // With positions 1 and 2 at 60 and 120, say, this is 60 + 30 - 3 = 87: 27 pixels from
        // position 1 and 33 from position 2, so position 1 is reported.
        const LONG between = offset_of(1) + (offset_of(2) - offset_of(1)) / 2 - 3;  // nearer 1 than 2
        point_along(along_of_position(0), band_middle());
        press();
        point_along(along_of_position(0) + between, band_middle());
        release();
        EXPECT_EQ(position(), 1) << "it reports the nearest position";
        EXPECT_EQ(arm_pixels(), snap ? offset_of(1) : between);
        EXPECT_EQ(notices_but_focus(),
                  (std::vector<Notice>{{kId, SLN_SLIDERTRACK, 1}, {kId, SLN_CHANGE, 1}}));
        // The next key moves on from where the arm is, to the next position.
        forget();
        key(VK_RIGHT);
        EXPECT_EQ(position(), 2);
        // The key goes to the place of position 2 itself. A free arm doesn't keep its odd pixels
        // by moving on a whole spacing.
        EXPECT_EQ(arm_pixels(), offset_of(2));
        WinDestroyWindow(slider);
        pump();
    }
}

// ---- The shaft ----

TEST_F(SliderTest, AClickOnTheShaftMovesTheArmOnePositionTowardThePointer) {
    for (const StyleCase& c : kStyles) {
        SCOPED_TRACE(c.name);
        make(c.style, 5);
        set_position(2);
        forget();
        // The place of a position doesn't depend on the arm, so both points stay valid while the
        // arm moves.
        const LONG beyond = along_of_position(4), before = along_of_position(0);
        click_along(beyond, band_middle());
        // The pointer is two positions away, but one click moves the arm by one only.
        EXPECT_EQ(position(), 3);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), slider);
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
        click_along(beyond, band_middle());
        // The arm now stands under the pointer, so this press lands on the arm and not on the
        // shaft, and a release without a move tells nothing.
        click_along(beyond, band_middle());  // at the end already: nothing more
        click_along(before, band_middle());
        EXPECT_EQ(notices_but_focus(),
                  (std::vector<Notice>{{kId, SLN_CHANGE, 3}, {kId, SLN_CHANGE, 4}, {kId, SLN_CHANGE, 3}}));
        WinDestroyWindow(slider);
        pump();
    }
}

TEST_F(SliderTest, AClickOutsideTheBandOnlyTakesTheFocus) {
    make(SLS_HORIZONTAL, 5);
    set_runtime_scale();
    set_position(2);
    forget();
    const SliderLayout l = layout();
    // The texts lie outside the band, so the along coordinate of position 4 must not draw the arm
    // there.
    click_along(along_of_position(4), (l.texts.begin + l.texts.end) / 2);  // on the text "10"
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), slider);
    EXPECT_EQ(notices(), (std::vector<Notice>{{kId, SLN_SETFOCUS, 2}}));
}

// ---- Keys ----

TEST_F(SliderTest, ArrowKeysAlongTheShaftMoveTheArmAndTheOthersGoToTheOwner) {
    struct Case {
        const char* name;
        ULONG style;
        SHORT from;
        USHORT key;
        LONG to;  // -1: the key goes on to the owner
    };
    const std::vector<Case> cases = {
        {"right", SLS_HORIZONTAL, 2, VK_RIGHT, 3},
        {"left", SLS_HORIZONTAL, 2, VK_LEFT, 1},
        {"home", SLS_HORIZONTAL, 2, VK_HOME, 0},
        {"end", SLS_HORIZONTAL, 2, VK_END, 4},
        {"right at the end", SLS_HORIZONTAL, 4, VK_RIGHT, 4},
        {"left at home", SLS_HORIZONTAL, 0, VK_LEFT, 0},
        {"up across", SLS_HORIZONTAL, 2, VK_UP, -1},
        {"down across", SLS_HORIZONTAL, 2, VK_DOWN, -1},
        {"tab", SLS_HORIZONTAL, 2, VK_TAB, -1},
        {"right, home right", SLS_HORIZONTAL | SLS_HOMERIGHT, 2, VK_RIGHT, 1},
        {"left, home right", SLS_HORIZONTAL | SLS_HOMERIGHT, 2, VK_LEFT, 3},
        {"up, vertical", SLS_VERTICAL, 2, VK_UP, 3},
        {"down, vertical", SLS_VERTICAL, 2, VK_DOWN, 1},
        {"end, vertical", SLS_VERTICAL, 2, VK_END, 4},
        {"up, home top", SLS_VERTICAL | SLS_HOMETOP, 2, VK_UP, 1},
        {"down, home top", SLS_VERTICAL | SLS_HOMETOP, 2, VK_DOWN, 3},
        {"left across, vertical", SLS_VERTICAL, 2, VK_LEFT, -1},
        {"right across, vertical", SLS_VERTICAL, 2, VK_RIGHT, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.style, 5);
        // Position and focus are set before forget, since both are told to the owner and would
        // spoil the expected list.
        set_position(c.from);
        WinSetFocus(HWND_DESKTOP, slider);
        pump();
        forget();
        key(c.key);
        if (c.to < 0) {
            EXPECT_EQ(position(), c.from);
            // The braces make a vector with one element, the key's code. It is checked that the
            // key arrives at the owner once and that the arm stays.
            EXPECT_EQ(keys(), std::vector<USHORT>{c.key});
            EXPECT_EQ(notices(), std::vector<Notice>{});
        } else {
            EXPECT_EQ(position(), c.to);
            EXPECT_EQ(keys(), std::vector<USHORT>{}) << "the slider keeps its keys, at the ends too";
            // At an end the key is used up but nothing has moved, so the owner hears neither the
            // key nor a change.
            const std::vector<Notice> expected =
                c.to == c.from ? std::vector<Notice>{} : std::vector<Notice>{{kId, SLN_CHANGE, c.to}};
            EXPECT_EQ(notices(), expected);
        }
        WinDestroyWindow(slider);
        pump();
    }
}

TEST_F(SliderTest, FocusChangesAreTold) {
    make(SLS_HORIZONTAL, 5);
    set_position(1);
    forget();
    WinSetFocus(HWND_DESKTOP, slider);
    pump();
    WinSetFocus(HWND_DESKTOP, owner);
    pump();
    EXPECT_EQ(notices(), (std::vector<Notice>{{kId, SLN_SETFOCUS, 1}, {kId, SLN_KILLFOCUS, 1}}));
}

TEST_F(SliderTest, LosingTheFocusEndsADrag) {
    make(SLS_HORIZONTAL, 5);
    point_along(along_of_position(0), band_middle());
    press();
    point_along(along_of_position(2), band_middle());
    // Drops the focus notice and the track of the drag so far, leaving only what the loss of the
    // focus brings about.
    forget();
    WinSetFocus(HWND_DESKTOP, owner);
    pump();
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    // The drag is finished first, with its change from 0 to 2, and only then is the loss of the
    // focus told. The capture is gone by that time too.
    EXPECT_EQ(notices(), (std::vector<Notice>{{kId, SLN_CHANGE, 2}, {kId, SLN_KILLFOCUS, 2}}));
    // The button is still down, but the drag is over: neither this move nor the release may carry
    // the arm to 4.
    point_along(along_of_position(4), band_middle());
    release();
    EXPECT_EQ(position(), 2);
}

// ---- No input ----

TEST_F(SliderTest, ReadOnlyAndDisabledSlidersTakeNoInput) {
    // The same checks hold for both: the slider ignores pointer and keys, while messages from the
    // program still move the arm, as the 2 set below shows.
    for (const ULONG style : {SLS_READONLY, static_cast<ULONG>(WS_DISABLED)}) {
        SCOPED_TRACE(style == SLS_READONLY ? "read-only" : "disabled");
        make(SLS_HORIZONTAL | style, 5);
        set_position(2);
        // Puts the focus in a known place, so that a click that took it would be noticed.
        WinSetFocus(HWND_DESKTOP, owner);
        pump();
        forget();
        point_along(along_of_position(2), band_middle());  // the arm
        press();
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
        point_along(along_of_position(4), band_middle());
        release();
        click_along(along_of_position(0), band_middle());  // the shaft
        EXPECT_NE(WinQueryFocus(HWND_DESKTOP), slider) << "a click does not take the focus";
        // Sent straight to the slider, because key would deliver it to the window with the focus,
        // which is the owner. Without KC_KEYUP it counts as a press.
        WinSendMsg(slider, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_RIGHT));
        EXPECT_EQ(keys(), std::vector<USHORT>{VK_RIGHT}) << "its keys go on to the owner";
        EXPECT_EQ(position(), 2);
        EXPECT_EQ(notices(), std::vector<Notice>{});
        WinDestroyWindow(slider);
        pump();
    }
}

// ---- The owner destroys the slider ----

TEST_F(SliderTest, AnOwnerMayDestroyTheSliderWhileItIsTold) {
    struct Case {
        const char* name;
        USHORT code;
    };
    // On a track the slider goes away in the middle of a drag, while it holds the pointer; on the
    // change it goes away while it handles the release.
    for (const Case& c : std::vector<Case>{{"on a track", SLN_SLIDERTRACK}, {"on the change", SLN_CHANGE}}) {
        SCOPED_TRACE(c.name);
        make(SLS_HORIZONTAL, 5);
        forget();
        destroy_on = c.code;
        point_along(along_of_position(0), band_middle());
        press();
        point_along(along_of_position(2), band_middle());
        // Uses no geometry on purpose: in the first case the slider is gone already, and its
        // layout can't be asked for any more.
        release();
        EXPECT_FALSE(WinIsWindow(hab, slider));
        // A capture left with a destroyed window would swallow the pointer input that follows.
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    }
    // A step and a jump to the end, each of which tells the change from within the handling of a
    // key. The key's release follows when the slider is gone.
    for (const USHORT key_code : {USHORT{VK_RIGHT}, USHORT{VK_END}}) {
        make(SLS_HORIZONTAL, 5);
        WinSetFocus(HWND_DESKTOP, slider);
        pump();
        forget();
        destroy_on = SLN_CHANGE;
        key(key_code);
        EXPECT_FALSE(WinIsWindow(hab, slider));
    }
    make(SLS_HORIZONTAL, 5);
    forget();
    destroy_on = SLN_CHANGE;
    click_along(along_of_position(4), band_middle());
    EXPECT_FALSE(WinIsWindow(hab, slider));
}

// ---- Look ----

// Pixels of the window's texts (black on the owner's background) in a box, window coordinates.
bool ink_in(const test_support::Box& box) { return !box.empty(); }

TEST_F(SliderTest, TheRunTimesScaleShowsItsTicksAndTexts) {
    make(SLS_HORIZONTAL, 5);
    set_runtime_scale();
    for (SHORT at = 0; at < 5; ++at) {
        static const LONG kLengths[] = {0, 8, 0, 4, 8};
        static const char* const kTexts[] = {"", "0", "", " ", "10"};
        EXPECT_EQ(send(SLM_QUERYTICKSIZE, MPFROMSHORT(at)), kLengths[at]) << at;
        EXPECT_EQ(text_at(at), kTexts[at]) << at;
    }
    // Pixels are read from the composed screen, so the painting has to be done first.
    pump();
    const SliderLayout l = layout();
    ASSERT_EQ(l.ticks.length(), 8) << "room for the longest tick";
    ASSERT_EQ(l.outward, -1) << "the scale below a centred horizontal shaft";
    const std::uint32_t ink = rgb(SYSCLR_WINDOWTEXT);
    // Ticks run down from the band: the first pixel, the fourth and the fifth of each.
    const LONG first = l.ticks.end - 1;
    struct Expect {
        bool first, fourth, fifth;
    };
    // One row for each position. A tick of 4 covers first to first - 3, so its fourth pixel is
    // inked and its fifth is not; a tick of 8 covers all three probes.
    const Expect expected[] = {{false, false, false},
                               {true, true, true},
                               {false, false, false},
                               {true, true, false},
                               {true, true, true}};
    for (LONG at = 0; at < 5; ++at) {
        SCOPED_TRACE(testing::Message() << "position " << at);
        const LONG along = along_of_position(at);
        EXPECT_EQ(pixel(along, first) == ink, expected[at].first);
        EXPECT_EQ(pixel(along, first - 3) == ink, expected[at].fourth);
        EXPECT_EQ(pixel(along, first - 4) == ink, expected[at].fifth);
        EXPECT_EQ(pixel(along - 1, first), kBackRgb) << "a tick is one pixel wide";
    }
    // The texts, centred under positions 1 and 4 and below the ticks; the blank one shows nothing.
    const RECTL slider_rect = desktop_rect(slider);
    for (LONG at = 0; at < 5; ++at) {
        SCOPED_TRACE(testing::Message() << "text of " << at);
        const LONG along = along_of_position(at);
        // Half a spacing to either side, so that each search area belongs to one position and
        // holds no neighbour's centre.
        const LONG half = (along_of_position(1) - along_of_position(0)) / 2;
        const RECTL area{slider_rect.xLeft + along - half, slider_rect.yBottom + l.texts.begin,
                         slider_rect.xLeft + along + half, slider_rect.yBottom + l.texts.end};
        const test_support::Box box =
            test_support::pixels_box(area, [&](std::uint32_t p) { return p == ink; });
        EXPECT_EQ(ink_in(box), at == 1 || at == 4);
        if (box.empty()) continue;
        // mid_x2 is twice the middle, which keeps half pixels whole. The tolerance of 3 is thus
        // one and a half pixels.
        EXPECT_NEAR(box.mid_x2(), 2 * (slider_rect.xLeft + along), 3) << box;
        EXPECT_LT(box.y1, slider_rect.yBottom + l.ticks.begin) << "under the ticks " << box;
    }
}

TEST_F(SliderTest, AVerticalSlidersTextsLieBesideTheirPositions) {
    for (const ULONG side : {SLS_CENTER, SLS_RIGHT}) {
        SCOPED_TRACE(side == SLS_RIGHT ? "shaft at the right" : "centred");
        make(SLS_VERTICAL | side, 5);
        set_runtime_scale();
        pump();
        const SliderLayout l = layout();
        // The scale lies to the right of a centred shaft, but to the left when the shaft itself is
        // at the right.
        EXPECT_EQ(l.outward, side == SLS_RIGHT ? -1 : 1);
        const RECTL r = desktop_rect(slider);
        const std::uint32_t ink = rgb(SYSCLR_WINDOWTEXT);
        const LONG along = along_of_position(4);
        // Fifteen pixels above and below position 4 catch the text "10" without the tick, which
        // lies in a strip of its own.
        const RECTL area{r.xLeft + l.texts.begin, r.yBottom + along - 15, r.xLeft + l.texts.end,
                         r.yBottom + along + 15};
        const test_support::Box box =
            test_support::pixels_box(area, [&](std::uint32_t p) { return p == ink; });
        ASSERT_FALSE(box.empty());
        EXPECT_NEAR(box.mid_y2(), 2 * (r.yBottom + along), 4) << box;
        if (side == SLS_RIGHT) {
            EXPECT_LE(box.x1, r.xLeft + l.ticks.begin - 2) << "left of the ticks " << box;
        } else {
            EXPECT_GE(box.x0, r.xLeft + l.ticks.end + 2) << "right of the ticks " << box;
        }
        // The tick of position 4 lies between the band and the text.
        const LONG tick = l.outward > 0 ? l.ticks.begin : l.ticks.end - 1;
        EXPECT_EQ(pixel(along, tick), ink);
        WinDestroyWindow(slider);
        pump();
    }
}

TEST_F(SliderTest, TheArmIsARaisedBlockWhereItsPositionIs) {
    for (const StyleCase& c : kStyles) {
        SCOPED_TRACE(c.name);
        make(c.style, 5);
        pump();
        const SliderLayout l = layout();
        const std::uint32_t light = rgb(SYSCLR_BUTTONLIGHT), dark = rgb(SYSCLR_BUTTONDARK);
        const std::uint32_t face = rgb(SYSCLR_BUTTONMIDDLE);
        // Across, between the band's edge and the shaft: the arm's face, or the background.
        const LONG beside_shaft = l.band.end - 3;
        const auto arm_at = [&](LONG at) {
            const LONG along = along_of_position(at);
            return pixel(along, beside_shaft) == face;
        };
        EXPECT_TRUE(arm_at(0));
        EXPECT_FALSE(arm_at(2));
        // Its edges: light on the left or top, dark on the right or bottom.
        const LONG middle = along_of_position(0);
        if (l.vertical) {
            // On a vertical slider along runs upward, so the higher coordinate is the top edge and
            // is the light one; on a horizontal one the lower coordinate is the left edge.
            EXPECT_EQ(pixel(middle + l.arm_half, beside_shaft), light);
            EXPECT_EQ(pixel(middle - l.arm_half, beside_shaft), dark);
        } else {
            EXPECT_EQ(pixel(middle - l.arm_half, beside_shaft), light);
            EXPECT_EQ(pixel(middle + l.arm_half, beside_shaft), dark);
        }
        // Across: light on the top of a horizontal arm and the left of a vertical one.
        EXPECT_EQ(pixel(middle, l.band.end - 1), l.vertical ? dark : light);
        EXPECT_EQ(pixel(middle, l.band.begin), l.vertical ? light : dark);
        set_position(2);
        pump();
        EXPECT_FALSE(arm_at(0)) << "the arm moved";
        EXPECT_TRUE(arm_at(2));
        EXPECT_EQ(pixel(along_of_position(0), beside_shaft), kBackRgb) << "the background where it was";
        WinDestroyWindow(slider);
        pump();
    }
}

TEST_F(SliderTest, TheShaftIsSunkenAndTheRibbonStripFillsItFromHomeToTheArm) {
    // No ribbon, a ribbon from the left, and one from the right. The last shows that the filling
    // follows home and not the left end.
    for (const ULONG style : {0u, static_cast<ULONG>(SLS_RIBBONSTRIP), SLS_RIBBONSTRIP | SLS_HOMERIGHT}) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << style);
        make(SLS_HORIZONTAL | style, 5);
        // With the arm at 2, the stretch from 0 to 1 lies on the home side and that from 3 to 4
        // beyond the arm, and both probes miss the arm itself.
        set_position(2);
        pump();
        const SliderLayout l = layout();
        const std::uint32_t well = rgb(SYSCLR_BUTTONMIDDLE), ribbon = rgb(SYSCLR_HILITEBACKGROUND);
        const LONG across = (l.shaft_across.begin + l.shaft_across.end) / 2;
        // Sunken: the outer edge dark above and light below, the inner line black above.
        const LONG quarter = (along_of_position(0) + along_of_position(1)) / 2;
        EXPECT_EQ(pixel(quarter, l.shaft_across.end - 1), rgb(SYSCLR_BUTTONDARK));
        EXPECT_EQ(pixel(quarter, l.shaft_across.begin), rgb(SYSCLR_BUTTONLIGHT));
        EXPECT_EQ(pixel(quarter, l.shaft_across.end - 2), rgb(SYSCLR_WINDOWFRAME));
        const LONG home_side = (along_of_position(0) + along_of_position(1)) / 2;
        const LONG far_side = (along_of_position(3) + along_of_position(4)) / 2;
        // Without the style the home side looks like the rest of the shaft; the far side is never
        // filled.
        EXPECT_EQ(pixel(home_side, across), (style & SLS_RIBBONSTRIP) != 0 ? ribbon : well);
        EXPECT_EQ(pixel(far_side, across), well);
        WinDestroyWindow(slider);
        pump();
    }
}

TEST_F(SliderTest, TheArmShowsTheFocus) {
    make(SLS_HORIZONTAL, 5);
    pump();
    // The rectangle is in window coordinates, so the slider's desktop corner is added for each
    // probe.
    const RECTL arm = pm::controls::arm_rect(layout(), *pm::controls::slider_of(slider));
    const RECTL r = desktop_rect(slider);
    // The dotted rectangle 3 pixels inside the arm, at a pixel of its pattern.
    LONG x = arm.xLeft + 3, y = arm.yBottom + 5;
    // Every other pixel of the dotted line is drawn, those where x + y is even. With x = 13 and y
    // = 10 the sum is odd, so y becomes 11; this stays on the left side of the rectangle.
    if (((x + y) & 1) != 0) ++y;
    EXPECT_EQ(screen_pixel(r.xLeft + x, r.yBottom + y), rgb(SYSCLR_BUTTONMIDDLE));
    WinSetFocus(HWND_DESKTOP, slider);
    pump();
    EXPECT_EQ(screen_pixel(r.xLeft + x, r.yBottom + y), rgb(SYSCLR_WINDOWTEXT));
    WinSetFocus(HWND_DESKTOP, owner);
    pump();
    // The dots have to vanish with the focus and leave the plain face behind.
    EXPECT_EQ(screen_pixel(r.xLeft + x, r.yBottom + y), rgb(SYSCLR_BUTTONMIDDLE));
}

TEST_F(SliderTest, ADisabledSliderGreysItsTicksAndTexts) {
    make(SLS_HORIZONTAL, 5);
    set_runtime_scale();
    pump();
    const SliderLayout l = layout();
    const LONG along = along_of_position(1), tick = l.ticks.end - 1;
    EXPECT_EQ(pixel(along, tick), rgb(SYSCLR_WINDOWTEXT));
    WinEnableWindow(slider, FALSE);
    pump();
    EXPECT_EQ(pixel(along, tick), rgb(CLR_DARKGRAY));
    const RECTL r = desktop_rect(slider);
    // The whole width, but only the strip of the texts, so the ticks have no part in the result.
    const RECTL texts{r.xLeft, r.yBottom + l.texts.begin, r.xRight, r.yBottom + l.texts.end};
    EXPECT_TRUE(
        test_support::pixels_box(texts, [](std::uint32_t p) { return p == rgb(SYSCLR_WINDOWTEXT); }).empty())
        << "no black text left";
    // The grey has to be found as well; an empty strip would pass the check for black.
    EXPECT_FALSE(
        test_support::pixels_box(texts, [](std::uint32_t p) { return p == rgb(CLR_DARKGRAY); }).empty());
    WinEnableWindow(slider, TRUE);
    pump();
    // Enabling it again must repaint it in the normal colour without any other change.
    EXPECT_EQ(pixel(along, tick), rgb(SYSCLR_WINDOWTEXT));
}

TEST_F(SliderTest, EndTextsStayWholeInsideTheWindow) {
    // The texts go to the two ends of a narrow slider, where centring them under their positions
    // would run over the window's edges if the shaft reached that far.
    make(SLS_HORIZONTAL, 3, 200, 50);
    static char wide_low[] = "Lowest";
    static char wide_high[] = "Highest";
    send(SLM_SETSCALETEXT, MPFROMSHORT(0), MPFROMP(wide_low));
    send(SLM_SETSCALETEXT, MPFROMSHORT(2), MPFROMP(wide_high));
    pump();
    const RECTL r = desktop_rect(slider);
    const SliderLayout l = layout();
    const RECTL texts{r.xLeft, r.yBottom + l.texts.begin, r.xRight, r.yBottom + l.texts.end};
    const test_support::Box box =
        test_support::pixels_box(texts, [](std::uint32_t p) { return p == rgb(SYSCLR_WINDOWTEXT); });
    ASSERT_FALSE(box.empty());
    // The box spans both texts, so its left side belongs to "Lowest" and its right side to
    // "Highest". The strict comparison asks for a free column at the left edge, which a text cut
    // off there would not leave.
    EXPECT_GT(box.x0, r.xLeft);
    EXPECT_LT(box.x1, r.xRight);
    EXPECT_GT(along_of_position(0), 10) << "the shaft moved in for the text";
}

}  // namespace
