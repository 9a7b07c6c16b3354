// The program's own paths on the headless display, in microseconds per operation: the main
// window's code (app/) over the resources nelk carries, on the run-time and the platform, with
// the virtual clock standing still unless a benchmark advances it.
//
//   build/bench/nelk_bench
//
// BM_StartupToFirstFrame: the program's start-up in this process, from WinInitialize to the
// compositor having composed the shown main window (queue, hooks, main window 10004 built with
// the program's client class and shown, every message and paint that follows dispatched, the
// screen composed). Tearing the program down again is not timed.
// BM_QuickHelpTick: one tick of the shown quick-help pop-up after the pointer moved on the
// control it describes: the text under the pointer looked up, the text measured, the pop-up
// moved and repainted. Moving the pointer between ticks is not timed.
// BM_QuickHelpTrackSameId: the client reporting the id it already describes.
// BM_LoadMainWindow: template 10004 built into a frame, client and six controls, then
// destroyed; the pair is timed, since every load needs its destroy.
// BM_MouseMoveEndToEnd: the pointer moved from one control of the main window to another:
// the input routed and dispatched (the controls' WM_CONTROLPOINTER to the client, quick-help
// tracking of the new id), then the screen composed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/clock.h"
#include "core/compositor.h"
#include "input/input.h"
#include "main_window.h"
#include "modal/zeq_hooks.h"
#include "modal/zeq_modal.h"
#include "nelk.h"
#include "nelk_ids.h"
#include "pm/pm.h"
#include "quickhelp/zeq_quickhelp.h"
#include "support/child_count.h"
#include "support/screen_probe.h"
#include "window/zeq_instance.h"
#include "window/zeq_load.h"

namespace {

using namespace std::chrono_literals;
using pm::core::Compositor;
using test_support::pump_all;

constexpr LONG kQueueSize = 1024;  // the program's queue size

// An anchor block and the program's queue with the run-time's hooks, as start-up makes them.
class Queue {
  public:
    Queue() {
        setenv("PM_DISPLAY", "headless", 0);
        habMain = WinInitialize(0);
        hmqMain = habMain != NULLHANDLE ? WinCreateMsgQueue(habMain, kQueueSize) : NULLHANDLE;
        if (hmqMain != NULLHANDLE) ZeqInstallHooks(habMain, hmqMain);
    }
    // The windows made since go first; the pop-up ends with the queue, so it is forgotten.
    ~Queue() {
        if (hwndMainFrame != NULLHANDLE) WinDestroyWindow(hwndMainFrame);
        if (hwndQuickHelp != NULLHANDLE) WinDestroyWindow(hwndQuickHelp);
        hwndQuickHelp = NULLHANDLE;
        hwndQuickHelpText = NULLHANDLE;
        ptlQuickHelpLast = POINTL{0, 0};
        fQuickHelpParked = FALSE;
        if (hmqMain != NULLHANDLE) WinDestroyMsgQueue(hmqMain);
        if (habMain != NULLHANDLE) WinTerminate(habMain);
        hmqMain = NULLHANDLE;
        habMain = NULLHANDLE;
    }
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    bool ok() const { return hmqMain != NULLHANDLE; }
};

// The program after start-up: its main window built, shown, painted and composed.
class Program : public Queue {
  public:
    Program() {
        if (!Queue::ok()) return;
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
        if (MainWindowCreate(NULL) == NULLHANDLE || hwndMainClient == NULLHANDLE) return;
        MainWindowRequestShow(NULL);
        pumped_ = pump_all(habMain);
        Compositor::instance().flush();
    }

    bool ok() const {
        return Queue::ok() && pumped_ && hwndMainFrame != NULLHANDLE && WinIsWindowVisible(hwndMainFrame);
    }

  private:
    bool pumped_ = false;
};

// The middle of a control of the main window's client, in desktop coordinates.
POINTL control_centre(USHORT id) {
    const RECTL rect = test_support::desktop_rect(WinWindowFromID(hwndMainClient, id));
    return POINTL{(rect.xLeft + rect.xRight) / 2, (rect.yBottom + rect.yTop) / 2};
}

// Moves the pointer and runs everything that follows; false when the queue never empties.
bool point_at(POINTL at) {
    pm::input::pointer_moved(at);
    return pump_all(habMain);
}

// The client's record says it describes control id, and the pop-up's text is the client's.
bool describes(USHORT id) {
    const ZeqInstance* pInst = ZeqQueryInstance(hwndMainClient);
    return pInst != nullptr && pInst->usHelpId == id && hwndQuickHelpText == hwndMainClient;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    // Outside the timing, once: the composed screen shows the client where, without the main
    // window, the desktop shows through.
    {
        Program program;
        if (!program.ok()) return state.SkipWithError("the main window was not built and shown");
        const RECTL client = test_support::desktop_rect(hwndMainClient);
        const LONG x = client.xLeft + 2, y = client.yBottom + 2;
        const std::uint32_t with_window = test_support::screen_pixel(x, y);
        WinDestroyWindow(hwndMainFrame);
        if (hwndMainFrame != NULLHANDLE) return state.SkipWithError("the main window was not destroyed");
        if (test_support::screen_pixel(x, y) == with_window) {
            return state.SkipWithError("the composed screen did not show the main window");
        }
    }
    bool ok = true;
    for (auto _ : state) {
        auto program = std::make_unique<Program>();
        benchmark::DoNotOptimize(program.get());
        state.PauseTiming();
        ok = ok && program->ok();
        program.reset();
        state.ResumeTiming();
    }
    if (!ok) state.SkipWithError("a start-up did not show the main window");
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMicrosecond);

// The pop-up shown over the "Dialog" push button, one full period after the pointer got there.
bool show_quick_help(POINTL at) {
    if (!point_at(at) || !describes(ID_BUTTON_DIALOG) || hwndQuickHelp == NULLHANDLE) return false;
    pm::core::Clock::advance(800ms);
    return pump_all(habMain) && WinIsWindowVisible(hwndQuickHelp);
}

// Where a tick with the pointer at `at` puts the pop-up: at the pointer, 40 pixels below it.
bool popup_at(POINTL at) {
    SWP swp{};
    WinQueryWindowPos(hwndQuickHelp, &swp);
    return WinIsWindowVisible(hwndQuickHelp) && swp.x == at.x && swp.y == at.y - 40;
}

void BM_QuickHelpTick(benchmark::State& state) {
    Program program;
    if (!program.ok()) return state.SkipWithError("the main window was not built and shown");
    const POINTL a = control_centre(ID_BUTTON_DIALOG);
    const POINTL b{a.x + 3, a.y + 2};  // the same button
    if (!show_quick_help(a) || !popup_at(a)) return state.SkipWithError("the pop-up was not shown");
    const MPARAM mpTimer = MPFROMSHORT(ZEQ_QUICKHELP_TIMER);
    bool ok = true;
    bool at_b = false;
    for (auto _ : state) {
        state.PauseTiming();
        at_b = !at_b;
        ok = ok && point_at(at_b ? b : a);
        state.ResumeTiming();
        benchmark::DoNotOptimize(WinSendMsg(hwndQuickHelp, WM_TIMER, mpTimer, MPVOID));
    }
    if (!ok) return state.SkipWithError("the queue did not empty after a pointer move");
    if (!describes(ID_BUTTON_DIALOG)) return state.SkipWithError("quick help left the button");
    if (!popup_at(at_b ? b : a)) state.SkipWithError("the last tick did not move the pop-up to the pointer");
}
BENCHMARK(BM_QuickHelpTick)->Unit(benchmark::kMicrosecond);

void BM_QuickHelpTrackSameId(benchmark::State& state) {
    Program program;
    if (!program.ok()) return state.SkipWithError("the main window was not built and shown");
    if (!show_quick_help(control_centre(ID_BUTTON_DIALOG)))
        return state.SkipWithError("the pop-up was not shown");
    ZeqInstance* pInst = ZeqQueryInstance(hwndMainClient);
    USHORT usId = ID_BUTTON_DIALOG;
    for (auto _ : state) {
        benchmark::DoNotOptimize(usId);
        ZeqQuickHelpTrack(pInst, usId);
        benchmark::ClobberMemory();
    }
    // Unchanged id: the pop-up keeps its description and stays up.
    if (!describes(ID_BUTTON_DIALOG) || !WinIsWindowVisible(hwndQuickHelp)) {
        state.SkipWithError("tracking the same id changed the description");
    }
}
BENCHMARK(BM_QuickHelpTrackSameId);

void BM_LoadMainWindow(benchmark::State& state) {
    const Queue queue;
    if (!queue.ok()) return state.SkipWithError("could not set up the platform");
    // The program's way once (it registers the client class), checked, then the load alone.
    if (MainWindowCreate(NULL) == NULLHANDLE || test_support::child_count(hwndMainClient) != 6 ||
        !ZeqIsAppFrame(hwndMainFrame)) {
        return state.SkipWithError("template 10004 did not give a registered frame with six controls");
    }
    const HWND hwndFirst = hwndMainFrame;
    WinDestroyWindow(hwndFirst);
    if (WinIsWindow(habMain, hwndFirst) || hwndMainFrame != NULLHANDLE) {
        return state.SkipWithError("the main window was not destroyed");
    }
    bool ok = true;
    for (auto _ : state) {
        const HWND hwndFrame = ZeqLoadWindow(ID_MAIN_FRAME, hmodResources, HWND_DESKTOP, HWND_DESKTOP, NULL);
        ok = ok && hwndFrame != NULLHANDLE && hwndMainClient != NULLHANDLE;
        WinDestroyWindow(hwndFrame);
    }
    if (!ok || hwndMainFrame != NULLHANDLE) state.SkipWithError("a load or a destroy failed");
}
BENCHMARK(BM_LoadMainWindow)->Unit(benchmark::kMicrosecond);

void BM_MouseMoveEndToEnd(benchmark::State& state) {
    Program program;
    if (!program.ok()) return state.SkipWithError("the main window was not built and shown");
    const POINTL points[2] = {control_centre(ID_BUTTON_DIALOG), control_centre(ID_BUTTON_CHECK)};
    const USHORT ids[2] = {ID_BUTTON_DIALOG, ID_BUTTON_CHECK};
    if (!point_at(points[0]) || !describes(ids[0]) || !point_at(points[1]) || !describes(ids[1])) {
        return state.SkipWithError("moving between the buttons did not track their ids");
    }
    Compositor& compositor = Compositor::instance();
    compositor.flush();
    std::size_t i = 1;
    bool ok = true;
    for (auto _ : state) {
        i ^= 1;
        pm::input::pointer_moved(points[i]);
        ok = pump_all(habMain) && ok;
        compositor.flush();
    }
    if (!ok) return state.SkipWithError("the queue did not empty after a pointer move");
    if (!describes(ids[i])) state.SkipWithError("the last move did not track its button");
}
BENCHMARK(BM_MouseMoveEndToEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
