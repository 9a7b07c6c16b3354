/* Proportional resizing of a client's children.
 *
 * A client whose record has ZEQ_OPT_SCALECHILDREN keeps the layout of its controls when its frame
 * is resized: `ZeqDefClientProc` calls `ZeqScaleChildren` on every WM_SIZE, which moves and sizes
 * each child in proportion to the change of the client's width and height. Sizes that cannot be
 * scaled from or to (a minimised frame, below 64 pixels, the first sizing) count as 1000 x 1000,
 * so shrinking to such a size and growing back out of it restores the layout within rounding. */
#ifndef ZEQ_SCALE_H
#define ZEQ_SCALE_H

#include "pm/pm.h"

/* `mpOldSize` and `mpNewSize` are mp1 and mp2 of the client's WM_SIZE. */
VOID ZeqScaleChildren(HWND hwnd, MPARAM mpOldSize, MPARAM mpNewSize);

#endif
