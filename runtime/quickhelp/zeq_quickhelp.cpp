/* Quick-help tracking: which description is current, the pop-up's text, and its timer. */
#include "quickhelp/zeq_quickhelp.h"

#include <algorithm>
#include <cstring>

BOOL fQuickHelpOn = TRUE;
HWND hwndQuickHelp = NULLHANDLE;
CHAR szQuickHelpText[ZEQ_QUICKHELP_TEXTMAX] = "";
HAB habQuickHelp = NULLHANDLE;
HMODULE hmodQuickHelp = 0;
HWND hwndQuickHelpText = NULLHANDLE;

VOID ZeqQuickHelpTrack(ZeqInstance* pInst, USHORT usId) {
    /* The same id again changes nothing, unless another client has put its own description in
     * the shared text since: each client keeps its own id, and the pointer may come straight
     * from a control of another client onto the one this client last described. */
    if (usId == pInst->usHelpId && (usId == 0 || hwndQuickHelpText == pInst->hwnd)) return;
    /* With the switch off, a window whose id is already cleared has nothing left to hide. */
    if (!fQuickHelpOn && pInst->usHelpId == 0) return;
    pInst->usHelpId = fQuickHelpOn ? usId : 0;
    ZeqQuickHelpShow(pInst);
}

VOID ZeqQuickHelpShow(ZeqInstance* pInst) {
    CHAR szEntry[ZEQ_QUICKHELP_LOADMAX];

    if (!fAppQuickHelp) return;
    const LONG cchEntry = pInst->usHelpId == 0 ? 0
                                               : WinLoadString(pInst->hab, pInst->hmodRes, pInst->usHelpId,
                                                               ZEQ_QUICKHELP_LOADMAX, szEntry);
    if (cchEntry == 0) {
        /* No description: hide, but leave the timer and the old text alone. */
        WinSetWindowPos(hwndQuickHelp, HWND_TOP, 0, 0, 0, 0, SWP_HIDE);
        return;
    }

    /* The text after the alarm-and-style prefix, cut to the 255 characters `szQuickHelpText`
     * holds (a load of up to 299 characters could give 290). */
    const size_t cchText =
        cchEntry > ZEQ_QUICKHELP_PREFIX
            ? std::min(static_cast<size_t>(cchEntry - ZEQ_QUICKHELP_PREFIX), sizeof szQuickHelpText - 1)
            : 0;
    std::memcpy(szQuickHelpText, szEntry + ZEQ_QUICKHELP_PREFIX, cchText);
    szQuickHelpText[cchText] = '\0';
    hwndQuickHelpText = pInst->hwnd;

    WinRegisterClass(pInst->hab, ZEQ_QUICKHELP_CLASS, fnwpQuickHelp,
                     CS_MOVENOTIFY | CS_SIZEREDRAW | CS_SYNCPAINT | CS_SAVEBITS | CS_CLIPSIBLINGS, 0);
    if (hwndQuickHelp == NULLHANDLE) {
        hwndQuickHelp = WinCreateWindow(HWND_DESKTOP, ZEQ_QUICKHELP_CLASS, "", 0, 0, 0, 0, 0, HWND_DESKTOP,
                                        HWND_TOP, ZEQ_QUICKHELP_ID, NULL, NULL);
        if (hwndQuickHelp != NULLHANDLE) {
            WinSetPresParam(hwndQuickHelp, PP_FONTNAMESIZE, sizeof ZEQ_QUICKHELP_FONT,
                            const_cast<CHAR*>(ZEQ_QUICKHELP_FONT));
        }
    }
    if (hwndQuickHelp == NULLHANDLE) return;
    /* The prefix alone: the text is emptied, but no timer is started for it. */
    if (cchEntry <= ZEQ_QUICKHELP_PREFIX) return;

    habQuickHelp = pInst->hab;
    hmodQuickHelp = pInst->hmodRes;
    /* Restarted on every change, so the first tick comes a full period after the last one. */
    ZeqQuickHelpStartTimer(pInst->hab);
}

BOOL ZeqSetQuickHelp(BOOL fOn) {
    fQuickHelpOn = fOn;
    return fOn;
}

BOOL ZeqQueryQuickHelp(VOID) { return fQuickHelpOn; }

BOOL ZeqQuickHelpTextUnderPointer(VOID) {
    POINTL ptl;
    CHAR szEntry[ZEQ_QUICKHELP_LOADMAX];

    WinQueryPointerPos(HWND_DESKTOP, &ptl);
    const HWND hwnd = WinWindowFromPoint(HWND_DESKTOP, &ptl, TRUE);
    const USHORT usId = WinQueryWindowUShort(hwnd, QWS_ID);
    /* Only whether the id has an entry counts; the text is thrown away. */
    return WinLoadString(habQuickHelp, hmodQuickHelp, usId, ZEQ_QUICKHELP_LOADMAX, szEntry) != 0;
}
