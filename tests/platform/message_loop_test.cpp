// Message queues and the message loop: posting, order, filters, hooks, timers on the virtual
// clock, blocking and waking, and handle checks.
#include <gtest/gtest.h>
#include <pm/pm.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <functional>
#include <future>
#include <latch>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/clock.h"
#include "core/thread_state.h"
#include "support/current_tid.h"
#include "support/platform_fixture.h"

namespace {

using namespace std::chrono_literals;
using pm::core::Clock;
using pm::core::ClockMode;
using pm::core::ThreadState;
using test_support::current_tid;
using test_support::PlatformTest;

// The fixture's SetUp registers this class, and so does the one test here that creates windows
// without the fixture.
constexpr PCSZ kClass = "MessageLoopTest";
// These numbers lie at or above WM_USER, so test_window_proc logs them instead of passing them to
// WinDefWindowProc. Tests that filter by range rely on kU1, kU2 and kU3 being consecutive.
constexpr ULONG kU1 = WM_USER + 1;
constexpr ULONG kU2 = WM_USER + 2;
constexpr ULONG kU3 = WM_USER + 3;
constexpr ULONG kDiscard = WM_USER + 9;

// Tests post a small number in mp1 to tell messages apart. A WM_TIMER message carries its timer id
// in the same place, so this also reads timer ids.
ULONG tag_of(const QMSG& qmsg) { return LONGFROMMP(qmsg.mp1); }

// An anchor block and a queue for the calling thread, given up again at the end of the scope.
struct Session {
    explicit Session(LONG queue_size = 0) : hab(WinInitialize(0)), hmq(WinCreateMsgQueue(hab, queue_size)) {}
    // The queue goes before the anchor block it was created under. A test may put another handle
    // in hmq, as the handle tests do, and the one held at the end of the scope is destroyed.
    ~Session() {
        if (hmq != NULLHANDLE) WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // hab must stay declared before hmq: members are initialised in declaration order, and
    // creating the queue needs the finished hab.
    HAB hab;
    HMQ hmq;
};

// Every message the filter takes, removed from the caller's queue, oldest first.
std::vector<QMSG> take_all(HAB hab, HWND hwnd_filter = NULLHANDLE, ULONG first = 0, ULONG last = 0) {
    // PM_REMOVE is what makes the loop end, since a message that stayed would be returned again.
    // Due timer ticks are taken too, and an input hook sees each message on the way out. With the
    // default arguments nothing is filtered.
    std::vector<QMSG> taken;
    QMSG qmsg{};
    while (WinPeekMsg(hab, &qmsg, hwnd_filter, first, last, PM_REMOVE)) taken.push_back(qmsg);
    return taken;
}

std::vector<ULONG> tags_of(const std::vector<QMSG>& messages) {
    std::vector<ULONG> tags;
    for (const QMSG& qmsg : messages) tags.push_back(tag_of(qmsg));
    return tags;
}

// Polls condition until it holds or the (generous) limit passes: the handshake with a thread
// whose state only the platform's internals show.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    // The deadline uses real time, because the virtual clock stands still until a test advances
    // it. The condition is tested before the deadline, so it is evaluated at least once even with
    // a limit of zero.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The clock in use; the first anchor block of the process chooses it.
ClockMode chosen_clock() {
    // The anchor block is opened just to make sure the choice has been made before the mode is
    // read.
    WinTerminate(WinInitialize(0));
    return Clock::mode();
}

// The flag is read under the thread's own lock because the caller is usually another thread than
// the one going to sleep.
bool is_asleep(ThreadState& thread) {
    std::lock_guard guard(thread.lock);
    return thread.sleeping;
}

// A non-null sent_head means that a message sent to this thread is waiting to be run. Looking at
// it does not run it, so a test can wait here without changing the order it is about to check.
bool has_sent_messages(ThreadState& thread) {
    std::lock_guard guard(thread.lock);
    return thread.sent_head != nullptr;
}

// The WM_USER and higher messages the test windows' procedure ran, in order. The windows
// belong to the test's main thread, so only that thread touches it.
std::vector<ULONG> g_proc_log;

// Returning msg + 1 gives every message a distinct answer, so a sender can tell that its result
// came from this procedure: kU2 is answered with kU2 + 1.
MRESULT test_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg < WM_USER) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    g_proc_log.push_back(msg);
    return MRFROMLONG(msg + 1);
}

class MessageLoop : public PlatformTest {
  protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns from that function alone. The macro ends this
        // one as well, so the lines below do not run with an unset hab.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_EQ(Clock::mode(), ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
        ASSERT_TRUE(WinRegisterClass(hab, kClass, test_window_proc, 0, 0));
        // The log is a global and outlives each test, so entries of an earlier test have to go.
        g_proc_log.clear();
    }

    // The check is an EXPECT because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    HWND make_window(HWND parent = HWND_DESKTOP) {
        const HWND hwnd =
            WinCreateWindow(parent, kClass, "", 0, 0, 0, 100, 100, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
        EXPECT_NE(hwnd, NULLHANDLE);
        return hwnd;
    }

    // Moves the virtual clock on and gives the ids of the WM_TIMER messages then taken.
    std::vector<ULONG> ticks_after(std::chrono::milliseconds step) {
        // The advance comes first, as it makes the timers due. The whole queue is then drained, so
        // a leftover message of another kind fails the check. A step spanning several periods
        // still yields one id per timer.
        Clock::advance(step);
        std::vector<ULONG> ids;
        for (const QMSG& qmsg : take_all(hab)) {
            EXPECT_EQ(qmsg.msg, ULONG{WM_TIMER});
            ids.push_back(tag_of(qmsg));
        }
        return ids;
    }
};

// ---------------------------------------------------------------------------------------------
// Queue size, WM_QUIT, peeking

TEST(MessageQueue, FullQueueRefusesPostsAndLosesNothing) {
    // The capacity of three is what the test counts against. It needs a queue of its own size and
    // therefore builds its own Session instead of using the fixture.
    Session session(3);
    ASSERT_NE(session.hmq, NULLHANDLE);
    ASSERT_TRUE(WinRegisterClass(session.hab, kClass, test_window_proc, 0, 0));
    const HWND hwnd =
        WinCreateWindow(HWND_DESKTOP, kClass, "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
    ASSERT_NE(hwnd, NULLHANDLE);

    // Window-less and window posts share the one ring.
    EXPECT_TRUE(WinPostQueueMsg(session.hmq, kU1, MPFROMLONG(1), MPVOID));
    EXPECT_TRUE(WinPostMsg(hwnd, kU2, MPFROMLONG(2), MPVOID));
    EXPECT_TRUE(WinPostQueueMsg(session.hmq, kU1, MPFROMLONG(3), MPVOID));
    // Tags 1, 2 and 3 fill the queue, so both ways of posting must now fail. Tag 4 must not show
    // up later.
    EXPECT_FALSE(WinPostMsg(hwnd, kU1, MPFROMLONG(4), MPVOID));
    EXPECT_FALSE(WinPostQueueMsg(session.hmq, kU1, MPFROMLONG(4), MPVOID));

    QMSG qmsg{};
    ASSERT_TRUE(WinGetMsg(session.hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(tag_of(qmsg), 1u);
    // Removing tag 1 freed one place. The queue now holds 2, 3 and 5 and is full again, so tag 6
    // is refused.
    EXPECT_TRUE(WinPostMsg(hwnd, kU1, MPFROMLONG(5), MPVOID));  // goes in past the ring's end
    EXPECT_FALSE(WinPostQueueMsg(session.hmq, kU1, MPFROMLONG(6), MPVOID));

    // Taking one from the middle (by filter) makes room as well.
    ASSERT_TRUE(WinPeekMsg(session.hab, &qmsg, NULLHANDLE, kU1, kU1, PM_REMOVE));
    EXPECT_EQ(tag_of(qmsg), 3u);
    EXPECT_TRUE(WinPostQueueMsg(session.hmq, kU2, MPFROMLONG(7), MPVOID));
    EXPECT_FALSE(WinPostQueueMsg(session.hmq, kU2, MPFROMLONG(8), MPVOID));

    const std::vector<QMSG> rest = take_all(session.hab);
    EXPECT_EQ(tags_of(rest), (std::vector<ULONG>{2, 5, 7}));
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_EQ(rest[0].hwnd, hwnd);
    EXPECT_EQ(rest[0].msg, kU2);
    // A message posted to the queue rather than to a window comes out with a null window handle.
    EXPECT_EQ(rest[2].hwnd, NULLHANDLE);
}

TEST_F(MessageLoop, QuitEndsGetMsgAfterTheMessagesBeforeIt) {
    ASSERT_TRUE(WinPostQueueMsg(hmq, kU1, MPFROMLONG(1), MPVOID));
    ASSERT_TRUE(WinPostQueueMsg(hmq, kU2, MPFROMLONG(2), MPVOID));
    // WM_QUIT is posted in the middle on purpose: it has to keep its place in line, neither
    // overtaking kU1 and kU2 nor dropping kU3.
    ASSERT_TRUE(WinPostQueueMsg(hmq, WM_QUIT, MPFROMLONG(42), MPFROMLONG(43)));
    ASSERT_TRUE(WinPostQueueMsg(hmq, kU3, MPFROMLONG(4), MPVOID));

    QMSG qmsg{};
    EXPECT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, kU1);
    EXPECT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, kU2);
    // WinGetMsg returns FALSE for WM_QUIT but still fills in the message, so both parameters can
    // be read.
    EXPECT_FALSE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, ULONG{WM_QUIT});
    EXPECT_EQ(tag_of(qmsg), 42u);
    EXPECT_EQ(LONGFROMMP(qmsg.mp2), 43u);
    // What came after WM_QUIT is still there.
    EXPECT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, kU3);
}

TEST_F(MessageLoop, PeekWithoutRemoveGivesTheSameMessageUntilRemoved) {
    const HWND hwnd = make_window();
    ASSERT_TRUE(WinPostMsg(hwnd, kU1, MPFROMLONG(1), MPVOID));
    ASSERT_TRUE(WinPostMsg(hwnd, kU2, MPFROMLONG(2), MPVOID));
    ASSERT_EQ(WinStartTimer(hab, hwnd, 7, 100), 7u);
    // This makes timer 7 due while both posts are still waiting, so all three messages are
    // available at once.
    Clock::advance(100ms);

    // Posted messages, then the due timer: each is seen twice, then taken.
    const std::vector<std::pair<ULONG, ULONG>> expected{{kU1, 1}, {kU2, 2}, {WM_TIMER, 7}};
    for (const auto& [msg, tag] : expected) {
        for (const ULONG fl : {PM_NOREMOVE, PM_NOREMOVE, PM_REMOVE}) {
            // A fresh, zeroed QMSG for each call makes sure the values checked come from this call
            // and not from the one before.
            QMSG qmsg{};
            ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, fl));
            EXPECT_EQ(qmsg.hwnd, hwnd);
            EXPECT_EQ(qmsg.msg, msg);
            EXPECT_EQ(tag_of(qmsg), tag);
        }
    }
    QMSG qmsg{};
    // The tick has been taken and the next is due 100 ms later. The clock does not move by itself,
    // so nothing is left to find.
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE));
}

// ---------------------------------------------------------------------------------------------
// Order and filters

TEST_F(MessageLoop, SentMessagesRunBeforePostedOnesAndPostedComeBeforeTimers) {
    const HWND hwnd = make_window();
    ASSERT_EQ(WinStartTimer(hab, hwnd, 1, 100), 1u);
    Clock::advance(100ms);  // the timer is due before anything is posted
    ASSERT_TRUE(WinPostMsg(hwnd, kU1, MPFROMLONG(1), MPVOID));

    std::atomic<bool> answered{false};
    MRESULT answer = nullptr;
    // WinSendMsg returns once the window's thread has run the procedure. The send therefore needs
    // a second thread, while this one stays free to handle it.
    std::thread sender([&] {
        answer = WinSendMsg(hwnd, kU2, MPVOID, MPVOID);
        answered = true;
    });
    // Without this wait, WinGetMsg could return kU1 before the send had arrived, and the log
    // checked below would be empty.
    EXPECT_TRUE(wait_until([] { return has_sent_messages(pm::core::current_thread()); }));

    QMSG qmsg{};
    EXPECT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, kU1);
    EXPECT_EQ(g_proc_log, std::vector<ULONG>{kU2});  // the sent message ran first
    EXPECT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, ULONG{WM_TIMER});
    EXPECT_EQ(tag_of(qmsg), 1u);

    // Let the sender go in any case before joining it.
    EXPECT_TRUE(wait_until([&] {
        // Each peek gives this thread a chance to run a waiting sent message. If the calls above
        // did not run it, the sender would otherwise stay blocked and the join would never return.
        WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE);
        return answered.load();
    }));
    sender.join();
    // The plain variable answer can be read here because join orders the sender's write before
    // this read.
    EXPECT_EQ(LONGFROMMR(answer), kU2 + 1);
}

struct FilterCase {
    // The name becomes part of the generated test name, so it must be unique in the suite and made
    // of letters, digits or underscores.
    const char* name;
    char window;  // 'P', 'C' or 'G' for the window filter, 0 for none
    // Zero for both bounds means no filter by number. With first above last the test is inverted:
    // numbers strictly between the two are left out. For kU3 and kU1 that excludes kU2 but keeps
    // both bounds.
    ULONG first;
    ULONG last;
    std::vector<ULONG> taken;  // tags of the posts the filter takes, in order
};

// gtest finds this overload by argument type and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class MessageFilters : public MessageLoop, public ::testing::WithParamInterface<FilterCase> {};

// Windows: P on the desktop with child C and grandchild G; O another top-level window.
TEST_P(MessageFilters, TakeOnlyWhatTheFilterNamesAndLeaveTheRestInOrder) {
    const FilterCase& c = GetParam();
    // Key 0 maps to the null handle, so a case without a window filter can be looked up like the
    // others. Each parent must be created before its child, whose creation takes the parent's
    // handle.
    std::map<char, HWND> windows{{0, NULLHANDLE}};
    windows['P'] = make_window();
    windows['C'] = make_window(windows['P']);
    windows['G'] = make_window(windows['C']);
    windows['O'] = make_window();

    struct Post {
        char window;  // 0: window-less
        ULONG msg;
    };
    // The tags are the positions in this list counted from 1. For example, tag 3 is the kU3 for G
    // and tag 8 is the kU2 for G, so the case "Leaf" takes 3 and 8.
    const std::vector<Post> posts{{'P', kU1}, {0, kU2},   {'G', kU3}, {'O', kU1},
                                  {'C', kU2}, {'P', kU3}, {0, kU1},   {'G', kU2}};
    for (std::size_t i = 0; i < posts.size(); ++i) {
        const MPARAM tag = MPFROMLONG(i + 1);
        ASSERT_TRUE(posts[i].window != 0 ? WinPostMsg(windows[posts[i].window], posts[i].msg, tag, MPVOID)
                                         : WinPostQueueMsg(hmq, posts[i].msg, tag, MPVOID));
    }

    // In "WindowAndExclusion", C and its descendant G account for tags 3, 5 and 8. The inverted
    // range then drops 5 and 8, both kU2, and leaves 3.
    EXPECT_EQ(tags_of(take_all(hab, windows[c.window], c.first, c.last)), c.taken);
    std::vector<ULONG> rest;
    // What remains must be exactly the other tags in rising order, which shows that taking
    // messages from the middle neither lost nor reordered any. For "Leaf" that is 1, 2, 4, 5, 6,
    // 7.
    for (ULONG tag = 1; tag <= posts.size(); ++tag) {
        if (std::find(c.taken.begin(), c.taken.end(), tag) == c.taken.end()) rest.push_back(tag);
    }
    EXPECT_EQ(tags_of(take_all(hab)), rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageFilters,
    ::testing::Values(FilterCase{"WindowAndDescendants", 'P', 0, 0, {1, 3, 5, 6, 8}},
                      FilterCase{"ChildAndItsChild", 'C', 0, 0, {3, 5, 8}},
                      FilterCase{"Leaf", 'G', 0, 0, {3, 8}},
                      FilterCase{"NumberRange", 0, kU1, kU2, {1, 2, 4, 5, 7, 8}},
                      FilterCase{"SingleNumber", 0, kU2, kU2, {2, 5, 8}},
                      FilterCase{"FirstAboveLastExcludesBetween", 0, kU3, kU1, {1, 3, 4, 6, 7}},
                      FilterCase{"WindowAndRange", 'P', kU2, kU3, {3, 5, 6, 8}},
                      FilterCase{"WindowAndExclusion", 'C', kU3, kU1, {3}}),
    [](const ::testing::TestParamInfo<FilterCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Hooks

struct HookCall {
    // The letter tells which hook made the entry, so a single list shows the order of calls across
    // several hooks.
    char hook;
    ULONG msg;
    HWND hwnd;
    ULONG arg;  // fs of an input hook, msgf of a message-filter hook
    // The member-wise comparison lets EXPECT_EQ compare whole vectors of calls.
    bool operator==(const HookCall&) const = default;
};

void PrintTo(const HookCall& call, std::ostream* os) {
    *os << "{" << call.hook << ", msg 0x" << std::hex << call.msg << ", hwnd 0x" << call.hwnd << std::dec
        << ", arg " << call.arg << "}";
}

// Hooks are plain functions without a context argument, so they can reach the test's data through
// globals alone.
std::vector<HookCall> g_hook_calls;
// A hook without an entry here answers FALSE to everything.
std::map<char, ULONG> g_hook_discards;  // the message each hook answers TRUE to
BOOL g_self_release_result = FALSE;

// Each letter instantiates a separate function. That lets a test install and release several hooks
// independently, as a release identifies the hook by its function.
template <char Name>
BOOL recording_hook(HAB, PQMSG pqmsg, ULONG arg) {
    g_hook_calls.push_back({Name, pqmsg->msg, pqmsg->hwnd, arg});
    // find is used because operator[] would insert an entry of zero for a hook that has none.
    const auto it = g_hook_discards.find(Name);
    return it != g_hook_discards.end() && it->second == pqmsg->msg ? TRUE : FALSE;
}

template <typename F>
PFN as_pfn(F* f) {
    // A cast by way of void (*)() is the form that GCC's warning about casts between function
    // types accepts. The pointer has to be called through the function's real type again.
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(f));
}

BOOL self_releasing_hook(HAB hab, PQMSG pqmsg, ULONG arg) {
    g_hook_calls.push_back({'S', pqmsg->msg, pqmsg->hwnd, arg});
    // The release happens while the hook is still running, which is the case under test. The
    // result goes to a global because the hook's own return value already has a meaning: FALSE
    // lets the next hook run.
    g_self_release_result =
        WinReleaseHook(hab, HMQ_CURRENT, HK_INPUT, as_pfn(&self_releasing_hook), NULLHANDLE);
    return FALSE;
}

class Hooks : public MessageLoop {
  protected:
    void SetUp() override {
        MessageLoop::SetUp();
        // These globals are shared by all hook tests, so calls and discard rules of the previous
        // test have to be dropped.
        g_hook_calls.clear();
        g_hook_discards.clear();
        g_self_release_result = FALSE;
    }
    void set_hook(LONG kind, PFN hook) { ASSERT_TRUE(WinSetHook(hab, hmq, kind, hook, NULLHANDLE)); }
};

TEST_F(Hooks, InputHookSeesEveryMessageWithTheRemoveFlag) {
    const HWND hwnd = make_window();
    set_hook(HK_INPUT, as_pfn(&recording_hook<'A'>));
    ASSERT_TRUE(WinPostQueueMsg(hmq, kU1, MPVOID, MPVOID));
    ASSERT_TRUE(WinPostMsg(hwnd, kU2, MPVOID, MPVOID));
    ASSERT_EQ(WinStartTimer(hab, hwnd, 3, 50), 3u);
    Clock::advance(50ms);

    QMSG qmsg{};
    // This peek leaves kU1 in the queue, so the hook sees it a second time when WinGetMsg takes
    // it. WinGetMsg passes PM_REMOVE to the hook, as a removing peek does.
    ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, ULONG{WM_TIMER});
    EXPECT_EQ(g_hook_calls, (std::vector<HookCall>{{'A', kU1, NULLHANDLE, PM_NOREMOVE},
                                                   {'A', kU1, NULLHANDLE, PM_REMOVE},
                                                   {'A', kU2, hwnd, PM_REMOVE},
                                                   {'A', WM_TIMER, hwnd, PM_REMOVE}}));
}

struct DiscardCase {
    const char* name;
    bool get_msg;  // WinGetMsg, else WinPeekMsg with fl
    // For WinGetMsg, which takes no flag, this holds the value the hook is expected to be given.
    ULONG fl;
};

void PrintTo(const DiscardCase& c, std::ostream* os) { *os << c.name; }

class HookDiscards : public Hooks, public ::testing::WithParamInterface<DiscardCase> {};

TEST_P(HookDiscards, DiscardedMessagesNeverComeOut) {
    const DiscardCase& c = GetParam();
    const HWND hwnd = make_window();
    g_hook_discards['A'] = kDiscard;
    set_hook(HK_INPUT, as_pfn(&recording_hook<'A'>));
    ASSERT_TRUE(WinPostQueueMsg(hmq, kDiscard, MPFROMLONG(1), MPVOID));
    ASSERT_TRUE(WinPostMsg(hwnd, kDiscard, MPFROMLONG(2), MPVOID));
    ASSERT_TRUE(WinPostMsg(hwnd, kU1, MPFROMLONG(3), MPVOID));

    QMSG qmsg{};
    // One call has to work through the queue: the hook refuses tags 1 and 2, and the same call
    // goes on to return tag 3. That is why three hook calls are expected.
    ASSERT_TRUE(c.get_msg ? WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)
                          : WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, c.fl));
    EXPECT_EQ(tag_of(qmsg), 3u);
    EXPECT_EQ(g_hook_calls,
              (std::vector<HookCall>{
                  {'A', kDiscard, NULLHANDLE, c.fl}, {'A', kDiscard, hwnd, c.fl}, {'A', kU1, hwnd, c.fl}}));

    // The discarded ones are gone from the queue, also after a mere peek.
    g_hook_calls.clear();
    // Only the accepted message depends on the flag. A peek without removal leaves tag 3 in place,
    // while the other two cases have already taken it.
    const bool kept = c.fl == PM_NOREMOVE;
    EXPECT_EQ(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE), kept ? TRUE : FALSE);
    const std::vector<HookCall> seen_again =
        kept ? std::vector<HookCall>{{'A', kU1, hwnd, PM_NOREMOVE}} : std::vector<HookCall>{};
    EXPECT_EQ(g_hook_calls, seen_again);
    // The hook is released before draining, since it would hide any kDiscard message still in the
    // queue. Without it, take_all shows what is really left.
    ASSERT_TRUE(WinReleaseHook(hab, hmq, HK_INPUT, as_pfn(&recording_hook<'A'>), NULLHANDLE));
    EXPECT_EQ(tags_of(take_all(hab)), kept ? std::vector<ULONG>{3} : std::vector<ULONG>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, HookDiscards,
                         ::testing::Values(DiscardCase{"GetMsg", true, PM_REMOVE},
                                           DiscardCase{"PeekRemove", false, PM_REMOVE},
                                           DiscardCase{"PeekNoRemove", false, PM_NOREMOVE}),
                         [](const ::testing::TestParamInfo<DiscardCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(Hooks, TimerDiscardedOnPeekWaitsForItsNextTick) {
    const HWND hwnd = make_window();
    // The rule covers every WM_TIMER message, so no peek in this test can return one. The hook's
    // list of calls is the evidence that a tick came.
    g_hook_discards['A'] = WM_TIMER;
    set_hook(HK_INPUT, as_pfn(&recording_hook<'A'>));
    ASSERT_EQ(WinStartTimer(hab, hwnd, 1, 100), 1u);
    const std::vector<HookCall> one_tick{{'A', WM_TIMER, hwnd, PM_NOREMOVE}};

    QMSG qmsg{};
    Clock::advance(100ms);
    // Refusing the tick uses it up even though the peek was asked not to remove anything.
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(g_hook_calls, one_tick);
    g_hook_calls.clear();
    // With the clock still at 100 ms the refused tick must not be offered again, so the hook is
    // not called.
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(g_hook_calls, std::vector<HookCall>{});
    // At 200 ms the next period ends: refusing one tick has not stopped the timer.
    Clock::advance(100ms);
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(g_hook_calls, one_tick);
}

TEST_F(Hooks, NewestHookRunsFirstAndTrueStopsTheChain) {
    set_hook(HK_INPUT, as_pfn(&recording_hook<'A'>));
    set_hook(HK_INPUT, as_pfn(&recording_hook<'B'>));
    // B, installed last, passes kU1 on to A but answers TRUE to kU2, so A never sees that one.
    g_hook_discards['B'] = kU2;
    ASSERT_TRUE(WinPostQueueMsg(hmq, kU1, MPVOID, MPVOID));
    ASSERT_TRUE(WinPostQueueMsg(hmq, kU2, MPVOID, MPVOID));

    // Both messages were posted with an empty mp1 and so have tag 0. The expected vector is one
    // element of value 0: kU1 came out and kU2 did not.
    EXPECT_EQ(tags_of(take_all(hab)), std::vector<ULONG>{0});
    EXPECT_EQ(g_hook_calls, (std::vector<HookCall>{{'B', kU1, NULLHANDLE, PM_REMOVE},
                                                   {'A', kU1, NULLHANDLE, PM_REMOVE},
                                                   {'B', kU2, NULLHANDLE, PM_REMOVE}}));
}

TEST_F(Hooks, HookMayReleaseItselfAndReleasingAnUnknownHookFails) {
    set_hook(HK_INPUT, as_pfn(&recording_hook<'A'>));
    // The self-releasing hook is installed last so that it runs first. A must still be called for
    // the same message after the hook ahead of it has gone.
    set_hook(HK_INPUT, as_pfn(&self_releasing_hook));
    ASSERT_TRUE(WinPostQueueMsg(hmq, kU1, MPVOID, MPVOID));
    ASSERT_TRUE(WinPostQueueMsg(hmq, kU2, MPVOID, MPVOID));

    // Both messages come out because neither hook answers TRUE. The first is seen by S and A, the
    // second by A alone.
    EXPECT_EQ(take_all(hab).size(), 2u);
    EXPECT_TRUE(g_self_release_result);
    EXPECT_EQ(g_hook_calls, (std::vector<HookCall>{{'S', kU1, NULLHANDLE, PM_REMOVE},
                                                   {'A', kU1, NULLHANDLE, PM_REMOVE},
                                                   {'A', kU2, NULLHANDLE, PM_REMOVE}}));

    EXPECT_FALSE(WinReleaseHook(hab, hmq, HK_INPUT, as_pfn(&self_releasing_hook), NULLHANDLE));
    EXPECT_FALSE(WinReleaseHook(hab, hmq, HK_INPUT, as_pfn(&recording_hook<'B'>), NULLHANDLE));
    // A is installed at this point, but as an input hook; the kind has to match as well as the
    // function.
    EXPECT_FALSE(WinReleaseHook(hab, hmq, HK_MSGFILTER, as_pfn(&recording_hook<'A'>), NULLHANDLE));
    EXPECT_TRUE(WinReleaseHook(hab, hmq, HK_INPUT, as_pfn(&recording_hook<'A'>), NULLHANDLE));
    EXPECT_FALSE(WinReleaseHook(hab, hmq, HK_INPUT, as_pfn(&recording_hook<'A'>), NULLHANDLE));
}

TEST_F(Hooks, MessageFilterHookRunsOnlyForCallMsgFilter) {
    const HWND hwnd = make_window();
    set_hook(HK_INPUT, as_pfn(&recording_hook<'A'>));
    set_hook(HK_MSGFILTER, as_pfn(&recording_hook<'F'>));
    g_hook_discards['F'] = kDiscard;
    ASSERT_TRUE(WinPostMsg(hwnd, kU1, MPVOID, MPVOID));

    QMSG qmsg{};
    ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(g_hook_calls, (std::vector<HookCall>{{'A', kU1, hwnd, PM_REMOVE}}));

    g_hook_calls.clear();
    // The call hands the message straight to the filter hook with the given MSGF code. The input
    // hook is not involved, so no 'A' entry appears.
    EXPECT_FALSE(WinCallMsgFilter(hab, &qmsg, MSGF_DIALOGBOX));
    qmsg.msg = kDiscard;
    EXPECT_TRUE(WinCallMsgFilter(hab, &qmsg, MSGF_MESSAGEBOX));
    EXPECT_EQ(g_hook_calls, (std::vector<HookCall>{{'F', kU1, hwnd, MSGF_DIALOGBOX},
                                                   {'F', kDiscard, hwnd, MSGF_MESSAGEBOX}}));

    ASSERT_TRUE(WinReleaseHook(hab, hmq, HK_MSGFILTER, as_pfn(&recording_hook<'F'>), NULLHANDLE));
    // qmsg still holds kDiscard, which F would answer with TRUE. FALSE therefore shows that the
    // released hook no longer runs, and the input hook does not stand in for it.
    g_hook_calls.clear();
    EXPECT_FALSE(WinCallMsgFilter(hab, &qmsg, MSGF_DIALOGBOX));
    EXPECT_EQ(g_hook_calls, std::vector<HookCall>{});
}

// ---------------------------------------------------------------------------------------------
// Timers on the virtual clock

using Timers = MessageLoop;
using Ids = std::vector<ULONG>;

TEST_F(Timers, FireWhenThePeriodHasPassedNotBefore) {
    const HWND hwnd = make_window();
    ASSERT_EQ(WinStartTimer(hab, hwnd, 1, 800), 1u);
    EXPECT_EQ(ticks_after(799ms), Ids{});
    // The tick is taken with WinGetMsg here instead of ticks_after, so that the window and the
    // time stamp can be checked along with the id.
    Clock::advance(1ms);
    QMSG qmsg{};
    ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.hwnd, hwnd);
    EXPECT_EQ(qmsg.msg, ULONG{WM_TIMER});
    EXPECT_EQ(tag_of(qmsg), 1u);
    EXPECT_EQ(qmsg.time, Clock::now_ms());
}

TEST_F(Timers, TwoTimersComeInTheOrderOfTheirDueTimes) {
    const HWND hwnd = make_window();
    ASSERT_EQ(WinStartTimer(hab, hwnd, 5, 500), 5u);  // started first: first when both are due
    ASSERT_EQ(WinStartTimer(hab, hwnd, 3, 300), 3u);
    std::vector<std::pair<int, ULONG>> fired;  // (virtual ms since start, id)
    // The step of 100 ms divides both periods, so t is the exact due time of each tick. At 1500
    // the third tick of timer 5 and the fifth of timer 3 fall together, and the one started first
    // wins.
    for (int t = 100; t <= 1500; t += 100) {
        for (const ULONG id : ticks_after(100ms)) fired.emplace_back(t, id);
    }
    EXPECT_EQ(fired,
              (std::vector<std::pair<int, ULONG>>{
                  {300, 3}, {500, 5}, {600, 3}, {900, 3}, {1000, 5}, {1200, 3}, {1500, 5}, {1500, 3}}));
}

TEST_F(Timers, LateThreadGetsOneTickAndTheTimerKeepsItsNominalTimes) {
    const HWND hwnd = make_window();
    ASSERT_EQ(WinStartTimer(hab, hwnd, 1, 800), 1u);
    // The due times 800, 1600 and 2400 have all passed, yet one tick is delivered. The next comes
    // at 3200, the fourth multiple of 800, and not at 3300, which is 800 ms after the late tick
    // was taken.
    EXPECT_EQ(ticks_after(2500ms), Ids{1});
    EXPECT_EQ(ticks_after(699ms), Ids{});  // 3199
    EXPECT_EQ(ticks_after(1ms), Ids{1});   // 3200
    EXPECT_EQ(ticks_after(799ms), Ids{});
    EXPECT_EQ(ticks_after(1ms), Ids{1});  // 4000
}

TEST_F(Timers, RestartingAnIdReplacesTheTimer) {
    const HWND hwnd = make_window();
    ASSERT_EQ(WinStartTimer(hab, hwnd, 1, 800), 1u);
    Clock::advance(400ms);
    // The restart at 400 ms counts the new period from now, so the timer is due at 700 and then at
    // 1000.
    ASSERT_EQ(WinStartTimer(hab, hwnd, 1, 300), 1u);
    EXPECT_EQ(ticks_after(299ms), Ids{});   // 699
    EXPECT_EQ(ticks_after(1ms), Ids{1});    // 700: 300 ms after the restart
    EXPECT_EQ(ticks_after(100ms), Ids{});   // 800: the first period is gone
    EXPECT_EQ(ticks_after(200ms), Ids{1});  // 1000
}

TEST_F(Timers, StopEndsATimerAndFailsForAnUnknownOne) {
    const HWND hwnd = make_window();
    const HWND other = make_window();
    ASSERT_EQ(WinStartTimer(hab, hwnd, 1, 100), 1u);
    ASSERT_EQ(WinStartTimer(hab, hwnd, 2, 100), 2u);
    EXPECT_TRUE(WinStopTimer(hab, hwnd, 1));
    EXPECT_FALSE(WinStopTimer(hab, hwnd, 1));
    EXPECT_FALSE(WinStopTimer(hab, hwnd, 3));
    // Timer 2 exists, but for another window: a timer is identified by window and id together. It
    // must go on running after this failed call.
    EXPECT_FALSE(WinStopTimer(hab, other, 2));
    // Three periods of timer 2 have passed and give one tick. Timer 1, stopped above, adds none.
    EXPECT_EQ(ticks_after(300ms), Ids{2});
}

TEST_F(Timers, WindowLessTimerGetsASystemIdAndPostsWindowLessTicks) {
    // Without a window the requested id is not used. Both calls ask for 1, yet each must get an id
    // of its own at or above TID_USERMAX.
    const ULONG first = WinStartTimer(hab, NULLHANDLE, 1, 100);
    const ULONG second = WinStartTimer(hab, NULLHANDLE, 1, 250);
    EXPECT_GE(first, ULONG{TID_USERMAX});
    EXPECT_GE(second, ULONG{TID_USERMAX});
    EXPECT_NE(first, second);

    Clock::advance(100ms);
    QMSG qmsg{};
    ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(qmsg.hwnd, NULLHANDLE);
    EXPECT_EQ(qmsg.msg, ULONG{WM_TIMER});
    EXPECT_EQ(tag_of(qmsg), first);

    EXPECT_TRUE(WinStopTimer(hab, NULLHANDLE, first));
    // This reaches 250 ms, when the second timer is due for the first time. The first timer would
    // have ticked at 200 ms had it not been stopped.
    EXPECT_EQ(ticks_after(150ms), Ids{second});
    // At 350 ms the second timer's next due time, 500 ms, has not been reached.
    EXPECT_EQ(ticks_after(100ms), Ids{});
}

// ---------------------------------------------------------------------------------------------
// Blocking in WinGetMsg

// A thread with its own queue that makes one WinGetMsg call and reports what it returned.
class Receiver {
  public:
    struct Outcome {
        // This is the return value of WinGetMsg, which is FALSE when it took WM_QUIT.
        BOOL more;
        QMSG qmsg;
    };

    // prepare runs on the new thread after its queue exists and before WinGetMsg, so timers
    // started there belong to that thread.
    explicit Receiver(std::function<void(HAB)> prepare = {}, ULONG first = 0, ULONG last = 0)
        : outcome_(promise_.get_future()),
          thread_([this, prepare, first, last] { run(prepare, first, last); }) {
        // Waiting for the latch makes the fields that run fills in visible here. They are not
        // changed afterwards, so the accessors need no lock.
        ready_.wait();
    }
    ~Receiver() {
        // A thread still blocked in WinGetMsg would make the join wait for ever, so it is sent
        // WM_QUIT. This requires a filter that lets WM_QUIT through.
        if (!finished_within(0ms)) WinPostQueueMsg(hmq_, WM_QUIT, MPVOID, MPVOID);
        thread_.join();
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    HMQ hmq() const { return hmq_; }
    TID tid() const { return tid_; }
    bool wait_until_asleep() {
        // A test calls this before it posts or advances the clock, so that the event has to wake
        // the thread and is not simply found on entering WinGetMsg.
        return wait_until([this] { return is_asleep(*state_); });
    }
    bool finished_within(std::chrono::milliseconds limit) const {
        return outcome_.wait_for(limit) == std::future_status::ready;
    }
    std::optional<Outcome> outcome(std::chrono::milliseconds limit = 10s) {
        // Giving up after the limit turns a missed wake-up into a test failure instead of a hang.
        if (!finished_within(limit)) return std::nullopt;
        return outcome_.get();
    }
    // CPU time the thread has used so far; valid while it runs.
    std::chrono::nanoseconds cpu_time() const {
        timespec ts{};
        clock_gettime(cpu_clock_, &ts);
        return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
    }

  private:
    void run(const std::function<void(HAB)>& prepare, ULONG first, ULONG last) {
        // The session is created on this thread because a queue belongs to the thread that creates
        // it.
        Session session;
        if (prepare) prepare(session.hab);
        // The CPU clock, thread id and state are those of the calling thread, so they have to be
        // fetched here. All must be stored before count_down, which lets the constructor return.
        pthread_getcpuclockid(pthread_self(), &cpu_clock_);
        tid_ = current_tid();
        state_ = &pm::core::current_thread();
        hmq_ = session.hmq;
        ready_.count_down();
        Outcome outcome{};
        outcome.more = WinGetMsg(session.hab, &outcome.qmsg, NULLHANDLE, first, last);
        promise_.set_value(outcome);
    }

    std::latch ready_{1};
    std::promise<Outcome> promise_;
    // The future is shared so that its result can be read more than once and waited for from const
    // methods; get on a plain std::future would use it up.
    std::shared_future<Outcome> outcome_;
    clockid_t cpu_clock_{};
    TID tid_ = 0;
    ThreadState* state_ = nullptr;
    HMQ hmq_ = NULLHANDLE;
    // The thread must stay the last member. It starts running during construction and uses the
    // members above, which have to be initialised by then.
    std::thread thread_;
};

TEST(BlockedGetMsg, WakesOnAPostFromAnotherThread) {
    Receiver receiver;
    EXPECT_TRUE(receiver.wait_until_asleep());
    ASSERT_TRUE(WinPostQueueMsg(receiver.hmq(), kU1, MPFROMLONG(1234), MPVOID));
    const auto outcome = receiver.outcome();
    ASSERT_TRUE(outcome.has_value()) << "the post did not wake the thread";
    EXPECT_TRUE(outcome->more);
    EXPECT_EQ(outcome->qmsg.msg, kU1);
    EXPECT_EQ(tag_of(outcome->qmsg), 1234u);
}

TEST(BlockedGetMsg, WakesWhenAnotherThreadAdvancesTheVirtualClockPastItsTimer) {
    // There is no fixture here to check the mode, and Clock::advance is of use to this test on the
    // virtual clock alone.
    ASSERT_EQ(chosen_clock(), ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
    ULONG id = 0;
    // id is written on the receiver's thread before the latch opens and read after the constructor
    // returns, so capturing it by reference is free of a race.
    Receiver receiver([&id](HAB hab) { id = WinStartTimer(hab, NULLHANDLE, 0, 500); });
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(receiver.wait_until_asleep());
    Clock::advance(499ms);
    // At 499 ms the tick is still 1 ms away. The 50 ms are real time, given to the thread to show
    // a wrong early return.
    EXPECT_FALSE(receiver.finished_within(50ms));
    Clock::advance(1ms);
    const auto outcome = receiver.outcome();
    ASSERT_TRUE(outcome.has_value()) << "advancing the clock did not wake the thread";
    EXPECT_TRUE(outcome->more);
    EXPECT_EQ(outcome->qmsg.msg, ULONG{WM_TIMER});
    EXPECT_EQ(tag_of(outcome->qmsg), id);
}

// Selects a clock for one test and restores the one before.
class ClockChoice {
  public:
    // The old mode is read before the new one is selected. Doing so also makes the process's first
    // choice of clock happen now, so that a later WinInitialize cannot be the one that makes it.
    explicit ClockChoice(ClockMode mode) : before_(chosen_clock()) { Clock::select(mode); }
    ~ClockChoice() { Clock::select(before_); }
    ClockChoice(const ClockChoice&) = delete;
    ClockChoice& operator=(const ClockChoice&) = delete;

  private:
    ClockMode before_;
};

struct IdleCase {
    const char* name;
    ClockMode clock;
    ULONG timer_ms;     // a window-less timer, 0 for none
    bool timer_is_due;  // the clock is moved past the timer before waiting
    ULONG first, last;  // the WinGetMsg filter; it always takes WM_QUIT
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class IdleGetMsg : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleGetMsg, UsesNoCpu) {
    const IdleCase& c = GetParam();
    // This is declared before the receiver and so destroyed after it: the thread has been joined
    // by the time the old clock comes back.
    const ClockChoice clock(c.clock);
    Receiver receiver(
        [&c](HAB hab) {
            if (c.timer_ms != 0) {
                ASSERT_NE(WinStartTimer(hab, NULLHANDLE, 0, c.timer_ms), 0u);
            }
            // In "DueTimerOutsideTheFilter" the 10 ms timer becomes due while the filter takes
            // WM_QUIT alone. WinGetMsg may not return the tick, and must not keep waking up
            // because of it either.
            if (c.timer_is_due) Clock::advance(std::chrono::milliseconds(c.timer_ms));
        },
        c.first, c.last);
    EXPECT_TRUE(receiver.wait_until_asleep()) << "the thread never went to sleep";

    // The first reading is taken once the thread sleeps, so the cost of starting it does not
    // count.
    const auto before = receiver.cpu_time();
    std::this_thread::sleep_for(300ms);
    const auto used = receiver.cpu_time() - before;
    // A thread that polled without pause would use close to the whole 300 ms. The 5 ms allowed
    // leave room for small disturbances.
    EXPECT_LT(used, 5ms) << "CPU used while idle: " << std::chrono::duration<double, std::milli>(used).count()
                         << " ms";
    // The thread must still be blocked, or the low CPU figure would merely mean that it had
    // finished.
    EXPECT_FALSE(receiver.finished_within(0ms));

    ASSERT_TRUE(WinPostQueueMsg(receiver.hmq(), WM_QUIT, MPVOID, MPVOID));
    const auto outcome = receiver.outcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->more);
    EXPECT_EQ(outcome->qmsg.msg, ULONG{WM_QUIT});
}

// The 60,000 ms timer lies far beyond the 300 ms measured, so the thread waits with a pending
// deadline that does not arrive. The other two cases run on the virtual clock, which stands still
// meanwhile.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdleGetMsg,
    ::testing::Values(IdleCase{"NothingDue", ClockMode::virtual_time, 0, false, 0, 0},
                      IdleCase{"FarTimerOnMonotonicClock", ClockMode::monotonic, 60'000, false, 0, 0},
                      IdleCase{"DueTimerOutsideTheFilter", ClockMode::virtual_time, 10, true, WM_QUIT,
                               WM_QUIT}),
    [](const ::testing::TestParamInfo<IdleCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Handles

TEST(QueueHandles, DestroyedOrMadeUpQueueHandlesFail) {
    Session session;
    const HMQ destroyed = session.hmq;
    ASSERT_NE(destroyed, NULLHANDLE);
    ASSERT_TRUE(WinDestroyMsgQueue(destroyed));
    // A new queue takes the old one's place in the session, so the stale handle is tried while a
    // live queue exists. The session's destructor then destroys the new one.
    session.hmq = WinCreateMsgQueue(session.hab, 0);
    ASSERT_NE(session.hmq, NULLHANDLE);

    // Two of these are close to the live handle: one has bit 16 flipped, the other keeps the upper
    // half and has 0x0FFF as its lower half. A check that compared just one half would let one of
    // them pass.
    for (const HMQ bad : {destroyed, session.hmq ^ 0x00010000u, (session.hmq & 0xFFFF0000u) | 0x0FFFu,
                          HMQ{0xDEADBEEF}, HMQ{NULLHANDLE}}) {
        SCOPED_TRACE(::testing::Message() << "hmq 0x" << std::hex << bad);
        MQINFO info{};
        EXPECT_FALSE(WinPostQueueMsg(bad, kU1, MPVOID, MPVOID));
        EXPECT_FALSE(WinQueryQueueInfo(bad, &info, sizeof info));
        EXPECT_FALSE(WinDestroyMsgQueue(bad));
    }
    // None of that reached the live queue.
    EXPECT_EQ(take_all(session.hab).size(), 0u);
    MQINFO info{};
    EXPECT_TRUE(WinQueryQueueInfo(session.hmq, &info, sizeof info));
}

TEST(QueueHandles, GetMsgAndPeekMsgWithAnotherAnchorFail) {
    Session session;
    ASSERT_TRUE(WinPostQueueMsg(session.hmq, kU1, MPFROMLONG(1), MPVOID));
    for (const HAB bad : {HAB{NULLHANDLE}, session.hab + 1, HAB{0xDEADBEEF}}) {
        SCOPED_TRACE(::testing::Message() << "hab 0x" << std::hex << bad);
        QMSG qmsg{};
        // A message is waiting, so FALSE here can come from the wrong anchor block alone. The call
        // has to return at once and must not block.
        EXPECT_FALSE(WinGetMsg(bad, &qmsg, NULLHANDLE, 0, 0));
        EXPECT_FALSE(WinPeekMsg(bad, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    }
    // The message is still there, so none of the refused calls removed it.
    EXPECT_EQ(tags_of(take_all(session.hab)), std::vector<ULONG>{1});
}

TEST(QueueHandles, QueueInfoNamesTheOwnerAndCopiesOnlyWhatIsAsked) {
    Receiver receiver;
    MQINFO info{};
    ASSERT_TRUE(WinQueryQueueInfo(receiver.hmq(), &info, sizeof info));
    EXPECT_EQ(info.cb, sizeof(MQINFO));
    EXPECT_EQ(info.pid, static_cast<PID>(getpid()));
    EXPECT_EQ(info.tid, receiver.tid());

    MQINFO partial;
    // The fill pattern makes any byte written past the requested size visible. The second copy
    // keeps the pattern for comparison.
    std::memset(&partial, 0xAB, sizeof partial);
    MQINFO untouched = partial;
    // The size ends just before tid, so the call must succeed and deliver pid, which lies in front
    // of it, and leave everything from tid to the end of the struct alone.
    ASSERT_TRUE(WinQueryQueueInfo(receiver.hmq(), &partial, offsetof(MQINFO, tid)));
    EXPECT_EQ(partial.pid, static_cast<PID>(getpid()));
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&partial) + offsetof(MQINFO, tid),
                          reinterpret_cast<const char*>(&untouched) + offsetof(MQINFO, tid),
                          sizeof(MQINFO) - offsetof(MQINFO, tid)),
              0);

    // Only the owner may destroy its queue.
    Session session;
    // The calling thread has a queue of its own here, so the refusal is due to the handle
    // belonging to another thread.
    EXPECT_FALSE(WinDestroyMsgQueue(receiver.hmq()));
    MQINFO own{};
    // HMQ_CURRENT stands for the calling thread's queue, so the tid must be this thread's and
    // differ from the receiver's.
    ASSERT_TRUE(WinQueryQueueInfo(HMQ_CURRENT, &own, sizeof own));
    EXPECT_EQ(own.tid, current_tid());
    EXPECT_NE(own.tid, info.tid);
}

}  // namespace
