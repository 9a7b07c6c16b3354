/* Base services: mutex semaphores, the critical section, thread and process information,
 * and process exit. Results are the API's error codes; NO_ERROR is success. */
#ifndef PM_DOS_H
#define PM_DOS_H

#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Mutex and critical section calls come in pairs: a request is matched by a release on the same
   HMTX, an entry by an exit. Apart from DosExit, the calls return an APIRET and hand data back
   through pointers. */
typedef ULONG APIRET;

#define NO_ERROR 0
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
/* pm/resources.h defines this again, so both values must stay identical. */
#define ERROR_INVALID_PARAMETER 87
#define ERROR_TOO_MANY_SEM_REQUESTS 103
#define ERROR_SEM_OWNER_DIED 105
#define ERROR_INVALID_NAME 123
#define ERROR_DUPLICATE_NAME 285
#define ERROR_NOT_OWNER 288
#define ERROR_TOO_MANY_HANDLES 290
#define ERROR_CRITSEC_OVERFLOW 309
#define ERROR_CRITSEC_UNDERFLOW 310
#define ERROR_SEM_BUSY 301
#define ERROR_TIMEOUT 640

/* The cast wraps -1 to the largest ULONG, which therefore cannot be a finite timeout. */
#define SEM_INDEFINITE_WAIT ((ULONG)-1)
#define SEM_IMMEDIATE_RETURN ((ULONG)0)

#define DC_SEM_SHARED 0x01u

#define EXIT_THREAD 0
#define EXIT_PROCESS 1

APIRET DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL32 fState);
APIRET DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout);
APIRET DosReleaseMutexSem(HMTX hmtx);
APIRET DosCloseMutexSem(HMTX hmtx);
APIRET DosQueryMutexSem(HMTX hmtx, PPID ppid, PTID ptid, PULONG pulCount);

/* The process's critical section: one lock for every thread of the process that asks for it.
 * DosEnterCritSec waits until no other thread is inside, then enters. The thread inside may enter
 * again, up to 65535 levels (one more gives ERROR_CRITSEC_OVERFLOW and changes nothing), and is
 * out after as many DosExitCritSec calls. Only the thread inside leaves it: DosExitCritSec on a
 * thread that has not entered gives ERROR_CRITSEC_UNDERFLOW and releases nothing, and a thread
 * must leave before it ends.
 *
 * It excludes callers only: the process's other threads are not suspended and keep running
 * while one thread is inside, so what they may touch outside the section needs a lock of its own.
 * A thread waiting to enter runs none of the messages sent to it, so the thread inside must not
 * wait for another thread's answer. */
APIRET DosEnterCritSec(void);
APIRET DosExitCritSec(void);

APIRET DosGetInfoBlocks(PTIB* pptib, PPIB* pppib);
/* EXIT_THREAD ends the calling thread, EXIT_PROCESS the whole process. */
void DosExit(ULONG action, ULONG result);

#ifdef __cplusplus
}
#endif

#endif
