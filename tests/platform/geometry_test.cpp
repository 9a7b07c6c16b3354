// Window geometry: WinSetWindowPos and what it tells the window, restore places across
// minimising and maximising, z-order, visibility, the enabled state, mapping points between
// windows, finding the window under a point, and the screen's size.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/compositor.h"
#include "support/platform_fixture.h"
#include "support/screen_probe.h"

namespace {

using pm::core::Compositor;
using test_support::PlatformTest;

constexpr PCSZ kPlain = "Geometry.Plain";
// This class differs from kPlain by CS_MOVENOTIFY alone, so comparing the two shows that WM_MOVE
// goes just to windows whose class asks for it.
constexpr PCSZ kMoveNotify = "Geometry.MoveNotify";
constexpr PCSZ kFrameLike = "Geometry.FrameLike";  // room for the restore and minimise words
constexpr HWND kBogus = 0x7FFF1234u;               // no window's handle
// QWS_YMINIMIZE is a byte offset, so one more USHORT makes the window words reach to the end of
// that word. A smaller count would leave the minimise words outside the window's storage.
constexpr ULONG kRestoreWordBytes = QWS_YMINIMIZE + sizeof(USHORT);

// One message about a window's place, state or look; for WM_ADJUSTWINDOWPOS, mp1 is the SWP's fl.
struct Note {
    HWND hwnd;
    ULONG msg;
    ULONG mp1;
    ULONG mp2;
    // The defaulted comparison takes in all four fields, so comparing two vectors of notes checks
    // the number of messages, their order, their target and their parameters at once.
    bool operator==(const Note&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Note& n) {
    // The handle is printed before std::hex is set and so comes out in decimal. std::hex stays in
    // force on a stream, hence the std::dec at the end, without which later numbers in the same
    // failure message would be in hex.
    return out << "{hwnd " << n.hwnd << ", msg 0x" << std::hex << n.msg << ", mp1 0x" << n.mp1 << ", mp2 0x"
               << n.mp2 << std::dec << "}";
}

// A window's place in its parent's coordinates, with the y axis running upwards from the bottom
// edge. Comparing and printing it as one value keeps the four numbers of a failed check together.
struct Placement {
    LONG x, y, cx, cy;
    bool operator==(const Placement&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placement& p) {
    return out << "(" << p.x << ", " << p.y << ", " << p.cx << " x " << p.cy << ")";
}

// The window procedure is a plain function that the classes share, so what it records has to live
// in globals. forget() empties them between the phases of a test.
std::vector<Note> g_notes;
std::vector<SWP> g_adjust_requests;  // the SWPs WM_ADJUSTWINDOWPOS carried, as given
// It is empty unless a test sets it, and calling an empty std::function throws, so noting_proc
// tests it first.
std::function<void(SWP&)> g_adjust;  // how WM_ADJUSTWINDOWPOS changes them, if at all

// Builds the parameter form in which WM_SIZE carries a size: cx in the low 16 bits and cy in the
// high 16 bits. packed(30, 40) is 0x0028001E. It holds a size exactly only while both numbers fit
// 16 bits.
ULONG packed(LONG cx, LONG cy) { return LONGFROMMP(MPFROM2SHORT(cx, cy)); }

// Records the messages the tests care about and ends their handling here; the rest go on to
// WinDefWindowProc. It serves all three classes, so notes from parents and children land in one
// list in the order they were sent.
MRESULT noting_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_ADJUSTWINDOWPOS: {
            SWP& swp = *static_cast<PSWP>(mp1);
            // The copy is taken before g_adjust runs, so it keeps the request as it came in even
            // when the test then changes it.
            g_adjust_requests.push_back(swp);
            // The flags are noted before the change too. A case that drops SWP_MOVE still expects
            // SWP_MOVE | SWP_SIZE in this note.
            g_notes.push_back({hwnd, msg, swp.fl, 0});
            // The change is made through the reference, in the very SWP that mp1 points at, which
            // is how a window hands an altered request back to WinSetWindowPos.
            if (g_adjust) g_adjust(swp);
            return nullptr;
        }
        case WM_MOVE:
        case WM_SIZE:
        case WM_SHOW:
        case WM_ENABLE: g_notes.push_back({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)}); return nullptr;
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// A failed query is reported but does not stop the test; the zeroed SWP then gives an empty
// placement at (0, 0).
Placement placement_of(HWND hwnd) {
    SWP swp{};
    EXPECT_TRUE(WinQueryWindowPos(hwnd, &swp));
    return {swp.x, swp.y, swp.cx, swp.cy};
}

// The restore place is kept in four unsigned 16-bit window words. The casts to SHORT bring the
// sign back: a stored 0xFFFF reads as -1, not 65535. Use it just for windows of kFrameLike, the
// class registered with room for these words.
Placement restore_words(HWND hwnd) {
    return {static_cast<SHORT>(WinQueryWindowUShort(hwnd, QWS_XRESTORE)),
            static_cast<SHORT>(WinQueryWindowUShort(hwnd, QWS_YRESTORE)),
            static_cast<SHORT>(WinQueryWindowUShort(hwnd, QWS_CXRESTORE)),
            static_cast<SHORT>(WinQueryWindowUShort(hwnd, QWS_CYRESTORE))};
}

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

// Walks the children from QW_TOP along QW_NEXT until NULLHANDLE. Together with bottom_to_top,
// which starts at the other end and follows QW_PREV, it checks the sibling links in both
// directions.
std::vector<HWND> top_to_bottom(HWND parent) {
    std::vector<HWND> order;
    for (HWND w = WinQueryWindow(parent, QW_TOP); w != NULLHANDLE; w = WinQueryWindow(w, QW_NEXT))
        order.push_back(w);
    return order;
}

std::vector<HWND> bottom_to_top(HWND parent) {
    std::vector<HWND> order;
    for (HWND w = WinQueryWindow(parent, QW_BOTTOM); w != NULLHANDLE; w = WinQueryWindow(w, QW_PREV)) {
        order.push_back(w);
    }
    return order;
}

class Geometry : public PlatformTest {
  protected:
    void SetUp() override {
        // A fatal failure in the base set-up would otherwise only return from that function; the
        // wrapper ends this one too, before hab is used to register classes.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, kPlain, noting_proc, 0, 0));
        ASSERT_TRUE(WinRegisterClass(hab, kMoveNotify, noting_proc, CS_MOVENOTIFY, 0));
        // The third argument group differs only in the extra bytes: this class gets CS_MOVENOTIFY
        // and the window words that hold the restore and minimise places.
        ASSERT_TRUE(WinRegisterClass(hab, kFrameLike, noting_proc, CS_MOVENOTIFY, kRestoreWordBytes));
        forget();
    }
    void TearDown() override {
        // The base class goes first, so messages noted while it runs are cleared as well and do
        // not reach the next test.
        PlatformTest::TearDown();
        forget();
    }

    // Creates a window without an owner and passes it through track(). HWND_TOP puts each new
    // window above its existing siblings, so the order of calls is the z-order from the bottom up;
    // several tests build on that. Failure to create is reported, and the null handle is still
    // returned.
    HWND make(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG style = WS_VISIBLE, PCSZ cls = kPlain) {
        const HWND hwnd = track(
            WinCreateWindow(parent, cls, "", style, x, y, cx, cy, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr));
        EXPECT_NE(hwnd, NULLHANDLE);
        return hwnd;
    }

    // Dispatches what the queue holds: the paints a test's changes asked for.
    void pump() { EXPECT_TRUE(test_support::pump_all(hab)) << "the queue never empties"; }

    // Call it after making windows and before the step under test, so notes from creation don't
    // mix with the expected ones. It also removes g_adjust, so a test must set its adjuster after
    // this call, not before.
    static void forget() {
        g_notes.clear();
        g_adjust_requests.clear();
        g_adjust = nullptr;
    }
};

// ---- WinSetWindowPos and its messages ----

struct PosCase {
    const char* name;
    PCSZ cls;
    LONG x, y, cx, cy;
    // Decides which of the numbers above count: without SWP_MOVE, x and y are ignored, and without
    // SWP_SIZE, cx and cy are. The cases pass zeros for the ignored ones, and `after` shows that
    // the old values survive.
    ULONG fl;
    Placement after;
    std::vector<Note> notes;  // hwnd 0 stands for the window moved
};

// Pins the sequence WM_ADJUSTWINDOWPOS, WM_MOVE, WM_SIZE, WM_SHOW. The first comes for the request
// itself, even one that changes nothing, unless SWP_NOADJUST is given; the others come only for a
// real change. WM_SIZE carries the old size and then the new: 30 x 40 growing to 70 x 80 gives
// packed(30, 40) and packed(70, 80).
TEST_F(Geometry, SetWindowPosAdjustsThenTellsOfMoveSizeAndShow) {
    // Every case starts from a visible window at (10, 20), 30 x 40.
    const std::vector<PosCase> cases = {
        {"move, class without CS_MOVENOTIFY",
         kPlain,
         50,
         60,
         0,
         0,
         SWP_MOVE,
         {50, 60, 30, 40},
         {{0, WM_ADJUSTWINDOWPOS, SWP_MOVE, 0}}},
        {"move, CS_MOVENOTIFY",
         kMoveNotify,
         50,
         60,
         0,
         0,
         SWP_MOVE,
         {50, 60, 30, 40},
         {{0, WM_ADJUSTWINDOWPOS, SWP_MOVE, 0}, {0, WM_MOVE, 0, 0}}},
        {"size",
         kMoveNotify,
         0,
         0,
         70,
         80,
         SWP_SIZE,
         {10, 20, 70, 80},
         {{0, WM_ADJUSTWINDOWPOS, SWP_SIZE, 0}, {0, WM_SIZE, packed(30, 40), packed(70, 80)}}},
        {"move and size",
         kMoveNotify,
         50,
         60,
         70,
         80,
         SWP_MOVE | SWP_SIZE,
         {50, 60, 70, 80},
         {{0, WM_ADJUSTWINDOWPOS, SWP_MOVE | SWP_SIZE, 0},
          {0, WM_MOVE, 0, 0},
          {0, WM_SIZE, packed(30, 40), packed(70, 80)}}},
        {"SWP_NOADJUST",
         kMoveNotify,
         50,
         60,
         70,
         80,
         SWP_MOVE | SWP_SIZE | SWP_NOADJUST,
         {50, 60, 70, 80},
         {{0, WM_MOVE, 0, 0}, {0, WM_SIZE, packed(30, 40), packed(70, 80)}}},
        {"same place and size",
         kMoveNotify,
         10,
         20,
         30,
         40,
         SWP_MOVE | SWP_SIZE,
         {10, 20, 30, 40},
         {{0, WM_ADJUSTWINDOWPOS, SWP_MOVE | SWP_SIZE, 0}}},
        {"move and hide",
         kMoveNotify,
         50,
         60,
         0,
         0,
         SWP_MOVE | SWP_HIDE,
         {50, 60, 30, 40},
         {{0, WM_ADJUSTWINDOWPOS, SWP_MOVE | SWP_HIDE, 0}, {0, WM_MOVE, 0, 0}, {0, WM_SHOW, FALSE, 0}}},
        {"shrink to nothing",
         kPlain,
         0,
         0,
         0,
         0,
         SWP_SIZE | SWP_NOADJUST,
         {10, 20, 0, 0},
         {{0, WM_SIZE, packed(30, 40), packed(0, 0)}}},
    };
    for (const PosCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent stands at (100, 100), so a placement that came back in desktop coordinates
        // would be (150, 160) rather than the expected (50, 60).
        const HWND parent = make(HWND_DESKTOP, 100, 100, 300, 300);
        const HWND hwnd = make(parent, 10, 20, 30, 40, WS_VISIBLE, c.cls);
        forget();
        // None of the cases sets SWP_ZORDER, so the null handle given as the window to go behind
        // is not used.
        EXPECT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, c.x, c.y, c.cx, c.cy, c.fl));
        std::vector<Note> expected = c.notes;
        // The table is built before the window exists, so its real handle is filled into a copy of
        // the notes here.
        for (Note& n : expected) n.hwnd = hwnd;
        // The whole list is compared, so a message too many fails as surely as a missing one, and
        // so does a message sent to the parent, which shares the procedure.
        EXPECT_EQ(g_notes, expected);
        EXPECT_EQ(placement_of(hwnd), c.after);
        // Destroying the parent takes the child with it, and each case starts with windows of its
        // own.
        WinDestroyWindow(parent);
    }
}

// Shows that the SWP is read again after WM_ADJUSTWINDOWPOS, its flags included. With SWP_MOVE
// dropped the window stays at (10, 20) but still grows to 70 x 80; with SWP_HIDE added, WM_SHOW
// follows the move and the size.
TEST_F(Geometry, AdjustWindowPosCarriesTheRequestAndItsChangesAreHonoured) {
    struct AdjustCase {
        const char* name;
        std::function<void(SWP&)> adjust;
        Placement after;
        bool visible;
        std::vector<Note> notes;  // after WM_ADJUSTWINDOWPOS; hwnd 0 stands for the window moved
    };
    // Every case asks to move a visible window from (10, 20), 30 x 40, to (50, 60), 70 x 80.
    const std::vector<AdjustCase> cases = {
        {"size changed",
         [](SWP& s) {
             s.cx = 90;
             s.cy = 100;
         },
         {50, 60, 90, 100},
         true,
         {{0, WM_MOVE, 0, 0}, {0, WM_SIZE, packed(30, 40), packed(90, 100)}}},
        {"place changed",
         [](SWP& s) {
             s.x = 5;
             s.y = 6;
         },
         {5, 6, 70, 80},
         true,
         {{0, WM_MOVE, 0, 0}, {0, WM_SIZE, packed(30, 40), packed(70, 80)}}},
        {"move dropped",
         [](SWP& s) { s.fl &= ~SWP_MOVE; },
         {10, 20, 70, 80},
         true,
         {{0, WM_SIZE, packed(30, 40), packed(70, 80)}}},
        {"everything dropped", [](SWP& s) { s.fl = 0; }, {10, 20, 30, 40}, true, {}},
        {"hide added",
         [](SWP& s) { s.fl |= SWP_HIDE; },
         {50, 60, 70, 80},
         false,
         {{0, WM_MOVE, 0, 0}, {0, WM_SIZE, packed(30, 40), packed(70, 80)}, {0, WM_SHOW, FALSE, 0}}},
    };
    for (const AdjustCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hwnd = make(HWND_DESKTOP, 10, 20, 30, 40, WS_VISIBLE, kMoveNotify);
        forget();
        // Set after forget(), which clears it, and after the window was made, so that the change
        // applies to the call under test and not to anything sent during creation.
        g_adjust = c.adjust;
        EXPECT_TRUE(WinSetWindowPos(hwnd, HWND_TOP, 50, 60, 70, 80, SWP_MOVE | SWP_SIZE));
        // The message must come exactly once. The check is fatal because the next line reads
        // element 0.
        ASSERT_EQ(g_adjust_requests.size(), 1u);
        const SWP& asked = g_adjust_requests[0];
        EXPECT_EQ(asked.hwnd, hwnd);
        EXPECT_EQ(asked.fl, SWP_MOVE | SWP_SIZE);
        EXPECT_EQ((Placement{asked.x, asked.y, asked.cx, asked.cy}), (Placement{50, 60, 70, 80}));
        // The first expected note has the flags as first asked for, whatever the case then did to
        // them, since noting_proc records before it adjusts.
        std::vector<Note> expected{{hwnd, WM_ADJUSTWINDOWPOS, SWP_MOVE | SWP_SIZE, 0}};
        for (Note n : c.notes) {
            n.hwnd = hwnd;
            expected.push_back(n);
        }
        EXPECT_EQ(g_notes, expected);
        EXPECT_EQ(placement_of(hwnd), c.after);
        EXPECT_EQ(WinIsWindowVisible(hwnd), c.visible ? TRUE : FALSE);
        WinDestroyWindow(hwnd);
    }
}

// ---- Minimising, maximising and restoring ----

TEST_F(Geometry, RestoreWordsKeepTheNormalPlaceWhileMinimisedOrMaximised) {
    // The place the window should return to. The steps below run on one window and each relies on
    // the state the last one left, which is why the calls to WinSetWindowPos are fatal checks.
    const Placement normal{100, 50, 200, 150};
    const HWND hwnd = make(HWND_DESKTOP, normal.x, normal.y, normal.cx, normal.cy, WS_VISIBLE, kFrameLike);
    RECTL screen{};
    ASSERT_TRUE(WinQueryWindowRect(HWND_DESKTOP, &screen));
    // The desktop's rectangle starts at (0, 0), so its right and top edges serve directly as the
    // width and height of a maximised window.
    const Placement full{0, 0, screen.xRight, screen.yTop};
    // Reads the state from the style bits, while swp_state reads it from the SWP a query returns.
    // The two are checked side by side so that they can't drift apart.
    const auto state = [&] { return style_of(hwnd) & (WS_MINIMIZED | WS_MAXIMIZED); };
    const auto swp_state = [&] {
        SWP swp{};
        EXPECT_TRUE(WinQueryWindowPos(hwnd, &swp));
        return swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE);
    };

    // A new window has no restore place; minimising keeps the place it was made at.
    EXPECT_EQ(restore_words(hwnd), (Placement{0, 0, 0, 0}));
    forget();
    // The zeros are not a place to go to: neither SWP_MOVE nor SWP_SIZE is set, and the platform
    // picks the minimised place itself.
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE));
    EXPECT_EQ(state(), WS_MINIMIZED);
    EXPECT_EQ(swp_state(), SWP_MINIMIZE);
    EXPECT_EQ(restore_words(hwnd), normal);
    // The minimised place is taken from the window rather than assumed. The test asks only that it
    // differs from the normal one, and uses it for the sizes expected in WM_SIZE.
    const Placement minimised = placement_of(hwnd);
    EXPECT_NE(minimised, normal);
    // front() and back() on an empty vector are undefined, so an empty list has to end the test
    // here. Only the first and last notes are compared; what comes between them is left open.
    ASSERT_FALSE(g_notes.empty());
    EXPECT_EQ(g_notes.front().msg, ULONG{WM_ADJUSTWINDOWPOS});
    EXPECT_EQ(g_notes.back(),
              (Note{hwnd, WM_SIZE, packed(normal.cx, normal.cy), packed(minimised.cx, minimised.cy)}));

    // Moving the minimised window leaves the restore place alone.
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 300, 5, 0, 0, SWP_MOVE));
    EXPECT_EQ(restore_words(hwnd), normal);

    forget();
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(swp_state(), 0u);
    // The move to (300, 5) affected the minimised window alone, so restoring brings back (100,
    // 50), 200 x 150 from the restore words.
    EXPECT_EQ(placement_of(hwnd), normal);
    EXPECT_EQ(g_notes.back(),
              (Note{hwnd, WM_SIZE, packed(minimised.cx, minimised.cy), packed(normal.cx, normal.cy)}));

    // While normal, moves leave the restore words alone; the next maximise records the new place.
    const Placement moved{120, 70, 260, 180};
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, moved.x, moved.y, moved.cx, moved.cy, SWP_MOVE | SWP_SIZE));
    // The words still hold the older place although the window has moved. They are stale while the
    // window is normal and are refreshed on the next change to minimised or maximised.
    EXPECT_EQ(restore_words(hwnd), normal);

    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE));
    EXPECT_EQ(state(), WS_MAXIMIZED);
    EXPECT_EQ(swp_state(), SWP_MAXIMIZE);
    EXPECT_EQ(placement_of(hwnd), full);
    EXPECT_EQ(restore_words(hwnd), moved);

    // Minimising the maximised window must not take the maximised place for the normal one.
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE));
    EXPECT_EQ(state(), WS_MINIMIZED);
    // The words keep (120, 70), 260 x 180. Had this step recorded the current place, the restore
    // that follows would bring back a window the size of the screen.
    EXPECT_EQ(restore_words(hwnd), moved);

    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
    // One restore goes straight from minimised to normal, although the window was maximised before
    // it was minimised.
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(placement_of(hwnd), moved);

    // Restoring a normal window changes nothing.
    forget();
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_EQ(placement_of(hwnd), moved);
    // Other messages may come, WM_ADJUSTWINDOWPOS among them; only a WM_SIZE would claim a change
    // that did not happen.
    for (const Note& n : g_notes) EXPECT_NE(n.msg, ULONG{WM_SIZE});
}

TEST_F(Geometry, MinimiseWordsPlaceTheMinimisedWindow) {
    const HWND hwnd = make(HWND_DESKTOP, 100, 50, 200, 150, WS_VISIBLE, kFrameLike);
    // The words are set while the window is normal, before it is minimised, and give the place to
    // use next time. They hold a position only, so the minimised size is not checked.
    ASSERT_TRUE(WinSetWindowUShort(hwnd, QWS_XMINIMIZE, 300));
    ASSERT_TRUE(WinSetWindowUShort(hwnd, QWS_YMINIMIZE, 7));
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE));
    const Placement minimised = placement_of(hwnd);
    EXPECT_EQ(minimised.x, 300);
    EXPECT_EQ(minimised.y, 7);
}

TEST_F(Geometry, WindowWithoutRestoreWordsStillMinimisesAndRestores) {
    // The class has no window words: nothing may be written to them (the sanitizer build checks).
    const HWND hwnd = make(HWND_DESKTOP, 100, 50, 200, 150, WS_VISIBLE, kPlain);
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE));
    EXPECT_EQ(style_of(hwnd) & (WS_MINIMIZED | WS_MAXIMIZED), WS_MINIMIZED);
    // Goes from minimised to maximised directly. The two style bits exclude each other, so
    // comparing both at once also checks that WS_MINIMIZED was cleared.
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE));
    EXPECT_EQ(style_of(hwnd) & (WS_MINIMIZED | WS_MAXIMIZED), WS_MAXIMIZED);
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_EQ(style_of(hwnd) & (WS_MINIMIZED | WS_MAXIMIZED), 0u);
}

// ---- Z-order ----

TEST_F(Geometry, ZOrderMovesToTopBottomOrBehindASibling) {
    // Negative, so that neither can be mistaken for one of the indexes 0 to 2 that share the same
    // field.
    enum : int { kTop = -1, kBottom = -2 };
    struct ZCase {
        const char* name;
        int moved;   // index into {a, b, c}
        int behind;  // index, kTop or kBottom
        ULONG fl;
        // The start is {2, 1, 0}. Putting 0 on top gives {0, 2, 1}; putting 2 behind 1 gives {1,
        // 2, 0}. A window sent behind itself, or behind the one already above it, stays where it
        // is.
        std::vector<int> order;  // top to bottom, as indexes
    };
    // a, b and c are made in that order, each on top: c, b, a from the top.
    const std::vector<ZCase> cases = {
        {"bottom one to the top", 0, kTop, SWP_ZORDER, {0, 2, 1}},
        {"top one to the bottom", 2, kBottom, SWP_ZORDER, {1, 0, 2}},
        {"bottom one to the bottom", 0, kBottom, SWP_ZORDER, {2, 1, 0}},
        {"top one behind the middle one", 2, 1, SWP_ZORDER, {1, 2, 0}},
        {"bottom one behind the top one", 0, 2, SWP_ZORDER, {2, 0, 1}},
        {"behind the one above it", 1, 2, SWP_ZORDER, {2, 1, 0}},
        {"behind itself", 1, 1, SWP_ZORDER, {2, 1, 0}},
        {"without SWP_ZORDER", 0, kTop, SWP_MOVE | SWP_NOADJUST, {2, 1, 0}},
    };
    for (const ZCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND parent = make(HWND_DESKTOP, 0, 0, 300, 300);
        // The elements of a braced list are evaluated from left to right, so these windows are
        // made in index order and kids[2] ends up on top. As arguments of an ordinary function
        // call their order would not be fixed.
        const std::vector<HWND> kids = {make(parent, 0, 0, 50, 50), make(parent, 10, 10, 50, 50),
                                        make(parent, 20, 20, 50, 50)};
        // Only HWND_TOP and HWND_BOTTOM are special values; otherwise the sibling's handle is
        // passed and the moved window lands directly below it.
        const HWND behind = c.behind == kTop ? HWND_TOP : c.behind == kBottom ? HWND_BOTTOM : kids[c.behind];
        EXPECT_TRUE(WinSetWindowPos(kids[c.moved], behind, 0, 0, 0, 0, c.fl));
        std::vector<HWND> expected;
        for (const int i : c.order) expected.push_back(kids[i]);
        EXPECT_EQ(top_to_bottom(parent), expected);
        // The walk from the bottom must be the exact reverse. A reordering that mended the links
        // in one direction only would pass the check above and fail here.
        EXPECT_EQ(bottom_to_top(parent), std::vector<HWND>(expected.rbegin(), expected.rend()));
        // Each window's SWP names the sibling above it.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SWP swp{};
            ASSERT_TRUE(WinQueryWindowPos(expected[i], &swp));
            // The topmost window has no sibling above it and reports HWND_TOP, so the value can be
            // handed back to WinSetWindowPos to get the same order.
            EXPECT_EQ(swp.hwndInsertBehind, i == 0 ? HWND_TOP : expected[i - 1]);
        }
        WinDestroyWindow(parent);
    }
}

// ---- Queries ----

TEST_F(Geometry, QueryWindowPosAndRect) {
    const HWND parent = make(HWND_DESKTOP, 100, 100, 300, 300);
    const HWND hwnd = make(parent, 10, 20, 30, 40, 0);
    // A negative x is an ordinary place: the window starts 5 pixels left of its parent's edge and
    // the value must come back with its sign.
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, -5, 7, 60, 70, SWP_MOVE | SWP_SIZE | SWP_NOADJUST));

    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
    EXPECT_EQ(swp.hwnd, hwnd);
    EXPECT_EQ((Placement{swp.x, swp.y, swp.cx, swp.cy}), (Placement{-5, 7, 60, 70}));
    // The flags of a query describe the present state, not the last request. The window was made
    // without WS_VISIBLE and nothing ever hid it, yet it reports SWP_HIDE.
    EXPECT_EQ(swp.fl & (SWP_SHOW | SWP_HIDE), SWP_HIDE);
    ASSERT_TRUE(WinShowWindow(hwnd, TRUE));
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
    EXPECT_EQ(swp.fl & (SWP_SHOW | SWP_HIDE), SWP_SHOW);

    // Filled with four different non-zero values, so that an edge the query failed to write would
    // show, including the two that should become 0.
    RECTL rect{1, 2, 3, 4};
    ASSERT_TRUE(WinQueryWindowRect(hwnd, &rect));
    // The rectangle is in the window's own coordinates: it starts at (0, 0) although the window
    // lies at (-5, 7), and its right and top edges equal the size.
    EXPECT_EQ((Placement{rect.xLeft, rect.yBottom, rect.xRight, rect.yTop}), (Placement{0, 0, 60, 70}));

    // Bad handles and missing records fail and touch nothing.
    swp = SWP{};
    EXPECT_FALSE(WinQueryWindowPos(kBogus, &swp));
    // The SWP was zeroed just before the failing call, so a null handle here means that the call
    // wrote nothing. In the same way rect keeps the 60 from the successful query.
    EXPECT_EQ(swp.hwnd, NULLHANDLE);
    EXPECT_FALSE(WinQueryWindowPos(hwnd, nullptr));
    EXPECT_FALSE(WinQueryWindowRect(kBogus, &rect));
    EXPECT_EQ(rect.xRight, 60);
    EXPECT_FALSE(WinQueryWindowRect(hwnd, nullptr));
    EXPECT_FALSE(WinSetWindowPos(kBogus, NULLHANDLE, 0, 0, 1, 1, SWP_SIZE));
}

TEST_F(Geometry, ScreenIsTheDesktopsSize) {
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
    RECTL desktop{};
    ASSERT_TRUE(WinQueryWindowRect(HWND_DESKTOP, &desktop));
    // The system values and the desktop's rectangle are two routes to the same size. Maximised
    // windows and hit tests at the screen's edge are checked against one or the other, so they
    // must agree.
    EXPECT_EQ(desktop.xRight, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    EXPECT_EQ(desktop.yTop, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
}

// ---- Visibility and the enabled state ----

TEST_F(Geometry, VisibleOnlyWhenTheWindowAndEveryAncestorAreShown) {
    const HWND parent = make(HWND_DESKTOP, 0, 0, 300, 300);
    const HWND child = make(parent, 0, 0, 50, 50);
    const HWND hidden_child = make(parent, 0, 0, 50, 50, 0);
    // Has WS_VISIBLE from make()'s default, yet is not visible, because it hangs below HWND_OBJECT
    // and not below the desktop.
    const HWND object = make(HWND_OBJECT, 0, 0, 50, 50);
    EXPECT_TRUE(WinIsWindowVisible(HWND_DESKTOP));
    EXPECT_TRUE(WinIsWindowVisible(child));
    EXPECT_FALSE(WinIsWindowVisible(hidden_child));
    EXPECT_FALSE(WinIsWindowVisible(object));

    forget();
    EXPECT_TRUE(WinShowWindow(parent, FALSE));
    // Only the parent is told. The child drops out of sight with it, but its own state has not
    // changed and it gets no WM_SHOW.
    EXPECT_EQ(g_notes, (std::vector<Note>{{parent, WM_SHOW, FALSE, 0}}));
    EXPECT_FALSE(WinIsWindowVisible(parent));
    EXPECT_FALSE(WinIsWindowVisible(child));
    EXPECT_NE(style_of(child) & WS_VISIBLE, 0u);  // the child's own flag stays

    forget();
    EXPECT_TRUE(WinShowWindow(parent, FALSE));  // no change, no message
    EXPECT_EQ(g_notes, std::vector<Note>{});

    EXPECT_TRUE(WinShowWindow(parent, TRUE));
    EXPECT_EQ(g_notes, (std::vector<Note>{{parent, WM_SHOW, TRUE, 0}}));
    EXPECT_TRUE(WinIsWindowVisible(child));
    // Showing the parent brings back the child that kept its WS_VISIBLE flag and not the one made
    // without it.
    EXPECT_FALSE(WinIsWindowVisible(hidden_child));

    EXPECT_FALSE(WinIsWindowVisible(kBogus));
    EXPECT_FALSE(WinShowWindow(kBogus, TRUE));
}

TEST_F(Geometry, EnableWindowTellsTheWindowOfEachChange) {
    const HWND hwnd = make(HWND_DESKTOP, 0, 0, 50, 50);
    EXPECT_TRUE(WinIsWindowEnabled(hwnd));
    struct Step {
        BOOL enable;
        std::vector<Note> notes;  // hwnd 0 stands for the window
    };
    // The steps run in order on one window that starts enabled. Each value is set twice, and the
    // second call must succeed without sending WM_ENABLE, as nothing changes.
    const std::vector<Step> steps = {
        {FALSE, {{0, WM_ENABLE, FALSE, 0}}},
        {FALSE, {}},
        {TRUE, {{0, WM_ENABLE, TRUE, 0}}},
        {TRUE, {}},
    };
    for (const Step& s : steps) {
        forget();
        EXPECT_TRUE(WinEnableWindow(hwnd, s.enable));
        std::vector<Note> expected = s.notes;
        for (Note& n : expected) n.hwnd = hwnd;
        EXPECT_EQ(g_notes, expected);
        EXPECT_EQ(WinIsWindowEnabled(hwnd), s.enable);
        // The style bit has the opposite sense: WS_DISABLED is set exactly when the window is not
        // enabled.
        EXPECT_EQ((style_of(hwnd) & WS_DISABLED) == 0, s.enable == TRUE);
    }
    EXPECT_FALSE(WinEnableWindow(kBogus, TRUE));
    EXPECT_FALSE(WinIsWindowEnabled(kBogus));
}

// ---- Points ----

TEST_F(Geometry, MapWindowPointsBetweenNestedWindowsAndTheDesktop) {
    // Adding the places up gives the origins on the desktop: top (100, 200), child (110, 220),
    // grandchild (113, 224), sibling (350, 230). The expected values follow from these: (0, 0) in
    // the grandchild is (113 - 350, 224 - 230) = (-237, -6) in the sibling.
    const HWND top = make(HWND_DESKTOP, 100, 200, 400, 300);
    const HWND child = make(top, 10, 20, 200, 200);
    const HWND grandchild = make(child, 3, 4, 50, 50);
    const HWND sibling = make(top, 250, 30, 100, 100);
    struct MapCase {
        const char* name;
        HWND from, to;
        POINTL in, out;
    };
    const std::vector<MapCase> cases = {
        {"grandchild to desktop", grandchild, HWND_DESKTOP, {1, 1}, {114, 225}},
        {"desktop to grandchild", HWND_DESKTOP, grandchild, {114, 225}, {1, 1}},
        {"child to its parent", child, top, {0, 0}, {10, 20}},
        {"grandchild to a sibling of its parent", grandchild, sibling, {0, 0}, {-237, -6}},
        {"to itself", child, child, {7, 8}, {7, 8}},
        {"outside the window", child, HWND_DESKTOP, {-20, 500}, {90, 720}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every point of the array is mapped.
        POINTL points[2] = {c.in, {c.in.x + 1, c.in.y - 1}};
        ASSERT_TRUE(WinMapWindowPoints(c.from, c.to, points, 2));
        EXPECT_EQ(points[0].x, c.out.x);
        EXPECT_EQ(points[0].y, c.out.y);
        EXPECT_EQ(points[1].x, c.out.x + 1);
        EXPECT_EQ(points[1].y, c.out.y - 1);
    }
    POINTL point{5, 6};
    EXPECT_FALSE(WinMapWindowPoints(kBogus, HWND_DESKTOP, &point, 1));
    EXPECT_FALSE(WinMapWindowPoints(child, kBogus, &point, 1));
    // With either handle bad, the point keeps its values; a half-finished mapping, from one window
    // up to the desktop, would show here.
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(point.y, 6);
}

TEST_F(Geometry, WindowFromPointFindsTheTopmostVisibleWindow) {
    // In the top-level window's coordinates: `lower` at 10..210 x 10..160 with `deep` at
    // 15..35 x 15..35 inside it; `upper` above it at 100..300 x 50..200, overlapping it in
    // 100..210 x 50..160; `hidden` above both at 150..250 x 100..200.
    const HWND top = make(HWND_DESKTOP, 100, 100, 400, 300);
    const HWND lower = make(top, 10, 10, 200, 150, WS_VISIBLE | WS_DISABLED);  // disabled ones count
    const HWND deep = make(lower, 5, 5, 20, 20);
    const HWND upper = make(top, 100, 50, 200, 150);
    const HWND hidden = make(top, 150, 100, 100, 100, 0);
    // Another top-level window over part of the first: 480..580 x 100..200 on the desktop.
    const HWND other = make(HWND_DESKTOP, 480, 100, 100, 100);
    // The hidden window matters only by being there: it is the topmost at (160, 110). If it had
    // not been made, the first two cases would pass without testing anything.
    ASSERT_NE(hidden, NULLHANDLE);

    struct PointCase {
        const char* name;
        HWND from;
        POINTL point;
        // TRUE goes down to the deepest window under the point, FALSE stops at the immediate
        // children of `from`. At (20, 20) in top this is the difference between deep and lower.
        BOOL children;
        HWND expected;
    };
    // A window owns its left and bottom edges but not its right and top ones: top is 400 x 300, so
    // (399, 299) is inside while x = 400 or y = 300 is not. Points outside `from` give NULLHANDLE,
    // points inside with no child there give `from` itself. Desktop point (120, 120) is (20, 20)
    // in top and (10, 10) in lower, hence deep.
    const std::vector<PointCase> cases = {
        {"overlap, under a hidden window", top, {160, 110}, TRUE, upper},
        {"overlap, immediate children only", top, {160, 110}, FALSE, upper},
        {"lower sibling alone", top, {50, 100}, TRUE, lower},
        {"deepest child", top, {20, 20}, TRUE, deep},
        {"immediate child over a deeper one", top, {20, 20}, FALSE, lower},
        {"no child there", top, {350, 250}, TRUE, top},
        {"left of the window", top, {-1, 5}, TRUE, NULLHANDLE},
        {"right edge is outside", top, {400, 5}, TRUE, NULLHANDLE},
        {"top edge is outside", top, {5, 300}, TRUE, NULLHANDLE},
        {"last pixel inside", top, {399, 299}, TRUE, top},
        {"desktop, deepest", HWND_DESKTOP, {120, 120}, TRUE, deep},
        {"desktop, top-level only", HWND_DESKTOP, {120, 120}, FALSE, top},
        {"desktop, the later top-level window above", HWND_DESKTOP, {490, 150}, TRUE, other},
        {"desktop, no window there", HWND_DESKTOP, {900, 700}, TRUE, HWND_DESKTOP},
        {"desktop, off the screen", HWND_DESKTOP, {1024, 10}, TRUE, NULLHANDLE},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The call takes a pointer, so it gets a copy, which is then compared with the untouched
        // table entry.
        POINTL point = c.point;
        EXPECT_EQ(WinWindowFromPoint(c.from, &point, c.children), c.expected);
        EXPECT_EQ(point.x, c.point.x);  // the point is not changed
        EXPECT_EQ(point.y, c.point.y);
    }

    // Hiding the upper windows lets the point through to what is below them.
    ASSERT_TRUE(WinShowWindow(upper, FALSE));
    ASSERT_TRUE(WinShowWindow(other, FALSE));
    POINTL in_overlap{160, 110};
    EXPECT_EQ(WinWindowFromPoint(top, &in_overlap, TRUE), lower);
    POINTL on_desktop{490, 150};
    // Desktop point (490, 150) is (390, 50) in top, to the right of all its children, so the
    // search ends at top itself.
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &on_desktop, TRUE), top);
    EXPECT_EQ(WinWindowFromPoint(kBogus, &on_desktop, TRUE), NULLHANDLE);
    EXPECT_EQ(WinWindowFromPoint(top, nullptr, TRUE), NULLHANDLE);
}

// ---- Places and sizes near the limits of a LONG ----

// The platform keeps a position within -kMost..kMost and a size within 0..kMost, so that a
// position plus a size, or one position less another, still fits a LONG.
constexpr LONG kMost = (LONG{1} << 30) - 1;
// kMost is 1,073,741,823, so twice that is 2,147,483,646, one less than kLongMax. Three times it
// no longer fits, which the mapping test further down makes use of.
constexpr LONG kLongMax = std::numeric_limits<LONG>::max();
constexpr LONG kLongMin = std::numeric_limits<LONG>::min();

// Every case is tried on a top-level window and on a child of one, made with the place and size
// and moved there from a normal place; each is then invalidated, painted, composed, hit and
// mapped (the sanitizer build catches any sum that overflows on the way).
TEST_F(Geometry, PlacesAndSizesNearTheLimitsAreClampedAndNeverOverflow) {
    struct FarCase {
        const char* name;
        LONG x, y, cx, cy;
        // Each of the four numbers is limited by itself: x = kLongMax - 10 becomes kMost while 5,
        // 100 and 100 stay as they are. A negative size becomes 0.
        Placement kept;
        // A window at -kMost that is kMost wide ends at 0, and since its right edge is outside it,
        // it misses the origin. Starting one further right, at -kMost + 1, it ends at 1 and covers
        // the origin by a single pixel.
        bool covers_origin;  // of its parent
    };
    const FarCase cases[] = {
        {"the largest LONGs", kLongMax, kLongMax, kLongMax, kLongMax, {kMost, kMost, kMost, kMost}, false},
        {"the smallest LONGs", kLongMin, kLongMin, kLongMin, kLongMin, {-kMost, -kMost, 0, 0}, false},
        {"far left and down, widest",
         kLongMin,
         kLongMin,
         kLongMax,
         kLongMax,
         {-kMost, -kMost, kMost, kMost},
         false},
        {"from the origin, widest", 0, 0, kLongMax, kLongMax, {0, 0, kMost, kMost}, true},
        {"a place and a size that add up past a LONG",
         kLongMax - 10,
         5,
         100,
         100,
         {kMost, 5, 100, 100},
         false},
        {"at the bounds", -kMost + 1, -kMost + 1, kMost, kMost, {-kMost + 1, -kMost + 1, kMost, kMost}, true},
        {"just past the bounds", kMost + 1, -kMost - 1, kMost + 1, 7, {kMost, -kMost, kMost, 7}, false},
    };
    // The widest rectangle a RECTL can hold. Its width alone is more than a LONG, so invalidating
    // has to cut it down to the window without first subtracting its edges.
    RECTL everything{kLongMin, kLongMin, kLongMax, kLongMax};
    for (const FarCase& c : cases) {
        for (const bool top_level : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (top_level ? ", top-level" : ", child"));
            const HWND parent = top_level ? HWND_DESKTOP : make(HWND_DESKTOP, 100, 100, 300, 300);
            const HWND made = make(parent, c.x, c.y, c.cx, c.cy);
            EXPECT_EQ(placement_of(made), c.kept) << "made";
            // Made after `made`, so it lies above it. Both end up at the same place, and the hit
            // test below must find this one.
            const HWND moved = make(parent, 10, 20, 30, 40);
            // Gives the moved window a child, so painting and hit testing also add an offset to
            // the extreme one. At (5, 5) it leaves its parent's origin free, so the hit at the
            // origin is not the child.
            make(moved, 5, 5, 10, 10);
            ASSERT_TRUE(WinSetWindowPos(moved, NULLHANDLE, c.x, c.y, c.cx, c.cy, SWP_MOVE | SWP_SIZE));
            EXPECT_EQ(placement_of(moved), c.kept) << "moved";

            EXPECT_TRUE(WinInvalidateRect(moved, &everything, TRUE));
            if (!top_level) {
                EXPECT_TRUE(WinInvalidateRect(parent, &everything, TRUE));
            }
            // Painting comes first and composing second, so that the flush works on what the
            // windows have just drawn.
            pump();
            Compositor::instance().flush();
            POINTL origin{0, 0};
            // Turns the parent's origin into a desktop point: it stays (0, 0) for the desktop
            // itself and becomes (100, 100) for the child cases.
            WinMapWindowPoints(parent, HWND_DESKTOP, &origin, 1);
            EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &origin, TRUE) == moved, c.covers_origin);
            // The moved window's origin, mapped to its parent, must be its kept position. This
            // checks mapping against the clamped numbers and not against those asked for.
            POINTL corner{0, 0};
            ASSERT_TRUE(WinMapWindowPoints(moved, parent, &corner, 1));
            EXPECT_EQ(corner.x, c.kept.x);
            EXPECT_EQ(corner.y, c.kept.y);
            EXPECT_TRUE(WinDestroyWindow(made));
            EXPECT_TRUE(WinDestroyWindow(moved));
            if (!top_level) {
                EXPECT_TRUE(WinDestroyWindow(parent));
            }
            // Runs paint and composition again with the windows gone, so that uncovering such
            // far-reaching areas is also exercised before the next case.
            pump();
            Compositor::instance().flush();
        }
    }
}

// A window with restore words is at most the maximum tracking size; a place further out than
// the words hold comes back as the nearest they do.
TEST_F(Geometry, RestoreWordsHoldTheNearestPlaceAndTheLargestSize) {
    // Both axes must share one limit, because the expected sizes below use `most` for width and
    // height alike.
    const LONG most = WinQuerySysValue(HWND_DESKTOP, SV_CXMAXTRACK);
    ASSERT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYMAXTRACK), most);
    const HWND hwnd = make(HWND_DESKTOP, 100'000, -100'000, kLongMax, 70'000, WS_VISIBLE, kFrameLike);
    // The size is limited as soon as the window is made, but the place is not: 100,000 is well
    // within kMost and is kept until it has to pass through the 16-bit restore words.
    EXPECT_EQ(placement_of(hwnd), (Placement{100'000, -100'000, most, most}));
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE));
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
    // Maximising stored the place in signed 16-bit words, so 100,000 comes back as 32,767 and
    // -100,000 as -32,768. Plain truncation would instead give -31,072 and 31,072, throwing the
    // window to the opposite side.
    EXPECT_EQ(placement_of(hwnd), (Placement{32'767, -32'768, most, most}));
}

// Windows placed far out, one in another: their offsets add up past a LONG, and points mapped
// between them are worked out exactly where the result fits and saturate where it does not.
TEST_F(Geometry, MappingPointsBetweenFarWindowsSaturates) {
    // Each window adds kMost to x and takes kMost from y. From the grandchild that makes 2 * kMost
    // to top, which still fits a LONG, and 3 * kMost = 3,221,225,469 to the desktop, which does
    // not and becomes kLongMax.
    const HWND top = make(HWND_DESKTOP, kMost, -kMost, 100, 100);
    const HWND child = make(top, kMost, -kMost, 100, 100);
    const HWND grandchild = make(child, kMost, -kMost, 100, 100);
    struct MapCase {
        const char* name;
        HWND from, to;
        POINTL in, out;
    };
    // Saturation applies to the final result only. Moving kLongMax further right stays at
    // kLongMax, but kLongMin moved right by kMost is an exact kLongMin + kMost. Each axis is
    // worked out by itself, and the y values mirror x so that both limits are reached in one case.
    const MapCase cases[] = {
        {"grandchild to its parent", grandchild, child, {1, 2}, {kMost + 1, -kMost + 2}},
        {"grandchild to the top-level window", grandchild, top, {0, 0}, {2 * kMost, -2 * kMost}},
        {"grandchild to the desktop, past a LONG", grandchild, HWND_DESKTOP, {0, 0}, {kLongMax, kLongMin}},
        {"desktop to the grandchild, past a LONG", HWND_DESKTOP, grandchild, {0, 0}, {kLongMin, kLongMax}},
        {"the largest point, moved further", top, HWND_DESKTOP, {kLongMax, kLongMin}, {kLongMax, kLongMin}},
        {"the largest point, moved back",
         top,
         HWND_DESKTOP,
         {kLongMin, kLongMax},
         {kLongMin + kMost, kLongMax - kMost}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        POINTL point = c.in;
        ASSERT_TRUE(WinMapWindowPoints(c.from, c.to, &point, 1));
        EXPECT_EQ(point.x, c.out.x);
        EXPECT_EQ(point.y, c.out.y);
    }
}

}  // namespace
