// Threads: messages sent and posted between threads, mutex semaphores, the critical section,
// and thread and process information.
#include <gtest/gtest.h>
#include <pm/pm.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <latch>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include "support/current_tid.h"
#include "support/platform_fixture.h"
#include "support/ui_thread.h"

namespace {

using namespace std::chrono_literals;

// Sets the test's own thread against others, either a UiThread with a window and message loop or a
// plain std::thread. Window procedures leave what they saw in globals, which the test reads once a
// send has returned or a wait has ended. Latches, semaphores and atomic waits put the threads in
// the order a case needs, while short sleeps give wrong behaviour time to show or a blocked call
// time to begin. The mutex and critical section cases mostly do without the window fixture, and
// several run the same checks through both request calls in kRequests.
constexpr ULONG WM_TEST = WM_USER + 1;

using test_support::current_tid;
using test_support::PlatformTest;
using test_support::UiThread;

class ThreadTest : public PlatformTest {
  protected:
    HWND create(PCSZ cls) { return create_window(HWND_DESKTOP, cls); }
};

// ---- Sending between threads ----

constexpr PCSZ kAnswering = "ThreadTest.Answering";
std::atomic<TID> g_ran_on{0};
std::atomic<bool> g_ran_in_loop{false};
// Each thread has its own copy and just the receiver sets its own, so a message run on the wrong
// thread, or before the loop, reads false.
thread_local bool t_in_loop = false;

// Answers WM_TEST with mp1 * 2 + 1, noting the thread it ran on and whether that was in its loop.
MRESULT answering_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TEST) {
        g_ran_on = current_tid();
        g_ran_in_loop = t_in_loop;
        return MRFROMLONG(LONGFROMMP(mp1) * 2 + 1);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ThreadTest, SendToAnotherThreadRunsThereInsideItsMessageLoop) {
    ASSERT_TRUE(WinRegisterClass(hab, kAnswering, answering_proc, 0, 0));
    // Declared before receiver, so it is destroyed after the thread that waits on it has been
    // joined.
    std::atomic<bool> sending{false};
    UiThread receiver(kAnswering, HWND_DESKTOP, [&] {
        // This runs when the window exists but the loop has not begun, so the message arrives
        // while the receiver is busy outside its loop.
        sending.wait(false);
        std::this_thread::sleep_for(20ms);  // time enough for a wrong implementation to run the message early
        // The last step before the loop: whatever answering_proc runs after this is run by the
        // loop.
        t_in_loop = true;
    });
    ASSERT_NE(receiver.hwnd, NULLHANDLE);
    g_ran_on = 0;

    sending = true;
    sending.notify_one();
    // The send returns only with the answer, 20 * 2 + 1 = 41, so the globals are already set when
    // they are read below.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(receiver.hwnd, WM_TEST, MPFROMLONG(20), MPVOID)), 41u);
    EXPECT_EQ(g_ran_on.load(), receiver.tid);
    EXPECT_NE(receiver.tid, current_tid());
    EXPECT_TRUE(g_ran_in_loop.load());
}

constexpr PCSZ kPingPong = "ThreadTest.PingPong";
// Atomic because the other thread reads these handles in ping_pong_proc while the test's thread
// sets them.
std::atomic<HWND> g_ping_a{NULLHANDLE};
std::atomic<HWND> g_ping_b{NULLHANDLE};
std::mutex g_chain_lock;
std::vector<TID> g_chain;  // the thread of each step

// WM_TEST with mp1 = n sends WM_TEST with n - 1 to the other window and answers its answer + 1;
// with 0 it answers 1000.
MRESULT ping_pong_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_TEST) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    {
        // The lock ends with this block, before the send below. Held across the send it would lock
        // both threads up, since the next step takes it on the other thread.
        std::lock_guard guard(g_chain_lock);
        g_chain.push_back(current_tid());
    }
    const ULONG depth = LONGFROMMP(mp1);
    if (depth == 0) return MRFROMLONG(1000);
    const HWND other = hwnd == g_ping_a ? g_ping_b.load() : g_ping_a.load();
    // This thread now waits for an answer and must still serve a message coming back. For depth 2,
    // B sends 1 to A, A sends 0 to B, B answers 1000, A makes it 1001 and B 1002.
    return MRFROMLONG(LONGFROMMR(WinSendMsg(other, WM_TEST, MPFROMLONG(depth - 1), MPVOID)) + 1);
}

TEST_F(ThreadTest, ThreadsSendingToEachOtherServeEachOtherWhileWaiting) {
    ASSERT_TRUE(WinRegisterClass(hab, kPingPong, ping_pong_proc, 0, 0));
    g_ping_a = create(kPingPong);
    UiThread b(kPingPong);
    // The UiThread constructor waits until the window has been made, so hwnd can be read here.
    g_ping_b = b.hwnd;
    ASSERT_NE(g_ping_a.load(), NULLHANDLE);
    ASSERT_NE(g_ping_b.load(), NULLHANDLE);
    const TID a = current_tid();

    // 1: A -> B -> A; 5: A -> B -> A -> B -> A -> B.
    for (const ULONG depth : {1u, 2u, 5u}) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        // Needs no lock: the previous send has returned, so no step of the chain is still running.
        g_chain.clear();
        EXPECT_EQ(LONGFROMMR(WinSendMsg(g_ping_b, WM_TEST, MPFROMLONG(depth), MPVOID)), 1000u + depth);
        std::vector<TID> expected;
        // The first message goes to B, so even steps run on B and odd ones on this thread: B, A, B
        // for depth 2.
        for (ULONG i = 0; i <= depth; ++i) expected.push_back(i % 2 == 0 ? b.tid : a);
        EXPECT_EQ(g_chain, expected);
    }
}

constexpr PCSZ kInSend = "ThreadTest.InSend";
// -1 stands for not noted yet; the procedure stores 0 or 1.
std::atomic<int> g_in_send_sent{-1};
std::atomic<int> g_in_send_posted{-1};
std::atomic<int> g_in_send_own{-1};

// Notes WinInSendMsg for WM_TEST (sent from another thread), WM_TEST + 1 (posted) and
// WM_TEST + 2 (sent by the window's own thread).
MRESULT in_send_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Asked on entry, while the message is being handled, because the answer depends on how the
    // current message arrived.
    const int in_send = WinInSendMsg(WinQueryAnchorBlock(hwnd)) ? 1 : 0;
    switch (msg) {
        case WM_TEST: g_in_send_sent = in_send; return nullptr;
        case WM_TEST + 1:
            g_in_send_posted = in_send;
            // A post gives the poster nothing to wait for, so the test waits on this value
            // instead.
            g_in_send_posted.notify_all();
            return nullptr;
        case WM_TEST + 2: g_in_send_own = in_send; return nullptr;
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

TEST_F(ThreadTest, InSendMsgIsTrueOnlyInsideAMessageFromAnotherThread) {
    ASSERT_TRUE(WinRegisterClass(hab, kInSend, in_send_proc, 0, 0));
    const HWND own = create(kInSend);
    UiThread other(kInSend);
    g_in_send_sent = g_in_send_posted = g_in_send_own = -1;

    WinSendMsg(other.hwnd, WM_TEST, MPVOID, MPVOID);
    EXPECT_EQ(g_in_send_sent.load(), 1);

    ASSERT_TRUE(WinPostMsg(other.hwnd, WM_TEST + 1, MPVOID, MPVOID));
    // Returns as soon as the value is no longer -1, also when the message was handled before the
    // wait began.
    g_in_send_posted.wait(-1);
    EXPECT_EQ(g_in_send_posted.load(), 0);

    // A send within one thread also runs the procedure before returning, but it does not count as
    // a message from another thread.
    WinSendMsg(own, WM_TEST + 2, MPVOID, MPVOID);
    EXPECT_EQ(g_in_send_own.load(), 0);
    EXPECT_FALSE(WinInSendMsg(hab));
}

TEST_F(ThreadTest, SendToAThreadThatGoesAwayReturnsZero) {
    ASSERT_TRUE(WinRegisterClass(hab, kAnswering, answering_proc, 0, 0));
    enum class Ending { destroys_queue_and_ends, ends_without_cleaning_up, destroys_queue_and_lives_on };
    const struct {
        const char* what;
        Ending ending;
    } cases[] = {
        {"destroys its queue and ends", Ending::destroys_queue_and_ends},
        {"ends without cleaning up", Ending::ends_without_cleaning_up},
        {"destroys its queue and lives on", Ending::destroys_queue_and_lives_on},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<bool> sending{false};
        std::binary_semaphore send_returned{0};
        std::atomic<bool> gave_up_waiting{false};
        std::promise<HWND> made;
        std::future<HWND> window = made.get_future();
        std::thread receiver([&, ending = c.ending, made = std::move(made)]() mutable {
            const HAB h = WinInitialize(0);
            const HMQ q = WinCreateMsgQueue(h, 0);
            made.set_value(WinCreateWindow(HWND_DESKTOP, kAnswering, "", 0, 0, 0, 1, 1, NULLHANDLE, HWND_TOP,
                                           0, nullptr, nullptr));
            sending.wait(false);
            std::this_thread::sleep_for(20ms);  // let the send be queued
            if (ending != Ending::ends_without_cleaning_up) {
                WinDestroyMsgQueue(q);
                WinTerminate(h);
            }
            // Living on, it must not keep the sender waiting; it gives up after a long while.
            if (ending == Ending::destroys_queue_and_lives_on) {
                gave_up_waiting = !send_returned.try_acquire_for(30s);
            }
        });
        const HWND hwnd = window.get();
        EXPECT_NE(hwnd, NULLHANDLE);
        sending = true;
        sending.notify_one();
        EXPECT_EQ(WinSendMsg(hwnd, WM_TEST, MPFROMLONG(20), MPVOID), nullptr);
        send_returned.release();
        receiver.join();
        EXPECT_FALSE(gave_up_waiting.load());
        EXPECT_FALSE(WinIsWindow(hab, hwnd));
    }
}

TEST_F(ThreadTest, ConcurrentPostsAreEitherQueuedOrRefusedNeverLost) {
    constexpr int kPosters = 6;
    constexpr int kPostsEach = 3000;
    // A small queue, so that posters find it full now and then.
    ASSERT_TRUE(WinDestroyMsgQueue(hmq));
    // The target window is created after this, so that it belongs to the small queue.
    hmq = WinCreateMsgQueue(hab, 16);
    ASSERT_NE(hmq, NULLHANDLE);
    ASSERT_TRUE(WinRegisterClass(hab, "ThreadTest.Target", WinDefWindowProc, 0, 0));
    const HWND target = create("ThreadTest.Target");
    ASSERT_NE(target, NULLHANDLE);

    // A vector of bool packs its elements into shared words, so threads must not write to the same
    // one. Each poster has an inner vector to itself, and they are read after the joins.
    std::vector<std::vector<bool>> accepted(kPosters, std::vector<bool>(kPostsEach));
    std::latch start(kPosters);
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            // Holds the posters until all six are running, so that their posts really compete.
            start.arrive_and_wait();
            for (int i = 0; i < kPostsEach; ++i) {
                // A refused post is noted and not tried again; the final comparison needs to know
                // which ones got in.
                accepted[p][i] = WinPostMsg(target, WM_TEST, MPFROMLONG(p), MPFROMLONG(i)) != FALSE;
            }
            finished.fetch_add(1);
        });
    }

    // Posters never wait, so this thread peeks rather than waits: a lost post fails, not hangs.
    std::vector<std::vector<int>> received(kPosters, std::vector<int>(kPostsEach));
    // -1 lets a poster's first index, 0, pass the order check.
    std::vector<int> last(kPosters, -1);
    const auto drain = [&] {
        QMSG qmsg{};
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            const auto p = LONGFROMMP(qmsg.mp1);
            const auto i = static_cast<int>(LONGFROMMP(qmsg.mp2));
            // The range checks also protect the indexing below, which a foreign message would take
            // out of bounds.
            const bool ours = qmsg.msg == WM_TEST && qmsg.hwnd == target && p < kPosters && i < kPostsEach;
            EXPECT_TRUE(ours) << "message " << qmsg.msg << " for " << qmsg.hwnd;
            if (!ours) continue;
            ++received[p][i];
            // Gaps are allowed, since refused posts never arrive: 0, 1, 5 is fine, but 1 after 5
            // is not.
            EXPECT_GT(i, last[p]) << "poster " << p << "'s posts came out of order";
            last[p] = i;
        }
    };
    // Emptying the queue while the posters run makes room again; otherwise nearly all posts after
    // the first few would be refused.
    while (finished.load() < kPosters) {
        drain();
        std::this_thread::yield();
    }
    for (std::thread& poster : posters) poster.join();
    // Posts accepted after the last round of the loop are still queued, and after the joins no
    // more can follow.
    drain();

    for (int p = 0; p < kPosters; ++p) {
        for (int i = 0; i < kPostsEach; ++i) {
            // Exactly one arrival for an accepted post and none for a refused one, which catches
            // lost posts, doubled posts and posts queued despite a refusal.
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

// The fields start at 99 so that one the query leaves unwritten is not mistaken for the zeros of a
// free semaphore.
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
    // The owner's further requests succeed without waiting, and both calls add to the same count,
    // giving 3.
    ASSERT_EQ(WinRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR);
    state = query(hmtx);
    EXPECT_EQ(state.pid, static_cast<PID>(getpid()));
    EXPECT_EQ(state.tid, current_tid());
    EXPECT_EQ(state.count, 3u);

    EXPECT_EQ(DosCloseMutexSem(hmtx), static_cast<APIRET>(ERROR_SEM_BUSY));  // owned: cannot go
    for (const ULONG left : {2u, 1u, 0u}) {
        ASSERT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
        EXPECT_EQ(query(hmtx).count, left);
    }
    EXPECT_EQ(query(hmtx).tid, 0u);
    // After the third release nobody owns it, so a fourth is refused instead of taking the count
    // below zero.
    EXPECT_EQ(DosReleaseMutexSem(hmtx), static_cast<APIRET>(ERROR_NOT_OWNER));
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);

    // Made owned.
    ASSERT_EQ(DosCreateMutexSem(nullptr, &hmtx, 0, TRUE), NO_ERROR);
    state = query(hmtx);
    EXPECT_EQ(state.tid, current_tid());
    EXPECT_EQ(state.count, 1u);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

TEST(MutexSem, OnlyTheOwnerReleases) {
    HMTX hmtx = NULLHANDLE;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &hmtx, 0, TRUE), NO_ERROR);
    // Both start as NO_ERROR, the wrong answer here, so a release that never ran cannot pass.
    APIRET fresh = NO_ERROR;
    APIRET known = NO_ERROR;
    std::thread([&] {
        fresh = DosReleaseMutexSem(hmtx);  // a thread new to the system
        // Called for its effect on the thread, not its result: the second release is tried once
        // the thread has asked for its id.
        current_tid();
        known = DosReleaseMutexSem(hmtx);
    }).join();
    EXPECT_EQ(fresh, static_cast<APIRET>(ERROR_NOT_OWNER));
    EXPECT_EQ(known, static_cast<APIRET>(ERROR_NOT_OWNER));
    EXPECT_EQ(query(hmtx).count, 1u);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

// Takes the semaphore on a thread of its own and holds it until released or, with
// end_while_owning, ends while it owns it once allowed to.
class OwnerThread {
  public:
    // Returns only after the request has finished, so result can be read without a lock and the
    // semaphore is already taken.
    OwnerThread(HMTX hmtx, bool end_while_owning) {
        thread_ = std::thread([this, hmtx, end_while_owning] {
            result = DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT);
            owns_.count_down();
            let_go_.acquire();
            // Skipping the release lets the thread function return with the semaphore still owned.
            if (!end_while_owning) DosReleaseMutexSem(hmtx);
        });
        owns_.wait();
    }
    // Lets go before joining, as the thread would otherwise wait in acquire for good. Once this is
    // done the owning thread has ended.
    ~OwnerThread() {
        let_go();
        thread_.join();
    }
    void let_go() {
        // A binary semaphore holds at most 1, so a second release must not happen. The flag is a
        // plain bool, so calls from different threads must be put in order by the caller.
        if (!let_go_given_) let_go_.release();
        let_go_given_ = true;
    }

    APIRET result = 99;

  private:
    std::latch owns_{1};
    std::binary_semaphore let_go_{0};
    bool let_go_given_ = false;
    // Last of the members, so the latch and semaphore the thread uses exist before it and are
    // destroyed after it.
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
            // The lower limit allows a 50 ms wait to come out slightly short; the wide upper one
            // tolerates a busy machine while still ruling out a wait without end.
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
                owner.let_go();
            });
            result = r.request(hmtx, SEM_INDEFINITE_WAIT);
            // The ender uses owner, and the owner's destructor reads the flag that let_go sets, so
            // this join must come before the end of the block.
            ender.join();
        }
        EXPECT_EQ(result, static_cast<APIRET>(ERROR_SEM_OWNER_DIED));
        const MutexState state = query(hmtx);
        // In spite of the error code the request was granted: this thread owns the semaphore once
        // and has to release it.
        EXPECT_EQ(state.tid, current_tid());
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
        for (const auto& r : kRequests)
            EXPECT_EQ(r.request(c.hmtx, 10), static_cast<APIRET>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(DosReleaseMutexSem(c.hmtx), static_cast<APIRET>(ERROR_INVALID_HANDLE));
        ULONG count = 0;
        EXPECT_EQ(DosQueryMutexSem(c.hmtx, nullptr, nullptr, &count),
                  static_cast<APIRET>(ERROR_INVALID_HANDLE));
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
    // A refused creation leaves the caller's handle as it was.
    EXPECT_EQ(second, NULLHANDLE);
    ASSERT_EQ(DosCloseMutexSem(first), NO_ERROR);
    // Free again once closed.
    ASSERT_EQ(DosCreateMutexSem(name, &second, 0, FALSE), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(second), NO_ERROR);
}

constexpr PCSZ kWaiter = "ThreadTest.Waiter";
std::atomic<bool> g_in_request{false};
std::atomic<TID> g_waiter_ran_on{0};
std::atomic<bool> g_waiter_ran_in_request{false};

// Copies g_in_request at the moment the message runs, which tells whether it was served from
// within the waiting request or at some other time.
MRESULT waiter_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TEST) {
        g_waiter_ran_on = current_tid();
        g_waiter_ran_in_request = g_in_request.load();
        return MRFROMLONG(LONGFROMMP(mp1) + 1);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ThreadTest, WinRequestMutexSemServesSentMessagesWhileWaiting) {
    ASSERT_TRUE(WinRegisterClass(hab, kWaiter, waiter_proc, 0, 0));
    // The window belongs to this thread, so no other thread can answer what the owner sends to it.
    const HWND waiter = create(kWaiter);
    ASSERT_NE(waiter, NULLHANDLE);
    HMTX hmtx = NULLHANDLE;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &hmtx, 0, FALSE), NO_ERROR);
    g_waiter_ran_on = 0;

    // The owner sends to the waiter before it lets go: a plain wait would lock both up.
    std::latch owns(1);
    ULONG answer = 0;
    std::thread owner([&] {
        DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT);
        owns.count_down();
        // Blocks with the semaphore held until this message is answered with 6 + 1 = 7; the
        // release comes after that.
        answer = LONGFROMMR(WinSendMsg(waiter, WM_TEST, MPFROMLONG(6), MPVOID));
        DosReleaseMutexSem(hmtx);
    });
    // Without this wait the request below could find the semaphore free and return without ever
    // having to serve a message.
    owns.wait();
    g_in_request = true;
    const ULONG result = WinRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT);
    g_in_request = false;
    // answer is a plain variable written by the owner's thread, so it is read after the join.
    owner.join();

    EXPECT_EQ(result, NO_ERROR);
    EXPECT_EQ(answer, 7u);
    EXPECT_EQ(g_waiter_ran_on.load(), current_tid());
    EXPECT_TRUE(g_waiter_ran_in_request.load());
    EXPECT_EQ(query(hmtx).tid, current_tid());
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
            // A read followed by a separate write: if both threads were inside at once, increments
            // would be lost and the sum would fall short of 200000.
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

TEST(CritSec, NestsUpToALimitAndUnderflows) {
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    std::atomic<bool> other_inside{false};
    std::thread other([&] {
        DosEnterCritSec();
        other_inside = true;
        DosExitCritSec();
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(other_inside.load());
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(other_inside.load()) << "the section opened before its last exit";
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);
    other.join();
    EXPECT_TRUE(other_inside.load());

    EXPECT_EQ(DosExitCritSec(), static_cast<APIRET>(ERROR_CRITSEC_UNDERFLOW));
    APIRET fresh = NO_ERROR;
    std::thread([&] { fresh = DosExitCritSec(); }).join();
    EXPECT_EQ(fresh, static_cast<APIRET>(ERROR_CRITSEC_UNDERFLOW));

    // 65535 levels deep; the next entry is refused and adds no level to leave.
    constexpr int kMaxDepth = 0xFFFF;
    int entered = 0;
    while (entered < kMaxDepth && DosEnterCritSec() == NO_ERROR) ++entered;
    EXPECT_EQ(entered, kMaxDepth);
    EXPECT_EQ(DosEnterCritSec(), static_cast<APIRET>(ERROR_CRITSEC_OVERFLOW));
    int left = 0;
    while (DosExitCritSec() == NO_ERROR) ++left;
    EXPECT_EQ(left, kMaxDepth);
}

// The section excludes only the threads that ask for it: a thread already in its message loop
// runs what the holder sends it, and a thread started inside the section runs to its end.
TEST(CritSec, ThreadsOutsideItKeepRunningWhileItIsHeld) {
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_TRUE(WinRegisterClass(hab, kAnswering, answering_proc, 0, 0));
    UiThread outside(kAnswering);
    ASSERT_NE(outside.hwnd, NULLHANDLE);
    g_ran_on = 0;

    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    const ULONG answer = LONGFROMMR(WinSendMsg(outside.hwnd, WM_TEST, MPFROMLONG(5), MPVOID));
    std::promise<TID> ended;
    std::thread started([&] { ended.set_value(current_tid()); });
    const TID started_tid = ended.get_future().get();
    started.join();
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);

    EXPECT_EQ(answer, 11u);
    EXPECT_EQ(g_ran_on.load(), outside.tid);
    EXPECT_NE(started_tid, current_tid());
    outside.stop();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

// ---- Threads that come and go ----

// How many descriptors the process has open.
std::size_t open_descriptors() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        count += entry.exists() ? 1 : 0;
    return count;
}

// Starts `threads` threads one after another, each sending WM_TEST with its number to hwnd
// (after making an anchor block and a queue it leaves behind, with own_queue) and ending, while
// this thread answers; returns how many got the right answer.
int send_from_passing_threads(HAB hab, HMQ hmq, HWND hwnd, int threads, bool own_queue) {
    std::atomic<int> answered{0};
    std::thread starter([&] {
        for (int i = 0; i < threads; ++i) {
            std::thread([&, i] {
                if (own_queue && WinCreateMsgQueue(WinInitialize(0), 0) == NULLHANDLE) return;
                if (LONGFROMMR(WinSendMsg(hwnd, WM_TEST, MPFROMLONG(i), MPVOID)) == 2u * i + 1) ++answered;
            }).join();
        }
        WinPostQueueMsg(hmq, WM_QUIT, MPVOID, MPVOID);
    });
    QMSG qmsg{};
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    starter.join();
    return answered;
}

// More threads than the process may have descriptors open (20,000 is a common limit), so that
// one kept for each thread that has gone ends in a send that waits for ever. The threads that
// make a queue take longer; fewer of them show as well whether something is kept.
TEST_F(ThreadTest, ThreadsThatComeAndGoLeaveNoDescriptorsBehind) {
    ASSERT_TRUE(WinRegisterClass(hab, kAnswering, answering_proc, 0, 0));
    const HWND hwnd = create(kAnswering);
    const struct {
        const char* what;
        bool own_queue;
        int threads;
    } cases[] = {
        {"each sends once", false, 25000},
        {"each makes a queue, sends once and ends without destroying it", true, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One first, so that whatever the run-time keeps for the process is there before the count.
        ASSERT_EQ(send_from_passing_threads(hab, hmq, hwnd, 1, c.own_queue), 1);
        const std::size_t before = open_descriptors();
        EXPECT_EQ(send_from_passing_threads(hab, hmq, hwnd, c.threads, c.own_queue), c.threads);
        EXPECT_EQ(open_descriptors(), before);
    }
}

// Uses up every descriptor below a lowered limit; gives them and the limit back when it goes.
class DescriptorsUsedUp {
  public:
    DescriptorsUsedUp() {
        EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &saved_), 0);
        rlimit lowered = saved_;
        lowered.rlim_cur = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            lowered.rlim_cur = std::max<rlim_t>(lowered.rlim_cur, std::stoul(entry.path().filename()) + 1);
        }
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
        for (int fd; (fd = dup(STDERR_FILENO)) >= 0;) held_.push_back(fd);
    }
    ~DescriptorsUsedUp() {
        for (const int fd : held_) close(fd);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }
    DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
    DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

  private:
    rlimit saved_{};
    std::vector<int> held_;
};

TEST_F(ThreadTest, AThreadThatGetsNoWakeDescriptorFailsInsteadOfWaitingForEver) {
    ASSERT_TRUE(WinRegisterClass(hab, kAnswering, answering_proc, 0, 0));
    const HWND hwnd = create(kAnswering);
    HMTX busy = NULLHANDLE;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &busy, 0, TRUE), NO_ERROR);
    // Without a descriptor to sleep on, each of these would wait for ever: they fail instead.
    // UBSan's checks need descriptors of their own the first time through a kind of object, so
    // the thread starts, makes its anchor block and ends with descriptors to be had.
    EXPECT_EQ(query(busy).count, 1u);
    std::binary_semaphore used_up{0};
    std::binary_semaphore tried{0};
    std::binary_semaphore given_back{0};
    std::thread at_the_limit([&] {
        const HAB anchor = WinInitialize(0);
        used_up.acquire();
        EXPECT_EQ(WinCreateMsgQueue(anchor, 0), NULLHANDLE);
        EXPECT_EQ(WinSendMsg(hwnd, WM_TEST, MPFROMLONG(20), MPVOID), nullptr);
        EXPECT_EQ(WinRequestMutexSem(busy, SEM_INDEFINITE_WAIT), static_cast<ULONG>(ERROR_TIMEOUT));
        tried.release();
        given_back.acquire();
    });
    {
        const DescriptorsUsedUp descriptors;
        used_up.release();
        tried.acquire();
    }
    given_back.release();
    at_the_limit.join();
    EXPECT_EQ(DosReleaseMutexSem(busy), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(busy), NO_ERROR);

    // With descriptors to be had again, the next thread makes its queue and answers.
    UiThread next(kAnswering);
    EXPECT_NE(next.hmq, NULLHANDLE);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(next.hwnd, WM_TEST, MPFROMLONG(20), MPVOID)), 41u);
}

constexpr PCSZ kEnding = "ThreadTest.Ending";
std::atomic<int> g_ending_answers{0};

// Answers WM_TEST with 1; at the 100th, ends its thread's message loop.
MRESULT ending_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_TEST) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (++g_ending_answers == 100) WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
    return MRFROMLONG(1);
}

// Senders keep sending to a thread's window while the thread ends without cleaning up: each
// send comes back (0 once the thread is going), and none touches the thread's state once gone.
TEST_F(ThreadTest, SendsRacingTheReceiversEndAllComeBack) {
    constexpr int kSenders = 4;
    ASSERT_TRUE(WinRegisterClass(hab, kEnding, ending_proc, 0, 0));
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        g_ending_answers = 0;
        std::promise<HWND> made;
        std::thread receiver([&made] {
            const HAB h = WinInitialize(0);
            WinCreateMsgQueue(h, 0);
            made.set_value(WinCreateWindow(HWND_DESKTOP, kEnding, "", 0, 0, 0, 1, 1, NULLHANDLE, HWND_TOP, 0,
                                           nullptr, nullptr));
            QMSG qmsg{};
            while (WinGetMsg(h, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(h, &qmsg);
        });
        const HWND hwnd = made.get_future().get();
        ASSERT_NE(hwnd, NULLHANDLE);
        std::vector<std::thread> senders;
        for (int i = 0; i < kSenders; ++i) {
            senders.emplace_back([hwnd] {
                while (WinSendMsg(hwnd, WM_TEST, MPVOID, MPVOID) != nullptr) {
                }
            });
        }
        for (std::thread& sender : senders) sender.join();
        receiver.join();
        EXPECT_GE(g_ending_answers.load(), 100);
        EXPECT_FALSE(WinIsWindow(hab, hwnd));
    }
}

// ---- Thread and process information ----

TEST_F(ThreadTest, InfoBlocksQueuesAndWindowsNameTheirThreads) {
    // On Linux the two ids are equal just on a process's first thread, and the expected thread
    // number 1 below depends on that.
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

    // One row for each thread, so the queue, the window and the anchor block can all be checked
    // against the same id.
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
        // Ties the window back to the anchor block of the thread that made it; the checks after
        // the loop show that these blocks differ between threads.
        EXPECT_EQ(WinQueryAnchorBlock(t.hwnd), t.hab);
    }
    EXPECT_NE(first.hab, hab);
    EXPECT_NE(first.hab, second.hab);
}

}  // namespace
