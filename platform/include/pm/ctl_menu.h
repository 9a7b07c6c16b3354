/* The menu control (WC_MENU): an action bar (MS_ACTIONBAR, items side by side), a title-bar
 * button (MS_TITLEBUTTON, the frame's system menu) or a pull-down (items one under another).
 *
 * Items. Each item has a style (MIS_*), attributes (MIA_*), an id, a text and, for MIS_SUBMENU, a
 * pull-down: a WC_MENU window of its own, a hidden child of the desktop whose id is the id of the
 * item that owns it and whose owner is the menu holding that item. An item's text may hold "~"
 * before its mnemonic and "\t" before an accelerator text, which pull-downs draw right-aligned.
 * Ids are unsigned 16-bit values; searches that include submenus go depth first.
 *
 * Messages. Ids travel in the low 16 bits of mp1; where a high half is TRUE the search goes
 * into submenus too (MM_QUERYITEMTEXT, MM_QUERYITEMTEXTLENGTH, MM_SETITEMTEXT and
 * MM_SETITEMHANDLE always search them). MIT_* results are SHORTs. MIA_HILITED is the menu's
 * highlighted item: at most one per menu.
 *
 * Menu mode. A press on an item, MM_STARTMENUMODE, F10 or Alt (sent on to the frame's action
 * bar) or SC_SYSMENU / SC_APPMENU on the frame start it: the menu that started it (the root)
 * takes the pointer capture and the focus, remembers the focus it took, and opens pull-downs as
 * items with MIS_SUBMENU are selected. The pointer walks the items while it is pressed (and,
 * after a click that opened a pull-down, while it is not); the keyboard walks them with the
 * arrows (Left/Right across the action bar, Up/Down in a pull-down, Right into and Left out of a
 * cascaded pull-down), Home/End, mnemonics (an item's "~" letter, case-insensitive), Enter and
 * Esc (one level back; from the action bar, menu mode ends). Disabled items and separators are
 * skipped by the arrows and never chosen. Button 1 released on an item without a pull-down
 * chooses it; released anywhere else, the menus stay open and follow the pointer until the next
 * press. A press outside every open menu ends menu mode and goes no further; a press on the
 * action-bar item whose pull-down is open ends it too. A double click on a title-bar button
 * posts WM_SYSCOMMAND SC_CLOSE (MPFROM2SHORT(CMDSRC_MENU, TRUE)) to its owner.
 * Nothing in menu mode blocks: it is state kept by the root while the thread's message loop goes
 * on, so timers keep running.
 *
 * Notifications, sent to the root's owner (the frame, which passes them on to its client):
 *   WM_INITMENU  mp1 the id of the menu about to open (the pull-down's id, or FID_MENU for the
 *                action bar as menu mode starts), mp2 that menu window;
 *   WM_MENUSELECT mp1 MPFROM2SHORT(item id, FALSE) each time an item is highlighted, and
 *                MPFROM2SHORT(item id, TRUE) when an item without a pull-down is chosen (pointer
 *                released on it, Enter, mnemonic); mp2 the menu holding the item. When the answer
 *                to the TRUE form is TRUE (WinDefWindowProc's), the item's command is posted:
 *                WM_COMMAND (mp1 the id, mp2 MPFROM2SHORT(CMDSRC_MENU, TRUE when by pointer)),
 *                WM_SYSCOMMAND for MIS_SYSCOMMAND items, WM_HELP for MIS_HELP items;
 *   WM_MENUEND   mp1 the id of a menu window that closes, mp2 that window: each pull-down as it
 *                is hidden, then the root (FID_MENU for the action bar) as menu mode ends.
 * Menu mode then ends: pull-downs hidden, capture released, the remembered focus put back.
 *
 * Templates (WinCreateMenu, and menu resources). All numbers little-endian, no padding:
 *   USHORT cb        bytes of this template, header and items, nested templates included
 *   USHORT version   0
 *   USHORT codepage  850
 *   USHORT cItems
 * then cItems items, each:
 *   USHORT afStyle, USHORT afAttribute, USHORT id,
 *   a NUL-terminated text in code page 850 unless afStyle has MIS_SEPARATOR (no text at all),
 *   and, when afStyle has MIS_SUBMENU, the pull-down's own template right after the text.
 * A template whose sizes, counts or texts run past cb, or whose nesting is deeper than 32
 * levels, is refused: WinCreateMenu gives NULLHANDLE and creates nothing. */
#ifndef PM_CTL_MENU_H
#define PM_CTL_MENU_H

#include "pm/types.h"

/* Styles of the menu window. */
#define MS_ACTIONBAR 0x0010u
#define MS_TITLEBUTTON 0x0020u
#define MS_VERTICALFLIP 0x0040u

/* Item styles. */
#define MIS_TEXT 0x0001u
#define MIS_BITMAP 0x0002u
#define MIS_SEPARATOR 0x0004u
#define MIS_OWNERDRAW 0x0008u
#define MIS_SUBMENU 0x0010u
#define MIS_MULTMENU 0x0020u
#define MIS_SYSCOMMAND 0x0040u
#define MIS_HELP 0x0080u
#define MIS_STATIC 0x0100u
#define MIS_BUTTONSEPARATOR 0x0200u
#define MIS_BREAK 0x0400u
#define MIS_BREAKSEPARATOR 0x0800u

/* Item attributes. */
#define MIA_NODISMISS 0x0020u
#define MIA_FRAMED 0x1000u
#define MIA_CHECKED 0x2000u
#define MIA_DISABLED 0x4000u
#define MIA_HILITED 0x8000u

/* Positions and results. */
#define MIT_END (-1)
#define MIT_NONE (-1)
#define MIT_MEMERROR (-1)
#define MIT_ERROR (-1)
#define MIT_FIRST (-2)
#define MIT_LAST (-3)

/* Messages. */
#define MM_INSERTITEM \
    0x0180 /* mp1 PMENUITEM (iPosition: 0..count or MIT_END), mp2 text -> position, MIT_ERROR */
#define MM_DELETEITEM                                                                               \
    0x0181 /* mp1 MPFROM2SHORT(id, search) -> items left in the menu that held it; the pull-down is \
              destroyed */
#define MM_QUERYITEM 0x0182      /* mp1 MPFROM2SHORT(id, search), mp2 PMENUITEM out -> TRUE / FALSE */
#define MM_SETITEM 0x0183        /* mp1 MPFROM2SHORT(0, search), mp2 PMENUITEM (by its id) -> TRUE / FALSE */
#define MM_QUERYITEMCOUNT 0x0184 /* -> the number of items */
#define MM_STARTMENUMODE 0x0185  /* mp1 MPFROM2SHORT(open the first pull-down, 0) -> TRUE / FALSE */
#define MM_ENDMENUMODE 0x0186    /* mp1 MPFROM2SHORT(dismiss, 0) -> TRUE */
#define MM_REMOVEITEM 0x0188     /* as MM_DELETEITEM, the pull-down kept -> items left */
#define MM_SELECTITEM                                                                                        \
    0x0189 /* mp1 MPFROM2SHORT(id or MIT_NONE, search), mp2 MPFROM2SHORT(0, dismiss: unused) -> TRUE / FALSE \
            */
#define MM_QUERYSELITEMID \
    0x018A /* mp1 MPFROM2SHORT(0, search: the deepest open pull-down's) -> id, MIT_NONE */
#define MM_QUERYITEMTEXT 0x018B       /* mp1 MPFROM2SHORT(id, buffer size), mp2 buffer -> length */
#define MM_QUERYITEMTEXTLENGTH 0x018C /* mp1 id -> length */
#define MM_SETITEMHANDLE 0x018D       /* mp1 id, mp2 handle -> TRUE / FALSE */
#define MM_SETITEMTEXT 0x018E         /* mp1 id, mp2 text -> TRUE / FALSE */
#define MM_ITEMPOSITIONFROMID 0x018F  /* mp1 MPFROM2SHORT(id, search) -> position, MIT_NONE */
#define MM_ITEMIDFROMPOSITION 0x0190  /* mp1 position -> id, MIT_ERROR */
#define MM_QUERYITEMATTR 0x0191       /* mp1 MPFROM2SHORT(id, search), mp2 mask -> attributes & mask */
#define MM_SETITEMATTR \
    0x0192 /* mp1 MPFROM2SHORT(id, search), mp2 MPFROM2SHORT(mask, value) -> TRUE / FALSE */
#define MM_ISITEMVALID 0x0193 /* mp1 MPFROM2SHORT(id, search) -> TRUE when it can be chosen */
#define MM_QUERYITEMRECT \
    0x0194 /* mp1 MPFROM2SHORT(id, search), mp2 PRECTL out (menu coordinates) -> TRUE / FALSE */

typedef struct _MENUITEM {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    ULONG hItem;
} MENUITEM, *PMENUITEM;

#ifdef __cplusplus
extern "C" {
#endif

/* Creates a menu from a template (layout above) as a child of hwndParent, owned by it, with the
 * id FID_MENU; an action bar (MS_ACTIONBAR) when the parent is a frame, which then lays it out
 * under its title bar. NULLHANDLE for a bad template. */
HWND WinCreateMenu(HWND hwndParent, const void* pvmt);

#ifdef __cplusplus
}
#endif

#endif
