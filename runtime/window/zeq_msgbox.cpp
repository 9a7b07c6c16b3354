// Message boxes from string-table entries in the message-string format.
#include "window/zeq_msgbox.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr LONG cchEntry = 256;
constexpr SHORT sNoAlarm = -1;

// A field of the entry as a signed decimal number: leading blanks and a sign allowed, reading
// stops at the first character that is not a digit, no digits give 0.
SHORT ZeqEntryNumber(PCSZ pszField) { return static_cast<SHORT>(std::strtol(pszField, NULL, 10)); }

}  // namespace

USHORT ZeqMessageBox(SHORT idString) {
    const HWND hwndSysModal = WinQuerySysModalWindow(HWND_DESKTOP);
    CHAR szEntry[cchEntry];
    if (WinLoadString(habMain, hmodResources, static_cast<USHORT>(idString), cchEntry, szEntry) == 0) return 0;
    // "ALARM:STYLE TEXT": only the first colon, and the first blank after it, separate fields.
    PCHAR pchColon = std::strchr(szEntry, ':');
    if (pchColon == NULL) return 0;
    *pchColon = '\0';
    PCHAR pchBlank = std::strchr(pchColon + 1, ' ');
    if (pchBlank == NULL) return 0;
    *pchBlank = '\0';
    const SHORT sAlarm = ZeqEntryNumber(szEntry);
    const SHORT sStyle = ZeqEntryNumber(pchColon + 1);
    PCSZ pszText = pchBlank + 1;

    if (sAlarm != sNoAlarm) WinAlarm(HWND_DESKTOP, static_cast<ULONG>(sAlarm));
    const HWND hwndOwner = WinQueryActiveWindow(HWND_DESKTOP);
    const ULONG ulResult = WinMessageBox(HWND_DESKTOP, hwndOwner, pszText, swctlMain.szSwtitle,
                                         static_cast<USHORT>(idString), static_cast<ULONG>(LONG{sStyle}));
    // A system-modal box must not leave the system modal for good.
    WinSetSysModalWindow(HWND_DESKTOP, hwndSysModal);
    // The owner's client looks again at what is under the pointer, now that the box is gone.
    WinPostMsg(WinWindowFromID(hwndOwner, FID_CLIENT), WM_MOUSEMOVE, 0, 0);
    return static_cast<USHORT>(ulResult);
}
