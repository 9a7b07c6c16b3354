// A window's place and size, as the run-time's window-construction tests compare them.
#pragma once

#include <ostream>

#include "pm/pm.h"
#include "window/zeq_runtime.h"

namespace runtime_test {

struct Rect {
    LONG x, y, cx, cy;
    bool operator==(const Rect&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.cx << ", " << r.cy << ")";
}

inline Rect RectOf(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return {swp.x, swp.y, swp.cx, swp.cy};
}

// A template's dialog units in pixels.
inline Rect Converted(SHORT x, SHORT y, SHORT cx, SHORT cy) {
    return {ZeqDlgUnitsToPixelsX(x), ZeqDlgUnitsToPixelsY(y), ZeqDlgUnitsToPixelsX(cx),
            ZeqDlgUnitsToPixelsY(cy)};
}

}  // namespace runtime_test
