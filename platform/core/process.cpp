// The process-wide critical section, thread and process information, and exit.
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "core/thread_state.h"
#include "pm/dos.h"

using namespace pm::core;

namespace {

// One thread at a time runs inside the critical section; a thread may enter it again.
std::recursive_mutex g_critical_section;
thread_local ULONG t_critical_depth = 0;
constexpr ULONG kMaxCriticalDepth = 0xFFFF;

}  // namespace

extern "C" APIRET DosEnterCritSec(void) {
    if (t_critical_depth == kMaxCriticalDepth) return ERROR_CRITSEC_OVERFLOW;
    g_critical_section.lock();
    ++t_critical_depth;
    return NO_ERROR;
}

extern "C" APIRET DosExitCritSec(void) {
    if (t_critical_depth == 0) return ERROR_CRITSEC_UNDERFLOW;
    --t_critical_depth;
    g_critical_section.unlock();
    return NO_ERROR;
}

extern "C" APIRET DosGetInfoBlocks(PTIB* pptib, PPIB* pppib) {
    static PIB process{
        static_cast<ULONG>(getpid()), static_cast<ULONG>(getppid()), 0, nullptr, nullptr, 0, 0};
    if (pptib != nullptr) *pptib = &current_thread().tib;
    if (pppib != nullptr) *pppib = &process;
    return NO_ERROR;
}

// Ending thread 1 ends the process.
extern "C" void DosExit(ULONG action, ULONG result) {
    if (action == EXIT_THREAD && current_thread().tid != 1) pthread_exit(nullptr);
    std::exit(static_cast<int>(result));
}
