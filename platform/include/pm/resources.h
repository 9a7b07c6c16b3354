/* Resources: typed, numbered blocks of bytes bound into a program, and the loaders that turn
 * them into strings, menus, accelerator tables, bitmaps and pointers.
 *
 * Module 0 is the executable itself. Its resources are one resource file (below) that the build
 * links in under the names pm_module0_resources (the bytes) and pm_module0_resources_size; a
 * program linked without them has no resources, and every lookup in module 0 is "not found".
 *
 * Resource file. All numbers little-endian, no padding:
 *   char   magic[4]   "NRES"
 *   USHORT version    1
 *   USHORT count
 *   count entries of  USHORT type, USHORT id, ULONG offset, ULONG size
 *                     sorted by type, then id, no two alike; offset counts from the file's start
 *   the resources' bytes, each lying wholly inside the file.
 * A file that breaks any of these rules is treated as holding no resources at all.
 *
 * The resources' own formats (all little-endian):
 *   RT_DIALOG       DLGTEMPLATE with its DLGTITEMs (below), strings, presentation parameters
 *                   and control data at the offsets the items give
 *   RT_MENU         a menu template (pm/ctl_menu.h)
 *   RT_ACCELTABLE   ACCELTABLE: cAccel, codepage, then cAccel ACCELs of fs, key, cmd (pm/win.h)
 *   RT_STRING       a bundle of 16 strings, id = string id / 16 + 1: USHORT codepage, then for
 *                   each of the 16 ids in order a BYTE length (text plus its NUL, 1 for an id
 *                   without a string) and that many bytes, text then NUL
 *   RT_HELPTABLE    entries of USHORT window id, ULONG subtable (0xFFFF0000 | id), USHORT
 *                   extended-help panel, ended by a USHORT 0
 *   RT_HELPSUBTABLE USHORT item size in words (2), pairs of USHORT id and USHORT panel, ended
 *                   by a USHORT 0
 *   RT_BITMAP       an old 1.x bitmap file ("BM": 14-byte file header, 12-byte info header,
 *                   3-byte palette entries, rows bottom-up padded to 4 bytes) or a bitmap
 *                   array ("BA": 14-byte array headers chaining "BM" images by offNext)
 *   RT_POINTER      a colour pointer ("CI"): a 1-bit AND/XOR mask image twice the pointer's
 *                   height, then the colour image, each with its file header and hot spot;
 *                   optionally inside "BA" array headers
 * Every reader checks every length and offset against the resource's size: a bad resource is
 * "not found" (NULLHANDLE, 0, or an error code), never read past its end. */
#ifndef PM_RESOURCES_H
#define PM_RESOURCES_H

#include "pm/dos.h"
#include "pm/gpi.h"
#include "pm/types.h"
#include "pm/win.h"

/* Resource types. */
#define RT_POINTER 1
#define RT_BITMAP 2
#define RT_MENU 3
#define RT_DIALOG 4
#define RT_STRING 5
#define RT_FONTDIR 6
#define RT_FONT 7
#define RT_ACCELTABLE 8
#define RT_RCDATA 9
#define RT_MESSAGE 10
#define RT_DLGINCLUDE 11
#define RT_VKEYTBL 12
#define RT_KEYTBL 13
#define RT_CHARTBL 14
#define RT_DISPLAYINFO 15
#define RT_FKASHORT 16
#define RT_FKALONG 17
#define RT_HELPTABLE 18
#define RT_HELPSUBTABLE 19
#define RT_FDDIR 20
#define RT_FD 21

/* Dialog templates: a 14-byte header and 30-byte items, depth first (an item, then its
 * cChildren children, each followed by its own subtree). Offsets count from the template's start;
 * cchClassName 0 means offClassName is a predefined class number (WC_FRAME 1, WC_BUTTON 3, ...). */
#pragma pack(push, 1)
typedef struct _DLGTITEM {
    USHORT fsItemStatus;
    USHORT cChildren;
    USHORT cchClassName;
    USHORT offClassName;
    USHORT cchText;
    USHORT offText;
    ULONG flStyle;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    USHORT id;
    USHORT offPresParams; /* 0 or 0xFFFF: none */
    USHORT offCtlData;    /* 0 or 0xFFFF: none */
} DLGTITEM, *PDLGTITEM;

typedef struct _DLGTEMPLATE {
    USHORT cbTemplate;
    USHORT type;
    USHORT codepage;
    USHORT offadlgti;
    USHORT fsTemplateStatus;
    USHORT iItemFocus;
    USHORT coffPresParams;
    DLGTITEM adlgti[1];
} DLGTEMPLATE, *PDLGTEMPLATE;
#pragma pack(pop)

/* DosGetResource and friends' errors. */
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INVALID_MODULE 95
#define ERROR_RESOURCE_NOT_FOUND 1605

#ifdef __cplusplus
extern "C" {
#endif

/* The bytes of resource (idType, idName) of module hmod, read-only, in *ppb; 0 or an error. Each
 * successful call is paired with DosFreeResource. */
APIRET DosGetResource(HMODULE hmod, ULONG idType, ULONG idName, PVOID* ppb);
APIRET DosFreeResource(PVOID pb);
APIRET DosQueryResourceSize(HMODULE hmod, ULONG idType, ULONG idName, PULONG pulSize);

/* String id from its bundle, at most cchMax - 1 characters and a NUL; the length copied, 0 for a
 * missing id. */
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
/* The menu id of hmod as the action bar (FID_MENU) of hwndFrame; NULLHANDLE for a missing id. */
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
/* Accelerator table id of hmod; NULLHANDLE for a missing id. hab may be any value. */
HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
/* Pointer id of hmod; NULLHANDLE for a missing id. */
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
BOOL WinDestroyPointer(HPOINTER hptr);
/* Bitmap id of hmod, of the array's image that best fits the display, stretched to cx by cy
 * when both are non-zero; NULLHANDLE for a missing id. */
HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG id, LONG cx, LONG cy);

#ifdef __cplusplus
}
#endif

#endif
