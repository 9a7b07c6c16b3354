// Creating and destroying windows, and the relations between them.
//
// Destruction: the window gets WM_DESTROY first, while it and its whole tree are still intact;
// then its children, top to bottom, and then the top-level windows it owns are destroyed the
// same way; last it leaves the tree, its queued messages, timers and switch-list entries go,
// and its handle dies.
// A child or owned window of another thread is destroyed by that thread, and the caller waits.
#include <vector>

#include "core/compositor.h"
#include "core/input_services.h"
#include "core/message_queue.h"
#include "core/painting.h"
#include "core/pres_params.h"
#include "core/send_message.h"
#include "core/switch_list.h"
#include "core/thread_state.h"
#include "core/window.h"

using namespace pm::core;

namespace {

// Style bits a class hands to each of its windows.
constexpr ULONG kClassStyleToWindow =
    CS_CLIPCHILDREN | CS_CLIPSIBLINGS | CS_PARENTCLIP | CS_SAVEBITS | CS_SYNCPAINT;

void link_below(Window& window, Window& parent, Window* above) {
    window.parent = &parent;
    window.prev = above;
    window.next = above != nullptr ? above->next : parent.first_child;
    (window.prev != nullptr ? window.prev->next : parent.first_child) = &window;
    (window.next != nullptr ? window.next->prev : parent.last_child) = &window;
}

void unlink(Window& window) {
    Window& parent = *window.parent;
    (window.prev != nullptr ? window.prev->next : parent.first_child) = window.next;
    (window.next != nullptr ? window.next->prev : parent.last_child) = window.prev;
    window.parent = window.next = window.prev = nullptr;
}

// Where a new child goes: below `above`, or at the top when `above` is nullptr. False when
// hwndInsertBehind is not one of the parent's children.
bool place_for(Window& parent, HWND hwndInsertBehind, Window*& above) {
    if (hwndInsertBehind == HWND_TOP) {
        above = nullptr;
    } else if (hwndInsertBehind == HWND_BOTTOM) {
        above = parent.last_child;
    } else {
        above = find_window(hwndInsertBehind);
        if (above == nullptr || above->parent != &parent) return false;
    }
    return true;
}

std::vector<HWND> children_of(const Window& window) {
    std::vector<HWND> children;
    for (const Window* child = window.first_child; child != nullptr; child = child->next) {
        children.push_back(child->hwnd);
    }
    return children;
}

bool is_top_level(const Window& window) {
    return window.parent->hwnd == HWND_DESKTOP || window.parent->hwnd == HWND_OBJECT;
}

// Enters a top-level window in its owner's list of owned windows, or takes it out.
void list_as_owned(Window& window) {
    Window* owner = find_window(window.owner);
    if (owner != nullptr && is_top_level(window)) owner->owned.push_back(&window);
}

void unlist_as_owned(Window& window) {
    Window* owner = find_window(window.owner);
    if (owner != nullptr) std::erase(owner->owned, &window);
}

// Top-level windows (children of the desktop or object window) owned by window, but for those
// of the caller's that are being destroyed further up its stack: in z-order, the desktop's
// children first, then the object window's.
std::vector<HWND> owned_top_levels(const Window& window, const ThreadState& self) {
    const auto doomed = [&](const Window& w) {
        return w.owner == window.hwnd && !(w.thread == &self && w.destroying);
    };
    std::vector<HWND> owned;
    for (const Window* w : window.owned) {
        if (doomed(*w)) owned.push_back(w->hwnd);
    }
    if (owned.size() < 2) return owned;
    // The list is in the order the windows became owned; the z-order takes a walk of the roots.
    owned.clear();
    for (const HWND root : {HWND_DESKTOP, HWND_OBJECT}) {
        for (const Window* w = find_window(root)->first_child; w != nullptr; w = w->next) {
            if (doomed(*w)) owned.push_back(w->hwnd);
        }
    }
    return owned;
}

// Is a window of the tree below window being destroyed by this thread already? Then the tree
// cannot go now: that destruction still needs its parent.
bool tree_in_destruction(const Window& window, const ThreadState& self) {
    for (const Window* child = window.first_child; child != nullptr; child = child->next) {
        if ((child->thread == &self && child->destroying) || tree_in_destruction(*child, self)) return true;
    }
    return false;
}

// Destroys hwnd, on its own thread: directly when that is the caller, else by asking that
// thread and waiting, also when it is busy destroying the window itself.
void destroy_from_here(HWND hwnd, ThreadState& self) {
    ThreadRef thread;
    {
        std::lock_guard guard(wm_lock());
        const Window* window = find_window(hwnd);
        if (window == nullptr) return;
        thread = window->thread->shared_from_this();
    }
    if (thread.get() == &self) {
        WinDestroyWindow(hwnd);
        return;
    }
    SentMessage request;
    request.kind = SentMessage::Kind::destroy_window;
    request.hwnd = hwnd;
    send_to_thread(*thread, request);
}

void destroy(Window& window, ThreadState& self) {
    const HWND hwnd = window.hwnd;
    input_services().window_destroying(hwnd);
    call_window_proc(window, WM_DESTROY, MPVOID, MPVOID);
    for (;;) {
        std::vector<HWND> doomed;
        {
            std::lock_guard guard(wm_lock());
            doomed = children_of(window);
            if (doomed.empty()) doomed = owned_top_levels(window, self);
        }
        if (doomed.empty()) break;
        for (const HWND child : doomed) destroy_from_here(child, self);
    }
    std::unique_ptr<Window> gone;
    std::vector<HWND> sync;  // the parent paints in its own turn, not inside the destruction
    {
        std::lock_guard guard(wm_lock());
        validate_tree_locked(window);
        const bool was_showing = is_showing(window);
        const Region screen = screen_rect_of(window);
        Window& parent = *window.parent;
        {
            std::lock_guard thread_guard(self.lock);
            if (self.queue != nullptr) {
                self.queue->posted.erase_window(hwnd);
                self.queue->timers.remove_window(hwnd);
            }
        }
        unlist_as_owned(window);
        unlink(window);
        if (was_showing && parent.hwnd == HWND_DESKTOP) {
            Compositor::instance().damage(screen);
        } else if (was_showing) {
            const RECTL area{window.x, window.y, window.x + window.cx, window.y + window.cy};
            invalidate_locked(parent, Region::from_rect(area), true, sync);
        }
        remove_switch_entries_locked(hwnd);
        gone = window_table().release(hwnd);
    }
    input_services().window_destroyed(hwnd);
}

// A window made visible has everything to paint; a top-level one is composed where it is.
void appear(HWND hwnd) {
    std::vector<HWND> sync;
    {
        std::lock_guard guard(wm_lock());
        Window* w = find_window(hwnd);
        if (w == nullptr || !is_showing(*w)) return;
        if (w->parent->hwnd == HWND_DESKTOP) Compositor::instance().damage(screen_rect_of(*w));
        invalidate_locked(*w, Region::from_rect(RECTL{0, 0, w->cx, w->cy}), true, sync);
    }
    paint_now(sync);
}

}  // namespace

namespace pm::core {

void destroy_thread_windows(ThreadState& thread) {
    for (;;) {
        HWND root = NULLHANDLE;
        {
            std::lock_guard guard(wm_lock());
            // The topmost windows of the thread's own: those whose parent is another thread's.
            for (const HWND top : {HWND_DESKTOP, HWND_OBJECT}) {
                std::vector<const Window*> pending{find_window(top)};
                while (!pending.empty() && root == NULLHANDLE) {
                    const Window* w = pending.back();
                    pending.pop_back();
                    for (const Window* child = w->first_child; child != nullptr; child = child->next) {
                        if (child->thread == &thread && !child->destroying) {
                            root = child->hwnd;
                            break;
                        }
                        pending.push_back(child);
                    }
                }
                if (root != NULLHANDLE) break;
            }
        }
        if (root == NULLHANDLE) return;
        WinDestroyWindow(root);
    }
}

}  // namespace pm::core

extern "C" HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                                LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                                PVOID pCtlData, PVOID pPresParams) {
    ThreadState& self = current_thread();
    // The window has them before WM_CREATE; no WM_PRESPARAMCHANGED is sent for them.
    std::vector<PresParam> pres_params = read_pres_params(pPresParams);
    HWND hwnd;
    Window* window;
    {
        std::lock_guard guard(wm_lock());
        if (self.queue == nullptr) return NULLHANDLE;  // windows need a queue to get messages from
        Window* parent = find_window(hwndParent);
        const auto cls = find_class(pszClass);
        Window* above = nullptr;
        if (parent == nullptr || parent->destroying || !cls || !place_for(*parent, hwndInsertBehind, above)) {
            return NULLHANDLE;
        }
        if (hwndOwner != NULLHANDLE && find_window(hwndOwner) == nullptr) return NULLHANDLE;

        auto created = std::make_unique<Window>();
        created->thread = &self;
        created->proc.store(cls->proc, std::memory_order_relaxed);
        created->owner = hwndOwner;
        created->id = static_cast<USHORT>(id);
        created->style = flStyle | (cls->style & kClassStyleToWindow);
        created->text = pszName != nullptr ? pszName : "";
        created->words.assign(cls->window_words, 0);
        set_placement(*created, x, y, cx, cy);
        created->pres_params = std::move(pres_params);
        created->window_class = cls;
        window = created.get();
        hwnd = window_table().allocate(std::move(created), &self);
        if (hwnd == NULLHANDLE) return NULLHANDLE;
        window->hwnd = hwnd;
        link_below(*window, *parent, above);
        list_as_owned(*window);
        if (parent->hwnd == HWND_DESKTOP) resize_surface(*window);
    }
    CREATESTRUCT create{pPresParams, pCtlData, id,      hwndInsertBehind, hwndOwner, cy,        cx,
                        y,           x,        flStyle, pszName,          pszClass,  hwndParent};
    // TRUE from WM_CREATE refuses the window; so does a procedure that destroyed it meanwhile.
    const bool refused = LONGFROMMR(call_window_proc(*window, WM_CREATE, pCtlData, &create)) != 0;
    if (own_window(hwnd, &self) == nullptr) return NULLHANDLE;
    if (refused) {
        WinDestroyWindow(hwnd);
        return NULLHANDLE;
    }
    if (flStyle & WS_VISIBLE) appear(hwnd);
    return hwnd;
}

// Only the thread that made a window destroys it; the desktop and object windows stay.
extern "C" BOOL WinDestroyWindow(HWND hwnd) {
    ThreadState* self = current_thread_if_any();
    Window* window = own_window(hwnd, self);
    if (window == nullptr) return FALSE;
    {
        std::lock_guard guard(wm_lock());
        if (window->destroying || tree_in_destruction(*window, *self)) return FALSE;
        window->destroying = true;
    }
    destroy(*window, *self);
    return TRUE;
}

extern "C" BOOL WinIsWindow(HAB, HWND hwnd) {
    std::lock_guard guard(wm_lock());
    return find_window(hwnd) != nullptr ? TRUE : FALSE;
}

extern "C" HWND WinQueryWindow(HWND hwnd, LONG cmd) {
    std::lock_guard guard(wm_lock());
    const Window* window = find_window(hwnd);
    if (window == nullptr) return NULLHANDLE;
    const auto handle = [](const Window* w) { return w != nullptr ? w->hwnd : NULLHANDLE; };
    switch (cmd) {
        case QW_NEXT: return handle(window->next);
        case QW_PREV: return handle(window->prev);
        case QW_TOP: return handle(window->first_child);
        case QW_BOTTOM: return handle(window->last_child);
        case QW_PARENT: return handle(window->parent);
        case QW_OWNER: return handle(find_window(window->owner));
        case QW_FRAMEOWNER: {
            // The owner, or the ancestor of it that is a sibling of the window.
            const Window* owner = find_window(window->owner);
            while (owner != nullptr && owner->parent != window->parent) owner = owner->parent;
            return handle(owner);
        }
        default: return NULLHANDLE;
    }
}

// hwndNewOwner NULLHANDLE leaves the window without an owner.
extern "C" BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
    std::lock_guard guard(wm_lock());
    Window* window = find_window(hwnd);
    if (window == nullptr || (hwndNewOwner != NULLHANDLE && find_window(hwndNewOwner) == nullptr))
        return FALSE;
    unlist_as_owned(*window);
    window->owner = hwndNewOwner;
    list_as_owned(*window);
    return TRUE;
}

extern "C" HWND WinWindowFromID(HWND hwndParent, ULONG id) {
    std::lock_guard guard(wm_lock());
    const Window* parent = find_window(hwndParent);
    if (parent == nullptr) return NULLHANDLE;
    for (const Window* child = parent->first_child; child != nullptr; child = child->next) {
        if (child->id == static_cast<USHORT>(id)) return child->hwnd;
    }
    return NULLHANDLE;
}

extern "C" BOOL WinIsChild(HWND hwnd, HWND hwndParent) {
    std::lock_guard guard(wm_lock());
    const Window* window = find_window(hwnd);
    const Window* parent = find_window(hwndParent);
    return window != nullptr && parent != nullptr && is_in_tree(window, parent) ? TRUE : FALSE;
}

extern "C" HWND WinQueryDesktopWindow(HAB, HDC) { return HWND_DESKTOP; }

extern "C" HWND WinQueryObjectWindow(HWND) { return HWND_OBJECT; }

extern "C" PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
    if (pfnwp == nullptr) return nullptr;
    Window* window = own_window(hwnd, current_thread_if_any());
    return window != nullptr ? window->proc.exchange(pfnwp, std::memory_order_relaxed) : nullptr;
}
