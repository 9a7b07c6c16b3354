// Window text goes through the window's procedure: WinSetWindowText sends WM_SETWINDOWPARAMS
// and WinQueryWindowText WM_QUERYWINDOWPARAMS, so a class may keep its text its own way. The
// default procedure keeps it in the window record.
#include "core/copy_text.h"
#include "core/window.h"

using namespace pm::core;

namespace pm::core {

MRESULT default_set_window_params(HWND hwnd, const WNDPARAMS* params) {
    // Without WPM_TEXT nothing is stored and the sender gets FALSE.
    if (params == nullptr || (params->fsStatus & WPM_TEXT) == 0) return MRFROMLONG(FALSE);
    std::lock_guard guard(wm_lock());
    Window* window = find_window(hwnd);
    if (window == nullptr) return MRFROMLONG(FALSE);
    if (params->pszText == nullptr) {
        window->text.clear();
    } else {
        // The length comes from cchText, not from a terminating NUL, so a sender must fill in both
        // fields.
        window->text.assign(params->pszText, params->cchText);
    }
    return MRFROMLONG(TRUE);
}

MRESULT default_query_window_params(HWND hwnd, WNDPARAMS* params) {
    if (params == nullptr) return MRFROMLONG(FALSE);
    std::lock_guard guard(wm_lock());
    const Window* window = find_window(hwnd);
    if (window == nullptr) return MRFROMLONG(FALSE);
    if (params->fsStatus & WPM_TEXT) {
        params->cchText = static_cast<ULONG>(copy_text(
            window->text, static_cast<LONG>(std::min<ULONG>(params->cchText, 0x7FFFFFFF)), params->pszText));
    } else if (params->fsStatus & WPM_CCHTEXT) {
        params->cchText = static_cast<ULONG>(window->text.size());
    }
    if (params->fsStatus & WPM_CBPRESPARAMS) params->cbPresParams = 0;
    if (params->fsStatus & WPM_CBCTLDATA) params->cbCtlData = 0;
    return MRFROMLONG(TRUE);
}

}  // namespace pm::core

extern "C" BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
    // Null is sent as an empty string, so text.data() is never null here.
    const std::string_view text = pszText != nullptr ? pszText : "";
    WNDPARAMS params{};
    params.fsStatus = WPM_TEXT;
    params.cchText = static_cast<ULONG>(text.size());
    // The message carries the caller's own string, not a copy; the cast only fits the field's
    // type, and the default procedure just reads it.
    params.pszText = const_cast<PSZ>(text.data());
    return LONGFROMMR(WinSendMsg(hwnd, WM_SETWINDOWPARAMS, &params, MPVOID)) != 0 ? TRUE : FALSE;
}

// cchBufferMax counts the terminating NUL; the result does not.
extern "C" LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer) {
    if (pchBuffer == nullptr || cchBufferMax <= 0) return 0;
    // Leaves an empty string in the buffer if the send fails or the procedure writes nothing.
    pchBuffer[0] = '\0';
    WNDPARAMS params{};
    params.fsStatus = WPM_TEXT;
    params.cchText = static_cast<ULONG>(cchBufferMax);
    params.pszText = pchBuffer;
    if (LONGFROMMR(WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &params, MPVOID)) == 0) return 0;
    // A class's procedure may report more than fits: for a buffer of 10 and a reply of 25, the
    // result is 9.
    return static_cast<LONG>(std::min<ULONG>(params.cchText, static_cast<ULONG>(cchBufferMax - 1)));
}

// A result of 0 means either empty text or a refused query.
extern "C" LONG WinQueryWindowTextLength(HWND hwnd) {
    WNDPARAMS params{};
    params.fsStatus = WPM_CCHTEXT;
    if (LONGFROMMR(WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &params, MPVOID)) == 0) return 0;
    return static_cast<LONG>(params.cchText);
}
