// Reading the composed screen in tests of drawn controls: single pixels, the box that pixels of
// some colour fill, and a plain top-level "canvas" window of a known colour to put controls on.
#pragma once

#include <cairo.h>
#include <pm/pm.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>

#include "core/compositor.h"
#include "input/input.h"

namespace test_support {

// The colour the canvas is filled with: RGB (above 15, so never taken for an index), unlike any
// colour of the system colour table that controls draw with.
constexpr LONG kCanvasRgb = 0x90B0D0;
constexpr PCSZ kCanvasClass = "Test.Canvas";

inline MRESULT canvas_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    RECTL all{};
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, kCanvasRgb);
    WinEndPaint(hps);
    return nullptr;
}

inline bool register_canvas(HAB hab) { return WinRegisterClass(hab, kCanvasClass, canvas_proc, 0, 0); }

// Dispatches every message due (paints included); false when the queue never empties.
inline bool pump_all(HAB hab) {
    QMSG qmsg{};
    for (int i = 0; i < 10'000; ++i) {
        if (!WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) return true;
        WinDispatchMsg(hab, &qmsg);
    }
    return false;
}

// Moves the pointer (drawn over everything) into the desktop's far corner, out of the way.
inline void park_pointer() { pm::input::pointer_moved(POINTL{1023, 767}); }

// The composed screen's pixel at a desktop point (origin lower-left), 0xRRGGBB.
inline std::uint32_t screen_pixel(LONG x, LONG y) {
    pm::core::Compositor& compositor = pm::core::Compositor::instance();
    compositor.flush();
    cairo_surface_t* screen = compositor.screen();
    cairo_surface_flush(screen);
    const unsigned char* row =
        cairo_image_surface_get_data(screen) +
        static_cast<std::ptrdiff_t>(compositor.height() - 1 - y) * cairo_image_surface_get_stride(screen);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

// The desktop rectangle of a window.
inline RECTL desktop_rect(HWND hwnd) {
    RECTL rect{};
    WinQueryWindowRect(hwnd, &rect);
    WinMapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINTL*>(&rect), 2);
    return rect;
}

// The smallest box, in desktop coordinates [x0, x1) x [y0, y1), holding every pixel of area
// that wanted accepts; empty when none does.
struct Box {
    LONG x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    LONG mid_x2() const { return x0 + x1; }  // twice the middle, to stay in integers
    LONG mid_y2() const { return y0 + y1; }
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.x0 << ", " << b.x1 << ") x [" << b.y0 << ", " << b.y1 << ")";
}

inline Box pixels_box(const RECTL& area, const std::function<bool(std::uint32_t)>& wanted) {
    Box box{area.xRight, area.yTop, area.xLeft, area.yBottom};
    screen_pixel(area.xLeft, area.yBottom);  // composes once
    for (LONG y = area.yBottom; y < area.yTop; ++y) {
        for (LONG x = area.xLeft; x < area.xRight; ++x) {
            cairo_surface_t* screen = pm::core::Compositor::instance().screen();
            const unsigned char* row =
                cairo_image_surface_get_data(screen) +
                static_cast<std::ptrdiff_t>(pm::core::Compositor::instance().height() - 1 - y) *
                    cairo_image_surface_get_stride(screen);
            if (!wanted(reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu)) continue;
            box = Box{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
                      std::max(box.y1, y + 1)};
        }
    }
    return box.empty() ? Box{} : box;
}

}  // namespace test_support
