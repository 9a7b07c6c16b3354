/* Shell services: the switch list (the process's entries for the shell's list of running
 * programs) and the shell's suggested place for a new frame.
 *
 * WinAddSwitchEntry(&swctl) adds an entry and gives its switch handle; 0 when swctl is NULL or
 * its hwnd is not a window. The entry keeps a copy of the record whose title is cut to
 * MAXNAMEL + 3 (63) characters and NUL-terminated, whatever the caller left in szSwtitle: the
 * title is never read past its field. WinQuerySwitchEntry copies an entry back into a record,
 * WinChangeSwitchEntry replaces it (the same rules as adding), WinRemoveSwitchEntry takes it out.
 * These three give NO_ERROR, ERROR_INVALID_HANDLE for a switch handle that is not an entry, or
 * ERROR_INVALID_PARAMETER for a NULL record or an hwnd that is not a window (nothing changes).
 * An entry goes away with its window. WinQuerySwitchHandle(hwnd, pid) gives the entry of the
 * window hwnd, or with hwnd NULLHANDLE the first entry of process pid; 0 when there is none.
 *
 * WinQuerySwitchList(hab, pswblk, cb) gives the number of entries in the list. It writes as many
 * of them as fit in the cb bytes at pswblk, in the order they were added, and their number in
 * cswentry; nothing when pswblk is NULL or cb too small for cswentry.
 *
 * WinQueryTaskSizePos(hab, 0, &swp) suggests a frame three quarters of the screen's width and
 * height, its top-left corner cascading from the screen's top-left corner: each call moves it
 * 32 pixels right and 32 down from the last, back to the corner before the frame would leave
 * the screen. It sets fl to SWP_MOVE | SWP_SIZE, x, y, cx, cy, hwndInsertBehind HWND_TOP and
 * the rest 0, and gives NO_ERROR, or ERROR_INVALID_PARAMETER for a NULL pswp. The anchor blocks
 * given to these calls are not used. */
#ifndef PM_SHL_H
#define PM_SHL_H

#include "pm/dos.h"
#include "pm/types.h"
#include "pm/win.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef LHANDLE HSWITCH;
typedef HSWITCH* PHSWITCH;
typedef LHANDLE HPROGRAM;

#define MAXNAMEL 60

/* uchVisibility */
#define SWL_INVISIBLE 1
#define SWL_GRAYED 2
#define SWL_VISIBLE 4
/* fbJump */
#define SWL_NOTJUMPABLE 1
#define SWL_JUMPABLE 2

typedef struct _SWCNTRL {
    HWND hwnd;
    HWND hwndIcon;
    HPROGRAM hprog;
    PID idProcess;
    ULONG idSession;
    ULONG uchVisibility;
    ULONG fbJump;
    CHAR szSwtitle[MAXNAMEL + 4];
    ULONG bProgType;
} SWCNTRL, *PSWCNTRL;

typedef struct _SWENTRY {
    HSWITCH hswitch;
    SWCNTRL swctl;
} SWENTRY, *PSWENTRY;

/* cswentry entries follow; a caller sizes the block for as many as it wants. */
typedef struct _SWBLOCK {
    ULONG cswentry;
    SWENTRY aswentry[1];
} SWBLOCK, *PSWBLOCK;

HSWITCH WinAddSwitchEntry(const SWCNTRL* pswctl);
ULONG WinChangeSwitchEntry(HSWITCH hswitch, const SWCNTRL* pswctl);
ULONG WinRemoveSwitchEntry(HSWITCH hswitch);
ULONG WinQuerySwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl);
HSWITCH WinQuerySwitchHandle(HWND hwnd, PID pid);
ULONG WinQuerySwitchList(HAB hab, PSWBLOCK pswblk, ULONG cb);
ULONG WinQueryTaskSizePos(HAB hab, ULONG ulReserved, PSWP pswp);

#ifdef __cplusplus
}
#endif

#endif
