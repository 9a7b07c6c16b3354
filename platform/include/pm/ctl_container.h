/* The container control (WC_CONTAINER): records the application allocates and inserts, shown in
 * one of its views, with selection and cursor emphasis.
 *
 * A record is a RECORDCORE (followed by any bytes of the application's, asked for when it is
 * allocated) that the container allocates (CM_ALLOCRECORD), the application fills and inserts
 * (CM_INSERTRECORD), and the container frees (CM_FREERECORD, or when the container is
 * destroyed). The view is in the CNRINFO's flWindowAttr (CM_SETCNRINFO with CMA_FLWINDOWATTR):
 *   CV_ICON    each record's icon over its pszIcon text, placed in rows (CV_FLOW has no effect);
 *   CV_NAME    a small icon and pszName, in a column, flowed into further columns with CV_FLOW;
 *   CV_TEXT    pszText alone, in a column, flowed with CV_FLOW;
 *   CV_TREE    pszTree with its children indented under it (CA_TREELINE draws the lines);
 *   CV_MINI    with CV_NAME or CV_ICON: the mini icons.
 * CV_DETAIL is not drawn: it shows as CV_TEXT.
 *
 * The user selects a record with button 1 (Ctrl toggles it with CCS_MULTIPLESEL or
 * CCS_EXTENDSEL), moves the cursor with the arrow keys, Home and End, selects the cursored record
 * with Space, and opens it with Enter or a double click. The container tells its owner through
 * WM_CONTROL, mp1 = MPFROM2SHORT(id, code): CN_EMPHASIS (mp2 a PNOTIFYRECORDEMPHASIS) when a
 * record's emphasis changed, CN_ENTER (mp2 a PNOTIFYRECORDENTER) when a record was opened,
 * CN_SETFOCUS / CN_KILLFOCUS. */
#ifndef PM_CTL_CONTAINER_H
#define PM_CTL_CONTAINER_H

#include "pm/gpi.h"
#include "pm/types.h"
#include "pm/win.h"

/* Styles. */
#define CCS_EXTENDSEL 0x00000001u
#define CCS_MULTIPLESEL 0x00000002u
#define CCS_SINGLESEL 0x00000004u
#define CCS_AUTOPOSITION 0x00000008u
#define CCS_VERIFYPOINTERS 0x00000010u
#define CCS_READONLY 0x00000020u
#define CCS_MINIRECORDCORE 0x00000040u

/* Views and attributes, in CNRINFO's flWindowAttr. */
#define CV_TEXT 0x00000001u
#define CV_NAME 0x00000002u
#define CV_ICON 0x00000004u
#define CV_DETAIL 0x00000008u
#define CV_FLOW 0x00000010u
#define CV_MINI 0x00000020u
#define CV_TREE 0x00000040u
#define CA_CONTAINERTITLE 0x00000200u
#define CA_TITLESEPARATOR 0x00000400u
#define CA_TREELINE 0x00400000u

/* Record emphasis, in flRecordAttr. */
#define CRA_SELECTED 0x00000001u
#define CRA_TARGET 0x00000002u
#define CRA_CURSORED 0x00000004u
#define CRA_INUSE 0x00000008u
#define CRA_EXPANDED 0x00004000u
#define CRA_COLLAPSED 0x00008000u

typedef struct _TREEITEMDESC {
    HBITMAP hbmExpanded;
    HBITMAP hbmCollapsed;
    HPOINTER hptrExpanded;
    HPOINTER hptrCollapsed;
} TREEITEMDESC, *PTREEITEMDESC;

typedef struct _RECORDCORE {
    ULONG cb;                            /* sizeof(RECORDCORE), set by CM_ALLOCRECORD */
    ULONG flRecordAttr;                  /* CRA_* */
    POINTL ptlIcon;                      /* place in the icon view */
    struct _RECORDCORE* preccNextRecord; /* the next record of CM_ALLOCRECORD's list */
    PSZ pszIcon;                         /* the texts of the views; the container does not copy */
    HPOINTER hptrIcon;                   /* them: they must outlive the record */
    HPOINTER hptrMiniIcon;
    HBITMAP hbmBitmap;
    HBITMAP hbmMiniBitmap;
    PTREEITEMDESC pTreeItemDesc;
    PSZ pszText;
    PSZ pszName;
    PSZ pszTree;
} RECORDCORE, *PRECORDCORE;

/* The container's settings. CM_QUERYCNRINFO fills it; CM_SETCNRINFO takes the fields its CMA_
 * flags name. */
typedef struct _CNRINFO {
    ULONG cb;
    PVOID pSortRecord;
    PVOID pFieldInfoLast;
    PVOID pFieldInfoObject;
    PSZ pszCnrTitle;
    ULONG flWindowAttr;
    POINTL ptlOrigin;
    ULONG cDelta;
    ULONG cRecords;
    SIZEL slBitmapOrIcon;
    SIZEL slTreeBitmapOrIcon;
    HBITMAP hbmExpanded;
    HBITMAP hbmCollapsed;
    HPOINTER hptrExpanded;
    HPOINTER hptrCollapsed;
    LONG cyLineSpacing;
    LONG cxTreeIndent;
    LONG cxTreeLine;
    ULONG cFields;
    LONG xVertSplitbar;
} CNRINFO, *PCNRINFO;

/* CM_INSERTRECORD's record: where the records go. pRecordOrder is CMA_FIRST, CMA_END or the
 * record they follow; pRecordParent the tree parent, or NULL for the top level. */
typedef struct _RECORDINSERT {
    ULONG cb;
    PRECORDCORE pRecordOrder;
    PRECORDCORE pRecordParent;
    ULONG fInvalidateRecord;
    ULONG zOrder;
    ULONG cRecordsInsert;
} RECORDINSERT, *PRECORDINSERT;

/* CMA_ values: CM_QUERYRECORD's command (low half of mp2) and search (high half), the order of
 * CM_INSERTRECORD, the fields of CM_SETCNRINFO, CM_FREERECORD / CM_REMOVERECORD flags. */
#define CMA_ITEMORDER 0x0001u
#define CMA_ZORDER 0x0002u
#define CMA_FIRST 0x0010u
#define CMA_LAST 0x0020u
#define CMA_FIRSTCHILD 0x0040u
#define CMA_PREV 0x0080u
#define CMA_NEXT 0x0100u
#define CMA_LASTCHILD 0x0200u
#define CMA_PARENT 0x0400u
#define CMA_END 0x0008u
#define CMA_TOP 0x0001u
#define CMA_BOTTOM 0x0002u

#define CMA_PSORTRECORD 0x0001u
#define CMA_PFIELDINFOLAST 0x0002u
#define CMA_FLWINDOWATTR 0x0004u
#define CMA_LINESPACING 0x0008u
#define CMA_CXTREEINDENT 0x0010u
#define CMA_CXTREELINE 0x0020u
#define CMA_CNRTITLE 0x0040u
#define CMA_PTLORIGIN 0x0080u
#define CMA_DELTA 0x0100u
#define CMA_SLBITMAPORICON 0x0200u

#define CMA_FREE 0x0001u
#define CMA_INVALIDATE 0x0002u
#define CMA_REPOSITION 0x0004u
#define CMA_NOREPOSITION 0x0008u
#define CMA_ERASE 0x0010u
#define CMA_TEXTCHANGED 0x0020u

/* Messages.
 * CM_ALLOCRECORD(mp1 extra bytes after each RECORDCORE, at most 65535, mp2 count): the first of
 *   `count` zeroed records chained through preccNextRecord; NULL when count is 0, the extra bytes
 *   are too many or memory is short.
 * CM_INSERTRECORD(mp1 the first record of a chain, mp2 PRECORDINSERT): inserts
 *   cRecordsInsert records of the chain; the number of records in the container, 0 on error
 *   (a record of the chain not the container's or inserted already, an order or parent not in
 *   it), when none is inserted. A parent that gets children is collapsed unless CRA_EXPANDED.
 * CM_REMOVERECORD(mp1 PRECORDCORE*, mp2 MPFROM2SHORT(count, CMA_FREE | CMA_INVALIDATE)): takes
 *   the records out, their children with them (count 0: every record); the number of records
 *   left, -1, removing none, when one of them is not in the container.
 * CM_FREERECORD(mp1 PRECORDCORE*, mp2 count): frees records that are not inserted; TRUE.
 * CM_QUERYCNRINFO(mp1 PCNRINFO, mp2 bytes to copy): the number of bytes copied.
 * CM_SETCNRINFO(mp1 PCNRINFO, mp2 CMA_ fields): TRUE.
 * CM_QUERYRECORD(mp1 the record to start from (none for CMA_FIRST / CMA_LAST), mp2
 *   MPFROM2SHORT(CMA_FIRST / CMA_LAST / CMA_NEXT / CMA_PREV / CMA_FIRSTCHILD / CMA_LASTCHILD /
 *   CMA_PARENT, CMA_ITEMORDER or CMA_ZORDER)): that record, NULL for none; (PRECORDCORE)-1 for
 *   a record that is not in the container.
 * CM_QUERYRECORDEMPHASIS(mp1 the record to start after, or CMA_FIRST, mp2 CRA_ emphasis): the
 *   next record (in item order, parents before their children) with all of that emphasis, NULL
 *   for none; (PRECORDCORE)-1 for a record that is not in the container.
 * CM_SETRECORDEMPHASIS(mp1 record, mp2 MPFROM2SHORT(fOn, CRA_ emphasis)): TRUE, FALSE for a
 *   record not in the container; sends CN_EMPHASIS when the emphasis changed. Selecting one
 *   record in a CCS_SINGLESEL container (or one with no selection style) deselects the others;
 *   cursoring one takes CRA_CURSORED from the record that had it.
 * CM_INVALIDATERECORD(mp1 PRECORDCORE* or NULL for all, mp2 MPFROM2SHORT(count, CMA_ flags)):
 *   redraws them (their texts may have changed); TRUE.
 * CM_ARRANGE: places the records of the icon view in rows again; TRUE. */
#define CM_ALLOCRECORD 0x0331
#define CM_ARRANGE 0x0333
#define CM_FREERECORD 0x0338
#define CM_INSERTRECORD 0x033B
#define CM_INVALIDATERECORD 0x033C
#define CM_QUERYCNRINFO 0x033D
#define CM_QUERYRECORD 0x0340
#define CM_QUERYRECORDEMPHASIS 0x0342
#define CM_REMOVERECORD 0x0346
#define CM_SETCNRINFO 0x0349
#define CM_SETRECORDEMPHASIS 0x034A

typedef struct _NOTIFYRECORDEMPHASIS {
    HWND hwndCnr;
    PRECORDCORE pRecord;
    ULONG fEmphasisMask;
} NOTIFYRECORDEMPHASIS, *PNOTIFYRECORDEMPHASIS;

typedef struct _NOTIFYRECORDENTER {
    HWND hwndCnr;
    ULONG fKey; /* TRUE: Enter, FALSE: a double click */
    PRECORDCORE pRecord;
} NOTIFYRECORDENTER, *PNOTIFYRECORDENTER;

/* Notification codes, in the high half of WM_CONTROL's mp1. */
#define CN_EMPHASIS 4
#define CN_ENTER 5
#define CN_SETFOCUS 6
#define CN_KILLFOCUS 7

#endif
