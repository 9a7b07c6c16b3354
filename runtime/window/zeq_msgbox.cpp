// Message boxes from string-table entries in the message-string format.
#include "window/zeq_msgbox.h"

#include "window/zeq_msgstring.h"

namespace {

constexpr LONG cchEntry = 256;

}  // namespace

USHORT ZeqMessageBox(SHORT idString) {
    const HWND hwndSysModal = WinQuerySysModalWindow(HWND_DESKTOP);
    CHAR szEntry[cchEntry];
    if (WinLoadString(habMain, hmodResources, static_cast<USHORT>(idString), cchEntry, szEntry) == 0)
        return 0;
    ZEQMSGSTRING msgstr;
    if (!ZeqParseMessageString(szEntry, &msgstr)) return 0;

    if (msgstr.sAlarm != ZEQ_NO_ALARM) WinAlarm(HWND_DESKTOP, static_cast<ULONG>(msgstr.sAlarm));
    const HWND hwndOwner = WinQueryActiveWindow(HWND_DESKTOP);
    const ULONG ulResult =
        WinMessageBox(HWND_DESKTOP, hwndOwner, msgstr.pszText, swctlMain.szSwtitle,
                      static_cast<USHORT>(idString), static_cast<ULONG>(LONG{msgstr.sStyle}));
    // A system-modal box must not leave the system modal for good.
    WinSetSysModalWindow(HWND_DESKTOP, hwndSysModal);
    // The owner's client looks again at what is under the pointer, now that the box is gone.
    WinPostMsg(WinWindowFromID(hwndOwner, FID_CLIENT), WM_MOUSEMOVE, 0, 0);
    return static_cast<USHORT>(ulResult);
}
