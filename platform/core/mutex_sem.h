// Mutex semaphores. The owner may request again; requests nest and each needs its release.
// A thread that ends while it owns a semaphore leaves it free, and the next owner is told
// (ERROR_SEM_OWNER_DIED). Waits use the monotonic clock, also under the headless display:
// they are about other threads, not about the virtual time that timers follow.
#pragma once

namespace pm::core {

struct ThreadState;

// Frees the semaphores the ending thread still owns.
void abandon_mutexes(const ThreadState& thread);

}  // namespace pm::core
