/* Per-thread anchor/queue tables and cross-thread calls.
 *
 * `ZeqInstallHooks` records, for each thread id 1 to 511, the anchor block and queue the thread
 * installed the hooks with; entries are never cleared and are read without a lock (each is
 * written once, by the thread that owns the queue, before anything reads it).
 *
 * `ZeqCallInQueueThread` runs a function in the thread that owns a queue: at once when the
 * caller is that thread, otherwise as the cross-thread call message (id `atomProcess`, no window,
 * the function in mp1, its whole argument in mp2), which the owner's input hook runs when its loop
 * takes the message, even on a PM_NOREMOVE peek. A call is run only when this process posted it:
 * each post is entered in a process-wide list of pending calls, guarded by its own lock, and the
 * hook runs a message only when it matches an entry for its thread. A forged message (from
 * another process, or not made by `ZeqCallInQueueThread`) is discarded without running anything.
 * Queues of other processes and handles that are no queue are refused, nothing is posted. */
#ifndef ZEQ_THREADS_H
#define ZEQ_THREADS_H

#include "pm/pm.h"

#define ZEQ_MAX_THREADS 512 /* thread ids 0 to 511 have table entries; 0 is never a thread */

/* The argument of a cross-thread call: unsigned and the size of a pointer, so that an address
 * travels whole, in the call message's mp2 as well. */
typedef uintptr_t ZEQPARAM;

/* What `ZeqCallInQueueThread` runs: one pointer-sized argument, one 32-bit result. */
typedef ULONG (*PFNZEQCALL)(ZEQPARAM ulParam);

extern HAB ahabThread[ZEQ_MAX_THREADS]; /* anchor block per thread id, NULLHANDLE if none */
extern HMQ ahmqThread[ZEQ_MAX_THREADS]; /* message queue per thread id, NULLHANDLE if none */

/* Runs `pfn` (a PFNZEQCALL) with `ulParam` in the thread that owns `hmq`: the function's result
 * when it ran at once (`hmq` NULLHANDLE or owned by the caller), otherwise the result of posting
 * it. FALSE, with nothing run or posted, for a NULL `pfn`, a handle that is no queue and a queue
 * of another process. */
ULONG ZeqCallInQueueThread(PFN pfn, ZEQPARAM ulParam, HMQ hmq);

/* Runs the cross-thread call that `pQmsg` (a message with id `atomProcess`) carries, when it is
 * a pending call this process posted to the calling thread; anything else is ignored. Called by
 * the input hook, which discards the message either way. */
VOID ZeqRunPostedCall(PQMSG pQmsg);

/* The anchor block recorded for thread `tid` (NULLHANDLE when none); for 0 or 512 and more, the
 * calling thread's, or WinInitialize(0) when it has none (not recorded). */
HAB ZeqQueryThreadAnchor(ULONG tid);
/* The queue recorded for thread `tid`; for 0 or 512 and more, the calling thread's. NULLHANDLE
 * when none is recorded. */
HMQ ZeqQueryThreadQueue(ULONG tid);

/* One process-wide value for the application; the run-time never reads it. */
PVOID ZeqSetUserData(PVOID p);
PVOID ZeqQueryUserData(VOID);

#endif
