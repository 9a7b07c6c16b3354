// Invalidation and WM_PAINT.
//
// Each window keeps the pixels that wait for painting (its invalid region, in window
// coordinates). Only windows that are showing (they and all their ancestors have WS_VISIBLE)
// hold invalid pixels: hiding a window validates its tree, showing it invalidates it. A thread
// lists its invalid windows, so the message loop finds the next WM_PAINT without walking the
// tree; parents come before their children. Windows with WS_SYNCPAINT (or of a CS_SYNCPAINT
// class) are painted before the call that invalidated them returns, when that call runs on
// their own thread.
//
// Every top-level window (a child of the desktop) has a backing surface its whole tree draws
// into; the compositor lays them over the desktop in z-order, so uncovering a window needs no
// repaint. Children clip to their ancestors, to the siblings above them when they have
// WS_CLIPSIBLINGS, and to their own children when they have WS_CLIPCHILDREN; a window with
// WS_PARENTCLIP may draw wherever its parent may.
#pragma once

#include <cstdint>
#include <vector>

#include "core/message_filter.h"
#include "core/region.h"
#include "core/window.h"

namespace pm::core {

struct ThreadState;

// The following need the window-manager lock.

// Does the window and every ancestor have WS_VISIBLE, up to the desktop?
bool is_showing(const Window& window);
// The child of the desktop that window lies in (window itself if it is one), or nullptr.
Window* top_level_of(Window& window);
// Where window's origin lies in ancestor's coordinates (the desktop's for nullptr), summed wide:
// windows placed far out, one in another, can add up past a LONG.
struct WidePoint {
    std::int64_t x, y;
};
WidePoint wide_offset_in(const Window& window, const Window* ancestor);
// The same within the range of positions (core/coordinates.h): a window further out than that
// lies wholly outside any top-level window, as it does at the bound.
POINTL offset_in(const Window& window, const Window* ancestor);
// The part of the window its drawing may touch, in window coordinates.
Region visible_region(const Window& window);
// Adds pixels (window coordinates) to what waits for painting; also to the children when asked
// or when the window does not clip them. Sync-paint windows of the calling thread are noted.
void invalidate_locked(Window& window, const Region& pixels, bool include_children, std::vector<HWND>& sync);
// Takes pixels off what waits for painting, and off the children's when asked.
void validate_locked(Window& window, const Region& pixels, bool include_children);
// Forgets everything waiting for painting in the window's tree (it is hidden or going away).
void validate_tree_locked(Window& window);

// The WM_PAINT the thread has due for a window the filter takes, if any. Lock held.
bool find_paint_message_locked(ThreadState& thread, const MessageFilter& filter, QMSG& message);

// Paints the noted sync-paint windows now. Without the lock.
void paint_now(const std::vector<HWND>& windows);
// The WM_PAINT the thread has due for a window the filter takes, if any. Takes the lock.
bool find_paint_message(ThreadState& thread, const MessageFilter& filter, QMSG& message);

}  // namespace pm::core
