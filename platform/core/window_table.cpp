#include <pm/win.h>

#include "core/thread_state.h"
#include "core/window.h"

namespace pm::core {

namespace {

constexpr LONG kScreenWidth = 1024;
constexpr LONG kScreenHeight = 768;

MRESULT desktop_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

std::unique_ptr<Window> make_reserved_window(HWND hwnd, USHORT class_number, LONG cx, LONG cy) {
    auto cls = std::make_shared<WindowClass>();
    cls->name = predefined_class_name(class_number);
    cls->number = class_number;
    cls->proc = desktop_proc;
    auto window = std::make_unique<Window>();
    window->hwnd = hwnd;
    window->window_class = std::move(cls);
    window->proc.store(desktop_proc, std::memory_order_relaxed);
    window->style = WS_VISIBLE | WS_CLIPCHILDREN;
    window->cx = cx;
    window->cy = cy;
    return window;
}

struct Windows {
    Windows() : table(3) {
        table.install_reserved(HWND_DESKTOP,
                               make_reserved_window(HWND_DESKTOP, 32766, kScreenWidth, kScreenHeight));
        table.install_reserved(HWND_OBJECT, make_reserved_window(HWND_OBJECT, 32767, 0, 0));
    }
    WindowTable table;
};

Windows& windows() {
    static Windows w;
    return w;
}

}  // namespace

// Not recursive: a function holding it must release it before calling another that locks it, or
// the thread deadlocks.
std::mutex& wm_lock() {
    static std::mutex lock;
    return lock;
}

WindowTable& window_table() { return windows().table; }

Window* find_window(HWND hwnd) { return window_table().find(hwnd); }

Window* own_window(HWND hwnd, const ThreadState* thread) { return window_table().owned_by(hwnd, thread); }

// Compares before stepping to the parent, so a window counts as in its own tree; a null window
// gives false.
bool is_in_tree(const Window* window, const Window* ancestor) {
    for (; window != nullptr; window = window->parent) {
        if (window == ancestor) return true;
    }
    return false;
}

}  // namespace pm::core
