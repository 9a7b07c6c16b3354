/*
 * Grants, nests and releases mutex semaphores that are owned by threads and reached through
 * handles. Both request calls repeat try_take until it gives something other than busy or time
 * runs out; one waits on a condition variable, the other in its thread's own sleep, running sent
 * messages between tries. A final release, a close or an abandoned owner wakes the waiters, which
 * then compete afresh. The table's lock guards the handles and each semaphore's lock its state;
 * where both are held, the table's is taken first.
 */
#include "core/mutex_sem.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <string>
#include <utility>
#include <vector>

#include "core/send_message.h"
#include "core/thread_state.h"
#include "gfx/handle_table.h"
#include "pm/dos.h"
#include "pm/win.h"

namespace pm::core {

namespace {

constexpr ULONG kMaxNesting = 0xFFFF;

// The owner is null exactly when count is 0. owner_died is set only while nobody owns the
// semaphore, and the next taker clears it. The name is fixed before the semaphore enters the
// table.
struct MutexSem {
    std::string name;
    std::mutex lock;
    std::condition_variable released;   // for DosRequestMutexSem waiters
    std::vector<ThreadState*> waiting;  // WinRequestMutexSem waiters, woken through their threads
    const ThreadState* owner = nullptr;
    ULONG count = 0;
    bool owner_died = false;
    bool closed = false;
};

// Waiters hold the semaphore by shared_ptr, so closing it cannot pull it from under them.
using SemRef = std::shared_ptr<MutexSem>;

struct Semaphores {
    std::mutex lock;
    HandleTable<SemRef, 0x10000> table;
};

Semaphores& semaphores() {
    static Semaphores s;
    return s;
}

SemRef find(HMTX hmtx) {
    Semaphores& s = semaphores();
    std::lock_guard guard(s.lock);
    const SemRef* sem = s.table.find(hmtx);
    return sem != nullptr ? *sem : nullptr;
}

enum class Take { taken, busy, closed, too_deep };

// Takes the semaphore for self if it can; sem.lock held.
Take try_take(MutexSem& sem, const ThreadState& self, bool& owner_died) {
    // Tested first, so a waiter woken by a close gives up instead of taking a semaphore that has
    // no handle any more.
    if (sem.closed) return Take::closed;
    if (sem.owner == &self) {
        if (sem.count == kMaxNesting) return Take::too_deep;
        ++sem.count;
        return Take::taken;
    }
    if (sem.owner != nullptr) return Take::busy;
    sem.owner = &self;
    sem.count = 1;
    // Only the first taker after an abandoned owner is told; the exchange resets the flag for
    // those that follow.
    owner_died = std::exchange(sem.owner_died, false);
    return Take::taken;
}

// With ERROR_SEM_OWNER_DIED the caller does own the semaphore and must release it. Busy maps to a
// timeout because callers ask for a result only once they stop waiting.
APIRET result_of(Take take, bool owner_died) {
    switch (take) {
        case Take::taken: return owner_died ? ERROR_SEM_OWNER_DIED : NO_ERROR;
        case Take::closed: return ERROR_INVALID_HANDLE;
        case Take::too_deep: return ERROR_TOO_MANY_SEM_REQUESTS;
        case Take::busy: return ERROR_TIMEOUT;
    }
    return ERROR_INVALID_HANDLE;
}

// Wakes every waiter of both kinds; sem.lock held.
void wake_waiters(MutexSem& sem) {
    sem.released.notify_all();
    // Signals without looking at the sleeping flag, because a waiter joins this list before it
    // marks itself as sleeping.
    for (ThreadState* thread : sem.waiting) thread->signal();
}

// A fixed point on the steady clock, so repeated waits do not stretch the total and changes to the
// system time have no effect.
std::optional<std::chrono::steady_clock::time_point> deadline_after(ULONG timeout) {
    if (timeout == SEM_INDEFINITE_WAIT) return std::nullopt;
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
}

}  // namespace

// Copies all references under the table's lock, then checks ownership under each semaphore's own
// lock. The nesting depth does not matter: a semaphore taken three times becomes free at once.
void abandon_mutexes(const ThreadState& thread) {
    std::vector<SemRef> owned;
    {
        Semaphores& s = semaphores();
        std::lock_guard guard(s.lock);
        s.table.for_each([&](std::uint32_t, const SemRef& sem) { owned.push_back(sem); });
    }
    for (const SemRef& sem : owned) {
        std::lock_guard guard(sem->lock);
        if (sem->owner != &thread) continue;
        sem->owner = nullptr;
        sem->count = 0;
        sem->owner_died = true;
        wake_waiters(*sem);
    }
}

}  // namespace pm::core

using namespace pm::core;

extern "C" APIRET DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG, BOOL32 fState) {
    if (phmtx == nullptr) return ERROR_INVALID_PARAMETER;
    auto sem = std::make_shared<MutexSem>();
    if (pszName != nullptr) {
        sem->name = pszName;
        if (sem->name.empty()) return ERROR_INVALID_NAME;
    }
    // No lock is needed yet, as no other thread can reach the semaphore before it is in the table.
    // The creator owes one release.
    if (fState) {
        sem->owner = &current_thread();
        sem->count = 1;
    }
    Semaphores& s = semaphores();
    std::lock_guard guard(s.lock);
    // The table stays locked from this search to the allocation, so two threads cannot both create
    // the same name.
    if (!sem->name.empty()) {
        bool duplicate = false;
        s.table.for_each([&](std::uint32_t, const SemRef& other) { duplicate |= other->name == sem->name; });
        if (duplicate) return ERROR_DUPLICATE_NAME;
    }
    const HMTX hmtx = s.table.allocate(std::make_unique<SemRef>(std::move(sem)));
    if (hmtx == NULLHANDLE) return ERROR_TOO_MANY_HANDLES;
    *phmtx = hmtx;
    return NO_ERROR;
}

extern "C" APIRET DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout) {
    const SemRef sem = find(hmtx);
    if (!sem) return ERROR_INVALID_HANDLE;
    const ThreadState& self = current_thread();
    const auto deadline = deadline_after(ulTimeout);
    bool owner_died = false;
    std::unique_lock guard(sem->lock);
    for (;;) {
        const Take take = try_take(*sem, self, owner_died);
        if (take != Take::busy) return result_of(take, owner_died);
        if (!deadline) {
            sem->released.wait(guard);
        } else if (sem->released.wait_until(guard, *deadline) == std::cv_status::timeout) {
            // The semaphore may have come free just as time ran out, so it gets one last try. A
            // timeout of 0 also ends here, after two tries without a real wait.
            const Take last = try_take(*sem, self, owner_died);
            return result_of(last, owner_died);
        }
    }
}

// Like DosRequestMutexSem, but the caller keeps running the messages other threads send it, so a
// thread that owns the semaphore may send to the waiter without locking up.
extern "C" ULONG WinRequestMutexSem(HMTX hmtx, ULONG ulTimeout) {
    const SemRef sem = find(hmtx);
    if (!sem) return ERROR_INVALID_HANDLE;
    ThreadState& self = current_thread();
    // A thread without its wake descriptor cannot wait: a busy semaphore times out at once.
    const bool can_wait = self.open_wake();
    const auto deadline = deadline_after(ulTimeout);
    bool owner_died = false;
    // Must run under the semaphore's lock before returning, or wake_waiters would go on signalling
    // a thread that no longer waits.
    const auto stop_waiting = [&] { std::erase(sem->waiting, &self); };
    for (;;) {
        // Runs with no semaphore lock held, since the window procedures it calls may use this same
        // semaphore.
        run_sent_messages(self);
        {
            std::lock_guard guard(sem->lock);
            const Take take = try_take(*sem, self, owner_died);
            // Expiry is judged after the try, so a timeout of 0 still takes a free semaphore.
            const bool expired = !can_wait || (deadline && std::chrono::steady_clock::now() >= *deadline);
            if (take != Take::busy || expired) {
                stop_waiting();
                return result_of(take, owner_died);
            }
            // The loop can come round many times, and the thread should be listed once.
            if (std::find(sem->waiting.begin(), sem->waiting.end(), &self) == sem->waiting.end()) {
                sem->waiting.push_back(&self);
            }
        }
        {
            // The check and the flag share one hold of the lock: a message sent earlier is seen
            // here, and a later sender finds the thread marked as sleeping.
            std::lock_guard guard(self.lock);
            if (self.sent_head != nullptr) continue;
            self.sleeping = true;
        }
        std::optional<Nanoseconds> timeout;
        // Worked out anew each round, so time spent on sent messages counts: of 100 ms with 30
        // used up, 70 remain.
        if (deadline) timeout = *deadline - std::chrono::steady_clock::now();
        self.sleep(timeout);
    }
}

extern "C" APIRET DosReleaseMutexSem(HMTX hmtx) {
    const SemRef sem = find(hmtx);
    if (!sem) return ERROR_INVALID_HANDLE;
    const ThreadState* self = current_thread_if_any();
    std::lock_guard guard(sem->lock);
    if (self == nullptr || sem->owner != self) return ERROR_NOT_OWNER;
    // Each nested request needs its own release; after three requests, the first two releases
    // leave the owner in place.
    if (--sem->count == 0) {
        sem->owner = nullptr;
        wake_waiters(*sem);
    }
    return NO_ERROR;
}

extern "C" APIRET DosCloseMutexSem(HMTX hmtx) {
    Semaphores& s = semaphores();
    SemRef sem;
    {
        std::lock_guard guard(s.lock);
        const SemRef* found = s.table.find(hmtx);
        if (found == nullptr) return ERROR_INVALID_HANDLE;
        // This copy outlives sem_guard, so the mutex still exists when it is unlocked after the
        // table has dropped its own reference.
        sem = *found;
        std::lock_guard sem_guard(sem->lock);
        // An owned semaphore cannot be closed. The lock is held until closed is set, so nobody can
        // take it in between.
        if (sem->owner != nullptr) return ERROR_SEM_BUSY;
        sem->closed = true;
        wake_waiters(*sem);
        s.table.release(hmtx);
    }
    return NO_ERROR;
}

extern "C" APIRET DosQueryMutexSem(HMTX hmtx, PPID ppid, PTID ptid, PULONG pulCount) {
    const SemRef sem = find(hmtx);
    if (!sem) return ERROR_INVALID_HANDLE;
    std::lock_guard guard(sem->lock);
    // Without an owner, the process, thread and count all come back as 0; a null pointer skips
    // that value.
    if (ppid != nullptr) *ppid = sem->owner != nullptr ? static_cast<PID>(getpid()) : 0;
    if (ptid != nullptr) *ptid = sem->owner != nullptr ? sem->owner->tid : 0;
    if (pulCount != nullptr) *pulCount = sem->count;
    return NO_ERROR;
}
