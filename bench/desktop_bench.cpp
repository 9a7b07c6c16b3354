// The desktop's painting paths, in microseconds per operation, on the headless display (the
// compositor's work without a host window; PM_DISPLAY=sdl measures presenting through SDL2):
//
//   build/bench/desktop_bench
//
// BM_ComposeFullDesktop: the whole 1024 x 768 screen damaged and composed from the background
// and five top-level windows' backing surfaces, then presented.
// BM_RepaintSmallWindow: one 100 x 30 window invalidated, painted through WinUpdateWindow (its
// procedure fills it), and the changed part composed and presented.
// BM_DestroyTopLevels/n: n hidden top-level windows destroyed one after another, newest first
// (making them is not timed).
// BM_EndThreadWithObjectWindows/n: WinDestroyMsgQueue of a thread that made n object windows,
// which destroys them all, as when a process ends (timed on that thread).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "core/compositor.h"
#include "pm/pm.h"

namespace {

using pm::core::Compositor;
using pm::core::Region;

constexpr PCSZ kClassName = "DesktopBench";

std::int64_t g_paints = 0;  // WM_PAINT handled, so a benchmark can tell it painted

MRESULT filling_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    ++g_paints;
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, CLR_PALEGRAY);
    WinEndPaint(hps);
    return nullptr;
}

// An anchor block and a queue on the calling thread, with the class registered.
class Session {
  public:
    Session() {
        setenv("PM_DISPLAY", "headless", 0);
        hab_ = WinInitialize(0);
        if (hab_ != NULLHANDLE) hmq_ = WinCreateMsgQueue(hab_, 0);
        ok_ = hmq_ != NULLHANDLE && WinRegisterClass(hab_, kClassName, filling_proc, 0, 0);
    }
    ~Session() {
        for (const HWND hwnd : windows_) WinDestroyWindow(hwnd);
        if (hmq_ != NULLHANDLE) WinDestroyMsgQueue(hmq_);
        if (hab_ != NULLHANDLE) WinTerminate(hab_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return ok_; }

    // A visible top-level window, painted once.
    HWND window(LONG x, LONG y, LONG cx, LONG cy) {
        const HWND hwnd = WinCreateWindow(HWND_DESKTOP, kClassName, "", WS_VISIBLE, x, y, cx, cy, NULLHANDLE,
                                          HWND_TOP, 0, nullptr, nullptr);
        if (hwnd == NULLHANDLE) {
            ok_ = false;
            return hwnd;
        }
        windows_.push_back(hwnd);
        WinUpdateWindow(hwnd);
        return hwnd;
    }

  private:
    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
    bool ok_ = false;
    std::vector<HWND> windows_;
};

void BM_ComposeFullDesktop(benchmark::State& state) {
    Session session;
    session.window(0, 0, 1024, 768);
    session.window(40, 60, 600, 400);
    session.window(300, 200, 500, 450);
    session.window(700, 50, 300, 300);
    session.window(100, 500, 400, 200);
    if (!session.ok()) return state.SkipWithError("could not set up the platform");
    Compositor& compositor = Compositor::instance();
    const Region screen(pixman_box32_t{0, 0, compositor.width(), compositor.height()});
    compositor.flush();
    for (auto _ : state) {
        compositor.damage(screen);
        compositor.flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeFullDesktop)->Unit(benchmark::kMicrosecond);

void BM_RepaintSmallWindow(benchmark::State& state) {
    Session session;
    session.window(0, 0, 1024, 768);
    const HWND small = session.window(200, 300, 100, 30);
    if (!session.ok()) return state.SkipWithError("could not set up the platform");
    Compositor& compositor = Compositor::instance();
    compositor.flush();
    const std::int64_t paints_before = g_paints;
    for (auto _ : state) {
        WinInvalidateRect(small, nullptr, FALSE);
        WinUpdateWindow(small);
        compositor.flush();
    }
    if (g_paints - paints_before != static_cast<std::int64_t>(state.iterations())) {
        state.SkipWithError("the window was not painted once an iteration");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintSmallWindow)->Unit(benchmark::kMicrosecond);

// Were all the windows made, and are they all destroyed now?
bool all_made_and_gone(const std::vector<HWND>& windows) {
    return std::none_of(windows.begin(), windows.end(),
                        [](HWND hwnd) { return hwnd == NULLHANDLE || WinIsWindow(NULLHANDLE, hwnd); });
}

void BM_DestroyTopLevels(benchmark::State& state) {
    Session session;
    if (!session.ok()) return state.SkipWithError("could not set up the platform");
    std::vector<HWND> windows(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        for (HWND& hwnd : windows) {
            hwnd = WinCreateWindow(HWND_DESKTOP, kClassName, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0,
                                   nullptr, nullptr);
        }
        state.ResumeTiming();
        for (auto hwnd = windows.rbegin(); hwnd != windows.rend(); ++hwnd) WinDestroyWindow(*hwnd);
        state.PauseTiming();
        const bool all_gone = all_made_and_gone(windows);
        state.ResumeTiming();
        if (!all_gone) return state.SkipWithError("a window was not made or not destroyed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyTopLevels)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EndThreadWithObjectWindows(benchmark::State& state) {
    Session session;
    if (!session.ok()) return state.SkipWithError("could not set up the platform");
    std::vector<HWND> windows(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::chrono::steady_clock::duration ending{};
        std::thread([&] {
            const HAB hab = WinInitialize(0);
            const HMQ hmq = WinCreateMsgQueue(hab, 0);
            for (HWND& hwnd : windows) {
                hwnd = WinCreateWindow(HWND_OBJECT, kClassName, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0,
                                       nullptr, nullptr);
            }
            const auto start = std::chrono::steady_clock::now();
            WinDestroyMsgQueue(hmq);
            ending = std::chrono::steady_clock::now() - start;
            WinTerminate(hab);
        }).join();
        state.SetIterationTime(std::chrono::duration<double>(ending).count());
        const bool all_gone = all_made_and_gone(windows);
        if (!all_gone) return state.SkipWithError("a window was not made or not destroyed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EndThreadWithObjectWindows)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
