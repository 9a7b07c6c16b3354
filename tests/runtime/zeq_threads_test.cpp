// Cross-thread calls and the per-thread tables: a call from another thread runs later in the
// queue's thread, when its loop takes the message (a PM_NOREMOVE peek included), only once and
// with its whole pointer-sized argument; a call from the queue's own thread, or for no queue,
// runs at once; bad queues, failed posts and forged call messages run nothing. The tables are
// filled by `ZeqInstallHooks` for thread ids below 512 and answer for the calling thread where
// the id says so.
#include "modal/zeq_threads.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fresh_process.h"
#include "modal/zeq_hooks.h"
#include "support/platform_fixture.h"
#include "window/zeq_runtime.h"

namespace {

TID CurrentTid() {
    PTIB ptib = nullptr;
    DosGetInfoBlocks(&ptib, nullptr);
    return ptib->tib_ptib2->tib2_ultid;
}

// The calls `Record` received: the thread it ran on and its argument.
struct Call {
    TID tid;
    ZEQPARAM ulParam;
    bool operator==(const Call&) const = default;
};
std::mutex mtxCalls;
std::vector<Call> acalls;

ULONG Record(ZEQPARAM ulParam) {
    std::lock_guard guard(mtxCalls);
    acalls.push_back({CurrentTid(), ulParam});
    return static_cast<ULONG>(ulParam + 1000);
}

std::vector<Call> Calls() {
    std::lock_guard guard(mtxCalls);
    return acalls;
}

const PFN pfnRecord = reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(Record));

// Runs `body` on a new thread and waits for it.
template <typename Body>
void OnOtherThread(Body body) {
    std::thread thread(body);
    thread.join();
}

class ZeqThreads : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ZeqInstallHooks(hab, hmq);
        std::lock_guard guard(mtxCalls);
        acalls.clear();
    }
    void TearDown() override { PlatformTest::TearDown(); }

    // Posts `ulParam` to this thread's queue from another thread; gives the call's result.
    ULONG CallFromOtherThread(ZEQPARAM ulParam, HMQ hmqTarget) {
        ULONG ulResult = 0;
        OnOtherThread([&] { ulResult = ZeqCallInQueueThread(pfnRecord, ulParam, hmqTarget); });
        return ulResult;
    }
};

TEST_F(ZeqThreads, AFunctionRunsAtOnceInItsOwnQueuesThreadOrWithoutAQueueAndGivesItsResult) {
    EXPECT_EQ(ZeqCallInQueueThread(pfnRecord, 7, hmq), 1007u);
    EXPECT_EQ(ZeqCallInQueueThread(pfnRecord, 8, NULLHANDLE), 1008u);
    ULONG ulOther = 0;
    TID tidOther = 0;
    OnOtherThread([&] {
        tidOther = CurrentTid();
        ulOther = ZeqCallInQueueThread(pfnRecord, 9, NULLHANDLE);
    });
    EXPECT_EQ(ulOther, 1009u);
    EXPECT_EQ(Calls(), (std::vector<Call>{{CurrentTid(), 7}, {CurrentTid(), 8}, {tidOther, 9}}));
    QMSG qmsg;
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) << "nothing was posted";
}

TEST_F(ZeqThreads, FromAnotherThreadTheCallIsPostedAndRunsOnceInTheOwnerWhenItsLoopTakesIt) {
    EXPECT_EQ(CallFromOtherThread(1, hmq), ULONG{TRUE});
    EXPECT_EQ(CallFromOtherThread(2, hmq), ULONG{TRUE});
    EXPECT_TRUE(Calls().empty()) << "nothing runs before the owner takes the messages";

    // The hook runs and discards the call messages, so the loop sees only what follows them.
    ASSERT_TRUE(WinPostQueueMsg(hmq, WM_USER, MPVOID, MPVOID));
    QMSG qmsg;
    ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, ULONG{WM_USER});
    EXPECT_EQ(Calls(), (std::vector<Call>{{CurrentTid(), 1}, {CurrentTid(), 2}}));
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(Calls().size(), 2u);
}

// A record of the test's own, read by `ReadParcel` through the address the call hands it.
struct Parcel {
    char szText[16];
};
std::string strParcelsRead;  // the texts read, in the order the calls ran

ULONG ReadParcel(ZEQPARAM ulParam) {
    Record(ulParam);
    std::lock_guard guard(mtxCalls);
    strParcelsRead += reinterpret_cast<const Parcel*>(ulParam)->szText;
    strParcelsRead += ';';
    return 0;
}

TEST_F(ZeqThreads, AnAddressFromAnotherThreadReachesTheFunctionWhole) {
    const PFN pfnReadParcel = reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(ReadParcel));
    const auto pParcelHeap = std::make_unique<Parcel>(Parcel{"heap"});
    const Parcel parcelStack{"stack"};
    const auto ulHeap = reinterpret_cast<ZEQPARAM>(pParcelHeap.get());
    const auto ulStack = reinterpret_cast<ZEQPARAM>(&parcelStack);
    for (const ZEQPARAM ulAddress : {ulHeap, ulStack}) {
        ASSERT_GT(ulAddress, ZEQPARAM{0xFFFFFFFF}) << "the address has a high half to lose";
        ULONG ulResult = 0;
        OnOtherThread([&] { ulResult = ZeqCallInQueueThread(pfnReadParcel, ulAddress, hmq); });
        EXPECT_EQ(ulResult, ULONG{TRUE});
    }
    strParcelsRead.clear();
    QMSG qmsg;
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(Calls(), (std::vector<Call>{{CurrentTid(), ulHeap}, {CurrentTid(), ulStack}}));
    EXPECT_EQ(strParcelsRead, "heap;stack;");
}

TEST_F(ZeqThreads, APeekWithoutRemovalRunsAPostedCallOnceAndDiscardsIt) {
    ASSERT_EQ(CallFromOtherThread(3, hmq), ULONG{TRUE});
    QMSG qmsg;
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(Calls(), (std::vector<Call>{{CurrentTid(), 3}}));
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(Calls().size(), 1u) << "the peeked call message was taken out, not run again";
}

TEST_F(ZeqThreads, BadQueuesAndANullFunctionAreRefusedAndRunNothing) {
    HMQ hmqGone = NULLHANDLE;
    OnOtherThread([&] {
        const HAB habOther = WinInitialize(0);
        hmqGone = WinCreateMsgQueue(habOther, 0);
        WinDestroyMsgQueue(hmqGone);
        WinTerminate(habOther);
    });
    ASSERT_NE(hmqGone, NULLHANDLE);
    for (const HMQ hmqBad : {hmqGone, HMQ{0x7777}, HMQ{0xFFFFFFFF}}) {
        EXPECT_EQ(ZeqCallInQueueThread(pfnRecord, 4, hmqBad), ULONG{FALSE}) << hmqBad;
        EXPECT_EQ(CallFromOtherThread(5, hmqBad), ULONG{FALSE}) << hmqBad;
    }
    EXPECT_EQ(ZeqCallInQueueThread(nullptr, 6, hmq), ULONG{FALSE});
    EXPECT_EQ(ZeqCallInQueueThread(nullptr, 6, NULLHANDLE), ULONG{FALSE});
    EXPECT_EQ(CallFromOtherThread(6, hmq), ULONG{TRUE});
    QMSG qmsg;
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(Calls(), (std::vector<Call>{{CurrentTid(), 6}})) << "only the good call ran";
}

// A call message the run-time did not post (another process, or anyone using the atom) carries
// an address that must not be called: the hook discards it without running anything. So does a
// post that failed because the queue was full: its call is not left expected.
TEST_F(ZeqThreads, ForgedCallMessagesAndFailedPostsRunNothing) {
    const MPARAM mpRecord = MPFROMP(reinterpret_cast<void*>(pfnRecord));
    ASSERT_TRUE(WinPostQueueMsg(hmq, atomProcess, mpRecord, MPFROMLONG(10)));
    OnOtherThread([&] { WinPostQueueMsg(hmq, atomProcess, mpRecord, MPFROMLONG(11)); });
    QMSG qmsg;
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) << "forged call messages are discarded";
    EXPECT_TRUE(Calls().empty());

    // A genuine call followed by a forged copy of it runs once.
    ASSERT_EQ(CallFromOtherThread(12, hmq), ULONG{TRUE});
    ASSERT_TRUE(WinPostQueueMsg(hmq, atomProcess, mpRecord, MPFROMLONG(12)));
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(Calls(), (std::vector<Call>{{CurrentTid(), 12}}));

    // A call matches on its whole argument: a forged message taken first, carrying only the low
    // 32 bits of a pending call's argument, runs nothing, and the genuine call still runs.
    const ZEQPARAM ulWide = (ZEQPARAM{0x5A} << 32) | 15;
    ASSERT_TRUE(WinPostQueueMsg(hmq, atomProcess, mpRecord, MPFROMLONG(ulWide)));
    ASSERT_EQ(CallFromOtherThread(ulWide, hmq), ULONG{TRUE});
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(Calls(), (std::vector<Call>{{CurrentTid(), 12}, {CurrentTid(), ulWide}}));

    // A queue of one message, full: the call is refused, and a later forged copy does not run.
    HMQ hmqSmall = NULLHANDLE;
    HAB habSmall = NULLHANDLE;
    std::promise<void> ready;
    std::promise<void> tried;
    std::thread owner([&] {
        habSmall = WinInitialize(0);
        hmqSmall = WinCreateMsgQueue(habSmall, 1);
        ZeqInstallHooks(habSmall, hmqSmall);
        WinPostQueueMsg(hmqSmall, WM_USER, MPVOID, MPVOID);
        ready.set_value();
        tried.get_future().wait();  // until the main thread has tried its call
        QMSG qmsgSmall;
        while (WinPeekMsg(habSmall, &qmsgSmall, NULLHANDLE, 0, 0, PM_REMOVE)) {
            if (qmsgSmall.msg == WM_USER) WinPostQueueMsg(hmqSmall, atomProcess, mpRecord, MPFROMLONG(13));
        }
        WinDestroyMsgQueue(hmqSmall);
        WinTerminate(habSmall);
    });
    ready.get_future().wait();
    EXPECT_EQ(ZeqCallInQueueThread(pfnRecord, 13, hmqSmall), ULONG{FALSE}) << "the queue is full";
    tried.set_value();
    owner.join();
    EXPECT_EQ(Calls().size(), 2u) << "neither the refused call nor its forged copy ran";
}

TEST_F(ZeqThreads, InstallingTheHooksRecordsTheThreadsAnchorBlockAndQueue) {
    const TID tid = CurrentTid();
    ASSERT_LT(tid, ULONG{ZEQ_MAX_THREADS});
    EXPECT_EQ(ahabThread[tid], hab);
    EXPECT_EQ(ahmqThread[tid], hmq);
    EXPECT_EQ(ahabThread[0], NULLHANDLE) << "no thread has id 0";
    for (const ULONG tidAsked : {tid, ULONG{0}, ULONG{ZEQ_MAX_THREADS}, ULONG{0xFFFFFFFF}}) {
        EXPECT_EQ(ZeqQueryThreadAnchor(tidAsked), hab) << tidAsked;
        EXPECT_EQ(ZeqQueryThreadQueue(tidAsked), hmq) << tidAsked;
    }

    // Another thread, at first without hooks: its own id has no entry, id 0 answers for it (with
    // WinInitialize(0) for the anchor, not recorded), and other threads' entries are read as they are.
    struct Seen {
        TID tid;
        HAB habOwn, habZero, habInit, habMain;
        HMQ hmqOwn, hmqZero, hmqMain;
        HAB habRecorded;
        HMQ hmqCreated;
    } seen{};
    OnOtherThread([&] {
        seen.tid = CurrentTid();
        seen.habOwn = ZeqQueryThreadAnchor(seen.tid);
        seen.hmqOwn = ZeqQueryThreadQueue(seen.tid);
        seen.habZero = ZeqQueryThreadAnchor(0);
        seen.hmqZero = ZeqQueryThreadQueue(0);
        seen.habRecorded = ahabThread[seen.tid < ZEQ_MAX_THREADS ? seen.tid : 0];
        seen.habInit = WinInitialize(0);
        seen.habMain = ZeqQueryThreadAnchor(tid);
        seen.hmqMain = ZeqQueryThreadQueue(tid);
        seen.hmqCreated = WinCreateMsgQueue(seen.habInit, 0);
        ZeqInstallHooks(seen.habInit, seen.hmqCreated);
        WinDestroyMsgQueue(seen.hmqCreated);
        WinTerminate(seen.habInit);
    });
    ASSERT_LT(seen.tid, ULONG{ZEQ_MAX_THREADS}) << "helper threads of this test have small ids";
    EXPECT_EQ(seen.habOwn, NULLHANDLE);
    EXPECT_EQ(seen.hmqOwn, NULLHANDLE);
    EXPECT_NE(seen.habZero, NULLHANDLE);
    EXPECT_NE(seen.habZero, hab);
    EXPECT_EQ(seen.habZero, seen.habInit);
    EXPECT_EQ(seen.hmqZero, NULLHANDLE);
    EXPECT_EQ(seen.habRecorded, NULLHANDLE) << "WinInitialize(0)'s answer is not recorded";
    EXPECT_EQ(seen.habMain, hab);
    EXPECT_EQ(seen.hmqMain, hmq);
    // Its entries stay after its queue and the thread are gone.
    EXPECT_EQ(ZeqQueryThreadAnchor(seen.tid), seen.habInit);
    EXPECT_EQ(ZeqQueryThreadQueue(seen.tid), seen.hmqCreated);
}

// A thread with an id of 512 or more: the helper threads first use up the ids below 512, for the
// life of the process. What went wrong, or an empty string.
std::string HooksOnAThreadWithABigId() {
    TID tidBig = 0;
    while (tidBig < ZEQ_MAX_THREADS) OnOtherThread([&] { tidBig = CurrentTid(); });

    HAB habsBefore[ZEQ_MAX_THREADS];
    HMQ hmqsBefore[ZEQ_MAX_THREADS];
    std::copy(std::begin(ahabThread), std::end(ahabThread), habsBefore);
    std::copy(std::begin(ahmqThread), std::end(ahmqThread), hmqsBefore);

    HMQ hmqBig = NULLHANDLE;
    HMQ hmqAnswered = 1;  // anything but NULLHANDLE until the thread asks
    std::promise<void> ready;
    std::promise<void> posted;
    std::thread owner([&] {
        const HAB habBig = WinInitialize(0);
        hmqBig = WinCreateMsgQueue(habBig, 0);
        ZeqInstallHooks(habBig, hmqBig);
        hmqAnswered = ZeqQueryThreadQueue(0);
        ready.set_value();
        posted.get_future().wait();
        QMSG qmsg;
        WinPeekMsg(habBig, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE);  // the input hook runs the call
        WinDestroyMsgQueue(hmqBig);
        WinTerminate(habBig);
    });
    ready.get_future().wait();
    std::string strFault;
    if (ZeqCallInQueueThread(pfnRecord, 14, hmqBig) != ULONG{TRUE}) strFault += "the call was not posted; ";
    posted.set_value();
    owner.join();

    if (!std::equal(std::begin(ahabThread), std::end(ahabThread), habsBefore))
        strFault += "the anchor-block table changed; ";
    if (!std::equal(std::begin(ahmqThread), std::end(ahmqThread), hmqsBefore))
        strFault += "the queue table changed; ";
    if (hmqAnswered != NULLHANDLE) strFault += "id 0 answered with a queue for the thread; ";
    const std::vector<Call> acallsSeen = Calls();
    if (acallsSeen.size() != 1) return strFault + "its input hook did not run the cross-thread call once; ";
    if (acallsSeen[0].tid < ZEQ_MAX_THREADS) strFault += "the call ran on a thread with a small id; ";
    if (acallsSeen[0].ulParam != 14) strFault += "the call got another argument; ";
    return strFault;
}

// In a process of its own, so that the helper threads of the other tests keep small ids
// whatever order the tests run in.
TEST_F(ZeqThreads, AThreadWithAnIdOf512OrMoreGetsTheHooksButNoTableEntry) {
    runtime_test::ExpectInFreshProcess(HooksOnAThreadWithABigId);
}

}  // namespace
