/* Window services: anchor blocks, message queues, classes, windows, window words, messages,
 * hooks, timers and atoms. Every entry point checks its handles: a stale or made-up handle
 * makes the call fail with 0 / FALSE and touches nothing. */
#ifndef PM_WIN_H
#define PM_WIN_H

#include "pm/messages.h"
#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reserved window handles. The desktop's real handle is HWND_DESKTOP itself, and the object
 * window's is HWND_OBJECT. */
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

#define HMQ_CURRENT ((HMQ)1)

/* Predefined classes are named by number: 0xFFFF in the high 16 bits, the number below. */
#define WC_PREDEFINED(n) ((PCSZ)(uintptr_t)(0xFFFF0000u | (USHORT)(n)))
#define WC_FRAME WC_PREDEFINED(0x0001)
#define WC_COMBOBOX WC_PREDEFINED(0x0002)
#define WC_BUTTON WC_PREDEFINED(0x0003)
#define WC_MENU WC_PREDEFINED(0x0004)
#define WC_STATIC WC_PREDEFINED(0x0005)
#define WC_ENTRYFIELD WC_PREDEFINED(0x0006)
#define WC_LISTBOX WC_PREDEFINED(0x0007)
#define WC_SCROLLBAR WC_PREDEFINED(0x0008)
#define WC_TITLEBAR WC_PREDEFINED(0x0009)
#define WC_MLE WC_PREDEFINED(0x000A)
#define WC_SPINBUTTON WC_PREDEFINED(0x0020)
#define WC_CONTAINER WC_PREDEFINED(0x0025)
#define WC_SLIDER WC_PREDEFINED(0x0026)
#define WC_VALUESET WC_PREDEFINED(0x0027)
#define WC_NOTEBOOK WC_PREDEFINED(0x0028)

/* Class styles. */
#define CS_MOVENOTIFY 0x00000001u
#define CS_SIZEREDRAW 0x00000004u
#define CS_HITTEST 0x00000008u
#define CS_PUBLIC 0x00000010u
#define CS_FRAME 0x00000020u
#define CS_CLIPCHILDREN 0x20000000u
#define CS_CLIPSIBLINGS 0x10000000u
#define CS_PARENTCLIP 0x08000000u
#define CS_SAVEBITS 0x04000000u
#define CS_SYNCPAINT 0x02000000u

/* Window styles. The high byte's clip, save-bits and sync-paint bits are taken from the class. */
#define WS_VISIBLE 0x80000000u
#define WS_DISABLED 0x40000000u
#define WS_CLIPCHILDREN 0x20000000u
#define WS_CLIPSIBLINGS 0x10000000u
#define WS_PARENTCLIP 0x08000000u
#define WS_SAVEBITS 0x04000000u
#define WS_SYNCPAINT 0x02000000u
#define WS_MINIMIZED 0x01000000u
#define WS_MAXIMIZED 0x00800000u
#define WS_ANIMATE 0x00400000u
#define WS_GROUP 0x00010000u
#define WS_TABSTOP 0x00020000u
#define WS_MULTISELECT 0x00040000u

/* WinQueryWindow relations. */
#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_FRAMEOWNER 8

/* Window words. Non-negative indexes are byte offsets into the class's window words;
 * negative ones name reserved words. */
#define QWS_USER 0
#define QWL_USER 0
#define QWS_ID (-1)
#define QWL_STYLE (-2)
#define QWP_PFNWP (-3)
#define QWL_HMQ (-4)
/* Frame window words: the restore and minimise positions that sizing keeps. */
#define QWS_FLAGS 0x0008
#define QWS_RESULT 0x000A
#define QWS_XRESTORE 0x000C
#define QWS_YRESTORE 0x000E
#define QWS_CXRESTORE 0x0010
#define QWS_CYRESTORE 0x0012
#define QWS_XMINIMIZE 0x0014
#define QWS_YMINIMIZE 0x0016

/* WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS status flags. */
#define WPM_TEXT 0x0001u
#define WPM_CTLDATA 0x0002u
#define WPM_PRESPARAMS 0x0004u
#define WPM_CCHTEXT 0x0008u
#define WPM_CBCTLDATA 0x0010u
#define WPM_CBPRESPARAMS 0x0020u

/* WinPeekMsg options. */
#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

/* Hooks and the system modal loops that call the message-filter hook. */
#define HK_INPUT 1
#define HK_MSGFILTER 2
#define MSGF_DIALOGBOX 1
#define MSGF_MESSAGEBOX 2
typedef BOOL (*PFNINPUTHOOK)(HAB hab, PQMSG pQmsg, ULONG fs);
typedef BOOL (*PFNMSGFILTERHOOK)(HAB hab, PQMSG pQmsg, ULONG msgf);

/* WM_HITTEST answers. */
#define HT_NORMAL 0
#define HT_TRANSPARENT (-1)
#define HT_DISCARD (-2)
#define HT_ERROR (-3)

/* Timer ids from TID_USERMAX up are the system's own. */
#define TID_USERMAX 0x7FFF

/* Anchor blocks and message queues. */
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
BOOL WinQueryQueueInfo(HMQ hmq, PMQINFO pmqi, ULONG cbCopy);
HAB WinQueryAnchorBlock(HWND hwnd);
BOOL WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid);

/* Classes and windows. */
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);
BOOL WinQueryClassInfo(HAB hab, PCSZ pszClassName, PCLASSINFO pClassInfo);
LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCHAR pch);
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                     LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData, PVOID pPresParams);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
HWND WinQueryDesktopWindow(HAB hab, HDC hdc);
HWND WinQueryObjectWindow(HWND hwndDesktop);
BOOL WinIsChild(HWND hwnd, HWND hwndParent);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);

/* Window words. */
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);

/* Window text, through WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS. */
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);

/* Enumeration of a window's children, top to bottom, over a snapshot taken at the start. */
HENUM WinBeginEnumWindows(HWND hwnd);
HWND WinGetNextWindow(HENUM henum);
BOOL WinEndEnumWindows(HENUM henum);

/* Messages. */
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinInSendMsg(HAB hab);

/* Hooks. hmq is a queue, or HMQ_CURRENT for the caller's. */
BOOL WinSetHook(HAB hab, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod);
BOOL WinReleaseHook(HAB hab, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod);
/* Runs the caller's message-filter hooks on a message of one of the platform's modal loops;
 * TRUE means a hook discarded it. */
BOOL WinCallMsgFilter(HAB hab, PQMSG pqmsg, ULONG msgf);

/* Timers. */
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);
ULONG WinGetCurrentTime(HAB hab);

/* Atoms. Integer atoms ("#123") are below 0xC000; string atoms from 0xC000 to 0xFFFF. */
HATOMTBL WinQuerySystemAtomTable(void);
HATOMTBL WinCreateAtomTable(ULONG cbInitial, ULONG cBuckets);
HATOMTBL WinDestroyAtomTable(HATOMTBL hAtomTbl);
ATOM WinAddAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName);
ATOM WinFindAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName);
ATOM WinDeleteAtom(HATOMTBL hAtomTbl, ATOM atom);
ULONG WinQueryAtomUsage(HATOMTBL hAtomTbl, ATOM atom);
ULONG WinQueryAtomLength(HATOMTBL hAtomTbl, ATOM atom);
ULONG WinQueryAtomName(HATOMTBL hAtomTbl, ATOM atom, PSZ pchBuffer, ULONG cchBufferMax);

/* Waits for a mutex semaphore while still running the messages sent to the calling thread. */
ULONG WinRequestMutexSem(HMTX hmtx, ULONG ulTimeout);

#ifdef __cplusplus
}
#endif

#endif
