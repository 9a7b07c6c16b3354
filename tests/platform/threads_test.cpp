// Threads: messages sent and posted between threads, mutex semaphores, the critical section,
// and thread and process information.
#include <gtest/gtest.h>

#include <pm/pm.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <latch>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr ULONG WM_TEST = WM_USER + 1;

TID currentTid() {
    PTIB tib = nullptr;
    DosGetInfoBlocks(&tib, nullptr);
    return tib->tib_ptib2->tib2_ultid;
}

// A second thread with its own anchor block, queue and one window, in a message loop until
// WM_QUIT. beforeLoop runs on the thread after the window is made, just before the loop.
class UiThread {
  public:
    explicit UiThread(PCSZ windowClass, std::function<void()> beforeLoop = {}) {
        std::promise<void> ready;
        std::future<void> started = ready.get_future();
        thread_ = std::thread([this, windowClass, beforeLoop = std::move(beforeLoop),
                               ready = std::move(ready)]() mutable {
            hab = WinInitialize(0);
            hmq = WinCreateMsgQueue(hab, 0);
            hwnd = WinCreateWindow(HWND_DESKTOP, windowClass, "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 0, nullptr,
                                   nullptr);
            tid = currentTid();
            ready.set_value();
            if (beforeLoop) beforeLoop();
            QMSG qmsg{};
            while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
            WinDestroyWindow(hwnd);
            WinDestroyMsgQueue(hmq);
            WinTerminate(hab);
        });
        started.wait();
    }
    ~UiThread() {
        WinPostQueueMsg(hmq, WM_QUIT, MPVOID, MPVOID);
        thread_.join();
    }
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
    HWND hwnd = NULLHANDLE;
    TID tid = 0;

  private:
    std::thread thread_;
};

class ThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hab = WinInitialize(0);
        ASSERT_NE(hab, NULLHANDLE);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, NULLHANDLE);
    }
    void TearDown() override {
        for (const HWND hwnd : made_) WinDestroyWindow(hwnd);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }
    HWND create(PCSZ cls) {
        const HWND hwnd = WinCreateWindow(HWND_DESKTOP, cls, "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 0, nullptr,
                                          nullptr);
        if (hwnd != NULLHANDLE) made_.push_back(hwnd);
        return hwnd;
    }

    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;

  private:
    std::vector<HWND> made_;
};

// ---- Sending between threads ----

constexpr PCSZ kAnswering = "ThreadTest.Answering";
std::atomic<TID> g_ranOn{0};
std::atomic<bool> g_ranInLoop{false};
thread_local bool t_inLoop = false;

// Answers WM_TEST with mp1 * 2 + 1, noting the thread it ran on and whether that was in its loop.
MRESULT answeringProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TEST) {
        g_ranOn = currentTid();
        g_ranInLoop = t_inLoop;
        return MRFROMLONG(LONGFROMMP(mp1) * 2 + 1);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ThreadTest, SendToAnotherThreadRunsThereInsideItsMessageLoop) {
    ASSERT_TRUE(WinRegisterClass(hab, kAnswering, answeringProc, 0, 0));
    std::atomic<bool> sending{false};
    UiThread receiver(kAnswering, [&] {
        sending.wait(false);
        std::this_thread::sleep_for(20ms);  // time enough for a wrong implementation to run the message early
        t_inLoop = true;
    });
    ASSERT_NE(receiver.hwnd, NULLHANDLE);
    g_ranOn = 0;

    sending = true;
    sending.notify_one();
    EXPECT_EQ(LONGFROMMR(WinSendMsg(receiver.hwnd, WM_TEST, MPFROMLONG(20), MPVOID)), 41u);
    EXPECT_EQ(g_ranOn.load(), receiver.tid);
    EXPECT_NE(receiver.tid, currentTid());
    EXPECT_TRUE(g_ranInLoop.load());
}

constexpr PCSZ kPingPong = "ThreadTest.PingPong";
std::atomic<HWND> g_pingA{NULLHANDLE};
std::atomic<HWND> g_pingB{NULLHANDLE};
std::mutex g_chainLock;
std::vector<TID> g_chain;  // the thread of each step

// WM_TEST with mp1 = n sends WM_TEST with n - 1 to the other window and answers its answer + 1;
// with 0 it answers 1000.
MRESULT pingPongProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_TEST) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    {
        std::lock_guard guard(g_chainLock);
        g_chain.push_back(currentTid());
    }
    const ULONG depth = LONGFROMMP(mp1);
    if (depth == 0) return MRFROMLONG(1000);
    const HWND other = hwnd == g_pingA ? g_pingB.load() : g_pingA.load();
    return MRFROMLONG(LONGFROMMR(WinSendMsg(other, WM_TEST, MPFROMLONG(depth - 1), MPVOID)) + 1);
}

TEST_F(ThreadTest, ThreadsSendingToEachOtherServeEachOtherWhileWaiting) {
    ASSERT_TRUE(WinRegisterClass(hab, kPingPong, pingPongProc, 0, 0));
    g_pingA = create(kPingPong);
    UiThread b(kPingPong);
    g_pingB = b.hwnd;
    ASSERT_NE(g_pingA.load(), NULLHANDLE);
    ASSERT_NE(g_pingB.load(), NULLHANDLE);
    const TID a = currentTid();

    // 1: A -> B -> A; 5: A -> B -> A -> B -> A -> B.
    for (const ULONG depth : {1u, 2u, 5u}) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        g_chain.clear();
        EXPECT_EQ(LONGFROMMR(WinSendMsg(g_pingB, WM_TEST, MPFROMLONG(depth), MPVOID)), 1000u + depth);
        std::vector<TID> expected;
        for (ULONG i = 0; i <= depth; ++i) expected.push_back(i % 2 == 0 ? b.tid : a);
        EXPECT_EQ(g_chain, expected);
    }
}

constexpr PCSZ kInSend = "ThreadTest.InSend";
std::atomic<int> g_inSendSent{-1};
std::atomic<int> g_inSendPosted{-1};
std::atomic<int> g_inSendOwn{-1};

// Notes WinInSendMsg for WM_TEST (sent from another thread), WM_TEST + 1 (posted) and
// WM_TEST + 2 (sent by the window's own thread).
MRESULT inSendProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const int inSend = WinInSendMsg(WinQueryAnchorBlock(hwnd)) ? 1 : 0;
    switch (msg) {
        case WM_TEST: g_inSendSent = inSend; return nullptr;
        case WM_TEST + 1:
            g_inSendPosted = inSend;
            g_inSendPosted.notify_all();
            return nullptr;
        case WM_TEST + 2: g_inSendOwn = inSend; return nullptr;
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

TEST_F(ThreadTest, InSendMsgIsTrueOnlyInsideAMessageFromAnotherThread) {
    ASSERT_TRUE(WinRegisterClass(hab, kInSend, inSendProc, 0, 0));
    const HWND own = create(kInSend);
    UiThread other(kInSend);
    g_inSendSent = g_inSendPosted = g_inSendOwn = -1;

    WinSendMsg(other.hwnd, WM_TEST, MPVOID, MPVOID);
    EXPECT_EQ(g_inSendSent.load(), 1);

    ASSERT_TRUE(WinPostMsg(other.hwnd, WM_TEST + 1, MPVOID, MPVOID));
    g_inSendPosted.wait(-1);
    EXPECT_EQ(g_inSendPosted.load(), 0);

    WinSendMsg(own, WM_TEST + 2, MPVOID, MPVOID);
    EXPECT_EQ(g_inSendOwn.load(), 0);
    EXPECT_FALSE(WinInSendMsg(hab));
}

TEST_F(ThreadTest, SendToAThreadThatGoesAwayReturnsZero) {
    ASSERT_TRUE(WinRegisterClass(hab, kAnswering, answeringProc, 0, 0));
    enum class Ending { destroysQueueAndEnds, endsWithoutCleaningUp, destroysQueueAndLivesOn };
    const struct {
        const char* what;
        Ending ending;
    } cases[] = {
        {"destroys its queue and ends", Ending::destroysQueueAndEnds},
        {"ends without cleaning up", Ending::endsWithoutCleaningUp},
        {"destroys its queue and lives on", Ending::destroysQueueAndLivesOn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<bool> sending{false};
        std::binary_semaphore sendReturned{0};
        std::atomic<bool> gaveUpWaiting{false};
        std::promise<HWND> made;
        std::future<HWND> window = made.get_future();
        std::thread receiver([&, ending = c.ending, made = std::move(made)]() mutable {
            const HAB h = WinInitialize(0);
            const HMQ q = WinCreateMsgQueue(h, 0);
            made.set_value(WinCreateWindow(HWND_DESKTOP, kAnswering, "", 0, 0, 0, 1, 1, NULLHANDLE, HWND_TOP, 0,
                                           nullptr, nullptr));
            sending.wait(false);
            std::this_thread::sleep_for(20ms);  // let the send be queued
            if (ending != Ending::endsWithoutCleaningUp) {
                WinDestroyMsgQueue(q);
                WinTerminate(h);
            }
            // Living on, it must not keep the sender waiting; it gives up after a long while.
            if (ending == Ending::destroysQueueAndLivesOn) gaveUpWaiting = !sendReturned.try_acquire_for(30s);
        });
        const HWND hwnd = window.get();
        EXPECT_NE(hwnd, NULLHANDLE);
        sending = true;
        sending.notify_one();
        EXPECT_EQ(WinSendMsg(hwnd, WM_TEST, MPFROMLONG(20), MPVOID), nullptr);
        sendReturned.release();
        receiver.join();
        EXPECT_FALSE(gaveUpWaiting.load());
        EXPECT_FALSE(WinIsWindow(hab, hwnd));
    }
}

TEST_F(ThreadTest, ConcurrentPostsAreEitherQueuedOrRefusedNeverLost) {
    constexpr int kPosters = 6;
    constexpr int kPostsEach = 3000;
    // A small queue, so that posters find it full now and then.
    ASSERT_TRUE(WinDestroyMsgQueue(hmq));
    hmq = WinCreateMsgQueue(hab, 16);
    ASSERT_NE(hmq, NULLHANDLE);
    ASSERT_TRUE(WinRegisterClass(hab, "ThreadTest.Target", WinDefWindowProc, 0, 0));
    const HWND target = create("ThreadTest.Target");
    ASSERT_NE(target, NULLHANDLE);

    std::vector<std::vector<bool>> accepted(kPosters, std::vector<bool>(kPostsEach));
    std::latch start(kPosters);
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            start.arrive_and_wait();
            for (int i = 0; i < kPostsEach; ++i) {
                accepted[p][i] = WinPostMsg(target, WM_TEST, MPFROMLONG(p), MPFROMLONG(i)) != FALSE;
            }
            finished.fetch_add(1);
        });
    }

    // Posters never wait, so this thread peeks rather than waits: a lost post fails, not hangs.
    std::vector<std::vector<int>> received(kPosters, std::vector<int>(kPostsEach));
    std::vector<int> last(kPosters, -1);
    const auto drain = [&] {
        QMSG qmsg{};
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            const auto p = LONGFROMMP(qmsg.mp1);
            const auto i = static_cast<int>(LONGFROMMP(qmsg.mp2));
            const bool ours = qmsg.msg == WM_TEST && qmsg.hwnd == target && p < kPosters && i < kPostsEach;
            EXPECT_TRUE(ours) << "message " << qmsg.msg << " for " << qmsg.hwnd;
            if (!ours) continue;
            ++received[p][i];
            EXPECT_GT(i, last[p]) << "poster " << p << "'s posts came out of order";
            last[p] = i;
        }
    };
    while (finished.load() < kPosters) {
        drain();
        std::this_thread::yield();
    }
    for (std::thread& poster : posters) poster.join();
    drain();

    for (int p = 0; p < kPosters; ++p) {
        for (int i = 0; i < kPostsEach; ++i) {
            ASSERT_EQ(received[p][i], accepted[p][i] ? 1 : 0) << "poster " << p << ", post " << i;
        }
    }
}

// ---- Mutex semaphores ----

using Request = ULONG (*)(HMTX, ULONG);
const struct {
    const char* name;
    Request request;
} kRequests[] = {{"DosRequestMutexSem", DosRequestMutexSem}, {"WinRequestMutexSem", WinRequestMutexSem}};

struct MutexState {
    PID pid = 99;
    TID tid = 99;
    ULONG count = 99;
};

MutexState query(HMTX hmtx) {
    MutexState state;
    EXPECT_EQ(DosQueryMutexSem(hmtx, &state.pid, &state.tid, &state.count), NO_ERROR);
    return state;
}

TEST(MutexSem, RequestsNestAndEachNeedsARelease) {
    HMTX hmtx = NULLHANDLE;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &hmtx, 0, FALSE), NO_ERROR);
    MutexState state = query(hmtx);
    EXPECT_EQ(state.pid, 0u);
    EXPECT_EQ(state.tid, 0u);
    EXPECT_EQ(state.count, 0u);

    ASSERT_EQ(DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT), NO_ERROR);
    ASSERT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR);
    ASSERT_EQ(WinRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR);
    state = query(hmtx);
    EXPECT_EQ(state.pid, static_cast<PID>(getpid()));
    EXPECT_EQ(state.tid, currentTid());
    EXPECT_EQ(state.count, 3u);

    EXPECT_EQ(DosCloseMutexSem(hmtx), static_cast<APIRET>(ERROR_SEM_BUSY));  // owned: cannot go
    for (const ULONG left : {2u, 1u, 0u}) {
        ASSERT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
        EXPECT_EQ(query(hmtx).count, left);
    }
    EXPECT_EQ(query(hmtx).tid, 0u);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), static_cast<APIRET>(ERROR_NOT_OWNER));
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);

    // Made owned.
    ASSERT_EQ(DosCreateMutexSem(nullptr, &hmtx, 0, TRUE), NO_ERROR);
    state = query(hmtx);
    EXPECT_EQ(state.tid, currentTid());
    EXPECT_EQ(state.count, 1u);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

TEST(MutexSem, OnlyTheOwnerReleases) {
    HMTX hmtx = NULLHANDLE;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &hmtx, 0, TRUE), NO_ERROR);
    APIRET fresh = NO_ERROR;
    APIRET known = NO_ERROR;
    std::thread([&] {
        fresh = DosReleaseMutexSem(hmtx);  // a thread new to the system
        currentTid();
        known = DosReleaseMutexSem(hmtx);
    }).join();
    EXPECT_EQ(fresh, static_cast<APIRET>(ERROR_NOT_OWNER));
    EXPECT_EQ(known, static_cast<APIRET>(ERROR_NOT_OWNER));
    EXPECT_EQ(query(hmtx).count, 1u);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

// Takes the semaphore on a thread of its own and holds it until released or, with
// endWhileOwning, ends while it owns it once allowed to.
class OwnerThread {
  public:
    OwnerThread(HMTX hmtx, bool endWhileOwning) {
        thread_ = std::thread([this, hmtx, endWhileOwning] {
            result = DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT);
            owns_.count_down();
            let_go_.acquire();
            if (!endWhileOwning) DosReleaseMutexSem(hmtx);
        });
        owns_.wait();
    }
    ~OwnerThread() {
        letGo();
        thread_.join();
    }
    void letGo() {
        if (!let_go_given_) let_go_.release();
        let_go_given_ = true;
    }

    APIRET result = 99;

  private:
    std::latch owns_{1};
    std::binary_semaphore let_go_{0};
    bool let_go_given_ = false;
    std::thread thread_;
};

TEST(MutexSem, RequestsTimeOutWhileAnotherThreadOwnsIt) {
    HMTX hmtx = NULLHANDLE;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &hmtx, 0, FALSE), NO_ERROR);
    {
        OwnerThread owner(hmtx, false);
        ASSERT_EQ(owner.result, NO_ERROR);
        for (const auto& r : kRequests) {
            SCOPED_TRACE(r.name);
            EXPECT_EQ(r.request(hmtx, SEM_IMMEDIATE_RETURN), static_cast<APIRET>(ERROR_TIMEOUT));
            const auto begin = std::chrono::steady_clock::now();
            EXPECT_EQ(r.request(hmtx, 50), static_cast<APIRET>(ERROR_TIMEOUT));
            const auto waited = std::chrono::steady_clock::now() - begin;
            EXPECT_GE(waited, 45ms);
            EXPECT_LT(waited, 10s);
        }
    }
    // Once released, it is free again.
    EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

TEST(MutexSem, AThreadEndingWhileItOwnsOneHandsItOnWithAWarning) {
    for (const auto& r : kRequests) {
        SCOPED_TRACE(r.name);
        HMTX hmtx = NULLHANDLE;
        ASSERT_EQ(DosCreateMutexSem(nullptr, &hmtx, 0, FALSE), NO_ERROR);
        APIRET result = NO_ERROR;
        {
            OwnerThread owner(hmtx, true);
            ASSERT_EQ(owner.result, NO_ERROR);
            // Let it end while this thread waits (or, on a slow machine, just before).
            std::thread ender([&] {
                std::this_thread::sleep_for(20ms);
                owner.letGo();
            });
            result = r.request(hmtx, SEM_INDEFINITE_WAIT);
            ender.join();
        }
        EXPECT_EQ(result, static_cast<APIRET>(ERROR_SEM_OWNER_DIED));
        const MutexState state = query(hmtx);
        EXPECT_EQ(state.tid, currentTid());
        EXPECT_EQ(state.count, 1u);
        EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
        // The warning comes once.
        EXPECT_EQ(r.request(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR);
        EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
        EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
    }
}

TEST(MutexSem, StaleAndMadeUpHandlesAreInvalid) {
    HMTX live = NULLHANDLE;
    HMTX closed = NULLHANDLE;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &live, 0, FALSE), NO_ERROR);
    ASSERT_EQ(DosCreateMutexSem(nullptr, &closed, 0, FALSE), NO_ERROR);
    ASSERT_EQ(DosCloseMutexSem(closed), NO_ERROR);

    const struct {
        const char* what;
        HMTX hmtx;
    } cases[] = {
        {"closed", closed},
        {"zero", NULLHANDLE},
        {"made up", 0xDEADBEEF},
        {"live slot, other generation", live + 0x10000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& r : kRequests) EXPECT_EQ(r.request(c.hmtx, 10), static_cast<APIRET>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(DosReleaseMutexSem(c.hmtx), static_cast<APIRET>(ERROR_INVALID_HANDLE));
        ULONG count = 0;
        EXPECT_EQ(DosQueryMutexSem(c.hmtx, nullptr, nullptr, &count), static_cast<APIRET>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(DosCloseMutexSem(c.hmtx), static_cast<APIRET>(ERROR_INVALID_HANDLE));
    }
    EXPECT_EQ(query(live).count, 0u);
    EXPECT_EQ(DosCloseMutexSem(live), NO_ERROR);
}

TEST(MutexSem, NamesAreUnique) {
    constexpr PCSZ name = "\\SEM32\\THREADTEST\\UNIQUE";
    HMTX first = NULLHANDLE;
    HMTX second = NULLHANDLE;
    ASSERT_EQ(DosCreateMutexSem(name, &first, 0, FALSE), NO_ERROR);
    EXPECT_EQ(DosCreateMutexSem(name, &second, 0, FALSE), static_cast<APIRET>(ERROR_DUPLICATE_NAME));
    EXPECT_EQ(second, NULLHANDLE);
    ASSERT_EQ(DosCloseMutexSem(first), NO_ERROR);
    // Free again once closed.
    ASSERT_EQ(DosCreateMutexSem(name, &second, 0, FALSE), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(second), NO_ERROR);
}

constexpr PCSZ kWaiter = "ThreadTest.Waiter";
std::atomic<bool> g_inRequest{false};
std::atomic<TID> g_waiterRanOn{0};
std::atomic<bool> g_waiterRanInRequest{false};

MRESULT waiterProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TEST) {
        g_waiterRanOn = currentTid();
        g_waiterRanInRequest = g_inRequest.load();
        return MRFROMLONG(LONGFROMMP(mp1) + 1);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ThreadTest, WinRequestMutexSemServesSentMessagesWhileWaiting) {
    ASSERT_TRUE(WinRegisterClass(hab, kWaiter, waiterProc, 0, 0));
    const HWND waiter = create(kWaiter);
    ASSERT_NE(waiter, NULLHANDLE);
    HMTX hmtx = NULLHANDLE;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &hmtx, 0, FALSE), NO_ERROR);
    g_waiterRanOn = 0;

    // The owner sends to the waiter before it lets go: a plain wait would lock both up.
    std::latch owns(1);
    ULONG answer = 0;
    std::thread owner([&] {
        DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT);
        owns.count_down();
        answer = LONGFROMMR(WinSendMsg(waiter, WM_TEST, MPFROMLONG(6), MPVOID));
        DosReleaseMutexSem(hmtx);
    });
    owns.wait();
    g_inRequest = true;
    const ULONG result = WinRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT);
    g_inRequest = false;
    owner.join();

    EXPECT_EQ(result, NO_ERROR);
    EXPECT_EQ(answer, 7u);
    EXPECT_EQ(g_waiterRanOn.load(), currentTid());
    EXPECT_TRUE(g_waiterRanInRequest.load());
    EXPECT_EQ(query(hmtx).tid, currentTid());
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

// ---- The critical section ----

TEST(CritSec, OneThreadAtATime) {
    constexpr int kRounds = 100000;
    long counter = 0;  // deliberately not atomic
    const auto work = [&] {
        for (int i = 0; i < kRounds; ++i) {
            DosEnterCritSec();
            counter = counter + 1;
            DosExitCritSec();
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 2L * kRounds);
}

TEST(CritSec, NestsAndUnderflows) {
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    std::atomic<bool> otherInside{false};
    std::thread other([&] {
        DosEnterCritSec();
        otherInside = true;
        DosExitCritSec();
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(otherInside.load());
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(otherInside.load()) << "the section opened before its last exit";
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);
    other.join();
    EXPECT_TRUE(otherInside.load());

    EXPECT_EQ(DosExitCritSec(), static_cast<APIRET>(ERROR_CRITSEC_UNDERFLOW));
    APIRET fresh = NO_ERROR;
    std::thread([&] { fresh = DosExitCritSec(); }).join();
    EXPECT_EQ(fresh, static_cast<APIRET>(ERROR_CRITSEC_UNDERFLOW));
}

// ---- Thread and process information ----

TEST_F(ThreadTest, InfoBlocksQueuesAndWindowsNameTheirThreads) {
    ASSERT_EQ(gettid(), getpid()) << "tests are expected to run on the main thread";
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
    ASSERT_NE(tib, nullptr);
    ASSERT_NE(pib, nullptr);
    EXPECT_EQ(pib->pib_ulpid, static_cast<ULONG>(getpid()));
    EXPECT_EQ(tib->tib_ptib2->tib2_ultid, 1u);

    ASSERT_TRUE(WinRegisterClass(hab, "ThreadTest.Plain", WinDefWindowProc, 0, 0));
    const HWND mine = create("ThreadTest.Plain");
    UiThread first("ThreadTest.Plain");
    UiThread second("ThreadTest.Plain");
    EXPECT_GE(first.tid, 2u);
    EXPECT_GE(second.tid, 2u);
    EXPECT_NE(first.tid, second.tid);

    const struct {
        const char* what;
        HAB hab;
        HMQ hmq;
        HWND hwnd;
        TID tid;
    } threads[] = {
        {"main", hab, hmq, mine, 1},
        {"first", first.hab, first.hmq, first.hwnd, first.tid},
        {"second", second.hab, second.hmq, second.hwnd, second.tid},
    };
    for (const auto& t : threads) {
        SCOPED_TRACE(t.what);
        MQINFO info{};
        ASSERT_TRUE(WinQueryQueueInfo(t.hmq, &info, sizeof info));
        EXPECT_EQ(info.tid, t.tid);
        EXPECT_EQ(info.pid, static_cast<PID>(getpid()));
        PID pid = 0;
        TID tid = 0;
        ASSERT_TRUE(WinQueryWindowProcess(t.hwnd, &pid, &tid));
        EXPECT_EQ(pid, static_cast<PID>(getpid()));
        EXPECT_EQ(tid, t.tid);
        EXPECT_EQ(WinQueryAnchorBlock(t.hwnd), t.hab);
    }
    EXPECT_NE(first.hab, hab);
    EXPECT_NE(first.hab, second.hab);
}

}  // namespace
