// Positions, sizes, z-order, visibility and the enabled state of windows.
//
// WinSetWindowPos lets the window adjust the change first (WM_ADJUSTWINDOWPOS, unless
// SWP_NOADJUST), applies it, repaints what it uncovers and exposes, and then tells the window:
// WM_MOVE (to CS_MOVENOTIFY classes), WM_SIZE with the old and the new size, WM_SHOW. Minimising
// or maximising a frame that is neither keeps its normal position and size in its restore words
// (QWS_XRESTORE ...), so restoring gives them back; until then the words are 0, which tells a new
// frame from one that has been minimised or maximised. Places and sizes are kept within the range
// of core/coordinates.h; a window with restore words is at most the maximum tracking size, which
// they hold.
#include <algorithm>
#include <cstring>
#include <limits>

#include "core/compositor.h"
#include "core/coordinates.h"
#include "core/input_services.h"
#include "core/painting.h"
#include "core/thread_state.h"
#include "core/window.h"

using namespace pm::core;

namespace {

constexpr LONG kMinimizedSize = 40;
constexpr std::size_t kRestoreWords = QWS_YMINIMIZE + sizeof(USHORT);

struct Placement {
    LONG x, y, cx, cy;
    bool operator==(const Placement&) const = default;
};

Placement placement_of(const Window& w) { return {w.x, w.y, w.cx, w.cy}; }

USHORT word_at(const Window& w, LONG index) {
    USHORT value = 0;
    std::memcpy(&value, w.words.data() + index, sizeof value);
    return value;
}

void set_word(Window& w, LONG index, LONG value) {
    const auto word = static_cast<USHORT>(value);
    std::memcpy(w.words.data() + index, &word, sizeof word);
}

bool keeps_restore_words(const Window& w) { return w.words.size() >= kRestoreWords; }

// The restore words hold a place as 16 bits, signed: one further out is kept as the nearest
// they hold. The size always fits (set_placement).
LONG restore_position(LONG position) {
    return std::clamp<LONG>(position, std::numeric_limits<SHORT>::min(), std::numeric_limits<SHORT>::max());
}

void remember_restore(Window& w) {
    if (!keeps_restore_words(w) || (w.style & (WS_MINIMIZED | WS_MAXIMIZED))) return;
    set_word(w, QWS_XRESTORE, restore_position(w.x));
    set_word(w, QWS_YRESTORE, restore_position(w.y));
    set_word(w, QWS_CXRESTORE, w.cx);
    set_word(w, QWS_CYRESTORE, w.cy);
}

// Where minimising, maximising or restoring puts the window; updates its state bits.
Placement apply_min_max(Window& w, ULONG fl, Placement wanted) {
    if (fl & SWP_MINIMIZE) {
        remember_restore(w);
        w.style = (w.style | WS_MINIMIZED) & ~WS_MAXIMIZED;
        const bool placed =
            keeps_restore_words(w) && (word_at(w, QWS_XMINIMIZE) || word_at(w, QWS_YMINIMIZE));
        return {placed ? static_cast<SHORT>(word_at(w, QWS_XMINIMIZE)) : 0,
                placed ? static_cast<SHORT>(word_at(w, QWS_YMINIMIZE)) : 0, kMinimizedSize, kMinimizedSize};
    }
    if (fl & SWP_MAXIMIZE) {
        remember_restore(w);
        w.style = (w.style | WS_MAXIMIZED) & ~WS_MINIMIZED;
        return {0, 0, w.parent->cx, w.parent->cy};
    }
    if ((fl & SWP_RESTORE) && (w.style & (WS_MINIMIZED | WS_MAXIMIZED))) {
        w.style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
        if (keeps_restore_words(w)) {
            return {static_cast<SHORT>(word_at(w, QWS_XRESTORE)),
                    static_cast<SHORT>(word_at(w, QWS_YRESTORE)), word_at(w, QWS_CXRESTORE),
                    word_at(w, QWS_CYRESTORE)};
        }
    }
    return wanted;
}

void move_in_z_order(Window& w, HWND behind) {
    Window& parent = *w.parent;
    Window* above;
    if (behind == HWND_TOP) {
        above = nullptr;
    } else if (behind == HWND_BOTTOM) {
        above = parent.last_child == &w ? w.prev : parent.last_child;
    } else {
        above = find_window(behind);
        if (above == nullptr || above->parent != &parent || above == &w) return;
    }
    // Unlink, then link below `above`.
    (w.prev != nullptr ? w.prev->next : parent.first_child) = w.next;
    (w.next != nullptr ? w.next->prev : parent.last_child) = w.prev;
    w.prev = above;
    w.next = above != nullptr ? above->next : parent.first_child;
    (w.prev != nullptr ? w.prev->next : parent.first_child) = &w;
    (w.next != nullptr ? w.next->prev : parent.last_child) = &w;
}

// Repaints after a change of place, size, z-order or visibility: a top-level window is composed
// again where it was and where it is, and paints itself again only when its surface is new or it
// appears; a child's parent repaints where the child was, and the child where it is.
void repaint_after_change(Window& w, const Placement& before, bool was_showing, bool resized,
                          std::vector<HWND>& sync) {
    const bool showing = is_showing(w);
    const bool top_level = w.parent->hwnd == HWND_DESKTOP;
    if (top_level) {
        Region screen;
        if (was_showing) {
            screen =
                Region::from_rect(RECTL{before.x, Compositor::instance().height() - before.y - before.cy,
                                        before.x + before.cx, Compositor::instance().height() - before.y});
        }
        if (showing) screen.unite(screen_rect_of(w));
        Compositor::instance().damage(screen);
    } else if (was_showing) {
        invalidate_locked(
            *w.parent,
            Region::from_rect(RECTL{before.x, before.y, before.x + before.cx, before.y + before.cy}), true,
            sync);
    }
    const bool needs_paint = !top_level || resized || !was_showing;
    if (showing && needs_paint) invalidate_locked(w, Region::from_rect(RECTL{0, 0, w.cx, w.cy}), true, sync);
}

struct Notices {
    bool moved = false;
    bool sized = false;
    bool shown_changed = false;
    bool visible = false;
    Placement before{};
    Placement after{};
};

}  // namespace

void pm::core::set_placement(Window& w, LONG x, LONG y, LONG cx, LONG cy) {
    const LONG most = keeps_restore_words(w) ? kMaxTrackSize : kMaxCoordinate;
    w.x = clamped_position(x);
    w.y = clamped_position(y);
    w.cx = clamped_size(cx, most);
    w.cy = clamped_size(cy, most);
}

// A top-level window's backing surface covers at most kMaxSurfaceSide pixels of it each way, far
// more than the screen shows; a window sized from outside bytes cannot make it take gigabytes.
constexpr LONG kMaxSurfaceSide = 4096;

namespace {

// The window coordinates of the surface's left column and top edge: for a window larger than a
// surface may be, the part that reaches the screen's left and top edges, or the window's own
// nearest ones.
POINTL surface_place(const Window& top) {
    const LONG screen_top = Compositor::instance().height() - top.y;
    const LONG left = top.cx > kMaxSurfaceSide ? std::clamp<LONG>(-top.x, 0, top.cx - kMaxSurfaceSide) : 0;
    const LONG upper =
        top.cy > kMaxSurfaceSide ? std::clamp<LONG>(screen_top, kMaxSurfaceSide, top.cy) : top.cy;
    return POINTL{left, upper};
}

}  // namespace

void pm::core::resize_surface(Window& top) {
    if (top.cx <= 0 || top.cy <= 0) {
        top.surface.reset();
        return;
    }
    const POINTL place = surface_place(top);
    top.surface_left = place.x;
    top.surface_top = place.y;
    top.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::min(top.cx, kMaxSurfaceSide),
                                                 std::min(top.cy, kMaxSurfaceSide)));
}

bool pm::core::surface_moves(const Window& top) {
    const POINTL place = surface_place(top);
    return place.x != top.surface_left || place.y != top.surface_top;
}

extern "C" BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy,
                                ULONG fl) {
    if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) return FALSE;
    SWP swp{fl, cy, cx, y, x, hwndInsertBehind, hwnd, 0, 0};
    if (!(fl & SWP_NOADJUST) && (fl & (SWP_MOVE | SWP_SIZE | SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE))) {
        WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, &swp, MPVOID);
    }
    fl = swp.fl;
    Notices notices;
    bool move_notify = false;
    bool activate = false;
    bool hidden_top_level = false;
    std::vector<HWND> sync;
    {
        std::lock_guard guard(wm_lock());
        Window* w = find_window(hwnd);
        if (w == nullptr || w->destroying) return FALSE;
        const bool was_showing = is_showing(*w);
        notices.before = placement_of(*w);
        Placement wanted = notices.before;
        if (fl & SWP_MOVE) {
            wanted.x = swp.x;
            wanted.y = swp.y;
        }
        if (fl & SWP_SIZE) {
            wanted.cx = swp.cx;
            wanted.cy = swp.cy;
        }
        const Placement placed = apply_min_max(*w, fl, wanted);
        set_placement(*w, placed.x, placed.y, placed.cx, placed.cy);
        if (fl & SWP_ZORDER) move_in_z_order(*w, swp.hwndInsertBehind);
        // Activating a top-level window brings it to the front.
        if ((fl & SWP_ACTIVATE) && w->parent->hwnd == HWND_DESKTOP) move_in_z_order(*w, HWND_TOP);
        const bool visible_before = (w->style & WS_VISIBLE) != 0;
        if (fl & SWP_SHOW) w->style |= WS_VISIBLE;
        if (fl & SWP_HIDE) w->style &= ~WS_VISIBLE;
        notices.after = placement_of(*w);
        notices.moved = notices.after.x != notices.before.x || notices.after.y != notices.before.y;
        notices.sized = notices.after.cx != notices.before.cx || notices.after.cy != notices.before.cy;
        notices.visible = (w->style & WS_VISIBLE) != 0;
        notices.shown_changed = visible_before != notices.visible;
        // A window larger than a surface may be gets the part that moved onto the screen.
        const bool top_level = w->parent->hwnd == HWND_DESKTOP;
        const bool new_surface = top_level && (notices.sized || (notices.moved && surface_moves(*w)));
        if (new_surface) resize_surface(*w);
        if (!is_showing(*w)) validate_tree_locked(*w);
        if (notices.moved || notices.sized || notices.shown_changed || (fl & (SWP_ZORDER | SWP_ACTIVATE))) {
            repaint_after_change(*w, notices.before, was_showing, new_surface, sync);
        }
        move_notify = (w->window_class->style & CS_MOVENOTIFY) != 0;
        activate = (fl & SWP_ACTIVATE) != 0 && top_level && notices.visible;
        hidden_top_level = top_level && notices.shown_changed && !notices.visible;
    }
    if (notices.moved && move_notify) WinSendMsg(hwnd, WM_MOVE, MPVOID, MPVOID);
    if (notices.sized) {
        WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(notices.before.cx, notices.before.cy),
                   MPFROM2SHORT(notices.after.cx, notices.after.cy));
    }
    if (notices.shown_changed) WinSendMsg(hwnd, WM_SHOW, MPFROMLONG(notices.visible ? TRUE : FALSE), MPVOID);
    paint_now(sync);
    // SWP_ACTIVATE makes a shown top-level window the active one, with the focus that goes with it.
    if (activate) input_services().activate(HWND_DESKTOP, hwnd);
    // A hidden active window hands activation on.
    if (hidden_top_level) input_services().window_hidden(hwnd);
    return TRUE;
}

extern "C" BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
    if (pswp == nullptr) return FALSE;
    std::lock_guard guard(wm_lock());
    const Window* w = find_window(hwnd);
    if (w == nullptr) return FALSE;
    ULONG fl = (w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE;
    if (w->style & WS_MINIMIZED) fl |= SWP_MINIMIZE;
    if (w->style & WS_MAXIMIZED) fl |= SWP_MAXIMIZE;
    *pswp = SWP{fl, w->cy, w->cx, w->y, w->x, w->prev != nullptr ? w->prev->hwnd : HWND_TOP, hwnd, 0, 0};
    return TRUE;
}

extern "C" BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest) {
    if (prclDest == nullptr) return FALSE;
    std::lock_guard guard(wm_lock());
    const Window* w = find_window(hwnd);
    if (w == nullptr) return FALSE;
    *prclDest = RECTL{0, 0, w->cx, w->cy};
    return TRUE;
}

extern "C" BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
    return WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

extern "C" BOOL WinIsWindowVisible(HWND hwnd) {
    std::lock_guard guard(wm_lock());
    const Window* w = find_window(hwnd);
    return w != nullptr && is_showing(*w) ? TRUE : FALSE;
}

extern "C" BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
    bool changed;
    {
        std::lock_guard guard(wm_lock());
        Window* w = find_window(hwnd);
        if (w == nullptr) return FALSE;
        const ULONG style = fEnable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
        changed = style != w->style;
        w->style = style;
    }
    if (changed) WinSendMsg(hwnd, WM_ENABLE, MPFROMLONG(fEnable ? TRUE : FALSE), MPVOID);
    return TRUE;
}

extern "C" BOOL WinIsWindowEnabled(HWND hwnd) {
    std::lock_guard guard(wm_lock());
    const Window* w = find_window(hwnd);
    return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

extern "C" BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
    if (prgptl == nullptr || cwpt < 0) return FALSE;
    std::lock_guard guard(wm_lock());
    const Window* from = find_window(hwndFrom);
    const Window* to = find_window(hwndTo);
    if (from == nullptr || to == nullptr) return FALSE;
    // Worked out wide: the windows may lie far apart, and a point mapped far out saturates.
    const WidePoint a = wide_offset_in(*from, nullptr);
    const WidePoint b = wide_offset_in(*to, nullptr);
    for (LONG i = 0; i < cwpt; ++i) {
        prgptl[i].x = saturated(prgptl[i].x + a.x - b.x);
        prgptl[i].y = saturated(prgptl[i].y + a.y - b.y);
    }
    return TRUE;
}

// The deepest visible child (of any depth with fChildren) under the point, in hwnd's
// coordinates; hwnd itself where no child is there; NULLHANDLE when the point is outside it.
extern "C" HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren) {
    if (pptl == nullptr) return NULLHANDLE;
    std::lock_guard guard(wm_lock());
    const Window* w = find_window(hwnd);
    if (w == nullptr) return NULLHANDLE;
    LONG x = pptl->x;
    LONG y = pptl->y;
    if (x < 0 || y < 0 || x >= w->cx || y >= w->cy) return NULLHANDLE;
    for (;;) {
        const Window* hit = nullptr;
        for (const Window* child = w->first_child; child != nullptr && hit == nullptr; child = child->next) {
            const bool inside =
                x >= child->x && y >= child->y && x < child->x + child->cx && y < child->y + child->cy;
            if ((child->style & WS_VISIBLE) && inside) hit = child;
        }
        if (hit == nullptr) return w->hwnd;
        x -= hit->x;
        y -= hit->y;
        w = hit;
        if (!fChildren) return w->hwnd;
    }
}

extern "C" LONG WinQuerySysValue(HWND, LONG iSysValue) {
    const Compositor& screen = Compositor::instance();
    switch (iSysValue) {
        case SV_CXSCREEN:
        case SV_CXFULLSCREEN: return screen.width();
        case SV_CYSCREEN: return screen.height();
        case SV_CYFULLSCREEN: return screen.height() - 20;
        case SV_DBLCLKTIME: return 500;
        case SV_CXDBLCLK:
        case SV_CYDBLCLK: return 4;
        case SV_CURSORRATE: return 500;
        case SV_ALARM: return TRUE;
        case SV_CXBORDER:
        case SV_CYBORDER: return 1;
        case SV_CXSIZEBORDER:
        case SV_CYSIZEBORDER: return 4;
        case SV_CXDLGFRAME:
        case SV_CYDLGFRAME: return 3;
        case SV_CYTITLEBAR:
        case SV_CYMENU: return 20;
        case SV_CXVSCROLL:
        case SV_CYHSCROLL:
        case SV_CYVSCROLLARROW:
        case SV_CXHSCROLLARROW: return 16;
        case SV_CYVSLIDER:
        case SV_CXHSLIDER: return 16;
        case SV_CXMINMAXBUTTON:
        case SV_CYMINMAXBUTTON: return 20;
        case SV_CXICON:
        case SV_CYICON:
        case SV_CXPOINTER:
        case SV_CYPOINTER: return 32;
        case SV_CXMAXTRACK:
        case SV_CYMAXTRACK: return kMaxTrackSize;
        default: return 0;
    }
}
