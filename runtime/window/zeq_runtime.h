/* The run-time's process-wide state and its character-cell units.
 *
 * `ZeqInitRuntime` creates the state once per process under the critical section: the two mutex
 * semaphores of the modal stack and the window registry, the system atom "ZeqAtomProcess" (the
 * message id of the cross-thread call) and the character cell of the screen font. Entry points
 * that need the state test `fRuntimeReady` without a lock and call `ZeqInitRuntime` when it is
 * FALSE; the test is repeated inside the critical section, and `fRuntimeReady` is set only after
 * everything it announces exists. Nothing here is ever released: it ends with the process. */
#ifndef ZEQ_RUNTIME_H
#define ZEQ_RUNTIME_H

#include "pm/pm.h"

typedef SHORT* PSHORT;

/* The interface level `ZeqQueryLevel` reports. */
#define ZEQ_LEVEL 2

extern BOOL fRuntimeReady; /* FALSE until `ZeqInitRuntime` has completed; never reset */
extern HMTX hmtxModal;     /* guards the modal stack */
extern HMTX hmtxFrames;    /* guards the window registry */
extern ATOM atomProcess;   /* "ZeqAtomProcess" in the system atom table */
extern SHORT cxChar;       /* character-cell width in pixels */
extern SHORT cyChar;       /* character-cell height in pixels */

/* The one-time initialisation; a later call does nothing. */
VOID ZeqInitRuntime(VOID);
/* The lazy entry points' test: `ZeqInitRuntime` unless `fRuntimeReady` is set (read with acquire
 * order, as `ZeqInitRuntime` sets it last with release order). */
VOID ZeqEnsureRuntime(VOID);

/* Measures the cell of the screen's default font. Note the order: height first. */
VOID ZeqQueryCharCell(PSHORT pcyChar, PSHORT pcxChar);

/* The cell from a font's metrics: the average width rounded up to an even number, the maximum
 * baseline extent rounded up to a multiple of 4 (the rounding step of `ZeqQueryCharCell`). */
VOID ZeqCharCellFromMetrics(const FONTMETRICS* pfm, PSHORT pcyChar, PSHORT pcxChar);

/* The run-time's interface level, 2. */
USHORT ZeqQueryLevel(VOID);

/* Dialog units to pixels: x and cx are quarters of `cxChar`, y and cy eighths of `cyChar`. The
 * product is 32-bit signed and the division truncates toward zero (-3 x 7 / 4 = -5). */
LONG ZeqDlgUnitsToPixelsX(SHORT sUnits);
LONG ZeqDlgUnitsToPixelsY(SHORT sUnits);

#endif
