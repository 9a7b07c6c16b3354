// What the program's start-up should look like while a start-up message box is up, made without
// the program: the wait pointer, then WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, TEXT, CAPTION, 1,
// MB_OK | MB_MOVEABLE). nelk_startup_test compares the program's screen with this one's.
//
// Usage: message_box_probe TEXT CAPTION (on the headless display, under a script).
#include <pm/pm.h>

int main(int argc, char* argv[]) {
    if (argc != 3) return 2;
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, argv[1], argv[2], 1, MB_OK | MB_MOVEABLE);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
