// No message path allocates per message once it is warmed up.
//
// This file replaces the global operator new and delete of the whole test binary with versions
// that forward to malloc/free (so the sanitizers still see every block) and, while g_counting is
// on, count each allocation made by any thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/clock.h"
#include "pm/win.h"
#include "support/thread_window.h"
#include "support/ui_thread.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocations{0};

void* allocate(std::size_t size, std::size_t alignment) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    for (;;) {
        void* block = nullptr;
        if (alignment <= alignof(std::max_align_t)) {
            block = std::malloc(size);
        } else if (posix_memalign(&block, alignment, size) != 0) {
            block = nullptr;
        }
        if (block != nullptr) return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) return nullptr;
        handler();
    }
}

void* allocate_or_throw(std::size_t size, std::size_t alignment) {
    if (void* block = allocate(size, alignment)) return block;
    throw std::bad_alloc();
}

void* allocate_or_null(std::size_t size, std::size_t alignment) noexcept {
    try {
        return allocate(size, alignment);
    } catch (...) {  // a new handler may throw
        return nullptr;
    }
}

// Out of line, so that the compiler does not see free() called on what operator new gave.
[[gnu::noinline]] void release(void* block) noexcept { std::free(block); }

}  // namespace

void* operator new(std::size_t size) { return allocate_or_throw(size, 0); }
void* operator new[](std::size_t size) { return allocate_or_throw(size, 0); }
void* operator new(std::size_t size, std::align_val_t al) { return allocate_or_throw(size, std::size_t(al)); }
void* operator new[](std::size_t size, std::align_val_t al) {
    return allocate_or_throw(size, std::size_t(al));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate_or_null(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate_or_null(size, 0); }
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return allocate_or_null(size, std::size_t(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return allocate_or_null(size, std::size_t(al));
}

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }

namespace {

using test_support::ThreadWindow;
using test_support::UiThread;

constexpr ULONG WM_PROBE = WM_USER + 7;
constexpr ULONG kTimerId = 3;
constexpr ULONG kTimerPeriodMs = 10;
constexpr PCSZ kClassName = "AllocationProbe";

// Counts the allocations made by every thread while it lives.
class Counting {
  public:
    Counting() {
        g_allocations.store(0);
        g_counting.store(true);
    }
    ~Counting() { g_counting.store(false); }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;

    static std::size_t allocations() { return g_allocations.load(); }
};

std::atomic<ULONG> g_timer_ticks{0};

// Answers WM_PROBE with mp1 + 1 and counts its WM_TIMERs.
MRESULT probe_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PROBE) return MRFROMLONG(LONGFROMMP(mp1) + 1);
    if (msg == WM_TIMER) {
        g_timer_ticks.fetch_add(1, std::memory_order_relaxed);
        return MRFROMLONG(0);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// One message path. step(n) puts one message carrying n through it and says whether the message
// arrived as it should.
class Path {
  public:
    virtual ~Path() = default;
    virtual bool ready() const { return own.ok(); }
    virtual bool step(ULONG n) = 0;

  protected:
    ThreadWindow own{kClassName, probe_proc};
    QMSG qmsg{};
};

class SameThreadSend : public Path {
  public:
    bool step(ULONG n) override {
        return LONGFROMMR(WinSendMsg(own.hwnd(), WM_PROBE, MPFROMLONG(n), MPVOID)) == n + 1;
    }
};

class PostPeekDispatch : public Path {
  public:
    bool step(ULONG n) override {
        if (!WinPostMsg(own.hwnd(), WM_PROBE, MPFROMLONG(n), MPVOID)) return false;
        if (!WinPeekMsg(own.hab(), &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) return false;
        return qmsg.hwnd == own.hwnd() && LONGFROMMR(WinDispatchMsg(own.hab(), &qmsg)) == n + 1;
    }
};

class QueuePostGet : public Path {
  public:
    bool step(ULONG n) override {
        if (!WinPostQueueMsg(own.hmq(), WM_PROBE, MPFROMLONG(n), MPVOID)) return false;
        if (!WinGetMsg(own.hab(), &qmsg, NULLHANDLE, 0, 0)) return false;
        return qmsg.hwnd == NULLHANDLE && qmsg.msg == WM_PROBE && LONGFROMMP(qmsg.mp1) == n;
    }
};

// Each step moves the virtual clock on by one period, so exactly one tick is due.
class TimerTick : public Path {
  public:
    TimerTick() {
        started_ = own.ok() && WinStartTimer(own.hab(), own.hwnd(), kTimerId, kTimerPeriodMs) == kTimerId;
    }
    bool ready() const override {
        return started_ && pm::core::Clock::mode() == pm::core::ClockMode::virtual_time;
    }
    bool step(ULONG) override {
        pm::core::Clock::advance(std::chrono::milliseconds(kTimerPeriodMs));
        const ULONG ticks = g_timer_ticks.load();
        if (!WinGetMsg(own.hab(), &qmsg, NULLHANDLE, 0, 0)) return false;
        if (qmsg.hwnd != own.hwnd() || qmsg.msg != WM_TIMER || SHORT1FROMMP(qmsg.mp1) != kTimerId)
            return false;
        WinDispatchMsg(own.hab(), &qmsg);
        return g_timer_ticks.load() == ticks + 1;
    }

  private:
    bool started_ = false;
};

// Sends to a window of a second thread that sits in its WinGetMsg loop until WM_QUIT.
class CrossThreadSend : public Path {
  public:
    bool ready() const override { return Path::ready() && receiver_.hwnd != NULLHANDLE; }
    bool step(ULONG n) override {
        return LONGFROMMR(WinSendMsg(receiver_.hwnd, WM_PROBE, MPFROMLONG(n), MPVOID)) == n + 1;
    }

  private:
    UiThread receiver_{kClassName, HWND_OBJECT};  // after own, which registers the class
};

struct PathCase {
    const char* name;
    std::unique_ptr<Path> (*make)();
};

void PrintTo(const PathCase& path, std::ostream* out) { *out << path.name; }

template <typename P>
std::unique_ptr<Path> make_path() {
    return std::make_unique<P>();
}

const PathCase kPaths[] = {
    {"SameThreadSend", make_path<SameThreadSend>},   {"PostPeekDispatch", make_path<PostPeekDispatch>},
    {"QueuePostGet", make_path<QueuePostGet>},       {"TimerTick", make_path<TimerTick>},
    {"CrossThreadSend", make_path<CrossThreadSend>},
};

class MessagePathAllocations : public ::testing::TestWithParam<PathCase> {};

TEST_P(MessagePathAllocations, NoneAfterWarmUp) {
    const std::unique_ptr<Path> path = GetParam().make();
    ASSERT_TRUE(path->ready()) << "set-up failed (the timer path needs PM_DISPLAY=headless)";
    for (ULONG n = 0; n < 10; ++n) ASSERT_TRUE(path->step(n)) << "warm-up message " << n;

    std::size_t wrong = 0;
    std::size_t allocations;
    {
        const Counting counting;
        for (ULONG n = 0; n < 1000; ++n) wrong += path->step(n) ? 0 : 1;
        allocations = Counting::allocations();
    }
    EXPECT_EQ(wrong, 0u) << "messages that did not arrive as sent";
    EXPECT_EQ(allocations, 0u) << "allocations over 1000 messages";
}

INSTANTIATE_TEST_SUITE_P(Paths, MessagePathAllocations, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& param) { return param.param.name; });

// The counter sees what the platform allocates (a window record): without that, the zeros above
// would prove nothing.
TEST(AllocationCounter, SeesThePlatformsAllocations) {
    ThreadWindow own(kClassName, probe_proc);
    ASSERT_TRUE(own.ok());
    HWND second;
    std::size_t allocations;
    {
        const Counting counting;
        second = WinCreateWindow(HWND_OBJECT, kClassName, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 2, nullptr,
                                 nullptr);
        allocations = Counting::allocations();
    }
    ASSERT_NE(second, NULLHANDLE);
    WinDestroyWindow(second);
    EXPECT_GT(allocations, 0u);
}

}  // namespace
