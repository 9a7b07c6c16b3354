// Painting: when WM_PAINT comes and what it covers, sync-paint windows, clipping of siblings and
// children checked in the composed screen's pixels, top-level windows uncovered without a
// repaint, moved children, and a screenshot of a small window tree.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/compositor.h"
#include "gfx/colors.h"
#include "support/platform_fixture.h"
#include "support/ui_thread.h"

namespace {

using namespace std::chrono_literals;
using pm::core::Clock;
using pm::core::Compositor;
using test_support::PlatformTest;
using test_support::UiThread;

// Both class names lead to painting_proc; only the second is registered with CS_SYNCPAINT, so a
// test picks the way of painting by the class name it passes to make().
constexpr PCSZ kPainted = "Painting.Painted";
constexpr PCSZ kSyncPainted = "Painting.SyncPainted";
constexpr ULONG kU1 = WM_USER + 1;

// Fill colours, RGB (above 15, so never taken for indexes), apart from each other and from the
// desktop's background.
constexpr LONG kParentRgb = 0xD0D0D0;
constexpr LONG kRed = 0xC00000;
constexpr LONG kBlue = 0x0000C0;

// A rectangle with the lower-left corner inside and the upper-right corner outside, so {10, 10,
// 20, 20} holds pixels 10 to 19 each way. Unlike RECTL it can be compared with == and printed by a
// failing check.
struct Rect {
    LONG x0, y0, x1, y1;
    bool operator==(const Rect&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Rect; otherwise a failed comparison prints raw bytes.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

// y grows upwards here, so yBottom is the smaller value and becomes y0.
Rect rect_of(const RECTL& r) { return {r.xLeft, r.yBottom, r.xRight, r.yTop}; }

// One WM_PAINT the painting procedure ran: the window and WinBeginPaint's update rectangle.
struct Paint {
    HWND hwnd;
    Rect update;
};

// How each window draws itself, given a presentation space from WinBeginPaint and its rectangle.
using Drawer = std::function<void(HPS, RECTL)>;
// Keyed by window handle. Tests replace an entry in mid-test, after the first painting, so that
// the new colour shows exactly which pixels were drawn again.
std::map<HWND, Drawer> g_drawers;
// It has to be a global because WM_CREATE arrives inside WinCreateWindow, before make() has a
// handle to file the drawer under.
Drawer g_next_drawer;  // the drawer of the window being made, taken in WM_CREATE
// In the order the paints finished. Tests clear it once the first painting is over, so that it
// holds only what their own action caused.
std::vector<Paint> g_paints;

// The colour is captured by value, so the drawer may outlive the call. A failed fill is reported
// as a non-fatal failure from inside the window procedure.
Drawer fill_with(LONG color) {
    return [color](HPS hps, RECTL all) { EXPECT_TRUE(WinFillRect(hps, &all, color)); };
}

// Paints the whole window through WinBeginPaint: what is drawn outside the area that waited
// must be clipped away.
MRESULT painting_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The exchange empties the global, so a drawer belongs to one window only. WM_CREATE then
    // still goes on to WinDefWindowProc through the next line.
    if (msg == WM_CREATE) g_drawers[hwnd] = std::exchange(g_next_drawer, nullptr);
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    RECTL update{};
    // WinBeginPaint both reports the waiting area in update and marks it as painted; without it
    // WM_PAINT would stay due and paint_all() would run into its limit.
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
    EXPECT_NE(hps, NULLHANDLE);
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    // The drawer gets the whole window rectangle and not update, which leaves all the limiting to
    // the presentation space. find() is used so that a window without an entry draws nothing and
    // gains no entry.
    if (const auto drawer = g_drawers.find(hwnd); drawer != g_drawers.end()) drawer->second(hps, all);
    EXPECT_TRUE(WinEndPaint(hps));
    // Recorded after WinEndPaint, with update as WinBeginPaint gave it: in the window's own
    // coordinates, not the desktop's.
    g_paints.push_back({hwnd, rect_of(update)});
    return nullptr;
}

// The composed screen's pixel at a point of the desktop (origin lower-left), 0xRRGGBB.
ULONG screen_pixel(LONG x, LONG y) {
    // This reads what was composed last, so callers run compose() after painting. The point must
    // lie on the screen, as neither x nor y is checked.
    cairo_surface_t* screen = Compositor::instance().screen();
    // Cairo requires a flush before the pixels of an image surface are read directly; drawing
    // still pending could be missed otherwise.
    cairo_surface_flush(screen);
    // Image rows run from the top and desktop y from the bottom: on a screen 768 high, y = 0 is
    // row 767 and y = 767 is row 0.
    const int row = static_cast<int>(Compositor::instance().height() - 1 - y);
    const unsigned char* data =
        cairo_image_surface_get_data(screen) + row * cairo_image_surface_get_stride(screen);
    // Each pixel is a native-endian 32-bit word; the mask drops the top byte, which is no part of
    // the colour, so results compare directly with 0xRRGGBB constants.
    return reinterpret_cast<const std::uint32_t*>(data)[x] & 0xFFFFFFu;
}

// SYSCLR_BACKGROUND is a colour index, so it has to be turned into RGB before it can be compared
// with a screen pixel.
const ULONG kDesktopRgb = pm::gfx::rgb_of(SYSCLR_BACKGROUND);

// Most tests here follow one path: make() windows, paint_all() to get the first painting out of
// the way, clear g_paints, act, then paint_all(), compose() and read pixels. Skipping the first
// paint_all() would mix the creation paint into the result.
class Painting : public PlatformTest {
  protected:
    void SetUp() override {
        // A fatal failure in the base only leaves the base's function; the wrapper makes this one
        // stop too, before hab is used.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, kPainted, painting_proc, 0, 0));
        ASSERT_TRUE(WinRegisterClass(hab, kSyncPainted, painting_proc, CS_SYNCPAINT, 0));
        g_drawers.clear();
        g_next_drawer = nullptr;
        g_paints.clear();
    }
    void TearDown() override {
        PlatformTest::TearDown();
        // This has to follow the base's TearDown(); composed any earlier, the screen would still
        // show this test's windows.
        compose();  // the screen as the next test expects it: no window of this one left
        g_drawers.clear();
        g_paints.clear();
    }

    // Each window goes to the top of its siblings, so of two overlapping ones the later made
    // covers the earlier; the overlap tests rely on this. A failed creation is reported here, yet
    // the null handle is still returned, and the test runs on.
    HWND make(HWND parent, LONG x, LONG y, LONG cx, LONG cy, Drawer drawer, ULONG style = WS_VISIBLE,
              PCSZ cls = kPainted) {
        // This has to come before WinCreateWindow, which sends the WM_CREATE that takes the
        // drawer.
        g_next_drawer = std::move(drawer);
        const HWND hwnd = track(
            WinCreateWindow(parent, cls, "", style, x, y, cx, cy, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr));
        EXPECT_NE(hwnd, NULLHANDLE);
        return hwnd;
    }

    // The window of the next WM_PAINT due for filter (a window or its descendants; NULLHANDLE for
    // all), left in place; NULLHANDLE when none is due.
    HWND due_paint(HWND filter = NULLHANDLE) {
        QMSG qmsg{};
        // With WM_PAINT as both ends of the message range, other waiting messages are passed over,
        // and PM_NOREMOVE lets a test ask repeatedly without changing the answer.
        return WinPeekMsg(hab, &qmsg, filter, WM_PAINT, WM_PAINT, PM_NOREMOVE) ? qmsg.hwnd : NULLHANDLE;
    }

    // Dispatches WM_PAINT until none is due; fails when painting never ends.
    void paint_all() {
        QMSG qmsg{};
        // Taking a WM_PAINT does not end it; only validating the window does. A window whose
        // procedure failed to validate would come back for ever, so the loop gives up after 1000
        // rounds.
        for (int i = 0; i < 1000; ++i) {
            // Finding nothing due is the successful way out. Only windows of the calling thread
            // are served, so a child made by another thread is not painted here.
            if (!WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_PAINT, WM_PAINT, PM_REMOVE)) return;
            WinDispatchMsg(hab, &qmsg);
        }
        // FAIL() only leaves this function, which is why callers wrap paint_all() in
        // ASSERT_NO_FATAL_FAILURE.
        FAIL() << "WM_PAINT stays due after painting, for " << qmsg.hwnd;
    }

    static void compose() { Compositor::instance().flush(); }

    // Keeps the order and any repeats, so comparing it with a list checks at once who painted, in
    // what sequence and how often.
    std::vector<HWND> painted_windows() const {
        std::vector<HWND> windows;
        for (const Paint& p : g_paints) windows.push_back(p.hwnd);
        return windows;
    }
};

// ---- When WM_PAINT comes ----

TEST_F(Painting, PaintComesAfterPostedMessagesAndBeforeTimers) {
    const HWND hwnd = make(HWND_DESKTOP, 10, 10, 100, 100, fill_with(kRed));
    ASSERT_EQ(WinStartTimer(hab, hwnd, 1, 100), 1u);
    // Moves the test clock by the timer's full interval without sleeping. With the post below, a
    // posted message, a paint and a timer all wait together, and the order they are taken in shows
    // their priority.
    Clock::advance(100ms);
    ASSERT_TRUE(WinPostMsg(hwnd, kU1, MPVOID, MPVOID));

    QMSG qmsg{};
    ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(qmsg.msg, kU1);
    ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, ULONG{WM_PAINT});
    EXPECT_EQ(qmsg.hwnd, hwnd);
    // Taken but not painted: still due, still before the timer.
    ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(qmsg.msg, ULONG{WM_PAINT});
    // Validates without drawing, which is enough to end the WM_PAINT and let the timer through.
    ASSERT_TRUE(WinValidateRect(hwnd, nullptr, FALSE));
    ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(qmsg.msg, ULONG{WM_TIMER});
    EXPECT_TRUE(WinStopTimer(hab, hwnd, 1));
}

// Each case does one thing to a freshly made window, then asks whether its WM_PAINT is still due.
// The lambdas capture nothing and so get the anchor block as a parameter.
TEST_F(Painting, PaintStaysDueUntilTheWindowIsPainted) {
    struct DueCase {
        const char* name;
        std::function<void(HAB, HWND)> act;
        bool still_due;
    };
    const std::vector<DueCase> cases = {
        {"nothing done", [](HAB, HWND) {}, true},
        {"part validated",
         [](HAB, HWND hwnd) {
             // This covers 100 of the window's 10000 pixels, so the rest still waits.
             RECTL part{0, 0, 10, 10};
             EXPECT_TRUE(WinValidateRect(hwnd, &part, FALSE));
         },
         true},
        {"all validated", [](HAB, HWND hwnd) { EXPECT_TRUE(WinValidateRect(hwnd, nullptr, FALSE)); }, false},
        {"WinBeginPaint and WinEndPaint",
         [](HAB, HWND hwnd) { EXPECT_TRUE(WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr))); }, false},
        {"WM_PAINT dispatched",
         [](HAB own, HWND hwnd) {
             QMSG qmsg{};
             // An ASSERT inside a lambda leaves only the lambda; the check after c.act() still
             // runs.
             ASSERT_TRUE(WinGetMsg(own, &qmsg, hwnd, WM_PAINT, WM_PAINT));
             WinDispatchMsg(own, &qmsg);
         },
         false},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hwnd = make(HWND_DESKTOP, 10, 10, 100, 100, fill_with(kRed));
        // Asked without a filter, so it also shows that no window of an earlier case is waiting.
        ASSERT_EQ(due_paint(), hwnd);
        c.act(hab, hwnd);
        EXPECT_EQ(due_paint(hwnd), c.still_due ? hwnd : NULLHANDLE);
        // Needed between cases: the first two leave their window with a paint due, which would
        // otherwise turn up in the next case.
        WinDestroyWindow(hwnd);
    }
}

// WinDefWindowProc itself is the window procedure here. If it left the window unvalidated,
// paint_all() would reach its limit and fail.
TEST_F(Painting, PaintLeftToTheDefaultIsTakenAsDone) {
    ASSERT_TRUE(WinRegisterClass(hab, "Painting.Default", WinDefWindowProc, 0, 0));
    const HWND hwnd = track(WinCreateWindow(HWND_DESKTOP, "Painting.Default", "", WS_VISIBLE, 10, 10, 50, 50,
                                            NULLHANDLE, HWND_TOP, 0, nullptr, nullptr));
    ASSERT_NE(hwnd, NULLHANDLE);
    ASSERT_EQ(due_paint(), hwnd);
    ASSERT_NO_FATAL_FAILURE(paint_all());
    EXPECT_EQ(due_paint(), NULLHANDLE);
}

TEST_F(Painting, HiddenWindowsGetNoPaint) {
    // Style 0 leaves out WS_VISIBLE. The child below has it, but is still not shown while its
    // parent is hidden.
    const HWND parent = make(HWND_DESKTOP, 10, 10, 200, 200, fill_with(kParentRgb), 0);
    const HWND child = make(parent, 10, 10, 50, 50, fill_with(kRed));
    // Invalidating a hidden window succeeds, yet makes nothing due.
    ASSERT_TRUE(WinInvalidateRect(parent, nullptr, TRUE));
    ASSERT_TRUE(WinInvalidateRect(child, nullptr, FALSE));
    EXPECT_EQ(due_paint(), NULLHANDLE);

    ASSERT_TRUE(WinShowWindow(parent, TRUE));
    // Filtering on the parent takes in its descendants too, and the parent's own paint comes
    // first; the child's has to be asked for separately.
    EXPECT_EQ(due_paint(parent), parent);
    EXPECT_EQ(due_paint(child), child);

    // Hiding forgets what waited, for the whole tree.
    ASSERT_TRUE(WinShowWindow(parent, FALSE));
    EXPECT_EQ(due_paint(), NULLHANDLE);
    // The child was never hidden itself; its hidden parent alone keeps this from making a paint
    // due.
    ASSERT_TRUE(WinInvalidateRect(child, nullptr, FALSE));
    EXPECT_EQ(due_paint(), NULLHANDLE);
}

TEST_F(Painting, ParentsPaintBeforeChildren) {
    const HWND parent = make(HWND_DESKTOP, 10, 10, 200, 200, fill_with(kParentRgb));
    const HWND child = make(parent, 10, 10, 50, 50, fill_with(kRed));
    const HWND grandchild = make(child, 10, 10, 20, 20, fill_with(kBlue));
    ASSERT_NO_FATAL_FAILURE(paint_all());
    // Drops the creation paints, so the list checked below holds only the three invalidations.
    g_paints.clear();

    // The youngest waits longest, yet its ancestors go first.
    ASSERT_TRUE(WinInvalidateRect(grandchild, nullptr, FALSE));
    ASSERT_TRUE(WinInvalidateRect(child, nullptr, FALSE));
    ASSERT_TRUE(WinInvalidateRect(parent, nullptr, FALSE));
    ASSERT_NO_FATAL_FAILURE(paint_all());
    // The list must match exactly, so each window also paints only once, though an unclipped
    // parent's invalid area reaches into its children as well.
    EXPECT_EQ(painted_windows(), (std::vector<HWND>{parent, child, grandchild}));
}

TEST_F(Painting, LoopFilteredOnAChildGetsItsPaintWhileTheParentWaits) {
    const HWND parent = make(HWND_DESKTOP, 10, 10, 200, 200, fill_with(kParentRgb));
    const HWND child = make(parent, 10, 10, 50, 50, fill_with(kRed));
    ASSERT_EQ(due_paint(), parent);
    QMSG qmsg{};
    // The filter leaves the parent out, so the parent-first order cannot hold the child's paint
    // back.
    ASSERT_TRUE(WinPeekMsg(hab, &qmsg, child, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(qmsg.hwnd, child);
    WinDispatchMsg(hab, &qmsg);
    EXPECT_EQ(due_paint(child), NULLHANDLE);
    EXPECT_EQ(due_paint(), parent);
}

// The child's thread paints it once the parent's thread has painted the parent.
std::atomic<bool> g_other_thread_painted{false};

// Touches only the atomic flag: g_drawers and g_paints have no lock, and this procedure runs on
// the other thread.
MRESULT other_thread_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr));
    g_other_thread_painted = true;
    return nullptr;
}

TEST_F(Painting, ChildOfAnotherThreadIsPaintedOnceItsParentIs) {
    constexpr PCSZ kOtherThread = "Painting.OtherThread";
    ASSERT_TRUE(WinRegisterClass(hab, kOtherThread, other_thread_proc, 0, 0));
    // The flag is a global and keeps its value if the test runs again in the same process.
    g_other_thread_painted = false;
    const HWND parent = make(HWND_DESKTOP, 10, 10, 200, 200, fill_with(kParentRgb));
    UiThread other(kOtherThread, parent);
    ASSERT_NE(other.hwnd, NULLHANDLE);
    ASSERT_EQ(due_paint(), parent);
    ASSERT_TRUE(WinShowWindow(other.hwnd, TRUE));  // the child waits now, behind its parent
    // Paints the parent on this thread only; the child's WM_PAINT is left to the loop of its own
    // thread, hence the wait below.
    ASSERT_NO_FATAL_FAILURE(paint_all());
    // Real time, not the test clock, because another thread has to get its turn. The limit turns a
    // paint that never comes into a failed check instead of a hang.
    const auto give_up = std::chrono::steady_clock::now() + 5s;
    while (!g_other_thread_painted && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(g_other_thread_painted);
    other.stop();
}

TEST_F(Painting, AHugeTopLevelWindowPaintsWhatTheScreenShows) {
    // A gigabyte of pixels, were each to have its place in the window's surface. Whichever part
    // of it the screen shows, its bottom-left corner or, once moved down, its top, is painted.
    const HWND hwnd = make(HWND_DESKTOP, 100, 100, 16000, 16000, fill_with(kBlue));
    for (const LONG y : {LONG{100}, LONG{-15300}}) {
        SCOPED_TRACE(y);
        ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 100, y, 0, 0, SWP_MOVE));
        SWP swp{};
        ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
        EXPECT_EQ(swp.cx, 16000);
        EXPECT_EQ(swp.cy, 16000);
        ASSERT_NO_FATAL_FAILURE(paint_all());
        compose();
        // The part of the window on a screen 768 high. At y = 100 it is 100 to 768; at y = -15300
        // the window ends at -15300 + 16000 = 700, so it is 0 to 700 and the last row checked is
        // 699.
        const LONG bottom = std::max<LONG>(y, 0), top = std::min<LONG>(y + 16000, 768);
        EXPECT_EQ(screen_pixel(100, bottom), ULONG{kBlue});
        EXPECT_EQ(screen_pixel(1000, top - 1), ULONG{kBlue});
        EXPECT_NE(screen_pixel(50, bottom), ULONG{kBlue}) << "left of the window";
    }
}

// The update rectangle is the box around everything invalid, while clipping follows the invalid
// rectangles themselves. In the second case (30, 30) lies inside the box 10..60 x 10..70 but in
// neither rectangle, so it must keep its old colour.
TEST_F(Painting, BeginPaintGivesTheBoundingBoxAndClipsToWhatWaited) {
    struct UpdateCase {
        const char* name;
        std::vector<Rect> invalid;
        Rect update;
        std::vector<POINTL> repainted, kept;  // window points
    };
    // The window is 200 x 100.
    const std::vector<UpdateCase> cases = {
        {"one rectangle", {{10, 10, 20, 20}}, {10, 10, 20, 20}, {{10, 10}, {19, 19}}, {{20, 20}, {9, 15}}},
        {"two rectangles",
         {{10, 10, 20, 20}, {50, 40, 60, 70}},
         {10, 10, 60, 70},
         {{15, 15}, {55, 69}},
         {{30, 30}, {15, 50}, {60, 40}}},
        {"partly outside the window", {{190, 90, 250, 150}}, {190, 90, 200, 100}, {{199, 99}}, {{189, 89}}},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hwnd = make(HWND_DESKTOP, 300, 200, 200, 100, fill_with(kRed));
        ASSERT_NO_FATAL_FAILURE(paint_all());
        g_paints.clear();
        // The window is already red; with a blue drawer, blue marks what was repainted and red
        // what was clipped away.
        g_drawers[hwnd] = fill_with(kBlue);
        for (const Rect& r : c.invalid) {
            RECTL rect{r.x0, r.y0, r.x1, r.y1};
            ASSERT_TRUE(WinInvalidateRect(hwnd, &rect, FALSE));
        }
        ASSERT_NO_FATAL_FAILURE(paint_all());
        // Several invalid rectangles are gathered into a single WM_PAINT.
        ASSERT_EQ(g_paints.size(), 1u);
        EXPECT_EQ(g_paints[0].update, c.update);
        compose();
        for (const POINTL& p : c.repainted)
            EXPECT_EQ(screen_pixel(300 + p.x, 200 + p.y), ULONG{kBlue}) << p.x << "," << p.y;
        for (const POINTL& p : c.kept)
            EXPECT_EQ(screen_pixel(300 + p.x, 200 + p.y), ULONG{kRed}) << p.x << "," << p.y;
        WinDestroyWindow(hwnd);
    }

    // Nothing of the window waits: no WM_PAINT at all.
    const HWND hwnd = make(HWND_DESKTOP, 300, 200, 200, 100, fill_with(kRed));
    ASSERT_NO_FATAL_FAILURE(paint_all());
    // Wholly beyond the 200 x 100 window, so nothing is left of it once it is cut to the window.
    RECTL outside{300, 300, 310, 310};
    ASSERT_TRUE(WinInvalidateRect(hwnd, &outside, FALSE));
    EXPECT_EQ(due_paint(), NULLHANDLE);
}

TEST_F(Painting, SyncPaintWindowsArePaintedInsideInvalidate) {
    struct SyncCase {
        const char* name;
        PCSZ cls;
        ULONG style;
        bool sync;
    };
    const std::vector<SyncCase> cases = {
        {"CS_SYNCPAINT class", kSyncPainted, 0, true},
        {"WS_SYNCPAINT style", kPainted, WS_SYNCPAINT, true},
        {"neither", kPainted, 0, false},
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hwnd = make(HWND_DESKTOP, 10, 10, 100, 100, fill_with(kRed), WS_VISIBLE | c.style, c.cls);
        ASSERT_NO_FATAL_FAILURE(paint_all());
        g_paints.clear();
        RECTL part{5, 5, 25, 15};
        ASSERT_TRUE(WinInvalidateRect(hwnd, &part, FALSE));
        // No message has been taken since the invalidation, so a recorded paint can only have run
        // inside WinInvalidateRect itself.
        if (c.sync) {
            ASSERT_EQ(g_paints.size(), 1u);
            EXPECT_EQ(g_paints[0].update, (Rect{5, 5, 25, 15}));
            EXPECT_EQ(due_paint(), NULLHANDLE);
        } else {
            EXPECT_TRUE(g_paints.empty());
            EXPECT_EQ(due_paint(), hwnd);
        }
        WinDestroyWindow(hwnd);
    }
}

TEST_F(Painting, SyncPaintChildIsNotPaintedOverByItsParentsLaterPaint) {
    const LONG px = 100, py = 100;
    const HWND parent = make(HWND_DESKTOP, px, py, 300, 200, fill_with(kParentRgb));
    make(parent, 50, 50, 100, 60, fill_with(kRed), WS_VISIBLE, kSyncPainted);
    ASSERT_NO_FATAL_FAILURE(paint_all());
    // TRUE takes in the child. The child paints synchronously while the parent's paint waits for
    // the loop, and the parent does not clip its children, so its later fill could cover the
    // child.
    ASSERT_TRUE(WinInvalidateRect(parent, nullptr, TRUE));
    ASSERT_NO_FATAL_FAILURE(paint_all());
    compose();
    // (60, 60) lies in the child at 50..150 x 50..110, and (40, 40) below lies outside it, in the
    // parent.
    EXPECT_EQ(screen_pixel(px + 60, py + 60), ULONG{kRed});
    EXPECT_EQ(screen_pixel(px + 40, py + 40), ULONG{kParentRgb});
}

// ---- Clipping, seen in the composed screen ----

TEST_F(Painting, OverlappingSiblingsClipWhenTheyHaveClipSiblings) {
    struct SiblingCase {
        const char* name;
        ULONG lower_style;
        ULONG overlap_after_lower_repaints;
    };
    const std::vector<SiblingCase> cases = {
        {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS, kBlue},
        {"no clipping", 0, kRed},
    };
    // In the parent at (100, 100), 300 x 200: the lower child at 20..170 x 20..120, the upper at
    // 100..250 x 60..160; they overlap in 100..170 x 60..120.
    const LONG px = 100, py = 100;
    for (const SiblingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND parent = make(HWND_DESKTOP, px, py, 300, 200, fill_with(kParentRgb));
        const HWND lower = make(parent, 20, 20, 150, 100, fill_with(kRed), WS_VISIBLE | c.lower_style);
        make(parent, 100, 60, 150, 100, fill_with(kBlue), WS_VISIBLE | WS_CLIPSIBLINGS);
        ASSERT_NO_FATAL_FAILURE(paint_all());
        compose();
        EXPECT_EQ(screen_pixel(px + 130, py + 90), ULONG{kBlue});

        // Only the lower child paints now. The upper one does not follow, so without
        // WS_CLIPSIBLINGS the red stays over the blue although the blue window is higher.
        ASSERT_TRUE(WinInvalidateRect(lower, nullptr, FALSE));
        ASSERT_NO_FATAL_FAILURE(paint_all());
        compose();
        EXPECT_EQ(screen_pixel(px + 130, py + 90), c.overlap_after_lower_repaints);
        EXPECT_EQ(screen_pixel(px + 100, py + 60), c.overlap_after_lower_repaints);  // overlap's corner
        EXPECT_EQ(screen_pixel(px + 99, py + 90), ULONG{kRed});                      // just left of it
        EXPECT_EQ(screen_pixel(px + 171, py + 90), ULONG{kBlue});                    // right of the lower one
        EXPECT_EQ(screen_pixel(px + 50, py + 50), ULONG{kRed});
        EXPECT_EQ(screen_pixel(px + 200, py + 140), ULONG{kBlue});
        EXPECT_EQ(screen_pixel(px + 280, py + 30), ULONG{kParentRgb});
        WinDestroyWindow(parent);
    }
}

TEST_F(Painting, RepaintedSiblingsEndInTheirZOrder) {
    // As above, but neither child clips: the order they paint in decides the overlap.
    const LONG px = 100, py = 100;
    const HWND parent = make(HWND_DESKTOP, px, py, 300, 200, fill_with(kParentRgb));
    const HWND lower = make(parent, 20, 20, 150, 100, fill_with(kRed));
    make(parent, 100, 60, 150, 100, fill_with(kBlue));
    ASSERT_NO_FATAL_FAILURE(paint_all());

    // Both children repaint along with the parent. Since neither clips, the overlap shows whoever
    // painted last, so they must go from the bottom of the z-order to the top.
    ASSERT_TRUE(WinInvalidateRect(parent, nullptr, TRUE));
    ASSERT_NO_FATAL_FAILURE(paint_all());
    compose();
    EXPECT_EQ(screen_pixel(px + 130, py + 90), ULONG{kBlue});
    EXPECT_EQ(screen_pixel(px + 50, py + 50), ULONG{kRed});

    // With SWP_ZORDER alone the zero position and size are ignored. The raised child has to be
    // drawn again to show in the overlap.
    ASSERT_TRUE(WinSetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    ASSERT_NO_FATAL_FAILURE(paint_all());
    compose();
    EXPECT_EQ(screen_pixel(px + 130, py + 90), ULONG{kRed});
    EXPECT_EQ(screen_pixel(px + 200, py + 140), ULONG{kBlue});
}

TEST_F(Painting, ParentClipsItsChildrenWhenItHasClipChildren) {
    struct ChildCase {
        const char* name;
        ULONG parent_style;
        bool through_begin_paint;  // else through WinGetPS
    };
    const std::vector<ChildCase> cases = {
        {"WS_CLIPCHILDREN, WinBeginPaint", WS_CLIPCHILDREN, true},
        {"WS_CLIPCHILDREN, WinGetPS", WS_CLIPCHILDREN, false},
        {"no clipping, WinBeginPaint", 0, true},
        {"no clipping, WinGetPS", 0, false},
    };
    // The parent at (100, 100), 300 x 200; the child at 50..150 x 50..110 in it.
    const LONG px = 100, py = 100;
    for (const ChildCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool clips = c.parent_style & WS_CLIPCHILDREN;
        const HWND parent =
            make(HWND_DESKTOP, px, py, 300, 200, fill_with(kParentRgb), WS_VISIBLE | c.parent_style);
        const HWND child = make(parent, 50, 50, 100, 60, fill_with(kRed));
        ASSERT_NO_FATAL_FAILURE(paint_all());
        compose();
        ASSERT_EQ(screen_pixel(px + 60, py + 60), ULONG{kRed});

        // A new colour tells the parent's second drawing from its first.
        g_drawers[parent] = fill_with(kBlue);
        if (c.through_begin_paint) {
            ASSERT_TRUE(WinInvalidateRect(parent, nullptr, FALSE));
            // A parent that does not clip its children paints over them, so they wait too.
            EXPECT_EQ(due_paint(child), clips ? NULLHANDLE : child);
            // Sent straight to the procedure instead of through paint_all(), which would also
            // paint the waiting child and hide what the parent did to it.
            WinSendMsg(parent, WM_PAINT, MPVOID, MPVOID);  // the parent alone
        } else {
            // Draws at once with no invalid area involved, so only the clipping style decides
            // whether the child's pixels are hit.
            const HPS hps = WinGetPS(parent);
            ASSERT_NE(hps, NULLHANDLE);
            RECTL all{0, 0, 300, 200};
            EXPECT_TRUE(WinFillRect(hps, &all, kBlue));
            EXPECT_TRUE(WinReleasePS(hps));
        }
        compose();
        EXPECT_EQ(screen_pixel(px + 60, py + 60), clips ? ULONG{kRed} : ULONG{kBlue});
        // (149, 109) is the child's last pixel, while (150, 110) and (49, 49) lie just outside its
        // corners and must take the parent's blue.
        EXPECT_EQ(screen_pixel(px + 149, py + 109), clips ? ULONG{kRed} : ULONG{kBlue});
        EXPECT_EQ(screen_pixel(px + 150, py + 110), ULONG{kBlue});
        EXPECT_EQ(screen_pixel(px + 49, py + 49), ULONG{kBlue});
        // A child painted over by its parent's paint paints itself again; drawing through
        // WinGetPS invalidates nothing.
        ASSERT_NO_FATAL_FAILURE(paint_all());
        compose();
        // Blue remains in one case of the four: no clipping and drawn through WinGetPS. There the
        // child was covered, but nothing told it to paint again.
        EXPECT_EQ(screen_pixel(px + 60, py + 60),
                  clips || c.through_begin_paint ? ULONG{kRed} : ULONG{kBlue});
        WinDestroyWindow(parent);
    }
}

// ---- Backing surfaces and moves ----

TEST_F(Painting, UncoveredTopLevelWindowIsNotRepainted) {
    struct UncoverCase {
        const char* name;
        std::function<void(HWND lower, HWND upper)> uncover;
        bool upper_moved;
    };
    const std::vector<UncoverCase> cases = {
        {"upper one moved away",
         [](HWND, HWND upper) { EXPECT_TRUE(WinSetWindowPos(upper, NULLHANDLE, 500, 400, 0, 0, SWP_MOVE)); },
         true},
        {"upper one hidden", [](HWND, HWND upper) { EXPECT_TRUE(WinShowWindow(upper, FALSE)); }, false},
        {"upper one destroyed", [](HWND, HWND upper) { EXPECT_TRUE(WinDestroyWindow(upper)); }, false},
        {"lower one brought to the top",
         [](HWND lower, HWND) { EXPECT_TRUE(WinSetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER)); },
         false},
        {"upper one sent to the bottom",
         [](HWND, HWND upper) { EXPECT_TRUE(WinSetWindowPos(upper, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER)); },
         false},
    };
    // The lower window at 100..300 x 100..250, the upper at 150..350 x 150..300: they overlap in
    // 150..300 x 150..250.
    for (const UncoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND lower = make(HWND_DESKTOP, 100, 100, 200, 150, fill_with(kRed));
        const HWND upper = make(HWND_DESKTOP, 150, 150, 200, 150, fill_with(kBlue));
        ASSERT_NO_FATAL_FAILURE(paint_all());
        compose();
        ASSERT_EQ(screen_pixel(200, 200), ULONG{kBlue});
        g_paints.clear();

        c.uncover(lower, upper);
        EXPECT_EQ(due_paint(lower), NULLHANDLE);
        ASSERT_NO_FATAL_FAILURE(paint_all());
        // The upper window may repaint; only the lower one must not.
        for (const Paint& p : g_paints) EXPECT_NE(p.hwnd, lower);
        compose();
        EXPECT_EQ(screen_pixel(200, 200), ULONG{kRed});
        // (150, 150) and (299, 249) are the first and last pixels of the overlap; (120, 120) was
        // never covered.
        EXPECT_EQ(screen_pixel(150, 150), ULONG{kRed});
        EXPECT_EQ(screen_pixel(299, 249), ULONG{kRed});
        EXPECT_EQ(screen_pixel(120, 120), ULONG{kRed});
        if (c.upper_moved) {
            EXPECT_EQ(screen_pixel(320, 280), kDesktopRgb);  // where only the upper one was
            // The upper window, 200 x 150 and now at (500, 400), reaches up to (699, 549).
            EXPECT_EQ(screen_pixel(510, 410), ULONG{kBlue});
            EXPECT_EQ(screen_pixel(699, 549), ULONG{kBlue});
        }
        WinDestroyWindow(lower);
        // One of the cases has already destroyed the upper window.
        if (WinIsWindow(hab, upper)) WinDestroyWindow(upper);
    }
}

TEST_F(Painting, ChildMovedHiddenOrDestroyedLeavesItsParentToRepaintWhereItWas) {
    struct ChildMove {
        const char* name;
        std::function<void(HWND)> act;
        bool shown_after;
    };
    const std::vector<ChildMove> cases = {
        {"moved",
         [](HWND child) { EXPECT_TRUE(WinSetWindowPos(child, NULLHANDLE, 150, 100, 0, 0, SWP_MOVE)); }, true},
        {"hidden", [](HWND child) { EXPECT_TRUE(WinShowWindow(child, FALSE)); }, false},
        {"destroyed", [](HWND child) { EXPECT_TRUE(WinDestroyWindow(child)); }, false},
    };
    // The parent at (100, 100), 300 x 200; the child at 20..70 x 20..60, moved to 150..200 x
    // 100..140, or gone.
    const LONG px = 100, py = 100;
    for (const ChildMove& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND parent = make(HWND_DESKTOP, px, py, 300, 200, fill_with(kParentRgb));
        const HWND child = make(parent, 20, 20, 50, 40, fill_with(kRed));
        ASSERT_NO_FATAL_FAILURE(paint_all());
        compose();
        ASSERT_EQ(screen_pixel(px + 40, py + 40), ULONG{kRed});
        g_paints.clear();

        c.act(child);
        ASSERT_NO_FATAL_FAILURE(paint_all());
        const std::vector<HWND> expected =
            c.shown_after ? std::vector<HWND>{parent, child} : std::vector<HWND>{parent};
        // The exact list also fixes the order: the parent fills the place left behind before a
        // moved child draws itself.
        ASSERT_EQ(painted_windows(), expected);
        // The parent repaints just the child's old place, in its own coordinates: (20, 20) plus 50
        // x 40 gives (70, 60).
        EXPECT_EQ(g_paints[0].update, (Rect{20, 20, 70, 60}));
        if (c.shown_after) {
            // The moved child repaints whole, and its rectangle starts at (0, 0) because it is in
            // the child's coordinates.
            EXPECT_EQ(g_paints[1].update, (Rect{0, 0, 50, 40}));
        }
        compose();
        EXPECT_EQ(screen_pixel(px + 20, py + 20), ULONG{kParentRgb});
        EXPECT_EQ(screen_pixel(px + 69, py + 59), ULONG{kParentRgb});
        const ULONG at_new_place = c.shown_after ? ULONG{kRed} : ULONG{kParentRgb};
        EXPECT_EQ(screen_pixel(px + 150, py + 100), at_new_place);
        EXPECT_EQ(screen_pixel(px + 199, py + 139), at_new_place);
        EXPECT_EQ(screen_pixel(px + 200, py + 140), ULONG{kParentRgb});
        WinDestroyWindow(parent);
    }
}

TEST_F(Painting, ResizedTopLevelWindowIsRepaintedWhole) {
    const HWND hwnd = make(HWND_DESKTOP, 100, 100, 100, 100, fill_with(kRed));
    ASSERT_NO_FATAL_FAILURE(paint_all());
    g_paints.clear();
    // With SWP_SIZE alone the zero position is ignored and the lower-left corner stays at (100,
    // 100). The window then ends before 350 x 250, which makes (349, 249) its last pixel.
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 250, 150, SWP_SIZE));
    ASSERT_NO_FATAL_FAILURE(paint_all());
    ASSERT_EQ(g_paints.size(), 1u);
    // The old 100 x 100 area is included, not just the part that was added.
    EXPECT_EQ(g_paints[0].update, (Rect{0, 0, 250, 150}));
    compose();
    EXPECT_EQ(screen_pixel(100, 100), ULONG{kRed});
    EXPECT_EQ(screen_pixel(349, 249), ULONG{kRed});
    EXPECT_EQ(screen_pixel(350, 250), kDesktopRgb);
}

// ---- A screenshot of a small window tree ----

// An image read back from a PNG file; pixel() takes points of the desktop (origin lower-left).
class Png {
  public:
    // Cairo never returns null here: a file that cannot be read gives a surface in an error state,
    // which the destructor may still destroy. Check ok() before reading pixels, as such a surface
    // has no data.
    explicit Png(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(surface_); }
    // The object owns its surface; a copy would destroy it a second time.
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    ULONG pixel(LONG x, LONG y) const {
        // Flips the rows as screen_pixel() does, using the image's own height. The point must lie
        // inside the image.
        const unsigned char* row = cairo_image_surface_get_data(surface_) +
                                   (height() - 1 - y) * cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    }
    // How many pixels of the desktop rectangle [x0, x1) x [y0, y1) the test takes.
    int count(LONG x0, LONG y0, LONG x1, LONG y1, const std::function<bool(ULONG)>& test) const {
        int n = 0;
        for (LONG y = y0; y < y1; ++y) {
            for (LONG x = x0; x < x1; ++x) n += test(pixel(x, y)) ? 1 : 0;
        }
        return n;
    }

  private:
    cairo_surface_t* surface_;
};

// All three channels must be below 0x60, so a strong single colour such as 0x0000C0 is not dark.
// Tests use these ranges for text because smoothed glyph edges have no fixed colour.
bool is_dark(ULONG rgb) {
    return ((rgb >> 16) & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60;
}
bool is_light(ULONG rgb) {
    // The limit itself is excluded: 0xD0D0D0 is light, 0xC0C0C0 is not. Colours between the two
    // ranges count as neither.
    return ((rgb >> 16) & 0xFF) > 0xC0 && ((rgb >> 8) & 0xFF) > 0xC0 && (rgb & 0xFF) > 0xC0;
}

using Screenshot = Painting;

TEST_F(Screenshot, SmallWindowTreeLooksAsDrawn) {
    // A 320 x 200 pale grey window at (200, 300) with a title strip along its top, a bordered
    // white box and a line of black text, all in window coordinates below.
    const LONG wx = 200, wy = 300;
    const HWND window =
        make(HWND_DESKTOP, wx, wy, 320, 200, fill_with(CLR_PALEGRAY), WS_VISIBLE | WS_CLIPCHILDREN);
    // 178 + 22 = 200, so the strip ends exactly at the window's top edge. Like the other children
    // it is kept clear of the window's own fill by WS_CLIPCHILDREN.
    make(window, 0, 178, 320, 22, [](HPS hps, RECTL all) {
        EXPECT_TRUE(WinFillRect(hps, &all, SYSCLR_ACTIVETITLE));
        EXPECT_GT(WinDrawText(hps, -1, "Nelk", &all, SYSCLR_ACTIVETITLETEXT, SYSCLR_ACTIVETITLE,
                              DT_CENTER | DT_VCENTER),
                  0);
    });
    make(window, 20, 90, 130, 70, [](HPS hps, RECTL all) {
        EXPECT_TRUE(WinDrawBorder(hps, &all, 2, 2, CLR_BLACK, CLR_WHITE, DB_PATCOPY | DB_INTERIOR));
    });
    make(window, 20, 20, 280, 50, [](HPS hps, RECTL all) {
        EXPECT_GT(WinDrawText(hps, -1, "Hello, old desktop", &all, CLR_BLACK, CLR_PALEGRAY,
                              DT_LEFT | DT_VCENTER | DT_ERASERECT),
                  0);
    });
    ASSERT_NO_FATAL_FAILURE(paint_all());

    const std::string path = ::testing::TempDir() + "nelk_screenshot_test.png";
    ASSERT_TRUE(Compositor::instance().write_png(path.c_str()));
    const Png png(path);
    ASSERT_TRUE(png.ok());
    ASSERT_EQ(png.width(), WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    ASSERT_EQ(png.height(), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    // Takes window coordinates; png.pixel() is used directly for points outside the window.
    const auto at = [&](LONG x, LONG y) { return png.pixel(wx + x, wy + y); };
    const ULONG pale_grey = pm::gfx::rgb_of(CLR_PALEGRAY);

    EXPECT_EQ(png.pixel(100, 100), kDesktopRgb);
    EXPECT_EQ(png.pixel(wx - 1, wy), kDesktopRgb);
    EXPECT_EQ(at(0, 0), pale_grey);
    EXPECT_EQ(at(319, 177), pale_grey);
    EXPECT_EQ(png.pixel(wx + 320, wy), kDesktopRgb);

    // The title strip: dark blue at its ends, light text in its middle.
    EXPECT_EQ(at(2, 180), pm::gfx::rgb_of(SYSCLR_ACTIVETITLE));
    EXPECT_EQ(at(317, 199), pm::gfx::rgb_of(SYSCLR_ACTIVETITLE));
    EXPECT_EQ(png.pixel(wx + 5, wy + 200), kDesktopRgb);
    // The strip is 320 wide, so its text is centred on x = 160 and the range 130..190 must catch
    // some of it, while 0..100 on the next line must stay free of light pixels.
    EXPECT_GT(png.count(wx + 130, wy + 178, wx + 190, wy + 200, is_light), 0);
    EXPECT_EQ(png.count(wx, wy + 178, wx + 100, wy + 200, is_light), 0);

    // The box: two pixels of black border, white inside, grey around it.
    EXPECT_EQ(at(20, 90), 0x000000u);
    EXPECT_EQ(at(21, 91), 0x000000u);
    EXPECT_EQ(at(149, 159), 0x000000u);
    EXPECT_EQ(at(85, 91), 0x000000u);
    EXPECT_EQ(at(22, 92), 0xFFFFFFu);
    EXPECT_EQ(at(85, 125), 0xFFFFFFu);
    EXPECT_EQ(at(147, 157), 0xFFFFFFu);
    EXPECT_EQ(at(19, 89), pale_grey);
    EXPECT_EQ(at(150, 160), pale_grey);

    // The text: dark pixels at the left of its line, centred upright; nothing at the line's end.
    EXPECT_GT(png.count(wx + 20, wy + 20, wx + 120, wy + 70, is_dark), 20);
    EXPECT_EQ(png.count(wx + 240, wy + 20, wx + 300, wy + 70, is_dark), 0);
    // The lowest 7 rows of the 50-pixel line, and the top 7 on the next line, must hold no dark
    // pixel; text set against either edge instead of the middle would show up there.
    EXPECT_EQ(png.count(wx + 20, wy + 20, wx + 300, wy + 27, is_dark), 0);
    EXPECT_EQ(png.count(wx + 20, wy + 63, wx + 300, wy + 70, is_dark), 0);
    // Left of the text child, which starts at x = 20, so this is the window's own fill.
    EXPECT_EQ(at(5, 45), pale_grey);
}

}  // namespace
