// Where the value set's items lie. The window inside its border is cut into one cell per item,
// rows by columns, with the VMA_ITEMSPACING gap between neighbouring cells; each item is its cell
// less kSelectionRoom on every side, where the selection frame goes. Without VMA_ITEMSIZE the
// cells share the area evenly (the pixels that do not divide go to cells spread across it); with
// it every item has that size and the grid starts at the area's top-left corner. VS_RIGHTTOLEFT
// puts column 1 at the right.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "controls/value_set.h"

namespace pm::controls {

namespace {

constexpr std::int64_t kFar = 1 << 30;  // beyond any window, and room to add a frame to
LONG far(std::int64_t coordinate) { return static_cast<LONG>(std::clamp(coordinate, -kFar, kFar)); }

// The cells along one direction: `count` of them from `start`, over `length` pixels, `gap`
// apart; `fixed`, when not 0, is the size of each.
struct Axis {
    LONG start;
    LONG length;
    LONG count;
    LONG gap;
    LONG fixed;

    // The cell at position i (0 is the first from `start`), as [low, high). Worked out in 64 bits:
    // 65535 cells of 32767 pixels and as much spacing lie far beyond a LONG, and are kept there.
    std::pair<LONG, LONG> span(LONG i) const {
        if (fixed > 0) {
            const std::int64_t low = start + std::int64_t{i} * (fixed + gap);
            return {far(low), far(low + fixed)};
        }
        const std::int64_t pitch_total =
            std::int64_t{length} + gap;  // as if a gap followed the last cell too
        return {far(start + i * pitch_total / count), far(start + (i + 1) * pitch_total / count - gap)};
    }
    // The position whose cell holds the coordinate, or -1.
    LONG position_of(LONG coordinate) const {
        for (LONG i = 0; i < count; ++i) {
            const auto [low, high] = span(i);
            if (coordinate < low) return -1;
            if (coordinate < high) return i;
        }
        return -1;
    }
};

bool right_to_left(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & VS_RIGHTTOLEFT) != 0; }

Axis columns_axis(HWND hwnd, const ValueSet& set) {
    const RECTL area = cells_area(hwnd);
    const LONG fixed = set.item_size.cx > 0 ? set.item_size.cx + 2 * kSelectionRoom : 0;
    return Axis{area.xLeft, area.xRight - area.xLeft, set.items.columns(), set.spacing.cx, fixed};
}

// Rows run downwards from the top, so this axis counts from the area's top edge, downwards.
Axis rows_axis(HWND hwnd, const ValueSet& set) {
    const RECTL area = cells_area(hwnd);
    const LONG fixed = set.item_size.cy > 0 ? set.item_size.cy + 2 * kSelectionRoom : 0;
    return Axis{0, area.yTop - area.yBottom, set.items.rows(), set.spacing.cy, fixed};
}

LONG column_position(HWND hwnd, const ValueSet& set, USHORT column) {
    return right_to_left(hwnd) ? set.items.columns() - column : column - 1;
}

}  // namespace

RECTL cells_area(HWND hwnd) {
    RECTL rect{};
    WinQueryWindowRect(hwnd, &rect);
    const LONG border = (WinQueryWindowULong(hwnd, QWL_STYLE) & VS_BORDER) != 0 ? kValueSetBorder : 0;
    const LONG left = rect.xLeft + border, bottom = rect.yBottom + border;
    return RECTL{left, bottom, std::max(rect.xRight - border, left), std::max(rect.yTop - border, bottom)};
}

RECTL item_rect(HWND hwnd, const ValueSet& set, Item item) {
    const RECTL area = cells_area(hwnd);
    const auto [left, right] = columns_axis(hwnd, set).span(column_position(hwnd, set, item.column));
    const auto [down_from_top, down_to_bottom] = rows_axis(hwnd, set).span(item.row - 1);
    const RECTL cell{left, area.yTop - down_to_bottom, right, area.yTop - down_from_top};
    const LONG x_room = std::min(kSelectionRoom, (cell.xRight - cell.xLeft) / 2);
    const LONG y_room = std::min(kSelectionRoom, (cell.yTop - cell.yBottom) / 2);
    return RECTL{cell.xLeft + x_room, cell.yBottom + y_room, cell.xRight - x_room, cell.yTop - y_room};
}

Item item_at(HWND hwnd, const ValueSet& set, POINTL point) {
    const RECTL area = cells_area(hwnd);
    if (point.x < area.xLeft || point.x >= area.xRight || point.y < area.yBottom || point.y >= area.yTop) {
        return kNoItem;
    }
    const LONG column_at = columns_axis(hwnd, set).position_of(point.x);
    const LONG row_at = rows_axis(hwnd, set).position_of(area.yTop - 1 - point.y);
    if (column_at < 0 || row_at < 0) return kNoItem;
    const LONG column = right_to_left(hwnd) ? set.items.columns() - column_at : column_at + 1;
    return Item{static_cast<USHORT>(row_at + 1), static_cast<USHORT>(column)};
}

SIZEL current_item_size(HWND hwnd, const ValueSet& set) {
    const RECTL rect = item_rect(hwnd, set, Item{1, 1});
    return SIZEL{rect.xRight - rect.xLeft, rect.yTop - rect.yBottom};
}

}  // namespace pm::controls
