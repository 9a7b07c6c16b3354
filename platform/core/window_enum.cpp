// Enumeration of a window's children over a snapshot taken when it begins; windows destroyed
// since are skipped.
#include <vector>

#include "core/window.h"

using namespace pm::core;

namespace {

// Holds handles, not pointers, so a window that has since gone can be noticed by looking it up
// again.
struct Enumeration {
    std::vector<HWND> windows;
    std::size_t next = 0;
};

// Shared by all threads, so it is used only under wm_lock().
pm::HandleTable<Enumeration, 1024>& enumerations() {
    static pm::HandleTable<Enumeration, 1024> table;
    return table;
}

}  // namespace

extern "C" HENUM WinBeginEnumWindows(HWND hwnd) {
    std::lock_guard guard(wm_lock());
    const Window* parent = find_window(hwnd);
    if (parent == nullptr) return NULLHANDLE;
    auto enumeration = std::make_unique<Enumeration>();
    // Direct children only, from the top of the z-order down.
    for (const Window* child = parent->first_child; child != nullptr; child = child->next) {
        enumeration->windows.push_back(child->hwnd);
    }
    return enumerations().allocate(std::move(enumeration));
}

extern "C" HWND WinGetNextWindow(HENUM henum) {
    std::lock_guard guard(wm_lock());
    Enumeration* enumeration = enumerations().find(henum);
    if (enumeration == nullptr) return NULLHANDLE;
    while (enumeration->next < enumeration->windows.size()) {
        // The index moves on before the check, so a dead handle is passed once: with A, B, C and B
        // destroyed, the calls give A, C, then NULLHANDLE.
        const HWND hwnd = enumeration->windows[enumeration->next++];
        if (find_window(hwnd) != nullptr) return hwnd;
    }
    return NULLHANDLE;
}

extern "C" BOOL WinEndEnumWindows(HENUM henum) {
    std::lock_guard guard(wm_lock());
    // Running out of windows does not free the enumeration; only this call does.
    return enumerations().release(henum) != nullptr ? TRUE : FALSE;
}
