/* Per-thread anchor/queue tables and cross-thread calls. */
#include "modal/zeq_threads.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "window/zeq_runtime.h"

HAB ahabThread[ZEQ_MAX_THREADS];
HMQ ahmqThread[ZEQ_MAX_THREADS];

namespace {

/* A call posted by `ZeqCallInQueueThread` that its thread has not run yet. */
struct ZeqPendingCall {
    TID tid;
    PFN pfn;
    ZEQPARAM ulParam;

    bool operator==(const ZeqPendingCall&) const = default;
};

PVOID pUserData;

std::mutex mtxPending;
std::vector<ZeqPendingCall> aPending;

BOOL ZeqHasTableEntry(ULONG tid) { return tid >= 1 && tid < ZEQ_MAX_THREADS; }

TID ZeqCallingThreadId() {
    PTIB ptib = nullptr;
    DosGetInfoBlocks(&ptib, nullptr);
    return ptib->tib_ptib2->tib2_ultid;
}

ULONG ZeqRunCall(PFN pfn, ZEQPARAM ulParam) {
    return reinterpret_cast<PFNZEQCALL>(reinterpret_cast<void (*)()>(pfn))(ulParam);
}

/* Removes one entry equal to `call`; FALSE when there is none. */
BOOL ZeqTakePending(const ZeqPendingCall& call) {
    std::lock_guard guard(mtxPending);
    const auto it = std::find(aPending.begin(), aPending.end(), call);
    if (it == aPending.end()) return FALSE;
    aPending.erase(it);
    return TRUE;
}

}  // namespace

ULONG ZeqCallInQueueThread(PFN pfn, ZEQPARAM ulParam, HMQ hmq) {
    ZeqEnsureRuntime();
    if (pfn == nullptr) return FALSE;
    if (hmq == NULLHANDLE) return ZeqRunCall(pfn, ulParam);

    PTIB ptib = nullptr;
    PPIB ppib = nullptr;
    DosGetInfoBlocks(&ptib, &ppib);
    MQINFO mqinfo = {};
    /* A bad handle would leave `mqinfo` meaningless, and a queue of another process would be
     * handed an address that means nothing there: both are refused. */
    if (!WinQueryQueueInfo(hmq, &mqinfo, sizeof mqinfo) || mqinfo.pid != ppib->pib_ulpid) return FALSE;
    if (mqinfo.tid == ptib->tib_ptib2->tib2_ultid) return ZeqRunCall(pfn, ulParam);

    /* Entered before the post, so the owner cannot take the message before it is expected. */
    const ZeqPendingCall call = {mqinfo.tid, pfn, ulParam};
    {
        std::lock_guard guard(mtxPending);
        aPending.push_back(call);
    }
    if (WinPostQueueMsg(hmq, atomProcess, MPFROMP(reinterpret_cast<void*>(pfn)), MPFROMP(ulParam)))
        return TRUE;
    ZeqTakePending(call);
    return FALSE;
}

VOID ZeqRunPostedCall(PQMSG pQmsg) {
    if (pQmsg->hwnd != NULLHANDLE) return;
    const PFN pfn = reinterpret_cast<PFN>(PVOIDFROMMP(pQmsg->mp1));
    const ZEQPARAM ulParam = reinterpret_cast<ZEQPARAM>(pQmsg->mp2);
    /* Taken off the list before it runs, so the function may post further calls. */
    if (ZeqTakePending({ZeqCallingThreadId(), pfn, ulParam})) ZeqRunCall(pfn, ulParam);
}

HAB ZeqQueryThreadAnchor(ULONG tid) {
    ZeqEnsureRuntime();
    if (!ZeqHasTableEntry(tid)) {
        tid = ZeqCallingThreadId();
        if (!ZeqHasTableEntry(tid) || ahabThread[tid] == NULLHANDLE) return WinInitialize(0);
    }
    return ahabThread[tid];
}

HMQ ZeqQueryThreadQueue(ULONG tid) {
    ZeqEnsureRuntime();
    if (!ZeqHasTableEntry(tid)) tid = ZeqCallingThreadId();
    return ZeqHasTableEntry(tid) ? ahmqThread[tid] : NULLHANDLE;
}

PVOID ZeqSetUserData(PVOID p) {
    pUserData = p;
    return p;
}

PVOID ZeqQueryUserData(VOID) { return pUserData; }
