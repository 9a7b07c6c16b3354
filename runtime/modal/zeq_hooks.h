/* The input and message-filter hooks.
 *
 * `ZeqInstallHooks` sets both hooks on one queue (they end with it) and records the thread's
 * anchor block and queue (zeq_threads.h). The hooks run on that queue's thread: the input hook
 * inside WinGetMsg and WinPeekMsg, for every message taken, the message-filter hook inside the
 * platform's message-box and dialog-box loops, for their input.
 *
 * The input hook runs cross-thread call messages (also on a PM_NOREMOVE peek) and, while a
 * run-time modal frame is open, discards clicks and keys aimed at every other registered frame,
 * beeps (WinAlarm WA_WARNING) for button-down, double-click and key messages, and brings the
 * modal frame forward. The message-filter hook, while a message box or dialog box runs,
 * discards button-down, double-click and key messages aimed at any registered frame, with a
 * beep, and activates nothing. Neither discards anything while a system-modal window exists;
 * the input hook lets everything through while a window has the mouse capture. A key while no
 * window has the focus is discarded without a beep. The hook reads the modal stack under
 * `hmtxModal` only, and releases it before it asks the registry. */
#ifndef ZEQ_HOOKS_H
#define ZEQ_HOOKS_H

#include "pm/pm.h"

/* Installs both hooks for `hmq` and records `hab` and `hmq` for the queue's thread when its id
 * is below 512. */
VOID ZeqInstallHooks(HAB hab, HMQ hmq);

/* The HK_INPUT hook; `fs` is PM_REMOVE or PM_NOREMOVE. TRUE discards the message. */
BOOL ZeqInputHook(HAB hab, PQMSG pQmsg, ULONG fs);

/* The HK_MSGFILTER hook; `msgf` names the platform's modal loop. TRUE discards the message. */
BOOL ZeqMsgFilterHook(HAB hab, PQMSG pQmsg, ULONG msgf);

/* TRUE when `hwnd` or one of its ancestors below the desktop, each mapped to its frame, is a
 * registered frame. */
BOOL ZeqIsInAppFrame(HAB hab, HWND hwnd);

#endif
