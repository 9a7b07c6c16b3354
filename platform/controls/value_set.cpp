// The value set control (WC_VALUESET): what a value set does with its items, the pointer and the
// keyboard, and what it tells its owner. The item grid is in value_set_items.cpp, where items lie
// in value_set_layout.cpp, drawing in value_set_paint.cpp.
//
// One item at most is selected, none at first. Button 1 selects the item under the pointer, a
// double click chooses it; the arrows move the selection to the nearest selectable item that way
// and stop at the edges, Home and End go to the first and last selectable item of the row, Enter
// and Space choose the selected item. Disabled items are skipped and cannot be selected.
//
// Notifications go to the owner by WM_CONTROL, mp2 the item they are about, and are always the
// last thing a handler does: the owner may destroy the value set while it handles one.
#include "controls/value_set.h"

#include <algorithm>
#include <memory>

#include "controls/control_data.h"
#include "controls/controls.h"

namespace pm::controls {

namespace {

// What an item shows before VM_SETITEMATTR says otherwise: what the style names.
ULONG default_attributes(ULONG style) {
    ULONG attributes = style & (VS_BITMAP | VS_ICON | VS_TEXT | VS_RGB | VS_COLORINDEX);  // the same bits
    if ((style & VS_OWNERDRAW) != 0) attributes |= VIA_OWNERDRAW;
    return attributes;
}

ValueSet* value_set_of(HWND hwnd) { return static_cast<ValueSet*>(WinQueryWindowPtr(hwnd, 0)); }
bool is_disabled(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_DISABLED) != 0; }

Item item_of(MPARAM mp1) { return Item{SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)}; }
POINTL point_of(MPARAM mp1) {
    return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

void repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

void notify(HWND hwnd, USHORT code, Item item) {
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    if (owner != NULLHANDLE) {
        WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), MPFROM2SHORT(item.row, item.column));
    }
}

// Selects a selectable item and tells the owner when the selection moved; false for an item that
// cannot be selected.
bool select(HWND hwnd, ValueSet& set, Item item) {
    if (!set.items.selectable(item)) return false;
    if (set.selected == item) return true;
    set.selected = item;
    repaint(hwnd);
    notify(hwnd, VN_SELECT, item);
    return true;
}

// The item rows and columns away; off the grid past either end (row or column 0 or beyond).
Item moved(Item item, int rows, int columns) {
    return Item{static_cast<USHORT>(item.row + rows), static_cast<USHORT>(item.column + columns)};
}

// The first selectable item from `from` on, moving by row_step and column_step, while it stays on
// the grid; kNoItem when there is none.
Item first_selectable(const ValueSet& set, Item from, int row_step, int column_step) {
    for (Item item = from; set.items.valid(item); item = moved(item, row_step, column_step)) {
        if (set.items.selectable(item)) return item;
    }
    return kNoItem;
}

// The first selectable item in reading order, for a key pressed while nothing is selected.
Item first_selectable_of_grid(const ValueSet& set) {
    for (ULONG row = 1; row <= set.items.rows(); ++row) {
        const Item item = first_selectable(set, Item{static_cast<USHORT>(row), 1}, 0, 1);
        if (item != kNoItem) return item;
    }
    return kNoItem;
}

// Where a movement key takes the selection; kNoItem when it goes nowhere.
Item key_target(HWND hwnd, const ValueSet& set, USHORT virtual_key) {
    const Item from = set.selected;
    if (from == kNoItem) return first_selectable_of_grid(set);
    // Left and Right go the way they point: towards column 1 or away from it as the style lays out.
    const int rightwards = (WinQueryWindowULong(hwnd, QWL_STYLE) & VS_RIGHTTOLEFT) != 0 ? -1 : 1;
    const auto next = [&](int row_step, int column_step) {
        return first_selectable(set, moved(from, row_step, column_step), row_step, column_step);
    };
    switch (virtual_key) {
        case VK_UP: return next(-1, 0);
        case VK_DOWN: return next(1, 0);
        case VK_LEFT: return next(0, -rightwards);
        case VK_RIGHT: return next(0, rightwards);
        case VK_HOME: return first_selectable(set, Item{from.row, 1}, 0, 1);
        case VK_END: return first_selectable(set, Item{from.row, set.items.columns()}, 0, -1);
        default: return kNoItem;
    }
}

bool is_own_key(USHORT virtual_key) {
    switch (virtual_key) {
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
        case VK_SPACE:
        case VK_ENTER:
        case VK_NEWLINE: return true;
        default: return false;
    }
}

// ---- Message handlers ----

// Without control data the value set has one item; control data that is short or asks for no
// items or too many fails the creation.
MRESULT on_create(HWND hwnd, MPARAM mp1) {
    VSCDATA data{sizeof(VSCDATA), 1, 1};
    if (mp1 != nullptr && !read_control_data(mp1, data)) return MRFROMLONG(TRUE);
    const ULONG count = ULONG{data.usRowCount} * data.usColumnCount;
    if (count == 0 || count > kMaxValueSetItems) return MRFROMLONG(TRUE);
    const ULONG attributes = default_attributes(WinQueryWindowULong(hwnd, QWL_STYLE));
    auto set = std::make_unique<ValueSet>(data.usRowCount, data.usColumnCount, attributes);
    if (!WinSetWindowPtr(hwnd, 0, set.get())) return MRFROMLONG(TRUE);
    set.release();  // owned through the window word until WM_DESTROY
    return MRFROMLONG(FALSE);
}

MRESULT on_destroy(HWND hwnd) {
    const std::unique_ptr<ValueSet> set(value_set_of(hwnd));
    WinSetWindowPtr(hwnd, 0, nullptr);
    return nullptr;
}

MRESULT on_paint(HWND hwnd, const ValueSet& set) {
    paint_value_set(hwnd, set);
    return nullptr;
}

MRESULT on_button_down(HWND hwnd, ValueSet& set, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (is_disabled(hwnd)) return MRFROMLONG(TRUE);
    WinDefWindowProc(hwnd, msg, mp1, mp2);  // activates the window the value set lies in
    if (WinQueryFocus(HWND_DESKTOP) != hwnd) WinSetFocus(HWND_DESKTOP, hwnd);
    if (value_set_of(hwnd) != &set) return MRFROMLONG(TRUE);  // gone while taking the focus
    const Item item = item_at(hwnd, set, point_of(mp1));
    if (!set.items.selectable(item)) return MRFROMLONG(TRUE);
    select(hwnd, set, item);
    if (msg == WM_BUTTON1DBLCLK && WinIsWindow(WinQueryAnchorBlock(hwnd), hwnd)) notify(hwnd, VN_ENTER, item);
    return MRFROMLONG(TRUE);
}

MRESULT on_virtual_key(HWND hwnd, ValueSet& set, USHORT virtual_key) {
    if (virtual_key == VK_ENTER || virtual_key == VK_NEWLINE || virtual_key == VK_SPACE) {
        if (set.selected != kNoItem) notify(hwnd, VN_ENTER, set.selected);
        return MRFROMLONG(TRUE);
    }
    const Item target = key_target(hwnd, set, virtual_key);
    if (target != kNoItem) select(hwnd, set, target);
    return MRFROMLONG(TRUE);
}

MRESULT on_char(HWND hwnd, ValueSet& set, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT virtual_key = (flags & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(mp2) : 0;
    const bool plain = (flags & (KC_CTRL | KC_ALT | KC_SHIFT)) == 0;
    if (is_disabled(hwnd) || !plain || !is_own_key(virtual_key))
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if ((flags & KC_KEYUP) != 0) return MRFROMLONG(TRUE);
    return on_virtual_key(hwnd, set, virtual_key);
}

MRESULT on_set_focus(HWND hwnd, ValueSet& set, MPARAM mp2) {
    const bool gaining = SHORT1FROMMP(mp2) != 0;
    if (set.has_focus == gaining) return nullptr;
    set.has_focus = gaining;
    repaint(hwnd);
    notify(hwnd, gaining ? VN_SETFOCUS : VN_KILLFOCUS, set.selected);
    return nullptr;
}

MRESULT on_enable(HWND hwnd) {
    repaint(hwnd);
    return nullptr;
}

MRESULT on_pres_param_changed(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const MRESULT result = WinDefWindowProc(hwnd, WM_PRESPARAMCHANGED, mp1, mp2);
    repaint(hwnd);
    return result;
}

// ---- Item messages ----

MRESULT on_set_item(HWND hwnd, ValueSet& set, MPARAM mp1, MPARAM mp2) {
    const Item item = item_of(mp1);
    if (!set.items.valid(item)) return MRFROMLONG(FALSE);
    set.items.set_value(item, mp2);
    repaint(hwnd);
    return MRFROMLONG(TRUE);
}

// A text item copies its text into the VSTEXT's buffer, cut to fit, and answers the length
// copied; any other item answers its value.
MRESULT on_query_item(const ValueSet& set, MPARAM mp1, MPARAM mp2) {
    const Item item = item_of(mp1);
    if (!set.items.valid(item)) return MRFROMLONG(0);
    const ValueItem& value = set.items.at(item);
    if ((value.attributes & VIA_TEXT) == 0) return MRFROMLONG(value.value);
    auto* const text = static_cast<VSTEXT*>(mp2);
    if (text == nullptr || text->pszItemText == nullptr || text->ulBufLen == 0) return MRFROMLONG(0);
    const std::size_t copied = std::min<std::size_t>(value.text.size(), text->ulBufLen - 1);
    value.text.copy(text->pszItemText, copied);
    text->pszItemText[copied] = '\0';
    return MRFROMLONG(copied);
}

MRESULT on_set_item_attr(HWND hwnd, ValueSet& set, MPARAM mp1, MPARAM mp2) {
    const Item item = item_of(mp1);
    if (!set.items.valid(item)) return MRFROMLONG(FALSE);
    set.items.set_attributes(item, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2) != FALSE);
    repaint(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT on_query_item_attr(const ValueSet& set, MPARAM mp1) {
    const Item item = item_of(mp1);
    return MRFROMLONG(set.items.valid(item) ? set.items.at(item).attributes : 0);
}

MRESULT on_select_item(HWND hwnd, ValueSet& set, MPARAM mp1) {
    return MRFROMLONG(select(hwnd, set, item_of(mp1)) ? TRUE : FALSE);
}

MRESULT on_query_selected_item(const ValueSet& set) {
    return MRFROM2SHORT(set.selected.row, set.selected.column);
}

// VMA_ITEMSIZE 0 by 0 returns the items to sharing the window evenly.
MRESULT on_set_metrics(HWND hwnd, ValueSet& set, MPARAM mp1, MPARAM mp2) {
    const SIZEL size{static_cast<SHORT>(SHORT1FROMMP(mp2)), static_cast<SHORT>(SHORT2FROMMP(mp2))};
    if (size.cx < 0 || size.cy < 0) return MRFROMLONG(FALSE);
    switch (SHORT1FROMMP(mp1)) {
        case VMA_ITEMSIZE: set.item_size = size; break;
        case VMA_ITEMSPACING: set.spacing = size; break;
        default: return MRFROMLONG(FALSE);
    }
    repaint(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT on_query_metrics(HWND hwnd, const ValueSet& set, MPARAM mp1) {
    switch (SHORT1FROMMP(mp1)) {
        case VMA_ITEMSIZE: {
            const SIZEL size = current_item_size(hwnd, set);
            return MRFROM2SHORT(size.cx, size.cy);
        }
        case VMA_ITEMSPACING: return MRFROM2SHORT(set.spacing.cx, set.spacing.cy);
        default: return MRFROMLONG(0);
    }
}

MRESULT value_set_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) return on_create(hwnd, mp1);
    ValueSet* const state = value_set_of(hwnd);
    if (state == nullptr) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    ValueSet& set = *state;
    switch (msg) {
        case WM_DESTROY: return on_destroy(hwnd);
        case WM_PAINT: return on_paint(hwnd, set);
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: return on_button_down(hwnd, set, msg, mp1, mp2);
        case WM_CHAR: return on_char(hwnd, set, mp1, mp2);
        case WM_SETFOCUS: return on_set_focus(hwnd, set, mp2);
        case WM_ENABLE: return on_enable(hwnd);
        case WM_PRESPARAMCHANGED: return on_pres_param_changed(hwnd, mp1, mp2);
        case WM_QUERYDLGCODE: return MRFROMLONG(0);  // an ordinary tab stop that keeps its arrow keys
        case VM_SETITEM: return on_set_item(hwnd, set, mp1, mp2);
        case VM_QUERYITEM: return on_query_item(set, mp1, mp2);
        case VM_SETITEMATTR: return on_set_item_attr(hwnd, set, mp1, mp2);
        case VM_QUERYITEMATTR: return on_query_item_attr(set, mp1);
        case VM_SELECTITEM: return on_select_item(hwnd, set, mp1);
        case VM_QUERYSELECTEDITEM: return on_query_selected_item(set);
        case VM_SETMETRICS: return on_set_metrics(hwnd, set, mp1, mp2);
        case VM_QUERYMETRICS: return on_query_metrics(hwnd, set, mp1);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void register_value_set(HAB hab) {
    WinRegisterClass(hab, WC_VALUESET, value_set_proc, CS_SIZEREDRAW, sizeof(void*));
}

}  // namespace pm::controls
