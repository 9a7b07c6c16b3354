// A slider's tick marks and scale texts from one ';'-separated list.
#include <cstdlib>
#include <cstring>

#include "window/zeq_utils.h"

// One position of the scale from its token: "~..." no tick, " " a half tick with a blank text,
// anything else a full tick with the token as its text.
static VOID ZeqSetSliderTick(HWND hwndSlider, SHORT sPosition, SHORT sTickLen, PSZ pszToken) {
    if (pszToken[0] == '~') {
        WinSendMsg(hwndSlider, SLM_SETTICKSIZE, MPFROM2SHORT(sPosition, 0), MPVOID);
        return;
    }
    const SHORT sLength = std::strcmp(pszToken, " ") == 0 ? static_cast<SHORT>(sTickLen / 2) : sTickLen;
    WinSendMsg(hwndSlider, SLM_SETTICKSIZE, MPFROM2SHORT(sPosition, sLength), MPVOID);
    WinSendMsg(hwndSlider, SLM_SETSCALETEXT, MPFROMSHORT(sPosition), MPFROMP(pszToken));
}

VOID ZeqSetSliderScale(HWND hwnd, SHORT id, SHORT sTickLen, SHORT cTicks, PSZ pszList) {
    const HWND hwndSlider = WinWindowFromID(hwnd, id);
    // Tokenising writes into the list, so it works on a copy; the caller's string is left alone.
    const size_t cbList = std::strlen(pszList) + 1;
    PSZ pszCopy = static_cast<PSZ>(std::malloc(cbList));
    if (pszCopy == NULL) return;
    std::memcpy(pszCopy, pszList, cbList);
    // Empty tokens between neighbouring separators are skipped; positions after the last token
    // are left alone.
    PSZ pszRest = NULL;
    PSZ pszToken = strtok_r(pszCopy, ";", &pszRest);
    for (SHORT sPosition = 0; sPosition < cTicks && pszToken != NULL; ++sPosition) {
        ZeqSetSliderTick(hwndSlider, sPosition, sTickLen, pszToken);
        pszToken = strtok_r(NULL, ";", &pszRest);
    }
    std::free(pszCopy);
}
