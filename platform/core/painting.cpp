#include "core/painting.h"

#include <algorithm>

#include "core/coordinates.h"
#include "core/thread_state.h"

namespace pm::core {

namespace {

Region rect_region(LONG x, LONG y, LONG cx, LONG cy) {
    return Region::from_rect(RECTL{x, y, x + cx, y + cy});
}

// The window's rectangle in ancestor's coordinates.
Region rect_in(const Window& window, const Window* ancestor) {
    const POINTL at = offset_in(window, ancestor);
    return rect_region(at.x, at.y, window.cx, window.cy);
}

// Lists the window with its thread and wakes the thread to paint it. The window's flag stands
// for a search of the list, which a parent of many children would make for each child it moves.
void note_invalid(Window& window) {
    if (window.listed_invalid) return;
    window.listed_invalid = true;
    window.thread->invalid_windows.push_back(window.hwnd);
    std::lock_guard guard(window.thread->lock);
    window.thread->signal_if_sleeping();
}

// Unlists the window; children of other threads that waited for it to be painted first may
// go now, so their threads are woken.
void note_valid(Window& window) {
    if (window.listed_invalid) {
        std::erase(window.thread->invalid_windows, window.hwnd);
        window.listed_invalid = false;
    }
    for (Window* child = window.first_child; child != nullptr; child = child->next) {
        if (child->thread == nullptr || child->thread == window.thread || child->invalid.empty()) continue;
        std::lock_guard guard(child->thread->lock);
        child->thread->signal_if_sleeping();
    }
}

// Does the window's parent wait to paint pixels under the window, not clipping it?
bool parent_paints_over(const Window& window) {
    const Window* parent = window.parent;
    if (parent == nullptr || parent->thread == nullptr || (parent->style & WS_CLIPCHILDREN)) return false;
    Region under = parent->invalid;
    return !under.intersect(rect_region(window.x, window.y, window.cx, window.cy)).empty();
}

}  // namespace

bool is_showing(const Window& window) {
    const Window* w = &window;
    for (; w != nullptr && w->hwnd != HWND_DESKTOP; w = w->parent) {
        if ((w->style & WS_VISIBLE) == 0 || w->hwnd == HWND_OBJECT) return false;
    }
    return w != nullptr;
}

Window* top_level_of(Window& window) {
    Window* w = &window;
    while (w->parent != nullptr && w->parent->hwnd != HWND_DESKTOP) w = w->parent;
    return w->parent != nullptr ? w : nullptr;
}

WidePoint wide_offset_in(const Window& window, const Window* ancestor) {
    WidePoint at{0, 0};
    for (const Window* w = &window; w != nullptr && w != ancestor; w = w->parent) {
        at.x += w->x;
        at.y += w->y;
    }
    return at;
}

POINTL offset_in(const Window& window, const Window* ancestor) {
    const WidePoint at = wide_offset_in(window, ancestor);
    return POINTL{clamped_position(at.x), clamped_position(at.y)};
}

Region visible_region(const Window& window) {
    Window* top = top_level_of(const_cast<Window&>(window));
    if (top == nullptr || !is_showing(window) || !top->surface) return Region();
    // A window with WS_PARENTCLIP draws anywhere its parent may.
    if ((window.style & WS_PARENTCLIP) && &window != top) {
        Region visible = visible_region(*window.parent);
        return visible.translate(-window.x, -window.y);
    }
    // Worked out in the top-level window's coordinates, then moved to the window's own.
    Region visible = rect_in(window, top);
    for (const Window* w = &window; w != top; w = w->parent) {
        visible.intersect(w->parent == top ? rect_region(0, 0, top->cx, top->cy) : rect_in(*w->parent, top));
        if ((w->style & WS_CLIPSIBLINGS) == 0) continue;
        for (const Window* above = w->prev; above != nullptr; above = above->prev) {
            if (above->style & WS_VISIBLE) visible.subtract(rect_in(*above, top));
        }
    }
    if (window.style & WS_CLIPCHILDREN) {
        for (const Window* child = window.first_child; child != nullptr; child = child->next) {
            if (child->style & WS_VISIBLE) visible.subtract(rect_in(*child, top));
        }
    }
    const POINTL at = offset_in(window, top);
    return visible.translate(-at.x, -at.y);
}

void invalidate_locked(Window& window, const Region& pixels, bool include_children, std::vector<HWND>& sync) {
    if (window.thread == nullptr || !is_showing(window)) return;
    Region added = pixels;
    added.intersect(visible_region(window));
    if (!added.empty()) {
        window.invalid.unite(added);
        note_invalid(window);
        // A sync-paint window whose parent waits to paint over it would be painted over
        // afterwards: it takes its WM_PAINT after the parent's instead.
        if ((window.style & WS_SYNCPAINT) && window.thread == current_thread_if_any() &&
            !parent_paints_over(window)) {
            sync.push_back(window.hwnd);
        }
    }
    if (!include_children && (window.style & WS_CLIPCHILDREN)) return;
    // Children the window does not clip are painted over, so they are painted again too. They
    // are listed from the bottom up, so that siblings that overlap paint in z-order.
    // A child outside the pixels' bounding box has nothing to repaint: tested first, so that a
    // change in a window of many children does not build a region for each of them.
    const pixman_box32_t box = pixels.extents();
    for (Window* child = window.last_child; child != nullptr; child = child->prev) {
        const bool apart = child->x >= box.x2 || child->x + child->cx <= box.x1 || child->y >= box.y2 ||
                           child->y + child->cy <= box.y1;
        if (apart) continue;
        Region own = pixels;
        own.translate(-child->x, -child->y).intersect(rect_region(0, 0, child->cx, child->cy));
        if (!own.empty()) invalidate_locked(*child, own, true, sync);
    }
}

void validate_locked(Window& window, const Region& pixels, bool include_children) {
    if (window.thread == nullptr) return;
    window.invalid.subtract(pixels);
    if (window.invalid.empty()) note_valid(window);
    if (!include_children) return;
    for (Window* child = window.first_child; child != nullptr; child = child->next) {
        Region own = pixels;
        validate_locked(*child, own.translate(-child->x, -child->y), true);
    }
}

void validate_tree_locked(Window& window) {
    if (window.thread != nullptr) {
        window.invalid.clear();
        note_valid(window);
    }
    for (Window* child = window.first_child; child != nullptr; child = child->next)
        validate_tree_locked(*child);
}

void paint_now(const std::vector<HWND>& windows) {
    ThreadState* self = current_thread_if_any();
    for (const HWND hwnd : windows) {
        Window* window = own_window(hwnd, self);
        bool invalid;
        {
            std::lock_guard guard(wm_lock());
            invalid = window != nullptr && !window->invalid.empty();
        }
        if (invalid) call_window_proc(*window, WM_PAINT, MPVOID, MPVOID);
    }
}

bool find_paint_message(ThreadState& thread, const MessageFilter& filter, QMSG& message) {
    std::lock_guard guard(wm_lock());
    return find_paint_message_locked(thread, filter, message);
}

bool find_paint_message_locked(ThreadState& thread, const MessageFilter& filter, QMSG& message) {
    for (const HWND hwnd : thread.invalid_windows) {
        const Window* window = find_window(hwnd);
        if (window == nullptr) continue;
        // A parent that waits too goes first, so children paint over it; but only when the
        // filter lets it come, else a loop filtered on the child would wait for ever.
        const Window* parent = window->parent;
        const bool parent_waits = parent != nullptr && !parent->invalid.empty() &&
                                  filter.takes(QMSG{parent->hwnd, WM_PAINT, MPVOID, MPVOID, 0, {0, 0}, 0});
        const QMSG candidate{hwnd, WM_PAINT, MPVOID, MPVOID, Clock::now_ms(), {0, 0}, 0};
        if (!parent_waits && filter.takes(candidate)) {
            message = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace pm::core
