// Dialog-style keys in a client window: mnemonics, then the navigation keys of the key table.
#include "window/zeq_dlgchar.h"

namespace {

BOOL ZeqMatchesMnemonic(HWND hwndChild, USHORT usChar) {
    return WinSendMsg(hwndChild, WM_MATCHMNEMONIC, MPFROMSHORT(usChar), MPVOID) != 0;
}

// The child of `hwnd` that is or contains `hwndFocus`; NULLHANDLE when the focus lies outside.
HWND ZeqChildContaining(HWND hwnd, HWND hwndFocus) {
    HWND hwndChild = hwndFocus;
    while (hwndChild != NULLHANDLE && WinQueryWindow(hwndChild, QW_PARENT) != hwnd) {
        hwndChild = WinQueryWindow(hwndChild, QW_PARENT);
    }
    return hwndChild;
}

// The next child that matches the mnemonic, searched after the child that holds the focus and
// wrapping from the last child to the first, so that child itself is asked last. The search stays
// among the children of `hwnd`: a focus window deeper down stands for the child that contains it,
// and a focus outside the client for none (the search then runs from the first child to the
// last). NULLHANDLE when no child matches.
HWND ZeqFindMnemonic(HWND hwnd, HWND hwndFocus, USHORT usChar) {
    HWND hwndStart = ZeqChildContaining(hwnd, hwndFocus);
    if (hwndStart == NULLHANDLE) hwndStart = WinQueryWindow(hwnd, QW_BOTTOM);
    HWND hwndCandidate = hwndStart;
    do {
        const HWND hwndNext = WinQueryWindow(hwndCandidate, QW_NEXT);
        hwndCandidate = hwndNext != NULLHANDLE ? hwndNext : WinQueryWindow(hwnd, QW_TOP);
        if (ZeqMatchesMnemonic(hwndCandidate, usChar)) return hwndCandidate;
    } while (hwndCandidate != hwndStart);
    return NULLHANDLE;
}

// Gives the focus to `hwndTarget`, a child a walk found, moving the emphasis first. A walk that
// found nothing (NULLHANDLE) leaves both alone: WinSetFocus with NULLHANDLE would take the focus
// from every window. TRUE when the focus moved.
BOOL ZeqFocusItem(HWND hwnd, HWND hwndTarget) {
    if (hwndTarget == NULLHANDLE) return FALSE;
    ZeqSetDefaultEmphasis(hwnd, hwndTarget);
    WinSetFocus(HWND_DESKTOP, hwndTarget);
    return TRUE;
}

// A character, or a Ctrl or Alt combination, that may be a child's mnemonic.
MRESULT ZeqDlgMnemonic(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const USHORT usChar = SHORT1FROMMP(mp2);
    const USHORT cMatches = ZeqCountMnemonicMatches(hwnd, usChar);
    const HWND hwndFocus = WinQueryFocus(HWND_DESKTOP);
    if (hwndFocus == NULLHANDLE || cMatches == 0 || hwndFocus == hwnd)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const HWND hwndMatch = ZeqFindMnemonic(hwnd, hwndFocus, usChar);
    if (hwndMatch == NULLHANDLE) return WinDefWindowProc(hwnd, msg, mp1, mp2);

    WinSetFocus(HWND_DESKTOP, hwndMatch);
    const ULONG ulCode = ZeqQueryDlgCode(hwndMatch);
    if ((ulCode & DLGC_PUSHBUTTON) != 0) {
        ZeqSetDefaultEmphasis(hwnd, hwndMatch);
    } else {
        ZeqRestoreDefaultButton(hwnd);
        if ((ulCode & DLGC_STATIC) != 0) {
            // A label's mnemonic focuses the item that follows it.
            ZeqFocusItem(hwnd, WinEnumDlgItem(hwnd, hwndMatch, EDI_NEXTTABITEM));
            return MRFROMLONG(TRUE);
        }
    }
    // Only a button that is the one match is pressed; with several the key just moves the focus.
    if (cMatches == 1 && (ulCode & (DLGC_BUTTON | DLGC_PUSHBUTTON)) != 0)
        WinSendMsg(hwndMatch, BM_CLICK, MPVOID, MPVOID);
    return MRFROMLONG(TRUE);
}

// An arrow key: the next or previous item of the focus window's group; TRUE only when it is a
// radio button, which the key selects.
MRESULT ZeqDlgGroupKey(HWND hwnd, HWND hwndFocus, ULONG ulCode) {
    const HWND hwndTarget = WinEnumDlgItem(hwnd, hwndFocus, ulCode);
    if (!ZeqFocusItem(hwnd, hwndTarget) || (ZeqQueryDlgCode(hwndTarget) & DLGC_RADIOBUTTON) == 0) {
        return MRFROMLONG(FALSE);
    }
    WinSendMsg(hwndTarget, BM_CLICK, MPVOID, MPVOID);
    return MRFROMLONG(TRUE);
}

// Enter: presses the child that carries the default emphasis now.
MRESULT ZeqDlgEnter(HWND hwnd) {
    const HWND hwndDefault = ZeqFindDefaultButton(hwnd);
    if (hwndDefault == NULLHANDLE) return MRFROMLONG(FALSE);
    WinSendMsg(hwndDefault, BM_CLICK, MPVOID, MPVOID);
    return MRFROMLONG(TRUE);
}

// Esc: the cancel command, as if a cancel push button had been pressed.
MRESULT ZeqDlgEscape(HWND hwnd) {
    WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    return MRFROMLONG(TRUE);
}

MRESULT ZeqDlgVirtualKey(HWND hwnd, USHORT usVirtualKey) {
    const HWND hwndFocus = WinQueryFocus(HWND_DESKTOP);
    switch (usVirtualKey) {
        case VK_TAB:
            ZeqFocusItem(hwnd, WinEnumDlgItem(hwnd, hwndFocus, EDI_NEXTTABITEM));
            return MRFROMLONG(TRUE);
        case VK_BACKTAB:
            ZeqFocusItem(hwnd, WinEnumDlgItem(hwnd, hwndFocus, EDI_PREVTABITEM));
            return MRFROMLONG(TRUE);
        case VK_RIGHT:
        case VK_DOWN: return ZeqDlgGroupKey(hwnd, hwndFocus, EDI_NEXTGROUPITEM);
        case VK_LEFT:
        case VK_UP: return ZeqDlgGroupKey(hwnd, hwndFocus, EDI_PREVGROUPITEM);
        case VK_NEWLINE:
        case VK_ENTER: return ZeqDlgEnter(hwnd);
        case VK_ESC: return ZeqDlgEscape(hwnd);
        default: return MRFROMLONG(FALSE);  // not a navigation key; WinDefWindowProc is not called
    }
}

// A virtual key that also carries a character is the character's, except for the navigation keys
// whose key strokes carry one too: Tab, Newline and Enter, and Esc, which the keyboard reports with
// the character 0x1B (without it here Esc would never send the cancel command).
bool ZeqIsKeyOverChar(USHORT usVirtualKey) {
    return usVirtualKey == VK_TAB || usVirtualKey == VK_NEWLINE || usVirtualKey == VK_ENTER ||
           usVirtualKey == VK_ESC;
}

}  // namespace

USHORT ZeqCountMnemonicMatches(HWND hwnd, USHORT usChar) {
    USHORT cMatches = 0;
    for (HWND hwndChild = WinQueryWindow(hwnd, QW_TOP); hwndChild != NULLHANDLE;
         hwndChild = WinQueryWindow(hwndChild, QW_NEXT)) {
        if (ZeqMatchesMnemonic(hwndChild, usChar)) ++cMatches;
    }
    return cMatches;
}

MRESULT ZeqDlgChar(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const USHORT fsFlags = SHORT1FROMMP(mp1);
    const USHORT usVirtualKey = SHORT2FROMMP(mp2);
    if ((fsFlags & KC_KEYUP) != 0) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if ((fsFlags & KC_VIRTUALKEY) == 0) {
        if ((fsFlags & (KC_CHAR | KC_CTRL | KC_ALT)) != 0) return ZeqDlgMnemonic(hwnd, msg, mp1, mp2);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    if ((fsFlags & KC_CHAR) != 0 && !ZeqIsKeyOverChar(usVirtualKey))
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    return ZeqDlgVirtualKey(hwnd, usVirtualKey);
}
