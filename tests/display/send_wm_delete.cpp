// Asks an X window to close the way a window manager does when its close button is pressed: a
// WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. Xvfb runs no window manager, so the
// end-to-end test sends it itself.
//
// Usage: send_wm_delete WINDOW (decimal or 0x hexadecimal), on the X display $DISPLAY.
// Fails when the window does not take part in WM_DELETE_WINDOW, as a window manager would then
// kill the client instead.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: send_wm_delete WINDOW\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long window = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || window == 0) {
        std::fprintf(stderr, "send_wm_delete: not a window id: %s\n", argv[1]);
        return 2;
    }
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "send_wm_delete: cannot open the X display\n");
        return 1;
    }
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);

    Atom* offered = nullptr;
    int count = 0;
    bool takes_part = false;
    if (XGetWMProtocols(display, window, &offered, &count) != 0) {
        for (int i = 0; i < count; ++i) takes_part = takes_part || offered[i] == delete_window;
        XFree(offered);
    }
    if (!takes_part) {
        std::fprintf(stderr, "send_wm_delete: window 0x%lx does not offer WM_DELETE_WINDOW\n", window);
        XCloseDisplay(display);
        return 1;
    }

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(delete_window);
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    if (sent == 0) {
        std::fprintf(stderr, "send_wm_delete: XSendEvent failed\n");
        return 1;
    }
    return 0;
}
