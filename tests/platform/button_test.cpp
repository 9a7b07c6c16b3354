// The button control: a user button's BN_PAINT record; mnemonics; the default emphasis as
// WM_QUERYDLGCODE reports it and as the screen shows it; clicks by the pointer, by Space and by
// BM_CLICK and the one command or notification each gives; automatic check boxes and radio
// groups; how the kinds of button look.
//
// The buttons are children of a top-level window that also owns them and records what they send
// it. Input is injected through pm::input and the queue pumped as a message loop would.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/controls.h"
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

// The user button test compares this with the dialog background around the button, so the two
// colours have to differ for the check to tell the owner's drawing from a bare window.
constexpr LONG kPaintedByOwner = CLR_RED;  // what the owner fills a user button with

// One message the owner received from a button.
using Notice = test_support::OwnerMessage;

// A BN_PAINT as the owner saw it: the record, and whether its presentation space drew.
struct UserPaint {
    // A copy, because the test looks at it after the owner has answered, when the message's own
    // record is no longer valid. Its hps must not be drawn with from here.
    USERBUTTON record;
    bool filled;
};

// The composed screen's pixel at a point of the desktop, 0xRRGGBB.
ULONG screen_pixel(LONG x, LONG y) {
    // Brings the screen up to date first, so that the pixel read belongs to what the test has just
    // caused and not to an earlier picture.
    Compositor::instance().flush();
    cairo_surface_t* screen = Compositor::instance().screen();
    cairo_surface_flush(screen);
    // The desktop counts y upwards from its bottom row while a cairo image stores its top row
    // first. On a screen 768 high, y = 0 is row 767 and y = 767 is row 0.
    const int row = static_cast<int>(Compositor::instance().height() - 1 - y);
    // The stride is in bytes and may be larger than the visible row, so the row offset is added to
    // a byte pointer before x indexes whole 32-bit pixels.
    const unsigned char* data =
        cairo_image_surface_get_data(screen) + row * cairo_image_surface_get_stride(screen);
    // The mask drops the top byte, which is not part of the colour, so that the result compares
    // equal to what rgb() gives.
    return reinterpret_cast<const std::uint32_t*>(data)[x] & 0xFFFFFFu;
}

// Takes both fixed colours (CLR_) and system colours (SYSCLR_), so an expected pixel follows the
// colour table instead of repeating its values.
ULONG rgb(LONG color) { return pm::gfx::rgb_of(color); }

ULONG dlg_code(HWND hwnd) { return LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, MPVOID, MPVOID)); }
// Answers 0 for unchecked, 1 for checked and, for the three-state kinds alone, 2 for the third
// state.
USHORT check_of(HWND hwnd) { return SHORT1FROMMR(WinSendMsg(hwnd, BM_QUERYCHECK, MPVOID, MPVOID)); }
bool hilited(HWND hwnd) { return LONGFROMMR(WinSendMsg(hwnd, BM_QUERYHILITE, MPVOID, MPVOID)) != 0; }

// Each test starts with an active, empty owner window and no recorded messages. Tests make buttons
// with button(), act through the pointer, key and message helpers, which pump the queue
// themselves, and then read notices(), user_paints or the screen. After a bare WinSendMsg or
// WinSetFocus a test has to call pump() itself before it looks at posted messages or pixels.
class ButtonTest : public PlatformTest {
  protected:
    void SetUp() override {
        // A fatal failure in the base class only returns from its own SetUp, so it is checked here
        // before hab is used.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        // Clock::advance below and the double click test rely on time that moves only when told
        // to.
        ASSERT_EQ(Clock::mode(), pm::core::ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
        pm::controls::register_button(hab);
        Clock::advance(std::chrono::seconds(10));     // no double click with an earlier test's press
        pm::input::pointer_moved(POINTL{1000, 700});  // the pointer is on the screen: away from the buttons
        owner = track(recording.create(hab, 300, 200, SYSCLR_DIALOGBACKGROUND, CS_SYNCPAINT));
        ASSERT_NE(owner, NULLHANDLE);
        // A BN_PAINT's record lasts only while the owner draws the button with it.
        recording.answer = [this](HWND, ULONG msg, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
            // An empty optional means that this hook has no answer of its own. The message is
            // still recorded, which is why notices() has to leave BN_PAINT out again.
            if (msg != WM_CONTROL || SHORT2FROMMP(mp1) != BN_PAINT) return std::nullopt;
            const auto* record = static_cast<const USERBUTTON*>(PVOIDFROMMP(mp2));
            RECTL rect{};
            WinQueryWindowRect(record->hwnd, &rect);
            // The fill runs inside the WM_CONTROL message, while the presentation space is usable.
            // Its result is kept instead of being checked here, so that each test can judge the
            // paint it caused.
            user_paints.push_back({*record, WinFillRect(record->hps, &rect, kPaintedByOwner) == TRUE});
            return nullptr;
        };
        WinSetActiveWindow(HWND_DESKTOP, owner);
        pump();
        // Creating and activating the owner may itself produce messages. They are dropped after
        // the pump, so that a test counts only what its own buttons send.
        recording.forget();
        user_paints.clear();
    }
    void TearDown() override {
        // A failed ASSERT leaves a test at once, perhaps with button 1 down and the capture set.
        // Both are undone here, and the resulting messages pumped, while the windows still exist,
        // so that the next test does not inherit them.
        pm::input::button_released(1);
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        pump();
        PlatformTest::TearDown();
        Compositor::instance().flush();
    }

    // A button of the owner, below the buttons made before it (template order).
    HWND button(ULONG style, PCSZ text = "", ULONG id = 100, LONG x = 20, LONG y = 20, LONG cx = 80,
                LONG cy = 30) {
        // HWND_BOTTOM makes the sibling order equal the order of creation. The radio group test
        // depends on it: a group runs from a WS_GROUP button through the later ones up to the next
        // WS_GROUP.
        const HWND hwnd = track(WinCreateWindow(owner, WC_BUTTON, text, WS_VISIBLE | style, x, y, cx, cy,
                                                owner, HWND_BOTTOM, id, nullptr, nullptr));
        // An EXPECT, since gtest's ASSERT macros can only be used in functions returning void.
        EXPECT_NE(hwnd, NULLHANDLE);
        // Lets the first painting finish before the handle is returned, so a visible user button
        // has already left its first entry in user_paints.
        pump();
        return hwnd;
    }

    // Dispatches until the queue is empty. WinPeekMsg returns at once when there is nothing left,
    // where WinGetMsg would wait for ever. The bound turns a window that keeps posting to itself
    // into a test failure instead of a hang.
    void pump() {
        QMSG qmsg{};
        for (int i = 0; i < 10'000; ++i) {
            if (!WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) return;
            WinDispatchMsg(hab, &qmsg);
        }
        ADD_FAILURE() << "the queue never empties";
    }

    // Pointer actions at a point of the owner.
    void move_to(LONG x, LONG y) {
        // Tests give positions relative to the owner, while injected input is in desktop
        // coordinates.
        pm::input::pointer_moved(POINTL{kOwnerX + x, kOwnerY + y});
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
    // Each part is pumped before the next is injected, so the button has handled the press, and
    // taken the capture, by the time the release arrives.
    void click_at(LONG x, LONG y) {
        move_to(x, y);
        press();
        release();
    }
    void space_down() {
        pm::input::key_pressed(VK_SPACE, 0x39, ' ');
        pump();
    }
    void space_up() {
        pm::input::key_released(VK_SPACE, 0x39, ' ');
        pump();
    }

    // What the buttons told the owner, in order: WM_CONTROL but BN_PAINT, WM_COMMAND, WM_SYSCOMMAND
    // and WM_HELP.
    std::vector<Notice> notices() const {
        std::vector<Notice> out;
        for (const Notice& n : recording.messages) {
            // BN_PAINT is a WM_CONTROL too, but how often a button is painted is not what the
            // click tests count; paints go to user_paints.
            const bool paint = n.msg == WM_CONTROL && n.code() == BN_PAINT;
            const bool told =
                n.msg == WM_CONTROL || n.msg == WM_COMMAND || n.msg == WM_SYSCOMMAND || n.msg == WM_HELP;
            if (told && !paint) out.push_back(n);
        }
        return out;
    }
    // Narrows the list above to one message, keeping its order. Asking for WM_CONTROL therefore
    // never shows a BN_PAINT.
    std::vector<Notice> notices(ULONG msg) const {
        std::vector<Notice> out;
        for (const Notice& n : notices()) {
            if (n.msg == msg) out.push_back(n);
        }
        return out;
    }

    // Its answer hook captures this fixture and appends to user_paints, so the two belong together
    // and the fixture must outlive any message to the owner.
    test_support::RecordingOwner recording;
    std::vector<UserPaint> user_paints;
    HWND owner = NULLHANDLE;
};

// ---- User buttons ----

TEST_F(ButtonTest, UserButtonPaintRecordCarriesTheButtonItsSpaceAndItsStates) {
    const HWND user = button(BS_USERBUTTON, "", 7, 20, 20, 40, 30);
    ASSERT_FALSE(user_paints.empty()) << "a shown user button asks its owner to draw it";
    EXPECT_EQ(user_paints.back().record.hwnd, user);
    EXPECT_TRUE(user_paints.back().filled) << "the record's presentation space draws";
    EXPECT_EQ(user_paints.back().record.fsState, 0u);
    EXPECT_EQ(user_paints.back().record.fsStateOld, 0u);
    // The middle of the 40 by 30 button at (20, 20) is (40, 35) in the owner. The next check looks
    // at x = 65, five pixels beyond the edge at 60, where a fill that was not clipped would show.
    EXPECT_EQ(screen_pixel(kOwnerX + 20 + 20, kOwnerY + 20 + 15), rgb(kPaintedByOwner))
        << "the owner's drawing lands in the button";
    EXPECT_EQ(screen_pixel(kOwnerX + 20 + 45, kOwnerY + 20 + 15), rgb(SYSCLR_DIALOGBACKGROUND))
        << "and only there";

    // The steps build on each other and their order matters: each state is the full set of BDS_
    // flags after the step, not just the flag it changes.
    struct Step {
        const char* what;
        void (*act)(HWND);
        ULONG state;
    };
    const Step steps[] = {
        {"BM_SETDEFAULT TRUE", [](HWND b) { WinSendMsg(b, BM_SETDEFAULT, MPFROMSHORT(TRUE), MPVOID); },
         BDS_DEFAULT},
        {"BM_SETHILITE TRUE", [](HWND b) { WinSendMsg(b, BM_SETHILITE, MPFROMSHORT(TRUE), MPVOID); },
         BDS_DEFAULT | BDS_HILITED},
        {"disabled", [](HWND b) { WinEnableWindow(b, FALSE); }, BDS_DEFAULT | BDS_HILITED | BDS_DISABLED},
        {"BM_SETHILITE FALSE", [](HWND b) { WinSendMsg(b, BM_SETHILITE, MPFROMSHORT(FALSE), MPVOID); },
         BDS_DEFAULT | BDS_DISABLED},
        {"BM_SETDEFAULT FALSE", [](HWND b) { WinSendMsg(b, BM_SETDEFAULT, MPFROMSHORT(FALSE), MPVOID); },
         BDS_DISABLED},
        {"enabled", [](HWND b) { WinEnableWindow(b, TRUE); }, 0},
    };
    // The first paint reported state 0, so the chain starts there. Every later record must name
    // the state of the step before it: for BM_SETHILITE TRUE the old state is BDS_DEFAULT and the
    // new one BDS_DEFAULT with BDS_HILITED.
    ULONG previous = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        user_paints.clear();
        step.act(user);
        pump();
        ASSERT_EQ(user_paints.size(), 1u) << "one BN_PAINT for the change";
        EXPECT_EQ(user_paints[0].record.hwnd, user);
        EXPECT_EQ(user_paints[0].record.fsState, step.state);
        EXPECT_EQ(user_paints[0].record.fsStateOld, previous);
        EXPECT_TRUE(user_paints[0].filled);
        previous = step.state;
    }
    EXPECT_TRUE(notices(WM_CONTROL).empty()) << "BN_PAINT is the only notification of painting";
}

TEST_F(ButtonTest, UserButtonIsHilitedWhilePressedAndClicksLikeAPushButton) {
    button(BS_USERBUTTON, "", 7, 20, 20, 40, 30);
    move_to(30, 30);
    // Drops the paints made so far. The list is not cleared again between press and release, so
    // entry 0 is the press and entry 1 the release.
    user_paints.clear();
    press();
    ASSERT_EQ(user_paints.size(), 1u);
    EXPECT_EQ(user_paints[0].record.fsState, BDS_HILITED);
    release();
    ASSERT_EQ(user_paints.size(), 2u);
    EXPECT_EQ(user_paints[1].record.fsState, 0u);
    EXPECT_EQ(user_paints[1].record.fsStateOld, BDS_HILITED);
    const auto commands = notices(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 7);
}

// ---- Mnemonics ----

TEST_F(ButtonTest, MatchesTheCharacterAfterTheTildeOnly) {
    struct Case {
        const char* text;
        unsigned character;
        bool matches;
    };
    // Case is ignored, so "~Dialog" answers to both D and d. A doubled tilde marks no mnemonic:
    // "~~Tilde" has none, and "a~~b~c" answers to c but not to b. A tilde at the very end marks
    // nothing, and character 0 matches nothing even where there is a mnemonic.
    const Case cases[] = {
        {"~Dialog", 'D', true},    {"~Dialog", 'd', true}, {"~Dialog", 'i', false}, {"E~xit", 'x', true},
        {"E~xit", 'X', true},      {"E~xit", 'E', false},  {"Dialog", 'D', false},  {"Dialog", 'd', false},
        {"~~Tilde", 'T', false},   {"a~~b~c", 'c', true},  {"a~~b~c", 'b', false},  {"", 'a', false},
        {"Trailing~", 'g', false}, {"~Return", 0, false},
    };
    const HWND push = button(BS_PUSHBUTTON);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" with '" + static_cast<char>(c.character) + "'");
        // One button takes every text in turn, so the answer has to follow the current window text
        // and not the one it was created with.
        ASSERT_TRUE(WinSetWindowText(push, c.text));
        const bool answer =
            LONGFROMMR(WinSendMsg(push, WM_MATCHMNEMONIC, MPFROMSHORT(c.character), MPVOID)) != 0;
        EXPECT_EQ(answer, c.matches);
    }
}

TEST_F(ButtonTest, DisabledButtonMatchesNoMnemonic) {
    const HWND push = button(BS_PUSHBUTTON | WS_DISABLED, "~Exit");
    EXPECT_EQ(LONGFROMMR(WinSendMsg(push, WM_MATCHMNEMONIC, MPFROMSHORT('e'), MPVOID)), 0u);
    WinEnableWindow(push, TRUE);
    // The same character now matches, which shows that the 0 above came from the disabled state
    // and not from the text.
    EXPECT_NE(LONGFROMMR(WinSendMsg(push, WM_MATCHMNEMONIC, MPFROMSHORT('e'), MPVOID)), 0u);
}

// ---- Dialog codes and the default emphasis ----

TEST_F(ButtonTest, DialogCodeTellsTheKindOfButton) {
    struct Case {
        ULONG style;
        ULONG code;
    };
    // A user button reports itself as a push button, and the automatic kinds are not told apart
    // from the plain ones. Only the style with BS_DEFAULT adds DLGC_DEFAULT.
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_PUSHBUTTON},
        {BS_PUSHBUTTON | BS_DEFAULT, DLGC_BUTTON | DLGC_PUSHBUTTON | DLGC_DEFAULT},
        {BS_USERBUTTON, DLGC_BUTTON | DLGC_PUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON | DLGC_CHECKBOX},
        {BS_AUTOCHECKBOX, DLGC_BUTTON | DLGC_CHECKBOX},
        {BS_3STATE, DLGC_BUTTON | DLGC_CHECKBOX},
        {BS_AUTO3STATE, DLGC_BUTTON | DLGC_CHECKBOX},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        EXPECT_EQ(dlg_code(button(c.style)), c.code);
    }
}

TEST_F(ButtonTest, DefaultEmphasisIsABlackFrameThatComesAndGoesWithBmSetDefault) {
    // With these numbers the button covers x 20 to 99 and y 20 to 49, so the ring is probed at
    // (60, 20), (60, 49), (20, 35) and (99, 35).
    const LONG x = 20, y = 20, cx = 80, cy = 30;
    const HWND push = button(BS_PUSHBUTTON, "~OK", 100, x, y, cx, cy);
    // One pixel in the middle of each side of the button's outermost ring.
    const POINTL ring[] = {
        {x + cx / 2, y}, {x + cx / 2, y + cy - 1}, {x, y + cy / 2}, {x + cx - 1, y + cy / 2}};
    // All four sides must agree with the expectation, so a frame that is drawn or erased only in
    // part fails in either direction.
    auto ring_is_black = [&](bool expected) {
        for (const POINTL& p : ring) {
            const ULONG pixel = screen_pixel(kOwnerX + p.x, kOwnerY + p.y);
            EXPECT_EQ(pixel == rgb(CLR_BLACK), expected) << "at (" << p.x << ", " << p.y << ")";
        }
    };
    {
        SCOPED_TRACE("not the default");
        ring_is_black(false);
        EXPECT_EQ(dlg_code(push) & DLGC_DEFAULT, 0u);
    }
    {
        SCOPED_TRACE("BM_SETDEFAULT TRUE");
        EXPECT_NE(LONGFROMMR(WinSendMsg(push, BM_SETDEFAULT, MPFROMSHORT(TRUE), MPVOID)), 0u);
        pump();
        ring_is_black(true);
        EXPECT_NE(dlg_code(push) & DLGC_DEFAULT, 0u);
        // The emphasis is kept in the window's style as well, so the style bit, the dialog code
        // and the picture must change together.
        EXPECT_NE(WinQueryWindowULong(push, QWL_STYLE) & BS_DEFAULT, 0u);
        // The point (21, 48) is one pixel in from the top left corner: the frame takes the
        // outermost ring and the raised edge moves inside it.
        EXPECT_EQ(screen_pixel(kOwnerX + x + 1, kOwnerY + y + cy - 2), rgb(SYSCLR_BUTTONLIGHT))
            << "the raised edge inside the frame";
    }
    {
        SCOPED_TRACE("BM_SETDEFAULT FALSE");
        WinSendMsg(push, BM_SETDEFAULT, MPFROMSHORT(FALSE), MPVOID);
        pump();
        ring_is_black(false);
        EXPECT_EQ(dlg_code(push) & DLGC_DEFAULT, 0u);
    }
    const HWND made_default = button(BS_PUSHBUTTON | BS_DEFAULT, "~Cancel", 101, x, y + 50, cx, cy);
    EXPECT_EQ(screen_pixel(kOwnerX + x + cx / 2, kOwnerY + y + 50), rgb(CLR_BLACK))
        << "BS_DEFAULT from the start";
    EXPECT_NE(dlg_code(made_default) & DLGC_DEFAULT, 0u);
}

// ---- Clicks ----

TEST_F(ButtonTest, PointerClickGivesOneCommandAndTakesTheFocus) {
    const HWND push = button(BS_PUSHBUTTON, "~Dialog", 10003);
    move_to(50, 35);
    press();
    EXPECT_TRUE(hilited(push)) << "pressed while button 1 is down over it";
    // The capture is what lets the button follow the pointer once it has left: the moves to (200,
    // 150) and back still reach it and switch its hilite.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), push);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), push);
    EXPECT_TRUE(notices(WM_COMMAND).empty()) << "nothing before the release";
    move_to(200, 150);
    EXPECT_FALSE(hilited(push)) << "released look while the pointer is away";
    move_to(60, 30);
    EXPECT_TRUE(hilited(push)) << "pressed again when it comes back";
    release();
    EXPECT_FALSE(hilited(push));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    const auto commands = notices(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 10003);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_PUSHBUTTON);
    // The second half of mp2 tells a pointer click (TRUE) from one made by Space or BM_CLICK
    // (FALSE); the tests below check the other value.
    EXPECT_EQ(SHORT2FROMMP(commands[0].mp2), TRUE) << "by the pointer";
    EXPECT_EQ(notices().size(), 1u) << "and nothing else";
}

TEST_F(ButtonTest, ReleaseAwayFromTheButtonClicksNothing) {
    const HWND push = button(BS_PUSHBUTTON, "~Dialog");
    move_to(50, 35);
    press();
    move_to(250, 150);
    // The button still gets this release because it holds the capture. It must give the capture
    // up, but a release outside its rectangle is no click.
    release();
    EXPECT_FALSE(hilited(push));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    EXPECT_TRUE(notices().empty());
}

TEST_F(ButtonTest, NoPointerFocusButtonLeavesTheFocusWhereItWas) {
    const HWND other = button(BS_PUSHBUTTON, "Other", 200, 150, 20, 80, 30);
    const HWND push = button(BS_PUSHBUTTON | BS_NOPOINTERFOCUS, "~Keep", 201);
    WinSetFocus(HWND_DESKTOP, other);
    pump();
    click_at(50, 35);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other);
    EXPECT_EQ(notices(WM_COMMAND).size(), 1u) << "it is clicked all the same";
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), push);
}

TEST_F(ButtonTest, SpacePressesAndItsReleaseClicksOnce) {
    const HWND push = button(BS_PUSHBUTTON, "~Exit", 10022);
    WinSetFocus(HWND_DESKTOP, push);
    pump();
    space_down();
    EXPECT_TRUE(hilited(push));
    EXPECT_TRUE(notices(WM_COMMAND).empty());
    // A second press without a release between them must neither click nor start anew: one command
    // is expected, and only after space_up().
    pm::input::key_pressed(VK_SPACE, 0x39, ' ');  // the key repeats while held
    pump();
    space_up();
    EXPECT_FALSE(hilited(push));
    const auto commands = notices(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 10022);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_PUSHBUTTON);
    EXPECT_EQ(SHORT2FROMMP(commands[0].mp2), FALSE) << "not by the pointer";
}

TEST_F(ButtonTest, FocusLostDuringSpacePressCancelsTheClick) {
    const HWND push = button(BS_PUSHBUTTON, "~Exit", 1);
    const HWND other = button(BS_PUSHBUTTON, "Other", 2, 150, 20, 80, 30);
    WinSetFocus(HWND_DESKTOP, push);
    pump();
    space_down();
    // The focus moves between the key's press and its release, so the release goes to the other
    // button. That one never saw the press, and the empty list at the end shows that neither
    // button clicks.
    WinSetFocus(HWND_DESKTOP, other);
    pump();
    EXPECT_FALSE(hilited(push));
    space_up();
    EXPECT_TRUE(notices(WM_COMMAND).empty());
}

TEST_F(ButtonTest, ClickPostsTheMessageItsStyleNames) {
    struct Case {
        ULONG style;
        ULONG msg;
    };
    const Case cases[] = {{BS_PUSHBUTTON, WM_COMMAND},
                          {BS_PUSHBUTTON | BS_SYSCOMMAND, WM_SYSCOMMAND},
                          {BS_PUSHBUTTON | BS_HELP, WM_HELP},
                          {BS_USERBUTTON | BS_HELP, WM_HELP}};
    // Raised before each use, so the cases get 301 to 304 and a late message from an earlier
    // button could not pass for the current one's.
    USHORT id = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        const HWND push = button(c.style, "~Go", ++id);
        recording.forget();
        // BM_CLICK is sent, but the resulting message is posted to the owner, so it is looked for
        // only after the pump.
        EXPECT_NE(LONGFROMMR(WinSendMsg(push, BM_CLICK, MPVOID, MPVOID)), 0u);
        pump();
        ASSERT_EQ(notices().size(), 1u);
        EXPECT_EQ(notices()[0].msg, c.msg);
        EXPECT_EQ(SHORT1FROMMP(notices()[0].mp1), id);
        EXPECT_EQ(SHORT1FROMMP(notices()[0].mp2), CMDSRC_PUSHBUTTON);
        EXPECT_EQ(SHORT2FROMMP(notices()[0].mp2), FALSE);
        WinDestroyWindow(push);
    }
}

TEST_F(ButtonTest, DisabledButtonIgnoresPointerSpaceAndBmClick) {
    const HWND push = button(BS_PUSHBUTTON | WS_DISABLED, "~Exit");
    click_at(50, 35);
    EXPECT_FALSE(hilited(push));
    EXPECT_NE(WinQueryCapture(HWND_DESKTOP), push);
    // The click above gave it no focus, so it is set by hand to aim the Space key at the disabled
    // button. Whether it takes the focus is not checked, only that nothing is notified.
    WinSetFocus(HWND_DESKTOP, push);
    pump();
    space_down();
    space_up();
    WinSendMsg(push, BM_CLICK, MPVOID, MPVOID);
    pump();
    EXPECT_TRUE(notices().empty());
}

// ---- Check boxes and radio buttons ----

TEST_F(ButtonTest, CheckBoxClicksChangeTheCheckAsItsStyleSays) {
    struct Case {
        const char* what;
        ULONG style;
        std::vector<USHORT> after_each_click;
    };
    // Only the automatic kinds change themselves: two states alternate 1, 0, 1 and three states go
    // round 1, 2, 0. The plain kinds stay at 0 and leave it to the owner to send BM_SETCHECK,
    // though they notify just the same.
    const Case cases[] = {
        {"check box", BS_CHECKBOX, {0, 0, 0}},
        {"automatic check box", BS_AUTOCHECKBOX, {1, 0, 1}},
        {"three-state", BS_3STATE, {0, 0, 0}},
        {"automatic three-state", BS_AUTO3STATE, {1, 2, 0}},
    };
    USHORT id = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND box = button(c.style, "~Check", ++id);
        for (const USHORT expected : c.after_each_click) {
            recording.forget();
            WinSendMsg(box, BM_CLICK, MPVOID, MPVOID);
            pump();
            EXPECT_EQ(check_of(box), expected);
            ASSERT_EQ(notices().size(), 1u);
            EXPECT_EQ(notices()[0].msg, WM_CONTROL);
            // The first parameter packs the button's id in the low half and the notification code
            // in the high half.
            EXPECT_EQ(notices()[0].mp1, MPFROM2SHORT(id, BN_CLICKED));
            EXPECT_EQ(HWNDFROMMP(notices()[0].mp2), box);
        }
        WinDestroyWindow(box);
    }
}

TEST_F(ButtonTest, SetCheckAnswersThePreviousStateWithinTheStatesOfTheKind) {
    struct Case {
        ULONG style;
        USHORT asked;
        USHORT kept;
    };
    // A state beyond the kind's range is brought down to its highest: a check box asked for 2
    // keeps 1. Push and user buttons have no check, so they stay at 0 whatever is asked.
    const Case cases[] = {
        {BS_CHECKBOX, 1, 1},    {BS_CHECKBOX, 2, 1},   {BS_3STATE, 2, 2},     {BS_AUTO3STATE, 1, 1},
        {BS_RADIOBUTTON, 1, 1}, {BS_PUSHBUTTON, 1, 0}, {BS_USERBUTTON, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + " asked " + std::to_string(c.asked));
        const HWND b = button(c.style);
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(c.asked), MPVOID)), 0);
        EXPECT_EQ(check_of(b), c.kept);
        // The answer is the state before the call, so it must be the kept value and not the asked
        // one: 1 for the check box that was asked for 2.
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(0), MPVOID)), c.kept);
        EXPECT_EQ(check_of(b), 0);
        WinDestroyWindow(b);
    }
}

TEST_F(ButtonTest, AutoRadioButtonChecksItselfAndUnchecksItsGroupOnly) {
    // Group one: a, b, c (a starts it); group two: d, e.
    const HWND a = button(BS_AUTORADIOBUTTON | WS_GROUP, "~A", 1, 10, 160, 80, 20);
    const HWND b = button(BS_AUTORADIOBUTTON, "~B", 2, 10, 130, 80, 20);
    const HWND c = button(BS_AUTORADIOBUTTON, "~C", 3, 10, 100, 80, 20);
    const HWND d = button(BS_AUTORADIOBUTTON | WS_GROUP, "~D", 4, 10, 70, 80, 20);
    const HWND e = button(BS_AUTORADIOBUTTON, "~E", 5, 10, 40, 80, 20);
    WinSendMsg(a, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    WinSendMsg(e, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    WinEnableWindow(c, FALSE);
    WinSendMsg(c, BM_SETCHECK, MPFROMSHORT(1), MPVOID);  // a disabled member is unchecked too

    // Steps run on from each other's result. The action is a std::function because the pointer
    // step captures the fixture, which a plain function pointer could not do.
    struct Step {
        const char* what;
        std::function<void(HWND)> act;
        HWND target;
        std::vector<USHORT> checks;  // a, b, c, d, e afterwards
        SHORT index;                 // BM_QUERYCHECKINDEX of group one
    };
    const Step steps[] = {
        {"BM_CLICK on b", [](HWND h) { WinSendMsg(h, BM_CLICK, MPVOID, MPVOID); }, b, {0, 1, 0, 0, 1}, 1},
        {"pointer on a", [this](HWND) { click_at(30, 170); }, a, {1, 0, 0, 0, 1}, 0},
        {"BM_CLICK on d", [](HWND h) { WinSendMsg(h, BM_CLICK, MPVOID, MPVOID); }, d, {1, 0, 0, 1, 0}, 0},
    };
    const HWND all[] = {a, b, c, d, e};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        recording.forget();
        step.act(step.target);
        pump();
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(check_of(all[i]), step.checks[i]) << "button " << i;
        // The question goes to b but is about its whole group, counted from 0 at the WS_GROUP
        // button: 1 when b is checked, 0 when a is. Clicking d changes only group two, so the
        // index stays 0.
        EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(b, BM_QUERYCHECKINDEX, MPVOID, MPVOID))),
                  step.index);
        const auto controls = notices(WM_CONTROL);
        // The buttons that lose their check say nothing to the owner; only the clicked one
        // notifies.
        ASSERT_EQ(controls.size(), 1u);
        EXPECT_EQ(SHORT2FROMMP(controls[0].mp1), BN_CLICKED);
        EXPECT_EQ(HWNDFROMMP(controls[0].mp2), step.target);
    }
    WinSendMsg(a, BM_SETCHECK, MPFROMSHORT(0), MPVOID);
    // Nothing in group one is checked now, while d in group two still is and must not count. The
    // cast to SHORT is needed because the macro gives an unsigned value, in which -1 would read as
    // 65535.
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(c, BM_QUERYCHECKINDEX, MPVOID, MPVOID))), -1);
}

TEST_F(ButtonTest, PlainRadioButtonOnlyNotifies) {
    const HWND a = button(BS_RADIOBUTTON | WS_GROUP, "~A", 1, 10, 160, 80, 20);
    const HWND b = button(BS_RADIOBUTTON, "~B", 2, 10, 130, 80, 20);
    WinSendMsg(a, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    WinSendMsg(b, BM_CLICK, MPVOID, MPVOID);
    pump();
    // The click neither checks b nor takes the check from a; a plain radio button leaves both to
    // its owner.
    EXPECT_EQ(check_of(a), 1);
    EXPECT_EQ(check_of(b), 0);
    ASSERT_EQ(notices(WM_CONTROL).size(), 1u);
    EXPECT_EQ(notices(WM_CONTROL)[0].mp1, MPFROM2SHORT(2, BN_CLICKED));
}

TEST_F(ButtonTest, DoubleClickOnACheckBoxNotifiesBnDblClicked) {
    const HWND box = button(BS_AUTOCHECKBOX, "~Check", 9);
    click_at(30, 35);
    // The virtual clock does not move between the two clicks, so they fall within the double click
    // time however slowly the test runs.
    click_at(30, 35);  // soon after and at the same place: a double click
    const auto controls = notices(WM_CONTROL);
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(SHORT2FROMMP(controls[0].mp1), BN_CLICKED);
    EXPECT_EQ(SHORT2FROMMP(controls[1].mp1), BN_DBLCLICKED);
    // The second click is reported by another code but still counts as a click for the check,
    // which goes 0, 1, 0.
    EXPECT_EQ(check_of(box), 0) << "each click toggles";
}

// ---- Looks ----

TEST_F(ButtonTest, PushButtonsLookRaisedOrPressedAndBoxesShowTheirMarks) {
    const HWND push = button(BS_PUSHBUTTON, "~Dialog", 1, 20, 150, 80, 26);
    button(BS_PUSHBUTTON | BS_DEFAULT, "~Exit", 2, 110, 150, 80, 26);
    const HWND pressed = button(BS_PUSHBUTTON, "~Pressed", 3, 200, 150, 80, 26);
    button(BS_PUSHBUTTON | WS_DISABLED, "~Disabled", 4, 20, 115, 80, 26);
    const HWND check = button(BS_AUTOCHECKBOX, "~Check box", 5, 20, 80, 120, 20);
    button(BS_AUTOCHECKBOX, "C~leared", 6, 150, 80, 120, 20);
    const HWND radio = button(BS_AUTORADIOBUTTON | WS_GROUP, "~Radio", 7, 20, 50, 120, 20);
    button(BS_AUTORADIOBUTTON, "R~adio off", 8, 150, 50, 120, 20);
    // The hilite is set by message, so the pressed look can be compared with the raised one
    // without holding the pointer down.
    WinSendMsg(pressed, BM_SETHILITE, MPFROMSHORT(TRUE), MPVOID);
    WinSendMsg(check, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    WinSendMsg(radio, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    WinSetFocus(HWND_DESKTOP, push);
    pump();
    // With the variable set, the composed screen is written to that path for a person to look at.
    // The checks below run either way.
    if (const char* path = std::getenv("BUTTON_TEST_PNG")) Compositor::instance().write_png(path);

    auto at = [](LONG x, LONG y) { return screen_pixel(kOwnerX + x, kOwnerY + y); };
    // Raised: light top-left, dark bottom-right; pressed: the other way round.
    EXPECT_EQ(at(21, 174), rgb(SYSCLR_BUTTONLIGHT));
    // The first button covers x 20 to 99 and y 150 to 175, so the probes at (21, 174) and (98,
    // 151) lie one pixel inside its top left and bottom right corners. The pressed button is
    // probed at the same places, 180 to the right.
    EXPECT_EQ(at(98, 151), rgb(SYSCLR_BUTTONDARK));
    EXPECT_EQ(at(201, 174), rgb(SYSCLR_BUTTONDARK));
    EXPECT_EQ(at(278, 151), rgb(SYSCLR_BUTTONLIGHT));
    EXPECT_EQ(at(60, 155), rgb(SYSCLR_BUTTONMIDDLE)) << "the face";
    // The checked box holds black pixels of its mark; the cleared one's inside is white.
    bool mark = false, cleared_white = true;
    // Looks at a 10 by 10 area inside each box, from (21, 85) and from (151, 85). One black pixel
    // is enough for the mark, so its exact shape is free, but every pixel of the cleared box must
    // have the window colour.
    for (LONG x = 1; x < 11; ++x) {
        for (LONG y = 1; y < 11; ++y) {
            mark = mark || at(20 + x, 84 + y) == rgb(CLR_BLACK);
            cleared_white = cleared_white && at(150 + x, 84 + y) == rgb(SYSCLR_WINDOW);
        }
    }
    EXPECT_TRUE(mark);
    EXPECT_TRUE(cleared_white);
    EXPECT_EQ(at(26, 60), rgb(CLR_BLACK)) << "the checked radio button's dot";
    // Both radio buttons are probed at the same place, 6 in from the left and at half height, so
    // the only difference between them is the check.
    EXPECT_NE(at(156, 60), rgb(CLR_BLACK)) << "no dot in the other";
}

}  // namespace
