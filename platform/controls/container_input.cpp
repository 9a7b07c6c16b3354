// What the container does with the pointer and the keyboard.
//
// Button 1 takes the focus and, on a record, cursors and selects it: alone in single and
// extended selection, toggled in multiple selection and with Ctrl in extended selection. On the
// tree view's expand box it expands or collapses the record instead. On empty space it clears
// the selection in single selection. A double click on a record also opens it (CN_ENTER).
//
// Keys: the arrows move the cursor through the view. Along the view's run (left and right in the
// icon view's rows, up and down in the columns of the others) they step to the previous or next
// record; across it they go to the nearest record of the row above or below, or of the column
// to the left or right. Home and End go to the first and last record. In single and extended
// selection the cursor takes the selection with it; in multiple selection it moves alone. Space
// selects the cursored record (toggles it in multiple selection), Enter opens it.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "controls/container.h"

namespace pm::controls {

namespace {

POINTL point_of(MPARAM mp1) {
    return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

bool inside(const RECTL& rect, POINTL point) {
    return point.x >= rect.xLeft && point.x < rect.xRight && point.y >= rect.yBottom && point.y < rect.yTop;
}

// What lies under a point of the container.
struct Hit {
    PRECORDCORE record = nullptr;
    bool expander = false;
};

Hit hit_test(HWND hwnd, Container& cnr, POINTL point) {
    const Layout& layout = layout_of(hwnd, cnr);
    if (!inside(records_area(hwnd, cnr), point)) return {};
    for (const Cell& cell : layout.cells) {
        const CellParts parts = parts_of(hwnd, cnr, cell);
        if (inside(parts.expander, point)) return Hit{cell.record, true};
        RECTL picked = parts.text_rect;
        if (parts.icon != NULLHANDLE) {
            const LONG size = cnr.layout.mini ? kCnrMiniIconSize : kCnrIconSize;
            picked.xLeft = std::min(picked.xLeft, parts.icon_at.x);
            picked.xRight = std::max(picked.xRight, parts.icon_at.x + size);
            picked.yTop = std::max(picked.yTop, parts.icon_at.y + size);
        }
        if (inside(picked, point)) return Hit{cell.record, false};
    }
    return {};
}

void toggle_expanded(HWND hwnd, Container& cnr, PRECORDCORE record) {
    const bool expand = !is_expanded(record);
    record->flRecordAttr =
        (record->flRecordAttr & ~(CRA_EXPANDED | CRA_COLLAPSED)) | (expand ? CRA_EXPANDED : CRA_COLLAPSED);
    invalidate_layout(hwnd, cnr);
}

// Cursors the record and selects it as the style says; toggle: as Ctrl or multiple selection do.
void pick(HWND hwnd, Container& cnr, PRECORDCORE record, bool toggle, EmphasisChanges& changed) {
    set_emphasis(hwnd, cnr, record, true, CRA_CURSORED, changed);
    if (toggle) {
        set_emphasis(hwnd, cnr, record, (record->flRecordAttr & CRA_SELECTED) == 0, CRA_SELECTED, changed);
        return;
    }
    deselect_all_but(hwnd, cnr, record, changed);
    set_emphasis(hwnd, cnr, record, true, CRA_SELECTED, changed);
}

// A record cursored by the keyboard: shown, and selected unless the selection is multiple.
void move_cursor(HWND hwnd, Container& cnr, const Cell& cell, EmphasisChanges& changed) {
    if (is_multiple_selection(hwnd))
        set_emphasis(hwnd, cnr, cell.record, true, CRA_CURSORED, changed);
    else
        pick(hwnd, cnr, cell.record, false, changed);
    scroll_into_view(hwnd, cnr, cell.rect);
}

// Does the view run its records in rows (true) or in columns?
bool runs_in_rows(const Layout& layout) { return layout.view == View::kIcon; }

// The nearest cell beyond `from` across the view's run (direction -1: up or left, +1: down or
// right); -1 when there is none.
LONG across(const Layout& layout, LONG from, int direction) {
    const RECTL& here = layout.cells[static_cast<std::size_t>(from)].rect;
    const bool rows = runs_in_rows(layout);
    LONG best = -1;
    LONG best_distance = std::numeric_limits<LONG>::max(), best_offset = std::numeric_limits<LONG>::max();
    for (std::size_t i = 0; i < layout.cells.size(); ++i) {
        const RECTL& there = layout.cells[i].rect;
        // Rows go down (y falls); columns go right.
        const LONG distance = rows ? direction * ((here.yBottom + here.yTop) - (there.yBottom + there.yTop))
                                   : direction * ((there.xLeft + there.xRight) - (here.xLeft + here.xRight));
        const bool beyond = rows ? (direction > 0 ? there.yTop <= here.yBottom : there.yBottom >= here.yTop)
                                 : (direction > 0 ? there.xLeft >= here.xRight : there.xRight <= here.xLeft);
        if (!beyond || distance <= 0) continue;
        const LONG offset = rows ? std::abs((there.xLeft + there.xRight) - (here.xLeft + here.xRight))
                                 : std::abs((there.yBottom + there.yTop) - (here.yBottom + here.yTop));
        if (distance < best_distance || (distance == best_distance && offset < best_offset)) {
            best = static_cast<LONG>(i);
            best_distance = distance;
            best_offset = offset;
        }
    }
    return best;
}

// Where a movement key takes the cursor from the cell at `from` (-1: none yet); -1 for none.
LONG key_target(const Layout& layout, LONG from, USHORT virtual_key) {
    const auto last = static_cast<LONG>(layout.cells.size()) - 1;
    if (virtual_key == VK_HOME) return 0;
    if (virtual_key == VK_END) return last;
    if (from < 0) return 0;
    const bool rows = runs_in_rows(layout);
    const USHORT back = rows ? VK_LEFT : VK_UP, forward = rows ? VK_RIGHT : VK_DOWN;
    const USHORT before = rows ? VK_UP : VK_LEFT;
    if (virtual_key == back) return std::max<LONG>(from - 1, 0);
    if (virtual_key == forward) return std::min(from + 1, last);
    const LONG target = across(layout, from, virtual_key == before ? -1 : 1);
    return target >= 0 ? target : from;
}

bool is_movement_key(USHORT virtual_key) {
    switch (virtual_key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END: return true;
        default: return false;
    }
}

MRESULT on_key(HWND hwnd, Container& cnr, USHORT virtual_key) {
    const Layout& layout = layout_of(hwnd, cnr);
    if (virtual_key == VK_ENTER || virtual_key == VK_NEWLINE) {
        if (cnr.cursor != nullptr) notify_enter(hwnd, cnr, cnr.cursor, true);
        return MRFROMLONG(TRUE);
    }
    EmphasisChanges changed;
    if (virtual_key == VK_SPACE) {
        if (cnr.cursor == nullptr) return MRFROMLONG(TRUE);
        pick(hwnd, cnr, cnr.cursor, is_multiple_selection(hwnd), changed);
    } else if (!layout.cells.empty()) {
        const LONG target = key_target(layout, cell_index(layout, cnr.cursor), virtual_key);
        move_cursor(hwnd, cnr, layout.cells[static_cast<std::size_t>(target)], changed);
    }
    notify_emphasis(hwnd, cnr, changed);
    return MRFROMLONG(TRUE);
}

}  // namespace

MRESULT on_button_down(HWND hwnd, Container& cnr, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
    WinDefWindowProc(hwnd, msg, mp1, mp2);  // activates the window the container lies in
    if (WinQueryFocus(HWND_DESKTOP) != hwnd) WinSetFocus(HWND_DESKTOP, hwnd);
    if (WinQueryWindowPtr(hwnd, 0) != &cnr) return MRFROMLONG(TRUE);  // gone while taking the focus
    const Hit hit = hit_test(hwnd, cnr, point_of(mp1));
    if (hit.expander) {
        toggle_expanded(hwnd, cnr, hit.record);
        return MRFROMLONG(TRUE);
    }
    EmphasisChanges changed;
    if (hit.record == nullptr) {
        if (is_single_selection(hwnd)) deselect_all_but(hwnd, cnr, nullptr, changed);
        notify_emphasis(hwnd, cnr, changed);
        return MRFROMLONG(TRUE);
    }
    const bool ctrl = (SHORT2FROMMP(mp2) & KC_CTRL) != 0;
    pick(hwnd, cnr, hit.record, is_multiple_selection(hwnd) || (ctrl && !is_single_selection(hwnd)), changed);
    if (!notify_emphasis(hwnd, cnr, changed)) return MRFROMLONG(TRUE);
    if (msg == WM_BUTTON1DBLCLK && cnr.records.contains(hit.record))
        notify_enter(hwnd, cnr, hit.record, false);
    return MRFROMLONG(TRUE);
}

MRESULT on_char(HWND hwnd, Container& cnr, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT virtual_key = (flags & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(mp2) : 0;
    const bool plain = (flags & (KC_CTRL | KC_ALT)) == 0;
    const bool own_key = plain && (is_movement_key(virtual_key) || virtual_key == VK_SPACE ||
                                   virtual_key == VK_ENTER || virtual_key == VK_NEWLINE);
    if (!WinIsWindowEnabled(hwnd) || !own_key) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if ((flags & KC_KEYUP) != 0) return MRFROMLONG(TRUE);
    return on_key(hwnd, cnr, virtual_key);
}

}  // namespace pm::controls
