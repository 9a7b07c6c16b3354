// The painting calls: invalidation, WinUpdateWindow, and the presentation spaces windows draw
// through. A presentation space for a window draws into its top-level window's backing surface,
// clipped to the window's visible part (and, from WinBeginPaint, to what waited for painting);
// what it touched is composed again when it is released.
#include <vector>

#include "core/compositor.h"
#include "core/painting.h"
#include "core/pres_params.h"
#include "core/thread_state.h"
#include "gfx/presentation_space.h"

using namespace pm::core;

namespace {

// Presentation spaces of windows that are not on the screen draw nowhere: a surface of one
// pixel with nothing left in the clip. They still measure text in the window's font.
cairo_surface_t* nowhere() {
    static const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    return surface.get();
}

// A presentation space for hwnd clipped to `limit` (window coordinates) within what is visible,
// or to all that is visible when limit is null. Validates that part when `validate` is set.
HPS window_ps(HWND hwnd, const Region* limit, bool validate, PRECTL bounds) {
    pm::gfx::PresentationSpaceTarget target;
    target.hwnd = hwnd;
    Region device;
    {
        std::lock_guard guard(wm_lock());
        Window* w = find_window(hwnd);
        if (w == nullptr) return NULLHANDLE;
        target.font = font_name_size(*w);
        Region pixels = visible_region(*w);
        if (limit != nullptr) pixels.intersect(*limit);
        // What waited outside the window (it has shrunk since) is validated too, else WM_PAINT
        // would come back for it for ever.
        if (validate)
            validate_locked(*w, Region::from_rect(RECTL{0, 0, w->cx, w->cy}).unite(w->invalid), false);
        if (bounds != nullptr) {
            const pixman_box32_t box = pixels.extents();
            *bounds = RECTL{box.x1, box.y1, box.x2, box.y2};
        }
        Window* top = top_level_of(*w);
        if (top != nullptr && top->surface) {
            const POINTL at = offset_in(*w, top);
            target.surface = top->surface.get();
            target.device_x = at.x - top->surface_left;
            target.device_bottom = top->surface_top - at.y;
            device = pixels.translate(at.x - top->surface_left, at.y).flipped(top->surface_top);
        }
    }
    if (target.surface == nullptr) target.surface = nowhere();
    target.clip = device.get();
    return pm::gfx::create_presentation_space(target);
}

// Invalidates pixels of hwnd (all of it when pixels is null) and paints sync-paint windows.
BOOL invalidate(HWND hwnd, const RECTL* rect, BOOL include_children) {
    std::vector<HWND> sync;
    {
        std::lock_guard guard(wm_lock());
        Window* w = find_window(hwnd);
        if (w == nullptr) return FALSE;
        const Region pixels = Region::from_rect(rect != nullptr ? *rect : RECTL{0, 0, w->cx, w->cy});
        invalidate_locked(*w, pixels, include_children != FALSE, sync);
    }
    paint_now(sync);
    return TRUE;
}

// Composes again the screen pixels a released presentation space may have drawn on.
void compose_touched(HPS hps) {
    const HWND hwnd = pm::gfx::presentation_space_window(hps);
    pixman_box32_t touched{};
    if (!pm::gfx::destroy_presentation_space(hps, &touched)) return;
    if (hwnd == NULLHANDLE || touched.x2 <= touched.x1 || touched.y2 <= touched.y1) return;
    std::lock_guard guard(wm_lock());
    Window* w = find_window(hwnd);
    Window* top = w != nullptr ? top_level_of(*w) : nullptr;
    if (top == nullptr) return;
    const LONG top_row = Compositor::instance().height() - top->y - top->surface_top;
    Compositor::instance().damage(Region(touched).translate(top->x + top->surface_left, top_row));
}

}  // namespace

extern "C" BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
    return invalidate(hwnd, prcl, fIncludeChildren);
}

// Regions are named by handles of the graphics layer; NULLHANDLE means the whole window.
extern "C" BOOL WinInvalidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren) {
    if (hrgn != NULLHANDLE) return FALSE;
    return invalidate(hwnd, nullptr, fIncludeChildren);
}

extern "C" BOOL WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
    std::lock_guard guard(wm_lock());
    Window* w = find_window(hwnd);
    if (w == nullptr) return FALSE;
    validate_locked(*w, Region::from_rect(prcl != nullptr ? *prcl : RECTL{0, 0, w->cx, w->cy}),
                    fIncludeChildren != FALSE);
    return TRUE;
}

// Paints the window and then its descendants, each that waits for it, now.
extern "C" BOOL WinUpdateWindow(HWND hwnd) {
    std::vector<HWND> tree;
    {
        std::lock_guard guard(wm_lock());
        Window* w = find_window(hwnd);
        if (w == nullptr) return FALSE;
        std::vector<Window*> pending{w};
        while (!pending.empty()) {
            Window* next = pending.back();
            pending.pop_back();
            tree.push_back(next->hwnd);
            for (Window* child = next->last_child; child != nullptr; child = child->prev)
                pending.push_back(child);
        }
    }
    paint_now(tree);
    return TRUE;
}

// The presentation space given (hps) is not reused: every paint gets a fresh one, clipped to
// what waited for painting.
extern "C" HPS WinBeginPaint(HWND hwnd, HPS, PRECTL prclPaint) {
    Region waiting;
    {
        std::lock_guard guard(wm_lock());
        const Window* w = find_window(hwnd);
        if (w == nullptr) return NULLHANDLE;
        waiting = w->invalid;
    }
    return window_ps(hwnd, &waiting, true, prclPaint);
}

extern "C" BOOL WinEndPaint(HPS hps) {
    if (pm::gfx::presentation_space_window(hps) == NULLHANDLE)
        return pm::gfx::destroy_presentation_space(hps);
    compose_touched(hps);
    return TRUE;
}

extern "C" HPS WinGetPS(HWND hwnd) { return window_ps(hwnd, nullptr, false, nullptr); }

// Draws straight onto the screen; what it draws lasts until that part is composed again.
extern "C" HPS WinGetScreenPS(HWND) {
    pm::gfx::PresentationSpaceTarget target;
    target.surface = Compositor::instance().screen();
    target.device_bottom = Compositor::instance().height();
    return pm::gfx::create_presentation_space(target);
}

extern "C" BOOL WinReleasePS(HPS hps) { return WinEndPaint(hps); }
