// Where the pointer is. Setting it moves it as the user would, with a WM_MOUSEMOVE.
#include "core/compositor.h"
#include "core/pointer.h"
#include "input/input.h"

extern "C" BOOL WinQueryPointerPos(HWND, PPOINTL pptl) {
    if (pptl == nullptr) return FALSE;
    *pptl = pm::core::Pointer::instance().position();
    return TRUE;
}

extern "C" BOOL WinSetPointerPos(HWND, LONG x, LONG y) {
    pm::input::pointer_moved(POINTL{x, y});
    return TRUE;
}
