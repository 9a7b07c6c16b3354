/* The frame window (WC_FRAME) and its frame controls: the title bar (WC_TITLEBAR), the min/max
 * buttons (WC_MINMAX) and the system menu (a WC_MENU title-bar button).
 *
 * Creation. WinCreateWindow(parent, WC_FRAME, title, style, ..., id, &framecdata, ...) takes a
 * FRAMECDATA; its flCreateFlags is read when cb covers it (cb may be 10, the old packed size, or
 * sizeof(FRAMECDATA)). No control data means no flags. The frame creates, as its children owned
 * by it, the frame controls its flags ask for: FID_SYSMENU (FCF_SYSMENU), FID_TITLEBAR with the
 * frame's text (FCF_TITLEBAR), FID_MINMAX (FCF_MINBUTTON / FCF_MAXBUTTON), and FID_VERTSCROLL /
 * FID_HORZSCROLL (FCF_VERTSCROLL / FCF_HORZSCROLL) when the scroll-bar class is registered.
 * FCF_MENU, FCF_ICON, FCF_ACCELTABLE and FCF_TASKLIST load nothing: the menu (FID_MENU), the
 * icon (WM_SETICON) and the accelerators are set by whoever creates the frame, and the client is
 * any child created with the id FID_CLIENT. FCF_SIZEBORDER, FCF_DLGBORDER and FCF_BORDER add
 * FS_SIZEBORDER, FS_DLGBORDER and FS_BORDER to the frame's style.
 *
 * Layout. On WM_SIZE and WM_UPDATEFRAME the frame asks itself for WM_QUERYFRAMECTLCOUNT
 * positions, fills them with WM_FORMATFRAME and applies them, so a subclass may add controls.
 * Inside the border (FS_SIZEBORDER 4, FS_DLGBORDER 3, FS_BORDER 1 pixel): the title row
 * (SV_CYTITLEBAR high) with the system-menu box at its left, the min/max buttons at its right and
 * the title bar between; the menu (SV_CYMENU high) below it; the vertical scroll bar at the right
 * and the horizontal one at the bottom; the client in the rest. A minimised frame hides its frame
 * controls (the client too) and shows them again when it is restored.
 *
 * Behaviour. Button 1 dragged on the title bar moves the frame; on a sizing border (FS_SIZEBORDER)
 * or one of its corners it sizes it, with the SPTR_SIZE* pointers over the border. The min/max
 * buttons, a double click on the title bar and WM_SYSCOMMAND SC_MINIMIZE / SC_MAXIMIZE /
 * SC_RESTORE minimise, maximise and restore through WinSetWindowPos, which keeps the restore
 * position in the QWS_*RESTORE words. SC_MOVE and SC_SIZE track by keyboard: the frame takes the
 * focus, the arrows move it (or, for SC_SIZE, the first arrow picks the edge and the next ones move
 * it) by 8 pixels, Enter keeps the new place and Esc puts the frame back; the focus then goes back
 * where it was. With the frame (or a window whose keys reach it) focused, Alt+F5 restores, Alt+F7
 * moves, Alt+F8 sizes, Alt+F9 minimises and Alt+F10 maximises. SC_CLOSE posts WM_CLOSE to the
 * frame; the frame's WM_CLOSE is sent on to the client, and a frame without a client destroys
 * itself. A double click on the system menu's button closes too.
 *
 * Menus. The system menu (FCF_SYSMENU) is a menu of style MS_TITLEBUTTON with the id FID_SYSMENU
 * and one item, SC_SYSMENU, whose pull-down (id SC_SYSMENU) holds, in this order: Restore
 * (SC_RESTORE), Move (SC_MOVE), Size (SC_SIZE), Minimize (SC_MINIMIZE), Maximize (SC_MAXIMIZE),
 * Hide (SC_HIDE), a separator, Close (SC_CLOSE), a separator and Window list (SC_TASKMANAGER);
 * separators have the id 0. Its items post WM_SYSCOMMAND to the frame. When it opens
 * (WM_INITMENU) the frame greys out what cannot be done now: Restore in the normal state, Move
 * when maximised, Size unless normal with a sizing border, Minimize and Maximize in that state or
 * without their button; Hide and Window list always, as there is no window list to come back
 * from. SC_SYSMENU (Alt+Space, Shift+Esc) opens the system menu, SC_APPMENU (F10, Alt pressed
 * alone) takes the keyboard to the action bar (FID_MENU) with its first item highlighted; either
 * given while its menu is in menu mode ends menu mode.
 *
 * WM_SYSCOMMAND ids the frame does not act on are sent to the client; the client's
 * WinDefWindowProc gives every WM_SYSCOMMAND back to its frame (a window with the id FID_CLIENT
 * stands for its parent), which then acts on the ones it knows and ignores the rest. WM_COMMAND,
 * WM_HELP, WM_CONTROL, WM_VSCROLL, WM_HSCROLL, WM_INITMENU, WM_MENUSELECT, WM_MENUEND,
 * WM_DRAWITEM and WM_MEASUREITEM that reach the frame (the frame owns its controls and menus) are
 * sent to the client and answer what it answers; without a client they get the default.
 *
 * WM_SETICON(mp1 the pointer) keeps the icon (the frame does not own it) and answers TRUE;
 * WM_QUERYICON answers it. WM_ACTIVATE draws the title bar and the border in the active or the
 * inactive colours; WM_SETWINDOWPARAMS with a new text changes the title bar's text too. A frame
 * given the focus passes it to its client.
 *
 * The title bar keeps its highlight (active look) as TBM_SETHILITE sets it; TBM_QUERYHILITE
 * answers it. The min/max window shows the buttons its style's FCF_MINBUTTON and FCF_MAXBUTTON
 * bits name, each turned into a restore button while the frame is minimised or maximised; a
 * click sends its SC_ command as WM_SYSCOMMAND with MPFROM2SHORT(CMDSRC_MENU, TRUE) to its owner.
 *
 * Window words: a frame has 0x58 bytes, the API's frame words; QWL_USER (0) is the
 * application's, QWS_XRESTORE .. QWS_YMINIMIZE are kept by WinSetWindowPos, and the platform keeps
 * its own state in the last eight. */
#ifndef PM_CTL_FRAME_H
#define PM_CTL_FRAME_H

#include "pm/types.h"

/* The min/max buttons, a window rather than a menu: our own class, numbered here. */
#define WC_MINMAX WC_PREDEFINED(0x0029)

/* Frame control ids. */
#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
#define FID_CLIENT 0x8008

/* Frame creation flags. */
#define FCF_TITLEBAR 0x00000001u
#define FCF_SYSMENU 0x00000002u
#define FCF_MENU 0x00000004u
#define FCF_SIZEBORDER 0x00000008u
#define FCF_MINBUTTON 0x00000010u
#define FCF_MAXBUTTON 0x00000020u
#define FCF_MINMAX 0x00000030u
#define FCF_VERTSCROLL 0x00000040u
#define FCF_HORZSCROLL 0x00000080u
#define FCF_DLGBORDER 0x00000100u
#define FCF_BORDER 0x00000200u
#define FCF_SHELLPOSITION 0x00000400u
#define FCF_TASKLIST 0x00000800u
#define FCF_NOBYTEALIGN 0x00001000u
#define FCF_NOMOVEWITHOWNER 0x00002000u
#define FCF_ICON 0x00004000u
#define FCF_ACCELTABLE 0x00008000u
#define FCF_SYSMODAL 0x00040000u
#define FCF_HIDEBUTTON 0x01000000u
#define FCF_AUTOICON 0x40000000u

/* Frame styles. */
#define FS_ICON 0x00000001u
#define FS_ACCELTABLE 0x00000002u
#define FS_SHELLPOSITION 0x00000004u
#define FS_TASKLIST 0x00000008u
#define FS_NOBYTEALIGN 0x00000010u
#define FS_NOMOVEWITHOWNER 0x00000020u
#define FS_SYSMODAL 0x00000040u
#define FS_DLGBORDER 0x00000080u
#define FS_BORDER 0x00000100u
#define FS_SCREENALIGN 0x00000200u
#define FS_MOUSEALIGN 0x00000400u
#define FS_SIZEBORDER 0x00000800u
#define FS_AUTOICON 0x00001000u

/* A frame's control data. */
typedef struct _FRAMECDATA {
    USHORT cb;
    ULONG flCreateFlags;
    USHORT hmodResources;
    USHORT idResources;
} FRAMECDATA, *PFRAMECDATA;

/* WM_TRACKFRAME(mp1 TF_* flags): what a drag with button 1 changes, from the pointer's place now
 * until the button goes up. TF_MOVE moves; any other set sizes by those edges. */
#define TF_LEFT 0x0001u
#define TF_TOP 0x0002u
#define TF_RIGHT 0x0004u
#define TF_BOTTOM 0x0008u
#define TF_MOVE 0x000Fu

/* Title bar messages.
 * TBM_SETHILITE(mp1 TRUE for the active look): answers TRUE.
 * TBM_QUERYHILITE: the highlight set last, FALSE before any. */
#define TBM_SETHILITE 0x01E3
#define TBM_QUERYHILITE 0x01E4

#endif
