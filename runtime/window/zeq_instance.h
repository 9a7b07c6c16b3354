/* The per-window instance record and the message frame.
 *
 * Every client window the run-time builds keeps one `ZeqInstance` in its window word QWL_USER (a
 * pointer: the class registers at least 8 bytes of window words). The record lives from the
 * client's WM_CREATE, where the frame procedure allocates it zero-filled, to its WM_DESTROY,
 * where `ZeqDefClientProc` hands it to `ZeqFreeInstance`; before and after, the window word is 0
 * and every message goes straight to `ZeqDefClientProc`.
 *
 * The record is also the message frame: for the duration of one message it holds that message
 * (`msg`, `mp1`, `mp2`) and what the handlers work out about it (`usCmd`, `usNotify`, `hwndCtl`,
 * `mresult`), so the class's handler, dispatcher and per-command routines each take the record
 * alone. A window procedure may be re-entered while a message is being handled (a message sent to
 * the same window from a handler, a nested modal loop), so `ZeqFrameMessage` saves those seven
 * fields, and the ZEQ_STATE_HANDLED bit the dispatcher sets for the command in hand, around every
 * message and puts them back, unless the message freed the record. Everything else in the record
 * is lasting: a nested message may change it and it is not put back.
 *
 * An application's client class provides a message handler (PFNZEQMESSAGE) and a command
 * dispatcher (PFNZEQACTION); its exported window procedure is only
 *     return ZeqFrameMessage(hwnd, msg, mp1, mp2, ClassMessage);
 * The handler acts on the messages it cares about and gives every other one to `ZeqMapMessage`,
 * which runs the commands through the dispatcher and passes the rest to `ZeqDefClientProc`.
 *
 * Threads: a record is used only by the thread that owns its window; nothing is locked. */
#ifndef ZEQ_INSTANCE_H
#define ZEQ_INSTANCE_H

#include "pm/pm.h"

/* Binds a client window to a page of a notebook control. The application allocates it and fills
 * the fields from `usStyle` on; `ZeqBindNotebookPage` fills the first two. */
typedef struct _ZeqNotebookPage {
    HWND hwndNotebook; /* the notebook control; receives the keys navigation leaves unprocessed */
    ULONG ulPageId;    /* the notebook's id of the page */
    USHORT usStyle;    /* page style: BKA_STATUSTEXTON, BKA_TEXT, BKA_BITMAP are acted on */
    SHORT idBitmap;    /* tab bitmap, in the page client's `hmodRes` */
    PSZ pszTabText;    /* tab text */
    PSZ pszStatusText; /* status-line text */
    SHORT sPageIndex;  /* zero-based position among the notebook's pages */
} ZeqNotebookPage;

/* `fsOptions` bits, set by the application at WM_CREATE. */
#define ZEQ_OPT_MOVEPAINT 0x0002     /* post WM_PAINT to the window on every WM_MOVE */
#define ZEQ_OPT_SCALECHILDREN 0x0004 /* resize the children proportionally on WM_SIZE */

/* `fsState` bits. */
#define ZEQ_STATE_HANDLED 0x0001 /* the command dispatcher has a routine for `usCmd` */

typedef struct _ZeqInstance {
    HWND hwndDefault;               /* default push button found at WM_INITDLG, or NULLHANDLE */
    PVOID pCreateParams;            /* mp2 of WM_INITDLG: the creation parameter */
    HWND hwnd;                      /* the client window itself */
    USHORT msg;                     /* frame: the message being handled, its low 16 bits */
    MPARAM mp1;                     /* frame: its first parameter */
    MPARAM mp2;                     /* frame: its second parameter */
    MRESULT mresult;                /* frame: the result when the message is not passed on */
    HAB hab;                        /* anchor block of the window */
    HMODULE hmodRes;                /* module of the window's resources; 0 = the executable */
    HPS hps;                        /* presentation space of the paint in progress */
    USHORT usHelpId;                /* current quick-help id; 0 none, 0xFFFF forces the next update */
    LONG lBackColor;                /* background colour: RGB or SYSCLR_ index */
    LONG lForeColor;                /* foreground colour: RGB or SYSCLR_ index */
    USHORT usCmd;                   /* frame: command or control id */
    USHORT usNotify;                /* frame: notification code or scroll command; 0 for commands */
    USHORT fsOptions;               /* ZEQ_OPT_* */
    USHORT fsState;                 /* ZEQ_STATE_* */
    RECTL rclPaint;                 /* update rectangle of the paint in progress */
    HWND hwndCtl;                   /* frame: the child whose id is `usCmd`, or NULLHANDLE */
    ZeqNotebookPage* pNotebookPage; /* the page this client serves as, or NULL */
} ZeqInstance;

/* A class's message handler: the result of the message in the record's frame. */
typedef MRESULT (*PFNZEQMESSAGE)(ZeqInstance* pInst);
/* A class's command dispatcher, or its close action. */
typedef VOID (*PFNZEQACTION)(ZeqInstance* pInst);

/* The record of `hwnd`, from QWL_USER; NULL when it has none. */
ZeqInstance* ZeqQueryInstance(HWND hwnd);

/* Ends the record of `hwnd`: sets the window word to 0, then frees the record. A window without
 * one is left alone. Called by `ZeqDefClientProc` at WM_DESTROY. */
VOID ZeqFreeInstance(HWND hwnd);

/* The frame procedure, the whole body of a client class's window procedure. At WM_CREATE of a
 * window without a record it creates one (none when it cannot be allocated or stored). Without a
 * record the message goes to `ZeqDefClientProc`. Otherwise it saves `msg`, `mp1`, `mp2`,
 * `mresult`, `usCmd`, `usNotify`, `hwndCtl` and the ZEQ_STATE_HANDLED bit, opens the new frame
 * (`hwnd`, the message, and 0 in `mresult`, `usCmd` and `usNotify`; `hwndCtl` and the bit are
 * kept until the dispatcher sets them), calls `pfnMessage` and, when the window still has its
 * record, puts the saved fields back. The result is the handler's. */
MRESULT ZeqFrameMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, PFNZEQMESSAGE pfnMessage);

/* The message mapping, for every message a class's handler does not handle itself:
 *   WM_COMMAND, WM_SYSCOMMAND, WM_HELP  usCmd = low 16 bits of mp1, usNotify = 0; dispatcher;
 *                                       ZeqDefClientProc's result when ZEQ_STATE_HANDLED is
 *                                       then clear, otherwise `mresult`.
 *   WM_CONTROL                          usCmd = low, usNotify = high 16 bits of mp1; dispatcher;
 *                                       `mresult`.
 *   WM_VSCROLL, WM_HSCROLL              usCmd = low 16 bits of mp1, usNotify = high 16 bits of
 *                                       mp2; dispatcher unless usCmd is the frame's own
 *                                       FID_VERTSCROLL or FID_HORZSCROLL; `mresult`.
 *   WM_CLOSE                            usCmd = 2, usNotify = 0; dispatcher; `pfnClose` when
 *                                       ZEQ_STATE_HANDLED is then clear; `mresult`.
 *   any other                           ZeqDefClientProc's result.
 * ZeqDefClientProc is given the record's `hwnd`, `msg`, `mp1` and `mp2`. When the dispatcher or
 * the close action destroys the window, and the record with it, the result is 0 and nothing more
 * is read from the record. */
MRESULT ZeqMapMessage(ZeqInstance* pInst, PFNZEQACTION pfnCommand, PFNZEQACTION pfnClose);

/* The dispatcher contract. A dispatcher begins with `ZeqCommandBegin` (sets ZEQ_STATE_HANDLED,
 * `hwndCtl` = the client's child with the id `usCmd`), then switches on `usCmd`, calling the
 * routine of each id it knows, and ends an id it does not know with `ZeqCommandUnknown` (clears
 * ZEQ_STATE_HANDLED). So the bit says only that the class has a routine for the id. */
VOID ZeqCommandBegin(ZeqInstance* pInst);
VOID ZeqCommandUnknown(ZeqInstance* pInst);

#endif
