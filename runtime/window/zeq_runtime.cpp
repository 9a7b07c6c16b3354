// The run-time's one-time initialisation, its character cell and its dialog units.
#include "window/zeq_runtime.h"

#include <atomic>

BOOL fRuntimeReady = FALSE;
HMTX hmtxModal = NULLHANDLE;
HMTX hmtxFrames = NULLHANDLE;
ATOM atomProcess = 0;
SHORT cxChar = 0;
SHORT cyChar = 0;

VOID ZeqInitRuntime(VOID) {
    // No other thread enters until DosExitCritSec, so the test below sees every earlier
    // initialisation and the state is created once.
    DosEnterCritSec();
    if (!fRuntimeReady) {
        DosCreateMutexSem(nullptr, &hmtxModal, 0, FALSE);
        DosCreateMutexSem(nullptr, &hmtxFrames, 0, FALSE);
        atomProcess = WinAddAtom(WinQuerySystemAtomTable(), "ZeqAtomProcess");
        ZeqQueryCharCell(&cyChar, &cxChar);
        // Last, and published with release order: the lazy entry points read the flag without
        // a lock and must then see the state it announces.
        std::atomic_ref<BOOL>(fRuntimeReady).store(TRUE, std::memory_order_release);
    }
    DosExitCritSec();
}

VOID ZeqEnsureRuntime(VOID) {
    if (!std::atomic_ref<BOOL>(fRuntimeReady).load(std::memory_order_acquire)) ZeqInitRuntime();
}

VOID ZeqQueryCharCell(PSHORT pcyChar, PSHORT pcxChar) {
    // Zero metrics when no presentation space can be had: the cell is then 0 by 0.
    FONTMETRICS fm{};
    HPS hps = WinGetScreenPS(HWND_DESKTOP);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    ZeqCharCellFromMetrics(&fm, pcyChar, pcxChar);
}

VOID ZeqCharCellFromMetrics(const FONTMETRICS* pfm, PSHORT pcyChar, PSHORT pcxChar) {
    *pcxChar = static_cast<SHORT>((static_cast<SHORT>(pfm->lAveCharWidth) + 1) & 0xFFFE);
    *pcyChar = static_cast<SHORT>((static_cast<SHORT>(pfm->lMaxBaselineExt) + 3) & 0xFFFC);
}

USHORT ZeqQueryLevel(VOID) { return ZEQ_LEVEL; }

// A 16-bit value times a 16-bit cell in 32-bit signed arithmetic; C++ division truncates
// toward zero, as the units require.
static LONG DlgUnitsToPixels(SHORT sUnits, SHORT sCell, LONG lParts) {
    return static_cast<LONG>(sUnits) * sCell / lParts;
}

LONG ZeqDlgUnitsToPixelsX(SHORT sUnits) { return DlgUnitsToPixels(sUnits, cxChar, 4); }

LONG ZeqDlgUnitsToPixelsY(SHORT sUnits) { return DlgUnitsToPixels(sUnits, cyChar, 8); }
