// Moving and sizing a frame: by the pointer (a drag with button 1 on the title bar or on the
// sizing border; the frame captures the pointer until the button goes up) and by the keyboard
// (SC_MOVE, SC_SIZE: the frame takes the focus until Enter or Esc). A moved frame follows at
// once, through WinSetWindowPos. A sized one is shown as an outline until the track ends, then
// takes its new size in one step, so its client hears of one change, not of each pointer move:
// a client that scales its controls from their current places would gather a rounding error at
// every step. Nothing here waits, so the thread's message loop keeps running.
//
// Pointer tracking reads the pointer's desktop position when each message was made, not the
// message's coordinates: those are in the frame's coordinates of when the move happened, and the
// frame has moved since; nor where the pointer is now, which later input may have changed.
#include <algorithm>

#include "controls/frame.h"

namespace pm::controls {

namespace {

constexpr LONG kKeyStep = 8;  // pixels an arrow moves the frame or an edge
constexpr PCSZ kOutlineClass = "PM.TrackOutline";
constexpr LONG kOutlineWidth = 3;  // pixels across each side of the sizing outline

LONG sys_value(LONG id) { return WinQuerySysValue(HWND_DESKTOP, id); }

// Where the pointer was when the message being handled was made: the pointer may have moved on
// by the time the frame sees a press or a release.
POINTL pointer_position(HWND frame) {
    POINTL point{0, 0};
    WinQueryMsgPos(WinQueryAnchorBlock(frame), &point);
    return point;
}

// The smallest frame sizing leaves: the border, the title row's boxes and a little of the rest.
LONG min_width(HWND frame) {
    return 2 * border_width(WinQueryWindowULong(frame, QWL_STYLE)) + 3 * sys_value(SV_CXMINMAXBUTTON) + 8;
}
LONG min_height(HWND frame) {
    return 2 * border_width(WinQueryWindowULong(frame, QWL_STYLE)) + sys_value(SV_CYTITLEBAR) + 8;
}

bool minimized_or_maximized(HWND frame) {
    return (WinQueryWindowULong(frame, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED)) != 0;
}

// A side of the sizing outline: a thin window filled in the frame colour.
MRESULT outline_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    RECTL rect{};
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rect);
    WinFillRect(hps, &rect, SYSCLR_WINDOWFRAME);
    WinEndPaint(hps);
    return nullptr;
}

// Where the start place moved by (dx, dy) puts the frame, for the tracked edges.
SWP place_of(HWND frame, const Track& track, LONG dx, LONG dy) {
    SWP place = track.start;
    if (track.edges == TF_MOVE) {
        place.x += dx;
        place.y += dy;
        return place;
    }
    // Between the smallest frame sizing leaves and the largest the platform keeps, or the frame's
    // own size where that lies outside them.
    const LONG wmin = std::min(min_width(frame), track.start.cx);
    const LONG hmin = std::min(min_height(frame), track.start.cy);
    const LONG wmax = std::max(sys_value(SV_CXMAXTRACK), track.start.cx);
    const LONG hmax = std::max(sys_value(SV_CYMAXTRACK), track.start.cy);
    if (track.edges & TF_LEFT) {
        const LONG moved = std::clamp(dx, track.start.cx - wmax, track.start.cx - wmin);
        place.x += moved;
        place.cx -= moved;
    }
    if (track.edges & TF_RIGHT) place.cx = std::clamp(place.cx + dx, wmin, wmax);
    if (track.edges & TF_BOTTOM) {
        const LONG moved = std::clamp(dy, track.start.cy - hmax, track.start.cy - hmin);
        place.y += moved;
        place.cy -= moved;
    }
    if (track.edges & TF_TOP) place.cy = std::clamp(place.cy + dy, hmin, hmax);
    return place;
}

// Shows the outline of place, over every window, making its four sides the first time.
void show_outline(HWND frame, Track& track, const SWP& place) {
    track.target = place;
    const LONG w = kOutlineWidth;
    const LONG inner = std::max<LONG>(0, place.cy - 2 * w);
    struct Side {
        LONG x, y, cx, cy;
    };
    const Side sides[4] = {
        {place.x, place.y, place.cx, w},
        {place.x, place.y + place.cy - w, place.cx, w},
        {place.x, place.y + w, w, inner},
        {place.x + place.cx - w, place.y + w, w, inner},
    };
    for (int i = 0; i < 4; ++i) {
        if (track.outline[i] == NULLHANDLE) {
            track.outline[i] = WinCreateWindow(HWND_DESKTOP, kOutlineClass, "", 0, 0, 0, 0, 0, frame,
                                               HWND_TOP, 0, nullptr, nullptr);
        }
        WinSetWindowPos(track.outline[i], HWND_TOP, sides[i].x, sides[i].y, sides[i].cx, sides[i].cy,
                        SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    }
}

// Moves the frame, or shows where sizing puts it.
void apply(HWND frame, Track& track, LONG dx, LONG dy) {
    const SWP place = place_of(frame, track, dx, dy);
    if (track.edges == TF_MOVE) {
        WinSetWindowPos(frame, NULLHANDLE, place.x, place.y, place.cx, place.cy, SWP_MOVE | SWP_SIZE);
    } else {
        show_outline(frame, track, place);
    }
}

// Ends the track: the outline goes and, when the size is taken (not cancelled), the frame takes
// the place it showed.
void finish(HWND frame, Track& track, bool take_size) {
    bool shown = false;
    for (HWND& side : track.outline) {
        shown = shown || side != NULLHANDLE;
        if (side != NULLHANDLE) WinDestroyWindow(side);
        side = NULLHANDLE;
    }
    if (shown && take_size) {
        const SWP& place = track.target;
        WinSetWindowPos(frame, NULLHANDLE, place.x, place.y, place.cx, place.cy, SWP_MOVE | SWP_SIZE);
    }
}

void end_track(HWND frame, Frame& state, bool take_size = true) {
    Track track = state.track;
    state.track = Track{};
    finish(frame, track, take_size);
    if (track.keyboard) {
        const HWND back = track.focus_before;
        WinSetFocus(HWND_DESKTOP, back != NULLHANDLE && WinIsWindow(NULLHANDLE, back) ? back : frame);
    } else if (WinQueryCapture(HWND_DESKTOP) == frame) {
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    }
}

bool start(HWND frame, Frame& state, ULONG edges, bool keyboard) {
    if (state.track.active) return false;
    const bool moving = edges == TF_MOVE;
    const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    if (moving ? (style & WS_MAXIMIZED) != 0
               : ((style & FS_SIZEBORDER) == 0 || minimized_or_maximized(frame))) {
        return false;
    }
    Track track;
    track.active = true;
    track.keyboard = keyboard;
    track.edges = edges;
    track.start_pointer = pointer_position(frame);
    WinQueryWindowPos(frame, &track.start);
    track.focus_before = WinQueryFocus(HWND_DESKTOP);
    state.track = track;
    if (keyboard) {
        WinSetFocus(HWND_DESKTOP, frame);
    } else {
        WinSetCapture(HWND_DESKTOP, frame);
    }
    return true;
}

// The edge the first arrow of a keyboard size picks.
ULONG edge_of_arrow(USHORT vk) {
    switch (vk) {
        case VK_LEFT: return TF_LEFT;
        case VK_RIGHT: return TF_RIGHT;
        case VK_UP: return TF_TOP;
        case VK_DOWN: return TF_BOTTOM;
        default: return 0;
    }
}

}  // namespace

void cancel_track(HWND frame, Frame& state) {
    finish(frame, state.track, false);
    if (!state.track.keyboard && WinQueryCapture(HWND_DESKTOP) == frame)
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    state.track = Track{};
}

void register_track_outline(HAB hab) { WinRegisterClass(hab, kOutlineClass, outline_proc, 0, 0); }

bool begin_track(HWND frame, Frame& state, ULONG edges) { return start(frame, state, edges, false); }

bool begin_keyboard_track(HWND frame, Frame& state, ULONG edges) { return start(frame, state, edges, true); }

bool track_pointer_moved(HWND frame, Frame& state) {
    if (!state.track.active || state.track.keyboard) return false;
    const POINTL now = pointer_position(frame);
    apply(frame, state.track, now.x - state.track.start_pointer.x, now.y - state.track.start_pointer.y);
    WinSetPointer(HWND_DESKTOP, state.track.edges == TF_MOVE
                                    ? WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE)
                                    : sizing_pointer(state.track.edges));
    return true;
}

bool track_button_up(HWND frame, Frame& state) {
    if (!state.track.active || state.track.keyboard) return false;
    track_pointer_moved(frame, state);
    end_track(frame, state);
    return true;
}

bool track_key(HWND frame, Frame& state, MPARAM mp1, MPARAM mp2) {
    if (!state.track.active || !state.track.keyboard) return false;
    const USHORT flags = SHORT1FROMMP(mp1);
    if ((flags & KC_KEYUP) != 0 || (flags & KC_VIRTUALKEY) == 0) return true;
    const USHORT vk = SHORT2FROMMP(mp2);
    Track& track = state.track;
    switch (vk) {
        case VK_ENTER:
        case VK_NEWLINE: end_track(frame, state); return true;
        case VK_ESC:
            WinSetWindowPos(frame, NULLHANDLE, track.start.x, track.start.y, track.start.cx, track.start.cy,
                            SWP_MOVE | SWP_SIZE);
            end_track(frame, state, false);
            return true;
        default: break;
    }
    const ULONG edge = edge_of_arrow(vk);
    if (edge == 0) return true;
    if (track.edges == 0) {
        track.edges = edge;  // the first arrow of a size only picks the edge
        return true;
    }
    if (edge & (TF_LEFT | TF_RIGHT)) track.offset.x += edge == TF_LEFT ? -kKeyStep : kKeyStep;
    if (edge & (TF_TOP | TF_BOTTOM)) track.offset.y += edge == TF_BOTTOM ? -kKeyStep : kKeyStep;
    apply(frame, track, track.offset.x, track.offset.y);
    return true;
}

ULONG sizing_edges_at(HWND frame, POINTL point) {
    const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    if ((style & FS_SIZEBORDER) == 0 || (style & (WS_MINIMIZED | WS_MAXIMIZED)) != 0) return 0;
    RECTL size{};
    WinQueryWindowRect(frame, &size);
    const LONG border = border_width(style);
    const LONG corner = border + sys_value(SV_CYTITLEBAR);
    const bool near_left = point.x < corner, near_right = point.x >= size.xRight - corner;
    const bool near_bottom = point.y < corner, near_top = point.y >= size.yTop - corner;
    ULONG edges = 0;
    if (point.x < border) edges |= TF_LEFT | (near_bottom ? TF_BOTTOM : 0) | (near_top ? TF_TOP : 0);
    if (point.x >= size.xRight - border)
        edges |= TF_RIGHT | (near_bottom ? TF_BOTTOM : 0) | (near_top ? TF_TOP : 0);
    if (point.y < border) edges |= TF_BOTTOM | (near_left ? TF_LEFT : 0) | (near_right ? TF_RIGHT : 0);
    if (point.y >= size.yTop - border)
        edges |= TF_TOP | (near_left ? TF_LEFT : 0) | (near_right ? TF_RIGHT : 0);
    return edges;
}

HPOINTER sizing_pointer(ULONG edges) {
    const bool horizontal = (edges & (TF_LEFT | TF_RIGHT)) != 0,
               vertical = (edges & (TF_TOP | TF_BOTTOM)) != 0;
    LONG shape = SPTR_SIZEWE;
    if (horizontal && vertical) {
        const bool nw_se = ((edges & TF_LEFT) != 0) == ((edges & TF_TOP) != 0);
        shape = nw_se ? SPTR_SIZENWSE : SPTR_SIZENESW;
    } else if (vertical) {
        shape = SPTR_SIZENS;
    }
    return WinQuerySysPointer(HWND_DESKTOP, shape, FALSE);
}

}  // namespace pm::controls
