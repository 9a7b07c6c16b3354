// Quick help on the virtual clock: the tracking routines with string entries put in as module 0's
// resources, and the pop-up's ticks, places, sizes and pixels with the pointer over windows whose
// ids have, or lack, an entry.
#include "quickhelp/zeq_quickhelp.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "gfx/colors.h"
#include "input/input.h"
#include "support/platform_fixture.h"
#include "support/resource_file.h"
#include "support/screen_probe.h"

namespace {

struct Size {
    LONG cx, cy;
};

using namespace std::chrono_literals;
using pm::core::Clock;
using test_support::ByteVector;
using test_support::Resource;

constexpr USHORT kDialogId = 10003;   // "open a dialog box"
constexpr USHORT kPrefixId = 10004;   // the 9-character prefix alone
constexpr USHORT kOneCharId = 10005;  // a one-character text
constexpr USHORT kHelloId = 10006;    // a text without descenders, for the pixels
constexpr USHORT kBareId = 10007;     // no entry: the id of the window without a description
// A bundle gives each string a length byte, so an entry holds at most 254 characters.
constexpr USHORT kLongestId = 10008;  // 254 characters: a 245-character text
constexpr USHORT kWideId = 10009;     // a text wider than the screen
constexpr USHORT kMissingId = 10011;  // no entry

constexpr PCSZ kPrefix = "-1:00000 ";

// A text of n characters that shows where a cut falls: "abc...zabc...".
std::string letters(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

// A resource file holding the strings, in bundles of 16 (bundle id = string id / 16 + 1).
ByteVector string_table(const std::map<USHORT, std::string>& strings) {
    std::map<unsigned, std::vector<std::optional<std::string>>> bundles;
    for (const auto& [id, text] : strings) {
        auto& bundle = bundles[id / 16u + 1u];
        bundle.resize(16);
        bundle[id % 16u] = text;
    }
    std::vector<Resource> resources;
    for (const auto& [bundle_id, bundle] : bundles) {
        resources.push_back(Resource{RT_STRING, bundle_id, test_support::string_bundle(bundle)});
    }
    return test_support::resource_file(resources);
}

std::map<USHORT, std::string> entries() {
    return {
        {0, std::string(kPrefix) + "entry zero"},
        {kDialogId, std::string(kPrefix) + "open a dialog box"},
        {kPrefixId, kPrefix},
        {kOneCharId, std::string(kPrefix) + "X"},
        {kHelloId, std::string(kPrefix) + "HELLO"},
        {kLongestId, std::string(kPrefix) + letters(245)},
        {kWideId, std::string(kPrefix) + std::string(245, 'W')},
    };
}

class QuickHelp : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        resources_.emplace(string_table(entries()));
        // The process-wide state as a program starts with it: each test has a queue of its own,
        // and the pop-up of an earlier test ended with that test's queue.
        fQuickHelpOn = TRUE;
        hwndQuickHelp = NULLHANDLE;
        szQuickHelpText[0] = '\0';
        habQuickHelp = NULLHANDLE;
        hmodQuickHelp = 0;
        hwndQuickHelpText = NULLHANDLE;
        cxQuickHelp = cyQuickHelp = 0;
        ptlQuickHelpLast = POINTL{0, 0};
        fQuickHelpParked = FALSE;
        cxDesktop = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);

        inst.hab = hab;
        inst.hmodRes = 0;
        ASSERT_TRUE(test_support::register_canvas(hab));
        // The whole desktop has a description; a window at (700, 500) has none.
        described = canvas(0, 0, cxDesktop, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), kDialogId);
        bare = canvas(700, 500, 100, 100, kBareId);
        ASSERT_NE(described, NULLHANDLE);
        ASSERT_NE(bare, NULLHANDLE);
    }
    // Module 0's string table is now strings.
    void use_entries(const std::map<USHORT, std::string>& strings) {
        resources_.reset();
        resources_.emplace(string_table(strings));
    }
    void TearDown() override {
        if (hwndQuickHelp != NULLHANDLE) WinDestroyWindow(hwndQuickHelp);
        hwndQuickHelp = NULLHANDLE;
        PlatformTest::TearDown();
        resources_.reset();
    }

    HWND canvas(LONG x, LONG y, LONG cx, LONG cy, USHORT id) {
        return track(WinCreateWindow(HWND_DESKTOP, test_support::kCanvasClass, "", WS_VISIBLE, x, y, cx, cy,
                                     NULLHANDLE, HWND_TOP, id, nullptr, nullptr));
    }
    void point_at(LONG x, LONG y) {
        pm::input::pointer_moved(POINTL{x, y});
        ASSERT_TRUE(test_support::pump_all(hab));
    }
    // Moves the virtual clock on and runs what became due.
    void wait(std::chrono::milliseconds step) {
        Clock::advance(step);
        ASSERT_TRUE(test_support::pump_all(hab));
    }
    bool shown() const { return hwndQuickHelp != NULLHANDLE && WinIsWindowVisible(hwndQuickHelp); }
    SWP place() const {
        SWP swp{};
        WinQueryWindowPos(hwndQuickHelp, &swp);
        return swp;
    }
    // The size the text box of text asks for in the pop-up's own font, plus the padding.
    Size box_for(const std::string& text) const {
        POINTL aptl[TXTBOX_COUNT] = {};
        const HPS hps = WinGetPS(hwndQuickHelp);
        GpiQueryTextBox(hps, static_cast<LONG>(text.size()), text.c_str(), TXTBOX_COUNT, aptl);
        WinReleasePS(hps);
        return Size{aptl[TXTBOX_TOPRIGHT].x - aptl[TXTBOX_TOPLEFT].x + 8,
                    aptl[TXTBOX_TOPRIGHT].y - aptl[TXTBOX_BOTTOMRIGHT].y + 4};
    }
    // Tracks id and lets the timer tick once with the pointer at (x, y).
    void show_at(USHORT id, LONG x, LONG y) {
        ZeqQuickHelpTrack(&inst, id);
        point_at(x, y);
        wait(800ms);
    }
    // Whether the pop-up's timer runs; it no longer does afterwards.
    bool take_timer() const { return WinStopTimer(hab, hwndQuickHelp, ZEQ_QUICKHELP_TIMER); }

    ZeqInstance inst{};
    LONG cxDesktop = 0;
    HWND described = NULLHANDLE;
    HWND bare = NULLHANDLE;

  private:
    std::optional<test_support::ModuleResources> resources_;
};

TEST_F(QuickHelp, PopUpAppearsOnlyAFullPeriodAfterTheLastChange) {
    point_at(300, 400);
    ZeqQuickHelpTrack(&inst, kOneCharId);
    ASSERT_NE(hwndQuickHelp, NULLHANDLE);
    EXPECT_FALSE(shown());
    wait(500ms);
    ZeqQuickHelpTrack(&inst, kDialogId);  // restarts the timer
    wait(799ms);
    EXPECT_FALSE(shown()) << "1299 ms after the first change, 799 ms after the last";
    wait(1ms);
    ASSERT_TRUE(shown());

    EXPECT_STREQ(szQuickHelpText, "open a dialog box");
    EXPECT_EQ(WinQueryWindowUShort(hwndQuickHelp, QWS_ID), ZEQ_QUICKHELP_ID);
    EXPECT_EQ(habQuickHelp, hab);
    const Size expected = box_for("open a dialog box");
    EXPECT_GT(expected.cx, box_for("X").cx);  // the size follows the text
    const SWP swp = place();
    EXPECT_EQ(swp.cx, expected.cx);
    EXPECT_EQ(swp.cy, expected.cy);
    EXPECT_EQ(cxQuickHelp, expected.cx);
    EXPECT_EQ(cyQuickHelp, expected.cy);
    EXPECT_EQ(swp.x, 300);
    EXPECT_EQ(swp.y, 360) << "the bottom edge 40 pixels below the pointer";
}

TEST_F(QuickHelp, PopUpFollowsThePointerOnLaterTicksOnly) {
    show_at(kDialogId, 300, 400);
    ASSERT_TRUE(shown());
    const Size dialog = box_for("open a dialog box");

    struct Step {
        LONG px, py, x, y;
    };
    for (const Step& step : {Step{320, 420, 320, 380}, Step{100, 200, 100, 160}, Step{101, 200, 101, 160}}) {
        point_at(step.px, step.py);
        const SWP before = place();
        wait(799ms);  // nothing moves before the tick
        EXPECT_EQ(place().x, before.x);
        EXPECT_EQ(place().y, before.y);
        wait(1ms);
        EXPECT_TRUE(shown());
        EXPECT_EQ(place().x, step.x) << "pointer at " << step.px << ", " << step.py;
        EXPECT_EQ(place().y, step.y) << "pointer at " << step.px << ", " << step.py;
    }

    // A tick with the pointer where it was changes nothing, not even after a new text.
    ZeqQuickHelpTrack(&inst, kOneCharId);
    wait(800ms);
    EXPECT_STREQ(szQuickHelpText, "X");
    EXPECT_EQ(place().cx, dialog.cx);

    // The ticks still come in effect: the timer waits, parked, for the pointer to move away from
    // where the last tick acted (a move onto that same point is none), then ticks a period later.
    EXPECT_FALSE(take_timer()) << "parked: no timer runs while the pointer rests";
    point_at(101, 200);
    wait(1600ms);
    EXPECT_FALSE(take_timer());
    EXPECT_EQ(place().cx, dialog.cx);
    point_at(330, 430);
    wait(799ms);
    EXPECT_EQ(place().x, 101);
    wait(1ms);
    EXPECT_EQ(place().x, 330);
    EXPECT_EQ(place().cx, box_for("X").cx) << "the text tracked while the timer was parked";
}

TEST_F(QuickHelp, OverAWindowWithoutEntryThePopUpHidesAndTheTimerStops) {
    show_at(kDialogId, 300, 400);
    ASSERT_TRUE(shown());
    point_at(750, 550);  // over the window whose id has no entry
    wait(800ms);
    EXPECT_FALSE(shown());
    EXPECT_STREQ(szQuickHelpText, "open a dialog box");

    // No tick comes any more, wherever the pointer goes; the next change starts it again.
    point_at(300, 400);
    wait(2400ms);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(take_timer());
    ZeqQuickHelpTrack(&inst, kOneCharId);
    wait(800ms);
    EXPECT_TRUE(shown());
}

TEST_F(QuickHelp, NearTheRightEdgeThePopUpEndsTenPixelsFromIt) {
    show_at(kDialogId, 300, 400);
    const LONG cx = place().cx;
    const LONG limit = cxDesktop - 10;  // where the right edge is held

    struct Case {
        LONG px;
        LONG x;
    };
    const std::vector<Case> cases{
        {limit - cx - 1, limit - cx - 1},  // ends just inside: left at the pointer
        {limit - cx, limit - cx},          // ends on the limit: held there
        {limit - cx + 1, limit - cx},
        {cxDesktop - 1, limit - cx},
    };
    for (const Case& c : cases) {
        point_at(c.px, 400);
        wait(800ms);
        ASSERT_TRUE(shown());
        EXPECT_EQ(place().x, c.x) << "pointer x " << c.px;
        EXPECT_LE(place().x + place().cx, limit) << "pointer x " << c.px;
    }
}

TEST_F(QuickHelp, NearTheBottomThePopUpSitsAtZero) {
    // Far apart in x, so that the pointer never lies over the pop-up of the case before.
    struct Case {
        LONG px, py, y;
    };
    const std::vector<Case> cases{{20, 1, 0}, {220, 39, 0}, {420, 40, 0}, {620, 41, 1}, {20, 140, 100}};
    ZeqQuickHelpTrack(&inst, kDialogId);
    for (const Case& c : cases) {
        point_at(c.px, c.py);
        wait(800ms);
        ASSERT_TRUE(shown()) << "pointer y " << c.py;
        EXPECT_EQ(place().y, c.y) << "pointer y " << c.py;
        EXPECT_EQ(place().x, c.px);
    }
}

TEST_F(QuickHelp, TheSameIdTwiceDoesNothingTheSecondTime) {
    point_at(300, 400);
    ZeqQuickHelpTrack(&inst, kDialogId);
    wait(500ms);
    // The table now gives another text for the id; the second call does not look.
    auto changed = entries();
    changed[kDialogId] = std::string(kPrefix) + "another text";
    use_entries(changed);
    ZeqQuickHelpTrack(&inst, kDialogId);
    EXPECT_STREQ(szQuickHelpText, "open a dialog box");
    wait(300ms);
    EXPECT_TRUE(shown()) << "the timer was not restarted";
}

// Each client keeps its own id but the text is shared: a client whose id is unchanged takes its
// description back once another client has shown its own, as when the pointer goes straight from
// a control of one window onto the one another window last described.
TEST_F(QuickHelp, TheSameIdGivesItsTextBackAfterAnotherClientsDescription) {
    point_at(300, 400);
    inst.hwnd = described;
    ZeqInstance other{};
    other.hwnd = bare;
    other.hab = hab;
    ZeqQuickHelpTrack(&inst, kDialogId);
    ZeqQuickHelpTrack(&other, kOneCharId);
    EXPECT_STREQ(szQuickHelpText, "X");
    ZeqQuickHelpTrack(&inst, kDialogId);
    EXPECT_STREQ(szQuickHelpText, "open a dialog box");
    EXPECT_EQ(inst.usHelpId, kDialogId);
    EXPECT_EQ(other.usHelpId, kOneCharId);
}

TEST_F(QuickHelp, IdZeroOrAnIdWithoutEntryHidesAndKeepsTextAndTimer) {
    for (const USHORT id : {USHORT{0}, kMissingId}) {
        SCOPED_TRACE(id);
        show_at(kDialogId, 300, 400);
        ASSERT_TRUE(shown());
        ZeqQuickHelpTrack(&inst, id);  // entry 0 exists; id 0 hides all the same
        EXPECT_EQ(inst.usHelpId, id);
        EXPECT_FALSE(shown());
        EXPECT_STREQ(szQuickHelpText, "open a dialog box");
        // The timer still runs: a later tick shows the old text again.
        point_at(310, 400);
        wait(800ms);
        EXPECT_TRUE(shown());
        EXPECT_EQ(place().cx, box_for("open a dialog box").cx);
        point_at(300, 400);
    }
}

TEST_F(QuickHelp, EntriesGiveTheirTextFromTheTenthCharacter) {
    struct Case {
        USHORT id;
        std::string text;
    };
    const std::vector<Case> cases{
        {kOneCharId, "X"},
        {kDialogId, "open a dialog box"},
        {kLongestId, letters(245)},
    };
    for (const Case& c : cases) {
        std::memset(szQuickHelpText, '?', sizeof szQuickHelpText);
        ZeqQuickHelpTrack(&inst, c.id);
        EXPECT_EQ(std::strlen(szQuickHelpText), c.text.size()) << "id " << c.id;
        EXPECT_EQ(szQuickHelpText, c.text) << "id " << c.id;
    }
}

TEST_F(QuickHelp, ALongTextWiderThanTheScreenGivesANegativeX) {
    show_at(kWideId, 300, 400);
    ASSERT_TRUE(shown());
    const SWP swp = place();
    ASSERT_GT(swp.cx, cxDesktop - 10);
    EXPECT_EQ(swp.x, cxDesktop - swp.cx - 10);
    EXPECT_LT(swp.x, 0);
}

TEST_F(QuickHelp, ThePrefixAloneEmptiesTheTextWithoutStartingTheTimer) {
    point_at(300, 400);
    std::strcpy(szQuickHelpText, "stale");
    ZeqQuickHelpTrack(&inst, kPrefixId);
    EXPECT_STREQ(szQuickHelpText, "");
    ASSERT_NE(hwndQuickHelp, NULLHANDLE) << "the pop-up is made all the same";
    EXPECT_EQ(habQuickHelp, NULLHANDLE);
    wait(2400ms);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(take_timer());
}

TEST_F(QuickHelp, ThePrefixAloneShowsAnEmptyBoxWhenATimerStillRuns) {
    point_at(300, 400);
    ZeqQuickHelpTrack(&inst, kDialogId);
    ZeqQuickHelpTrack(&inst, kPrefixId);
    wait(800ms);
    ASSERT_TRUE(shown());
    EXPECT_EQ(place().cx, 8);
    EXPECT_EQ(place().cy, box_for("").cy);

    test_support::park_pointer();
    const SWP swp = place();
    const RECTL inside{swp.x + 1, swp.y + 1, swp.x + swp.cx - 1, swp.y + swp.cy - 1};
    const ULONG fill = pm::gfx::rgb_of(SYSCLR_ENTRYFIELD);
    EXPECT_TRUE(test_support::pixels_box(inside, [&](std::uint32_t p) { return p != fill; }).empty())
        << "nothing drawn inside but the fill";
}

TEST_F(QuickHelp, SwitchedOffATrackClearsTheIdAndHidesOnce) {
    show_at(kDialogId, 300, 400);
    ASSERT_TRUE(shown());
    EXPECT_EQ(ZeqSetQuickHelp(FALSE), FALSE);
    EXPECT_EQ(ZeqQueryQuickHelp(), FALSE);
    EXPECT_TRUE(shown()) << "the switch itself touches no pop-up";

    ZeqQuickHelpTrack(&inst, kOneCharId);
    EXPECT_EQ(inst.usHelpId, 0);
    EXPECT_FALSE(shown());
    EXPECT_STREQ(szQuickHelpText, "open a dialog box");

    // The timer still runs and shows the pop-up again; further calls leave it be.
    point_at(310, 400);
    wait(800ms);
    ASSERT_TRUE(shown());
    for (const USHORT id : {kOneCharId, kMissingId, USHORT{0}}) {
        ZeqQuickHelpTrack(&inst, id);
        EXPECT_EQ(inst.usHelpId, 0);
        EXPECT_TRUE(shown()) << "id " << id;
        EXPECT_STREQ(szQuickHelpText, "open a dialog box");
    }

    EXPECT_EQ(ZeqSetQuickHelp(TRUE), TRUE);
    EXPECT_EQ(ZeqQueryQuickHelp(), TRUE);
    ZeqQuickHelpTrack(&inst, kOneCharId);
    EXPECT_EQ(inst.usHelpId, kOneCharId);
    EXPECT_STREQ(szQuickHelpText, "X");
}

TEST_F(QuickHelp, WithTheApplicationSwitchOffNothingIsPrepared) {
    fAppQuickHelp = 0;
    ZeqQuickHelpTrack(&inst, kDialogId);
    fAppQuickHelp = 1;
    EXPECT_EQ(inst.usHelpId, kDialogId);
    EXPECT_EQ(hwndQuickHelp, NULLHANDLE);
    EXPECT_STREQ(szQuickHelpText, "");
}

TEST_F(QuickHelp, TextUnderThePointerGoesByTheIdOfTheDeepestWindow) {
    ZeqQuickHelpTrack(&inst, kDialogId);  // sets the module and anchor block that are read
    const HWND child = track(WinCreateWindow(described, test_support::kCanvasClass, "", WS_VISIBLE, 100, 100,
                                             50, 50, NULLHANDLE, HWND_TOP, kBareId, nullptr, nullptr));
    const HWND zero = track(WinCreateWindow(described, test_support::kCanvasClass, "", WS_VISIBLE, 200, 100,
                                            50, 50, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr));
    ASSERT_NE(child, NULLHANDLE);
    ASSERT_NE(zero, NULLHANDLE);
    struct Case {
        LONG x, y;
        BOOL text;
    };
    for (const Case& c :
         {Case{50, 50, TRUE}, Case{120, 120, FALSE}, Case{220, 120, TRUE}, Case{750, 550, FALSE}}) {
        point_at(c.x, c.y);
        EXPECT_EQ(ZeqQuickHelpTextUnderPointer(), c.text) << c.x << ", " << c.y;
    }
}

TEST_F(QuickHelp, PopUpPaintsAFilledOutlinedBoxWithTheTextAtFourFour) {
    show_at(kHelloId, 300, 400);
    ASSERT_TRUE(shown());
    test_support::park_pointer();
    ASSERT_TRUE(test_support::pump_all(hab));
    const SWP swp = place();
    const LONG midx = swp.x + swp.cx / 2;
    const LONG midy = swp.y + swp.cy / 2;
    const ULONG fill = pm::gfx::rgb_of(SYSCLR_ENTRYFIELD);
    ASSERT_NE(fill, 0u);

    // The outline at the middle of every side, the fill just inside it.
    struct Probe {
        LONG x, y;
        std::uint32_t rgb;
    };
    const std::vector<Probe> probes{
        {swp.x, midy, 0x000000}, {swp.x + swp.cx - 1, midy, 0x000000},
        {midx, swp.y, 0x000000}, {midx, swp.y + swp.cy - 1, 0x000000},
        {swp.x + 2, midy, fill}, {swp.x + swp.cx - 3, midy, fill},
        {midx, swp.y + 2, fill},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(test_support::screen_pixel(p.x, p.y), p.rgb) << "at " << p.x - swp.x << ", " << p.y - swp.y;
    }
    // Just outside the box: the canvas.
    EXPECT_EQ(test_support::screen_pixel(swp.x - 1, midy), ULONG{test_support::kCanvasRgb});
    EXPECT_EQ(test_support::screen_pixel(swp.x + swp.cx, midy), ULONG{test_support::kCanvasRgb});

    // The text's dark pixels begin at (4, 4) inside the box (a capital has no descender).
    const RECTL inside{swp.x + 1, swp.y + 1, swp.x + swp.cx - 1, swp.y + swp.cy - 1};
    const test_support::Box text = test_support::pixels_box(inside, [](std::uint32_t p) {
        return (p >> 16 & 0xFF) < 0x80 && (p >> 8 & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
    });
    ASSERT_FALSE(text.empty());
    EXPECT_GE(text.x0 - swp.x, 4);
    EXPECT_LE(text.x0 - swp.x, 5);
    EXPECT_EQ(text.y0 - swp.y, 4);
}

}  // namespace
