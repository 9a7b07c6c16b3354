/* The old 1.x bitmap file formats that RT_BITMAP and RT_POINTER resources hold. All numbers
 * little-endian, no padding between the structures; every offset counts from the start of the
 * resource (the file).
 *
 * Bitmap ("BM"): a BITMAPFILEHEADER, its BITMAPINFOHEADER, a palette of 2^cBitCount RGB entries
 * (16 for 4 bits), then at offBits the pixels: rows from the bottom up, each padded to a multiple
 * of 4 bytes; at 4 bits the high nibble is the left pixel, at 1 bit the highest bit.
 *
 * Colour pointer ("CI"): two images one after the other, each a BITMAPFILEHEADER of type "CI",
 * its BITMAPINFOHEADER and its palette:
 *   the mask: 1 bit, a 2-entry palette (black, white), cy twice the pointer's height; its rows
 *             from offBits are first the AND mask (the pointer's rows bottom up), then the XOR
 *             mask (likewise). A transparent pixel is AND 1, XOR 0; any other AND 0, XOR 0;
 *   the colour image: 4 bits, 16-entry palette, the pointer's own size.
 * Both file headers carry the hot spot, counted from the lower-left corner; the pixels of both
 * images follow the second palette.
 *
 * Bitmap array ("BA"): a chain of BITMAPARRAYFILEHEADERs, each directly followed by one image
 * (a "BM" bitmap or a "CI" pointer's two headers) whose pixels come before the next array
 * header; offNext locates the next array header, 0 ends the chain. cxDisplay and cyDisplay name
 * the screen the image was made for, 0 and 0 for any screen.
 *
 * cbSize is the size of the header it opens with the headers embedded after it (26 for a file
 * header with its info header, 40 for an array header with both); readers need not rely on it. */
#ifndef PM_BITMAP_FILE_H
#define PM_BITMAP_FILE_H

#include "pm/types.h"

/* usType: the two letters as a little-endian USHORT. */
#define BFT_BMAP 0x4D42u         /* "BM" */
#define BFT_COLORPOINTER 0x4943u /* "CI" */
#define BFT_BITMAPARRAY 0x4142u  /* "BA" */

#pragma pack(push, 1)
typedef struct _BITMAPFILEHEADER {
    USHORT usType;
    ULONG cbSize;
    SHORT xHotspot;
    SHORT yHotspot;
    ULONG offBits;
} BITMAPFILEHEADER, *PBITMAPFILEHEADER;

typedef struct _BITMAPINFOHEADER {
    ULONG cbFix; /* 12 */
    USHORT cx;
    USHORT cy;
    USHORT cPlanes; /* 1 */
    USHORT cBitCount;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct _RGB {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
} RGB, *PRGB;

typedef struct _BITMAPARRAYFILEHEADER {
    USHORT usType;
    ULONG cbSize;
    ULONG offNext;
    USHORT cxDisplay;
    USHORT cyDisplay;
} BITMAPARRAYFILEHEADER, *PBITMAPARRAYFILEHEADER;
#pragma pack(pop)

#endif
