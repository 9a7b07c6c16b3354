// The message paths, in nanoseconds per message: one message per iteration. Run with PM_DISPLAY
// unset, so the platform uses the monotonic clock.
//
//   build/bench/messages_bench
//
// BM_IndirectCall is the floor: a call through a function pointer of the window-procedure type.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "pm/win.h"
#include "support/thread_window.h"
#include "support/ui_thread.h"

namespace {

using test_support::ThreadWindow;
using test_support::UiThread;

constexpr ULONG WM_BENCH = WM_USER + 1;
constexpr PCSZ kClassName = "MessagesBench";

// Counts what it is given; answers mp1 + 1 so a caller can see its own message came back.
std::atomic<std::uint64_t> g_received{0};

MRESULT bench_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_BENCH) {
        g_received.fetch_add(1, std::memory_order_relaxed);
        return MRFROMLONG(LONGFROMMP(mp1) + 1);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void BM_IndirectCall(benchmark::State& state) {
    const PFNWP volatile proc = bench_proc;
    ULONG n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(proc(NULLHANDLE, WM_BENCH, MPFROMLONG(n++), MPVOID));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndirectCall);

void BM_SendMsgSameThread(benchmark::State& state) {
    ThreadWindow own(kClassName, bench_proc);
    if (!own.ok()) return state.SkipWithError("could not set up the platform");
    ULONG n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(WinSendMsg(own.hwnd(), WM_BENCH, MPFROMLONG(n++), MPVOID));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMsgSameThread);

void BM_PostGetDispatch(benchmark::State& state) {
    ThreadWindow own(kClassName, bench_proc);
    if (!own.ok()) return state.SkipWithError("could not set up the platform");
    QMSG qmsg;
    ULONG n = 0;
    bool lost = false;
    for (auto _ : state) {
        lost |= !WinPostMsg(own.hwnd(), WM_BENCH, MPFROMLONG(n++), MPVOID);
        lost |= !WinGetMsg(own.hab(), &qmsg, NULLHANDLE, 0, 0);
        benchmark::DoNotOptimize(WinDispatchMsg(own.hab(), &qmsg));
    }
    if (lost) state.SkipWithError("a post or a WinGetMsg failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostGetDispatch);

void BM_SendMsgCrossThread(benchmark::State& state) {
    ThreadWindow own(kClassName, bench_proc);
    UiThread receiver(kClassName, HWND_OBJECT);  // after own, which registers the class
    if (!own.ok() || receiver.hwnd == NULLHANDLE) return state.SkipWithError("could not set up the platform");
    ULONG n = 0;
    bool wrong = false;
    for (auto _ : state) {
        const ULONG sent = n++;
        wrong |= LONGFROMMR(WinSendMsg(receiver.hwnd, WM_BENCH, MPFROMLONG(sent), MPVOID)) != sent + 1;
    }
    receiver.stop();
    if (wrong) state.SkipWithError("a sent message came back with the wrong answer");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMsgCrossThread)->UseRealTime();

// Throughput of posts into another thread's queue. A full queue makes the poster yield and try
// again, so every iteration is one accepted post; the receiver may still be up to a queue's worth
// behind when the timing stops, which the check after stop() accounts for.
void BM_PostCrossThread(benchmark::State& state) {
    ThreadWindow own(kClassName, bench_proc);
    const std::uint64_t before = g_received.load();
    UiThread receiver(kClassName, HWND_OBJECT, {}, static_cast<LONG>(state.range(0)));
    if (!own.ok() || receiver.hwnd == NULLHANDLE) return state.SkipWithError("could not set up the platform");
    std::uint64_t accepted = 0;
    std::uint64_t retries = 0;
    ULONG n = 0;
    for (auto _ : state) {
        while (!WinPostMsg(receiver.hwnd, WM_BENCH, MPFROMLONG(n), MPVOID)) {
            ++retries;
            std::this_thread::yield();
        }
        ++n;
        ++accepted;
    }
    receiver.stop();  // WM_QUIT comes after every post, so the receiver has taken them all
    const std::uint64_t received = g_received.load() - before;
    if (received != accepted) state.SkipWithError("posts were accepted but not received");
    state.counters["full_queue_retries"] = static_cast<double>(retries);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostCrossThread)->Arg(256)->Arg(4096)->UseRealTime();

// How late a real-clock timer's ticks come, against their nominal times (the start plus a whole
// number of periods): one run of range(1) ticks of a range(0) ms timer. The first tick follows
// one long wait; the later ones follow waits shortened by the handling of the tick before.
void BM_TimerLateness(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    ThreadWindow own(kClassName, bench_proc);
    if (!own.ok()) return state.SkipWithError("could not set up the platform");
    const auto period = std::chrono::milliseconds(state.range(0));
    const auto ticks = static_cast<int>(state.range(1));
    int came = 0;
    double first_ms = 0;
    double sum_ms = 0;
    double max_ms = 0;
    for (auto _ : state) {
        // Read before the timer starts, so a lateness is never understated.
        const Clock::time_point start = Clock::now();
        if (WinStartTimer(own.hab(), own.hwnd(), 1, static_cast<ULONG>(period.count())) == 0) break;
        QMSG qmsg;
        for (int tick = 1; tick <= ticks && WinGetMsg(own.hab(), &qmsg, NULLHANDLE, WM_TIMER, WM_TIMER);
             ++tick) {
            const std::chrono::duration<double, std::milli> late = Clock::now() - (start + tick * period);
            ++came;
            if (tick == 1) first_ms = late.count();
            sum_ms += late.count();
            max_ms = std::max(max_ms, late.count());
        }
        WinStopTimer(own.hab(), own.hwnd(), 1);
    }
    if (came != ticks * static_cast<int>(state.iterations()))
        return state.SkipWithError("a timer tick did not come");
    state.counters["first_late_ms"] = first_ms;
    state.counters["mean_late_ms"] = sum_ms / came;
    state.counters["max_late_ms"] = max_ms;
}
BENCHMARK(BM_TimerLateness)
    ->Args({800, 3})
    ->Args({50, 20})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
