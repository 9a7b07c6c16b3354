/* Small routines for application code: placing frames, menu items, strings, and filling the
 * CUA controls (slider, notebook, value set, container) in one call each.
 *
 * Every routine that works on a frame may be given the frame or its client (`ZeqFrameOf`). The
 * routines report no errors: what they return is the result of their last platform call. */
#ifndef ZEQ_UTILS_H
#define ZEQ_UTILS_H

#include "pm/pm.h"
#include "window/zeq_instance.h"

/* Frames and placement (screen pixels). Each placement is one WinSetWindowPos behind HWND_TOP
 * without SWP_ZORDER, so the z-order stays; the Task routines place the frame where the shell
 * suggests (WinQueryTaskSizePos), and each call takes the shell's next suggestion. */
BOOL ZeqSetFrameText(HWND hwnd, PSZ pszText);
BOOL ZeqMoveToTopLeft(HWND hwnd);
BOOL ZeqSizeToScreen(HWND hwnd);
BOOL ZeqMoveToTaskPos(HWND hwnd);
BOOL ZeqSetTaskSizePos(HWND hwnd);
BOOL ZeqSizeToTaskSize(HWND hwnd);

/* Menu items, submenus searched: the system menu's (FID_SYSMENU), then the menu bar's (FID_MENU).
 * Only the bit named changes; the result is MM_SETITEMATTR's, FALSE for an item not found. */
MRESULT ZeqDisableSysMenuItem(HWND hwnd, USHORT usId, BOOL fDisable);
MRESULT ZeqDisableMenuItem(HWND hwnd, USHORT usId, BOOL fDisable);
MRESULT ZeqCheckMenuItem(HWND hwnd, USHORT usId, BOOL fCheck);
MRESULT ZeqToggleMenuCheck(HWND hwnd, USHORT usId);

/* TRUE when `psz` is neither NULL nor empty and holds only the digits 0 to 9: no sign, no blank. */
BOOL ZeqIsDigits(PSZ psz);

/* Slider: tick sizes and scale texts from a ';'-separated list, one token a position: "~..."
 * no tick, " " a half tick with a blank text, any other a full tick with the token as text.
 * Empty tokens are skipped; positions past the last token are left alone; `pszList` is not changed. */
VOID ZeqSetSliderScale(HWND hwnd, SHORT id, SHORT sTickLen, SHORT cTicks, PSZ pszList);

/* Notebook. Inserting appends a page (BKA_AUTOPAGESIZE added to its style) and answers
 * BKM_SETPAGEDATA's result, not the page id. */
MRESULT ZeqInsertNotebookPage(HWND hwndNotebook, HMODULE hmod, SHORT idBitmap, USHORT usStyle, PSZ pszTabText,
                              PSZ pszStatusText, ULONG ulPageData);
/* For a page client at WM_INITDLG (mp2 the notebook) whose `pNotebookPage` is set: fills
 * `hwndNotebook` and `ulPageId` (the page at `sPageIndex`), takes over the creation parameter of
 * the client holding the notebook (kept when the notebook's parent has no record), sets the
 * page's tab and status texts and makes the client's frame the page window. */
VOID ZeqBindNotebookPage(ZeqInstance* pInst);
/* FALSE, sending nothing, unless `hwnd` has a record whose `pNotebookPage` is set. */
BOOL ZeqTurnToNotebookPage(HWND hwnd);

/* Value set items; `mpItem` is MPFROM2SHORT(row, column). Each value is set after the attribute
 * that says how to read it is turned on. Icons and bitmaps come from `hmod`; one that is missing
 * is passed on as NULLHANDLE. The bitmap routine answers the release of its presentation space. */
MRESULT ZeqSetValueSetAttr(HWND hwnd, SHORT id, MPARAM mpItem, USHORT usAttr);
MRESULT ZeqSetValueSetText(HWND hwnd, SHORT id, MPARAM mpItem, PSZ pszText);
MRESULT ZeqSetValueSetIcon(HWND hwnd, SHORT id, MPARAM mpItem, SHORT idPointer, HMODULE hmod);
BOOL ZeqSetValueSetBitmap(HWND hwnd, SHORT id, MPARAM mpItem, SHORT idBitmap, HMODULE hmod);
MRESULT ZeqSetValueSetColor(HWND hwnd, SHORT id, MPARAM mpItem, LONG lColorIndex);

/* Container. The view replaces the view bits (CV_*) and CA_TREELINE of flWindowAttr with
 * `flView`, keeping the other attributes. The emphasis routine walks the records in item order
 * and answers the last CM_QUERYRECORD: 0, or -1 when a record left the container during the walk. */
MRESULT ZeqSetContainerView(HWND hwndDlg, SHORT id, ULONG flView);
MRESULT ZeqSetAllRecordsEmphasis(HWND hwnd, SHORT id, USHORT usEmphasis, USHORT fSet);

#endif
