// The message paths, in nanoseconds per message: one message per iteration. Run with PM_DISPLAY
// unset, so the platform uses the monotonic clock.
//
//   build/bench/messages_bench
//
// BM_IndirectCall is the floor: a call through a function pointer of the window-procedure type.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <latch>
#include <thread>

#include "pm/win.h"

namespace {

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

// An anchor block, a queue and one window on the calling thread, for as long as it lives.
class ThreadWindow {
public:
    explicit ThreadWindow(LONG queue_size = 0) {
        hab_ = WinInitialize(0);
        if (hab_ == NULLHANDLE) return;
        hmq_ = WinCreateMsgQueue(hab_, queue_size);
        if (hmq_ == NULLHANDLE || !WinRegisterClass(hab_, kClassName, bench_proc, 0, 0)) return;
        hwnd_ = WinCreateWindow(HWND_OBJECT, kClassName, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr,
                                nullptr);
    }
    ~ThreadWindow() {
        if (hwnd_ != NULLHANDLE) WinDestroyWindow(hwnd_);
        if (hmq_ != NULLHANDLE) WinDestroyMsgQueue(hmq_);
        if (hab_ != NULLHANDLE) WinTerminate(hab_);
    }
    ThreadWindow(const ThreadWindow&) = delete;
    ThreadWindow& operator=(const ThreadWindow&) = delete;

    bool ok() const { return hwnd_ != NULLHANDLE; }
    HAB hab() const { return hab_; }
    HMQ hmq() const { return hmq_; }
    HWND hwnd() const { return hwnd_; }

private:
    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
    HWND hwnd_ = NULLHANDLE;
};

// A second thread with its own window, taking and dispatching messages until WM_QUIT.
class Receiver {
public:
    explicit Receiver(LONG queue_size = 0)
        : thread_([this, queue_size] {
              ThreadWindow own(queue_size);
              hwnd_ = own.hwnd();
              ready_.count_down();
              if (!own.ok()) return;
              QMSG qmsg;
              while (WinGetMsg(own.hab(), &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(own.hab(), &qmsg);
          }) {
        ready_.wait();
    }
    ~Receiver() {
        if (thread_.joinable()) stop();
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    HWND hwnd() const { return hwnd_; }

    // Posts WM_QUIT (waiting for room in a full queue) and joins the thread.
    void stop() {
        if (hwnd_ != NULLHANDLE) {
            while (!WinPostMsg(hwnd_, WM_QUIT, MPVOID, MPVOID)) std::this_thread::yield();
        }
        thread_.join();
    }

private:
    std::latch ready_{1};
    HWND hwnd_ = NULLHANDLE;
    std::thread thread_;
};

void BM_IndirectCall(benchmark::State& state) {
    const PFNWP volatile proc = bench_proc;
    ULONG n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(proc(NULLHANDLE, WM_BENCH, MPFROMLONG(n++), MPVOID));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndirectCall);

void BM_SendMsgSameThread(benchmark::State& state) {
    ThreadWindow own;
    if (!own.ok()) return state.SkipWithError("could not set up the platform");
    ULONG n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(WinSendMsg(own.hwnd(), WM_BENCH, MPFROMLONG(n++), MPVOID));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMsgSameThread);

void BM_PostGetDispatch(benchmark::State& state) {
    ThreadWindow own;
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
    ThreadWindow own;
    Receiver receiver;
    if (!own.ok() || receiver.hwnd() == NULLHANDLE) return state.SkipWithError("could not set up the platform");
    ULONG n = 0;
    bool wrong = false;
    for (auto _ : state) {
        const ULONG sent = n++;
        wrong |= LONGFROMMR(WinSendMsg(receiver.hwnd(), WM_BENCH, MPFROMLONG(sent), MPVOID)) != sent + 1;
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
    ThreadWindow own;
    const std::uint64_t before = g_received.load();
    Receiver receiver(static_cast<LONG>(state.range(0)));
    if (!own.ok() || receiver.hwnd() == NULLHANDLE) return state.SkipWithError("could not set up the platform");
    std::uint64_t accepted = 0;
    std::uint64_t retries = 0;
    ULONG n = 0;
    for (auto _ : state) {
        while (!WinPostMsg(receiver.hwnd(), WM_BENCH, MPFROMLONG(n), MPVOID)) {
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

}  // namespace

BENCHMARK_MAIN();
