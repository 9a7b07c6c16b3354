/* Presentation parameters: blocks taken from templates (a copy with the font sizes a template
 * leaves to the system filled in, and setting a block's entries on a window), and reading a
 * window's colours.
 *
 * A block is a ULONG cb, then entries of ULONG id, ULONG cb and cb bytes of value, 8 + cb bytes
 * each, that should use up the block's cb exactly. An entry that would reach past the block's cb
 * ends the walk over its entries: it and what follows are neither rewritten nor set. Blocks may
 * lie at any alignment. */
#ifndef ZEQ_PRESPARAMS_H
#define ZEQ_PRESPARAMS_H

#include "pm/pm.h"

/* A copy of the block in cb + 20 newly allocated bytes, which the caller frees with free().
 * Each PP_FONTNAMESIZE entry of at most 64 bytes whose value starts with "XX." (in either case)
 * is rewritten in place to the point size of the first public font of the face that follows:
 * "8.", "10." or "12." for those sizes, "14." for any other (and for a face with no public font),
 * then the face. NULL only when the allocation fails. */
PRESPARAMS* ZeqCopyPresParams(PRESPARAMS* pPresParams);

/* WinSetPresParam for each entry in order; nothing for NULL. */
VOID ZeqApplyPresParams(HWND hwnd, PRESPARAMS* pPresParams);

/* A colour of the window: the RGB attribute `idRgb`, then the index attribute `idIndex`, each
 * overriding on success; `lDefault` when neither is set. Parameters the window inherits count. */
LONG ZeqPresColor(HWND hwnd, ULONG idRgb, ULONG idIndex, LONG lDefault);

#endif
