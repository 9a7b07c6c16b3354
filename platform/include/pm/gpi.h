/* Graphics services: colours, current position, lines, boxes, text, fonts, window drawing
 * helpers and memory bitmaps. Every entry point checks its presentation-space or bitmap handle
 * and its pointers: a stale or made-up handle or a missing pointer makes the call fail
 * (GPI_ERROR, FALSE, CLR_ERROR or GPI_ALTERROR as the call's result type says) and touches
 * nothing.
 *
 * Coordinates are those of the presentation space's window: origin at the lower-left, y upwards,
 * one unit a pixel. Colours are indexes of the default colour table (CLR_*), of the system colour
 * table (SYSCLR_*), or RGB values 0xRRGGBB: a presentation space is in index mode, so a value
 * from 0 to 15 is always an index and only values above 15 are taken as RGB. */
#ifndef PM_GPI_H
#define PM_GPI_H

#include "pm/types.h"
#include "pm/win.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef const CHAR* PCCH;
typedef LHANDLE HBITMAP;
typedef HBITMAP* PHBITMAP;

/* Results. */
#define GPI_ERROR 0
#define GPI_OK 1
#define GPI_ALTERROR (-1)

/* The default colour table. */
#define CLR_ERROR (-255)
#define CLR_FALSE (-5)
#define CLR_TRUE (-4)
#define CLR_DEFAULT (-3)
#define CLR_WHITE (-2)
#define CLR_BLACK (-1)
#define CLR_BACKGROUND 0
#define CLR_BLUE 1
#define CLR_RED 2
#define CLR_PINK 3
#define CLR_GREEN 4
#define CLR_CYAN 5
#define CLR_YELLOW 6
#define CLR_NEUTRAL 7
#define CLR_DARKGRAY 8
#define CLR_DARKBLUE 9
#define CLR_DARKRED 10
#define CLR_DARKPINK 11
#define CLR_DARKGREEN 12
#define CLR_DARKCYAN 13
#define CLR_BROWN 14
#define CLR_PALEGRAY 15

/* The system colour table. */
#define SYSCLR_SHADOWHILITEBGND (-50)
#define SYSCLR_SHADOWHILITEFGND (-49)
#define SYSCLR_SHADOWTEXT (-48)
#define SYSCLR_ENTRYFIELD (-47)
#define SYSCLR_MENUDISABLEDTEXT (-46)
#define SYSCLR_MENUHILITE (-45)
#define SYSCLR_MENUHILITEBGND (-44)
#define SYSCLR_PAGEBACKGROUND (-43)
#define SYSCLR_FIELDBACKGROUND (-42)
#define SYSCLR_BUTTONLIGHT (-41)
#define SYSCLR_BUTTONMIDDLE (-40)
#define SYSCLR_BUTTONDARK (-39)
#define SYSCLR_BUTTONDEFAULT (-38)
#define SYSCLR_TITLEBOTTOM (-37)
#define SYSCLR_SHADOW (-36)
#define SYSCLR_ICONTEXT (-35)
#define SYSCLR_DIALOGBACKGROUND (-34)
#define SYSCLR_HILITEFOREGROUND (-33)
#define SYSCLR_HILITEBACKGROUND (-32)
#define SYSCLR_INACTIVETITLETEXTBGND (-31)
#define SYSCLR_ACTIVETITLETEXTBGND (-30)
#define SYSCLR_INACTIVETITLETEXT (-29)
#define SYSCLR_ACTIVETITLETEXT (-28)
#define SYSCLR_OUTPUTTEXT (-27)
#define SYSCLR_WINDOWSTATICTEXT (-26)
#define SYSCLR_SCROLLBAR (-25)
#define SYSCLR_BACKGROUND (-24)
#define SYSCLR_ACTIVETITLE (-23)
#define SYSCLR_INACTIVETITLE (-22)
#define SYSCLR_MENU (-21)
#define SYSCLR_WINDOW (-20)
#define SYSCLR_WINDOWFRAME (-19)
#define SYSCLR_MENUTEXT (-18)
#define SYSCLR_WINDOWTEXT (-17)
#define SYSCLR_TITLETEXT (-16)
#define SYSCLR_ACTIVEBORDER (-15)
#define SYSCLR_INACTIVEBORDER (-14)
#define SYSCLR_APPWORKSPACE (-13)
#define SYSCLR_HELPBACKGROUND (-12)
#define SYSCLR_HELPTEXT (-11)
#define SYSCLR_HELPHILITE (-10)

/* GpiBox. */
#define DRO_FILL 1
#define DRO_OUTLINE 2
#define DRO_OUTLINEFILL 3

/* GpiQueryTextBox points. */
#define TXTBOX_TOPLEFT 0
#define TXTBOX_BOTTOMLEFT 1
#define TXTBOX_TOPRIGHT 2
#define TXTBOX_BOTTOMRIGHT 3
#define TXTBOX_CONCAT 4
#define TXTBOX_COUNT 5

/* WinDrawText. */
#define DT_LEFT 0x0000u
#define DT_QUERYEXTENT 0x0002u
#define DT_UNDERSCORE 0x0010u
#define DT_STRIKEOUT 0x0020u
#define DT_TEXTATTRS 0x0040u
#define DT_EXTERNALLEADING 0x0080u
#define DT_CENTER 0x0100u
#define DT_RIGHT 0x0200u
#define DT_TOP 0x0000u
#define DT_VCENTER 0x0400u
#define DT_BOTTOM 0x0800u
#define DT_HALFTONE 0x1000u
#define DT_MNEMONIC 0x2000u
#define DT_WORDBREAK 0x4000u
#define DT_ERASERECT 0x8000u

/* WinDrawBorder. */
#define DB_PATCOPY 0x0000u
#define DB_PATINVERT 0x0001u
#define DB_DESTINVERT 0x0002u
#define DB_AREAMIXMODE 0x0003u
#define DB_ROP 0x0007u
#define DB_INTERIOR 0x0008u
#define DB_AREAATTRS 0x0010u
#define DB_STANDARD 0x0100u
#define DB_DLGBORDER 0x0200u

/* WinDrawBitmap. */
#define DBM_NORMAL 0x0000u
#define DBM_INVERT 0x0001u
#define DBM_HALFTONE 0x0002u
#define DBM_STRETCH 0x0004u
#define DBM_IMAGEATTRS 0x0008u

/* GpiQueryFonts. */
#define QF_PUBLIC 0x0001u
#define QF_PRIVATE 0x0002u

/* FONTMETRICS bits. */
#define FM_TYPE_FIXED 0x0001u
#define FM_SEL_ITALIC 0x0001u
#define FM_SEL_BOLD 0x0020u

typedef struct _PANOSE {
    BYTE bFamilyType;
    BYTE bSerifStyle;
    BYTE bWeight;
    BYTE bProportion;
    BYTE bContrast;
    BYTE bStrokeVariation;
    BYTE bArmStyle;
    BYTE bLetterform;
    BYTE bMidline;
    BYTE bXHeight;
    BYTE abReserved[2];
} PANOSE;

/* A font's metrics, in pixels: a fixed 228-byte record. */
typedef struct _FONTMETRICS {
    CHAR szFamilyname[32];
    CHAR szFacename[32];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    LONG lMaxBaselineExt;
    SHORT sCharSlope;
    SHORT sInlineDir;
    SHORT sCharRot;
    USHORT usWeightClass;
    USHORT usWidthClass;
    SHORT sXDeviceRes;
    SHORT sYDeviceRes;
    SHORT sFirstChar;
    SHORT sLastChar;
    SHORT sDefaultChar;
    SHORT sBreakChar;
    SHORT sNominalPointSize;
    SHORT sMinimumPointSize;
    SHORT sMaximumPointSize;
    USHORT fsType;
    USHORT fsDefn;
    USHORT fsSelection;
    USHORT fsCapabilities;
    LONG lSubscriptXSize;
    LONG lSubscriptYSize;
    LONG lSubscriptXOffset;
    LONG lSubscriptYOffset;
    LONG lSuperscriptXSize;
    LONG lSuperscriptYSize;
    LONG lSuperscriptXOffset;
    LONG lSuperscriptYOffset;
    LONG lUnderscoreSize;
    LONG lUnderscorePosition;
    LONG lStrikeoutSize;
    LONG lStrikeoutPosition;
    SHORT sKerningPairs;
    SHORT sFamilyClass;
    LONG lMatch;
    LONG FamilyNameAtom;
    LONG FaceNameAtom;
    PANOSE panose;
} FONTMETRICS, *PFONTMETRICS;

#ifdef __cplusplus
static_assert(sizeof(FONTMETRICS) == 228, "FONTMETRICS is a fixed 228-byte record");
#else
_Static_assert(sizeof(FONTMETRICS) == 228, "FONTMETRICS is a fixed 228-byte record");
#endif

/* Attributes and current position. A new presentation space draws in CLR_NEUTRAL on
 * CLR_BACKGROUND, from (0, 0), in its window's font. */
BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
LONG GpiQueryBackColor(HPS hps);
BOOL GpiMove(HPS hps, PPOINTL pptlPoint);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);

/* Lines and boxes include both end points; the current position moves to the end of a line and
 * stays where it is for a box. lHRound and lVRound are the full width and height of the ellipse
 * that rounds each corner. */
LONG GpiLine(HPS hps, PPOINTL pptlEndPoint);
LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound);

/* Text: drawn with its baseline through the start point; the current position moves to the end
 * of the text. Text is code page 850. */
LONG GpiCharString(HPS hps, LONG lCount, PCCH pchString);
LONG GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCCH pchString);
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCCH pchString, LONG lCount2, PPOINTL aptlPoints);

/* Fonts. GpiQueryFonts: *plReqFonts in is how many records are wanted (0: only count), out how
 * many were returned; the result is how many matching fonts were not returned. */
BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);
LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts, LONG lMetricsLength,
                   PFONTMETRICS afmMetrics);

/* Window drawing helpers. Rectangles include their left and bottom edges, not their right and
 * top ones. WinDrawText takes cchText -1 for a zero-terminated text and returns the number of
 * characters it drew (or, with DT_QUERYEXTENT, would draw). */
BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor);
LONG WinDrawText(HPS hps, LONG cchText, PCCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd);
BOOL WinDrawBorder(HPS hps, PRECTL prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack, ULONG flCmd);
/* With DBM_STRETCH, pptlDst points to a RECTL, the destination rectangle. */
BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG clrFore, LONG clrBack,
                   ULONG fl);

/* Memory bitmaps. GpiCreateBitmapFromPixels takes cx * cy pixels 0x00RRGGBB, rows from the
 * bottom row up; NULLHANDLE when the size is not positive or no memory is left. */
HBITMAP GpiCreateBitmapFromPixels(LONG cx, LONG cy, const ULONG* pulPixels);
BOOL GpiQueryBitmapSize(HBITMAP hbm, PLONG pcx, PLONG pcy);
BOOL GpiDeleteBitmap(HBITMAP hbm);

#ifdef __cplusplus
}
#endif

#endif
