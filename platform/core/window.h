// Windows, classes and the window-manager lock.
//
// The window tree (parent, z-ordered children, owner), window fields, the class table and the
// queue table are guarded by one lock, wm_lock(). No window procedure, hook or other caller's
// code ever runs while it is held. A window belongs to the thread that created it: only that
// thread destroys it and only that thread runs its procedure, so a thread may call its own
// windows' procedures without the lock (own_window). Lock order: wm_lock, then a thread's lock.
#pragma once

#include <cairo.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/region.h"
#include "gfx/handle_table.h"
#include "pm/win.h"

namespace pm::core {

struct ThreadState;

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

struct WindowClass {
    std::string name;   // "#n" for the predefined classes
    USHORT number = 0;  // the predefined class's number; 0 for a named class
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG window_words = 0;  // bytes
};

// One presentation parameter of a window (core/pres_params.h).
struct PresParam {
    ULONG id = 0;
    std::vector<unsigned char> value;
};

struct Window {
    HWND hwnd = NULLHANDLE;
    ThreadState* thread = nullptr;  // nullptr for the desktop and object windows
    std::shared_ptr<const WindowClass> window_class;
    std::atomic<PFNWP> proc{nullptr};

    Window* parent = nullptr;
    Window* first_child = nullptr;  // top of the children's z-order
    Window* last_child = nullptr;   // bottom
    Window* next = nullptr;         // the sibling below
    Window* prev = nullptr;         // the sibling above
    HWND owner = NULLHANDLE;
    std::vector<Window*> owned;  // the top-level windows it owns, in the order they became owned

    USHORT id = 0;
    ULONG style = 0;
    LONG x = 0, y = 0, cx = 0, cy = 0;  // relative to the parent, origin lower-left
    std::string text;
    std::vector<unsigned char> words;
    std::vector<PresParam> pres_params;  // its own, not the inherited ones
    bool destroying = false;
    HACCEL accel_table = NULLHANDLE;  // the accelerator table a frame uses (input/accelerators.cpp)

    HWND focus_save = NULLHANDLE;  // top-level windows: where the focus was when it was last active
    Region invalid;                // pixels waiting for WM_PAINT, window coordinates
    bool listed_invalid = false;   // in its thread's invalid_windows (core/painting.cpp)
    Surface surface;               // top-level windows: the backing surface their tree draws into
    // Where the surface lies in the window (window coordinates of its left column and its top
    // edge): all of the window, or for one larger than a surface may be, the part on the screen.
    LONG surface_left = 0;
    LONG surface_top = 0;
};

using WindowTable = HandleTable<Window, 0x10000>;

std::mutex& wm_lock();
// The window table; the desktop and object windows are in it from the start. Lock held.
WindowTable& window_table();
// The live window behind hwnd, or nullptr. Lock held.
Window* find_window(HWND hwnd);
// The calling thread's own window behind hwnd, found without the lock, or nullptr.
Window* own_window(HWND hwnd, const ThreadState* thread);

// "#n", the name of predefined class n.
std::string predefined_class_name(USHORT number);

// The class registered under name (a string or a predefined class's number). Lock held.
std::shared_ptr<const WindowClass> find_class(PCSZ name);

// Is window a descendant of ancestor (or ancestor itself)? Lock held.
bool is_in_tree(const Window* window, const Window* ancestor);

// Gives the window a place and a size within the range the platform keeps (core/coordinates.h);
// a window that keeps a restore place is at most kMaxTrackSize wide and high. Lock held.
void set_placement(Window& window, LONG x, LONG y, LONG cx, LONG cy);

// Gives a top-level window a backing surface for its present size and place (none while it is
// empty). Lock held.
void resize_surface(Window& top);
// Would a window of that size and place need another surface than the one it has? Lock held.
bool surface_moves(const Window& top);

// Calls the window's procedure on the calling thread.
inline MRESULT call_window_proc(Window& window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return window.proc.load(std::memory_order_relaxed)(window.hwnd, msg, mp1, mp2);
}

// Destroys every window the thread owns, as when its queue goes away.
void destroy_thread_windows(ThreadState& thread);

// The default procedure's answers to WM_SETWINDOWPARAMS and WM_QUERYWINDOWPARAMS: the text
// kept in the window record.
MRESULT default_set_window_params(HWND hwnd, const WNDPARAMS* params);
MRESULT default_query_window_params(HWND hwnd, WNDPARAMS* params);

}  // namespace pm::core
