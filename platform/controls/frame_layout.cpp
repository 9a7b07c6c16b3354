// Where a frame's controls go: the border, the title row (system menu, title bar, min/max
// buttons), the menu, the scroll bars and the client; and the WM_QUERYFRAMECTLCOUNT /
// WM_FORMATFRAME pair through which the frame lays them out, so that a subclass can take part.
#include <algorithm>
#include <array>

#include "controls/frame.h"

namespace pm::controls {

namespace {

// Divides a frame's inside among its controls and moves them there. parts_of reads the window into
// a FrameParts, layout_frame turns that into rectangles without touching a window, and
// format_frame writes them as SWP entries. update_frame drives this by messages: it asks for the
// count first, makes room for that many entries, has them filled in and then applies them. The ids
// below fix the order of those entries.
constexpr std::array<USHORT, 7> kFrameIds{FID_SYSMENU,    FID_TITLEBAR,   FID_MINMAX, FID_MENU,
                                          FID_VERTSCROLL, FID_HORZSCROLL, FID_CLIENT};

LONG sys_value(LONG id) { return WinQuerySysValue(HWND_DESKTOP, id); }

// An inverted rectangle collapses to an empty one at its left and bottom: left 10 and right 5 give
// 10 to 10, so no size goes negative.
RECTL rect(LONG left, LONG bottom, LONG right, LONG top) {
    return RECTL{left, bottom, std::max(left, right), std::max(bottom, top)};
}

// Counts the same two style bits as buttons_of in frame_buttons.cpp, so the width reserved here
// divides evenly among the buttons drawn.
int button_count(ULONG style) {
    return ((style & FCF_MINBUTTON) != 0 ? 1 : 0) + ((style & FCF_MAXBUTTON) != 0 ? 1 : 0);
}

bool has_child(HWND frame, USHORT id) { return WinWindowFromID(frame, id) != NULLHANDLE; }

}  // namespace

// The first style that matches wins, so a sizing border takes precedence over the others. The
// horizontal width serves all four sides.
LONG border_width(ULONG style) {
    if (style & FS_SIZEBORDER) return sys_value(SV_CXSIZEBORDER);
    if (style & FS_DLGBORDER) return sys_value(SV_CXDLGFRAME);
    if (style & FS_BORDER) return sys_value(SV_CXBORDER);
    return 0;
}

FrameLayout layout_frame(const FrameParts& parts) {
    FrameLayout out;
    const LONG b = parts.border;
    // In a frame smaller than its borders the inside becomes empty, not inverted: cx 6 with border
    // 4 gives left 4 and right 4.
    LONG left = b, bottom = b, right = std::max(b, parts.cx - b), top = std::max(b, parts.cy - b);

    if (parts.sys_menu || parts.title_bar || parts.min_max_buttons > 0) {
        const LONG row = sys_value(SV_CYTITLEBAR);
        const LONG row_bottom = std::max(bottom, top - row);
        LONG title_left = left, title_right = right;
        if (parts.sys_menu) {
            // The system menu is as wide as the row is high. With border 4, row 20 and a frame 200
            // by 100, it spans 4 to 24 across and 76 to 96 up.
            out.sys_menu = rect(left, row_bottom, std::min(right, left + row), top);
            title_left = out.sys_menu.xRight;
        }
        if (parts.min_max_buttons > 0) {
            const LONG width = parts.min_max_buttons * sys_value(SV_CXMINMAXBUTTON);
            // When space is short the buttons give way to the system menu, and the title bar gets
            // what is left between them, perhaps nothing.
            out.min_max = rect(std::max(title_left, right - width), row_bottom, right, top);
            title_right = out.min_max.xLeft;
        }
        if (parts.title_bar) out.title_bar = rect(title_left, row_bottom, title_right, top);
        top = row_bottom;
    }
    if (parts.menu) {
        const LONG menu_bottom = std::max(bottom, top - sys_value(SV_CYMENU));
        out.menu = rect(left, menu_bottom, right, top);
        top = menu_bottom;
    }
    const LONG vert_width = parts.vert_scroll ? std::min(right - left, sys_value(SV_CXVSCROLL)) : 0;
    const LONG horz_height = parts.horz_scroll ? std::min(top - bottom, sys_value(SV_CYHSCROLL)) : 0;
    // The vertical bar stops above the horizontal one, which stops short of it in turn, so with
    // both present the bottom right corner belongs to no control.
    if (parts.vert_scroll) out.vert_scroll = rect(right - vert_width, bottom + horz_height, right, top);
    if (parts.horz_scroll) out.horz_scroll = rect(left, bottom, right - vert_width, bottom + horz_height);
    right -= vert_width;
    bottom += horz_height;
    if (parts.client) out.client = rect(left, bottom, right, top);
    return out;
}

FrameParts parts_of(HWND frame) {
    FrameParts parts;
    RECTL size{};
    WinQueryWindowRect(frame, &size);
    // A window's own rectangle starts at 0, 0, so its right and top are the width and height.
    parts.cx = size.xRight;
    parts.cy = size.yTop;
    parts.border = border_width(WinQueryWindowULong(frame, QWL_STYLE));
    parts.sys_menu = has_child(frame, FID_SYSMENU);
    parts.title_bar = has_child(frame, FID_TITLEBAR);
    parts.menu = has_child(frame, FID_MENU);
    parts.vert_scroll = has_child(frame, FID_VERTSCROLL);
    parts.horz_scroll = has_child(frame, FID_HORZSCROLL);
    parts.client = has_child(frame, FID_CLIENT);
    if (const HWND min_max = WinWindowFromID(frame, FID_MINMAX)) {
        parts.min_max_buttons = button_count(WinQueryWindowULong(min_max, QWL_STYLE));
    }
    return parts;
}

std::vector<HWND> frame_controls(HWND frame) {
    std::vector<HWND> controls;
    for (const USHORT id : kFrameIds) {
        if (const HWND hwnd = WinWindowFromID(frame, id)) controls.push_back(hwnd);
    }
    return controls;
}

MRESULT query_frame_ctl_count(HWND frame) {
    return MRFROMSHORT(static_cast<SHORT>(frame_controls(frame).size()));
}

// The caller's array needs room for every control present, as query_frame_ctl_count reports it;
// nothing here checks that. The count is returned even when swps is null.
MRESULT format_frame(HWND frame, PSWP swps, PRECTL client_rect) {
    const FrameLayout layout = layout_frame(parts_of(frame));
    if (client_rect != nullptr) *client_rect = layout.client;
    const auto place_of = [&layout](USHORT id) -> const RECTL& {
        switch (id) {
            case FID_SYSMENU: return layout.sys_menu;
            case FID_TITLEBAR: return layout.title_bar;
            case FID_MINMAX: return layout.min_max;
            case FID_MENU: return layout.menu;
            case FID_VERTSCROLL: return layout.vert_scroll;
            case FID_HORZSCROLL: return layout.horz_scroll;
            default: return layout.client;
        }
    };
    SHORT count = 0;
    for (const HWND hwnd : frame_controls(frame)) {
        const RECTL& r = place_of(WinQueryWindowUShort(hwnd, QWS_ID));
        if (swps != nullptr) {
            // SWP is filled by position: height comes before width, and y before x.
            swps[count] = SWP{SWP_MOVE | SWP_SIZE,
                              r.yTop - r.yBottom,
                              r.xRight - r.xLeft,
                              r.yBottom,
                              r.xLeft,
                              NULLHANDLE,
                              hwnd,
                              0,
                              0};
        }
        ++count;
    }
    return MRFROMSHORT(count);
}

void update_frame(HWND frame) {
    // Sent as messages, not called directly, so a subclass can raise the count and append its own
    // entries.
    const SHORT room = SHORT1FROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, MPVOID, MPVOID));
    if (room <= 0) return;
    std::vector<SWP> swps(static_cast<std::size_t>(room));
    RECTL client{};
    const SHORT count = SHORT1FROMMR(WinSendMsg(frame, WM_FORMATFRAME, swps.data(), &client));
    // Stops at the smaller number, so a reply larger than the room made is not read past the end,
    // and entries left unfilled are not applied.
    for (SHORT i = 0; i < std::min(count, room); ++i) {
        const SWP& swp = swps[static_cast<std::size_t>(i)];
        WinSetWindowPos(swp.hwnd, swp.hwndInsertBehind, swp.x, swp.y, swp.cx, swp.cy, swp.fl);
    }
}

}  // namespace pm::controls
