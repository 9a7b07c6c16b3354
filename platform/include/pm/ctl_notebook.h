/* The notebook control (WC_NOTEBOOK): a stack of pages, one on top, with a tab for each page
 * along the notebook's edge (a text or a bitmap), a status line under the page and buttons to
 * turn forward and back.
 *
 * Each page has a page id (a handle the notebook gives it, never 0), a style (BKA_MAJOR or
 * BKA_MINOR tab, BKA_STATUSTEXTON, BKA_AUTOPAGESIZE), ULONG page data of the application's, a
 * tab text or bitmap, a status-line text and a page window: a window the notebook shows in the
 * page area while its page is on top (sized to the area with BKA_AUTOPAGESIZE) and hides
 * otherwise. The page window should be a child of the notebook: a window of another parent is
 * recorded but neither shown, hidden nor sized. The notebook never destroys a page window; its
 * children go with it. Every page but a BKA_MINOR one has a tab of its own.
 *
 * The user turns pages by clicking a tab or a turn button, or with Alt+PageDown / Alt+PageUp
 * (and the arrow keys on the tabs) when the notebook has the focus. Each turn tells the owner
 * through WM_CONTROL, mp1 = MPFROM2SHORT(id, BKN_PAGESELECTED), mp2 = a PAGESELECTNOTIFY, after
 * the new page is on top. */
#ifndef PM_CTL_NOTEBOOK_H
#define PM_CTL_NOTEBOOK_H

#include "pm/gpi.h"
#include "pm/types.h"
#include "pm/win.h"

/* Styles. */
#define BKS_BACKPAGESBR 0x00000001u
#define BKS_BACKPAGESBL 0x00000002u
#define BKS_BACKPAGESTR 0x00000004u
#define BKS_BACKPAGESTL 0x00000008u
#define BKS_MAJORTABRIGHT 0x00000010u
#define BKS_MAJORTABLEFT 0x00000020u
#define BKS_MAJORTABTOP 0x00000040u
#define BKS_MAJORTABBOTTOM 0x00000080u
#define BKS_SQUARETABS 0x00000000u
#define BKS_ROUNDEDTABS 0x00000100u
#define BKS_POLYGONTABS 0x00000200u
#define BKS_SOLIDBIND 0x00000000u
#define BKS_SPIRALBIND 0x00000400u
#define BKS_STATUSTEXTLEFT 0x00000000u
#define BKS_STATUSTEXTRIGHT 0x00001000u
#define BKS_STATUSTEXTCENTER 0x00002000u
#define BKS_TABTEXTLEFT 0x00000000u
#define BKS_TABTEXTRIGHT 0x00004000u
#define BKS_TABTEXTCENTER 0x00008000u

/* Page attributes and the places of BKM_INSERTPAGE / BKM_QUERYPAGEID. */
#define BKA_STATUSTEXTON 0x0001u
#define BKA_LAST 0x0002u
#define BKA_FIRST 0x0004u
#define BKA_NEXT 0x0008u
#define BKA_PREV 0x0010u
#define BKA_TOP 0x0020u
#define BKA_MAJOR 0x0040u
#define BKA_MINOR 0x0080u
#define BKA_AUTOPAGESIZE 0x0100u
#define BKA_END 0x0200u
#define BKA_TEXT 0x0400u
#define BKA_BITMAP 0x0800u
#define BKA_ALL 0x0001u    /* BKM_DELETEPAGE: every page */
#define BKA_SINGLE 0x0002u /* BKM_DELETEPAGE: that page */
#define BKA_TAB 0x0004u    /* BKM_DELETEPAGE: the page and its minor pages */

/* Messages. A page id that names no page gives FALSE (or 0).
 * BKM_INSERTPAGE(mp1 the page to insert next to (for BKA_NEXT / BKA_PREV), mp2
 *   MPFROM2SHORT(page style, place BKA_FIRST / BKA_LAST / BKA_NEXT / BKA_PREV)): the new page id.
 *   The first page inserted comes on top.
 * BKM_DELETEPAGE(mp1 page, mp2 BKA_SINGLE / BKA_TAB / BKA_ALL): TRUE.
 * BKM_TURNTOPAGE(mp1 page): brings it on top; TRUE.
 * BKM_QUERYPAGECOUNT(mp1 0, mp2 BKA_END): the number of pages.
 * BKM_QUERYPAGEID(mp1 page, mp2 MPFROM2SHORT(BKA_FIRST / BKA_LAST / BKA_NEXT / BKA_PREV /
 *   BKA_TOP, 0)): that page's id, 0 for none.
 * BKM_QUERYPAGEDATA(mp1 page) / BKM_SETPAGEDATA(mp1 page, mp2 ULONG): the page data; TRUE.
 * BKM_QUERYPAGEWINDOWHWND(mp1 page) / BKM_SETPAGEWINDOWHWND(mp1 page, mp2 HWND): the page window.
 * BKM_SETSTATUSLINETEXT(mp1 page, mp2 PSZ), BKM_SETTABTEXT(mp1 page, mp2 PSZ): copied; TRUE.
 * BKM_QUERYTABTEXT / BKM_QUERYSTATUSLINETEXT(mp1 page, mp2 PBOOKTEXT): copied into the buffer
 *   (cut, NUL-terminated); its length. Without a buffer (pString NULL or textLen 0): the
 *   length of the whole text.
 * BKM_SETTABBITMAP(mp1 page, mp2 HBITMAP): the tab shows the bitmap (NULLHANDLE: its text
 *   again); the bitmap stays the application's; TRUE.
 * BKM_CALCPAGERECT(mp1 PRECTL, mp2 BOOL): TRUE turns a notebook rectangle into its page area,
 *   FALSE a page area into the notebook rectangle it needs; TRUE.
 * BKM_SETDIMENSIONS(mp1 MPFROM2SHORT(cx, cy), mp2 BKA_MAJORTAB / BKA_MINORTAB / BKA_PAGEBUTTON):
 *   the size of the tabs or the turn buttons; TRUE. */
#define BKM_CALCPAGERECT 0x0353
#define BKM_DELETEPAGE 0x0356
#define BKM_INSERTPAGE 0x0355
#define BKM_INVALIDATETABS 0x0354
#define BKM_TURNTOPAGE 0x0357
#define BKM_QUERYPAGECOUNT 0x0358
#define BKM_QUERYPAGEID 0x0359
#define BKM_QUERYPAGEDATA 0x035A
#define BKM_QUERYPAGEWINDOWHWND 0x035B
#define BKM_QUERYTABBITMAP 0x035C
#define BKM_QUERYTABTEXT 0x035D
#define BKM_SETDIMENSIONS 0x035E
#define BKM_SETPAGEDATA 0x035F
#define BKM_SETPAGEWINDOWHWND 0x0360
#define BKM_SETSTATUSLINETEXT 0x0361
#define BKM_SETTABBITMAP 0x0362
#define BKM_SETTABTEXT 0x0363
#define BKM_QUERYSTATUSLINETEXT 0x0365

#define BKA_MAJORTAB 0x0001u
#define BKA_MINORTAB 0x0002u
#define BKA_PAGEBUTTON 0x0100u

typedef struct _BOOKTEXT {
    PSZ pString;
    ULONG textLen;
} BOOKTEXT, *PBOOKTEXT;

/* BKN_PAGESELECTED's record: the page that was on top and the one that is now. */
typedef struct _PAGESELECTNOTIFY {
    HWND hwndBook;
    ULONG ulPageIdCur;
    ULONG ulPageIdNew;
} PAGESELECTNOTIFY, *PPAGESELECTNOTIFY;

/* Notification codes, in the high half of WM_CONTROL's mp1. */
#define BKN_PAGESELECTED 130
#define BKN_NEWPAGESIZE 131
#define BKN_PAGEDELETED 133

#endif
