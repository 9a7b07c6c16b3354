/* The window registry and the modal stack, and the modal loop.
 *
 * The registry lists the frames the run-time built for the application (and every frame ever
 * pushed); the modal stack lists the frames that run `ZeqProcessModal`, the innermost on top.
 * Every operation first maps the window it is given to its frame (`ZeqFrameOf`), before taking
 * its lock, so a client and its frame name the same entry.
 *
 * Threads: both tables are process-wide and may be used from any thread. `hmtxModal` guards the
 * stack and `hmtxFrames` the registry; when both are held, `hmtxModal` is always taken first
 * (`ZeqPushModal` registers and `ZeqRedirectToModal` consults the registry under it), never the
 * other way round. Locks are requested with WinRequestMutexSem, so a waiting thread still runs the
 * messages sent to it, and an owner may request its mutex again: window procedures run by
 * WinSetFocus or WinSetWindowPos under `hmtxModal` may use both tables on the same thread.
 *
 * Full tables drop new entries silently; nothing is reported. */
#ifndef ZEQ_MODAL_H
#define ZEQ_MODAL_H

#include "pm/pm.h"

#define ZEQ_MAX_APP_FRAMES 2048 /* registry slots */
#define ZEQ_MAX_MODAL 1024      /* modal stack slots; slot 0 is never used, so 1023 entries */

extern HWND ahwndAppFrames[ZEQ_MAX_APP_FRAMES]; /* registry slots, NULLHANDLE when empty */
extern LONG cAppFrames;                         /* slots ever used; never decreases */
extern HWND ahwndModal[ZEQ_MAX_MODAL];          /* entries in slots 1 to `iModalTop`, holes allowed */
extern LONG iModalTop;                          /* index of the top entry, 0 when empty */

/* Take and release `hmtxModal` and `hmtxFrames`; a lock initialises the run-time first when it
 * has not been done. */
VOID ZeqLockModal(VOID);
VOID ZeqUnlockModal(VOID);
VOID ZeqLockFrames(VOID);
VOID ZeqUnlockFrames(VOID);

/* Adds the frame of `hwnd` once; a full registry (high-water mark 2048) drops it. */
VOID ZeqRegisterFrame(HWND hwnd);
/* Empties the first slot that holds the frame of `hwnd`. */
VOID ZeqUnregisterFrame(HWND hwnd);
/* TRUE when the frame of `hwnd` is registered. */
BOOL ZeqIsAppFrame(HWND hwnd);

/* Puts the frame of `hwnd` on top of the stack (it may be there already), registers it and gives
 * the focus to the first tab-stop item of its client, or of the frame without one. A stack of
 * 1023 entries drops the push and does nothing else. */
VOID ZeqPushModal(HWND hwnd);
/* Takes every occurrence of the frame of `hwnd` off the stack and lowers the top past any empty
 * slots; the frame stays registered. */
VOID ZeqPopModal(HWND hwnd);

/* The modal loop: pushes `hwnd`, runs a nested WinGetMsg/WinDispatchMsg loop on the thread's
 * queue until the thread retrieves a WM_QUIT (any WM_QUIT: the innermost loop ends), pops
 * `hwnd` and returns the low 16 bits of that WM_QUIT's mp1. It does not destroy `hwnd`. */
ULONG ZeqProcessModal(HWND hwnd);
/* Ends the modal loop running for `hwnd`: posts it WM_QUIT with mp1 = `usResult`; the result of
 * WinPostMsg. */
BOOL ZeqDismissModal(HWND hwnd, USHORT usResult);

/* TRUE when `hwnd` lies in a registered frame other than the top modal frame; the top modal frame
 * has then been brought to the front and activated. FALSE inside the top modal frame and for a
 * window whose parent chain reaches the desktop without meeting a registered frame. */
BOOL ZeqRedirectToModal(HAB hab, HWND hwnd);

#endif
