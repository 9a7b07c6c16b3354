// The list box control (WC_LISTBOX): what a list box does with its items, the pointer and the
// keyboard, and what it tells its owner. Drawing is in list_box_paint.cpp, the item model in
// list_box_items.cpp.
//
// Selection: without LS_MULTIPLESEL or LS_EXTENDEDSEL one item at most is selected and the
// cursor (the item with the focus emphasis) moves with it. With LS_MULTIPLESEL each item is
// selected on its own: a click or Space toggles the cursor item, the arrows move only the
// cursor. With LS_EXTENDEDSEL a click or an arrow selects one item, Shift extends from the
// anchor and Ctrl+click toggles. Every change of the selection, by the user or by LM_SELECTITEM,
// sends LN_SELECT; Enter and a double click send LN_ENTER.
//
// Notifications go to the owner by WM_CONTROL and are always the last thing a handler does:
// the owner may destroy the list box while it handles one.
//
// The list scrolls by keyboard, by dragging past its edges, by LM_SETTOPINDEX and by its scroll
// bars (list_box_scroll.cpp).
#include "controls/list_box.h"

#include <algorithm>
#include <memory>

#include "controls/controls.h"
#include "pm/gpi.h"

namespace pm::controls {

// ---- Geometry ----

LONG item_height(HWND hwnd, ListBox& box) {
    if (box.item_height > 0) return box.item_height;
    LONG height = 0;
    if ((WinQueryWindowULong(hwnd, QWL_STYLE) & LS_OWNERDRAW) != 0) {
        const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
        const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
        if (owner != NULLHANDLE) {
            const MRESULT answer = WinSendMsg(owner, WM_MEASUREITEM, MPFROMSHORT(id), MPFROMSHORT(0));
            height = static_cast<SHORT>(SHORT1FROMMR(answer));
        }
        box.height_fixed = true;  // asked once, whatever the answer
    }
    if (height <= 0) {
        const HPS hps = WinGetPS(hwnd);
        FONTMETRICS metrics{};
        if (hps != NULLHANDLE && GpiQueryFontMetrics(hps, sizeof metrics, &metrics))
            height = metrics.lMaxBaselineExt;
        WinReleasePS(hps);
    }
    box.item_height = std::max<LONG>(height, 1);
    return box.item_height;
}

namespace {

RECTL inside_border(HWND hwnd) {
    RECTL rect{};
    WinQueryWindowRect(hwnd, &rect);
    const LONG left = rect.xLeft + kListBorder, bottom = rect.yBottom + kListBorder;
    return RECTL{left, bottom, std::max(rect.xRight - kListBorder, left),
                 std::max(rect.yTop - kListBorder, bottom)};
}

// The scroll bars' breadths, no more than there is room for.
LONG vert_scroll_width(const RECTL& inside) {
    return std::min<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), inside.xRight - inside.xLeft);
}
LONG horz_scroll_height(HWND hwnd, const RECTL& inside) {
    if ((WinQueryWindowULong(hwnd, QWL_STYLE) & LS_HORZSCROLL) == 0) return 0;
    return std::min<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL), inside.yTop - inside.yBottom);
}

}  // namespace

RECTL vert_scroll_rect(HWND hwnd) {
    const RECTL inside = inside_border(hwnd);
    return RECTL{inside.xRight - vert_scroll_width(inside), inside.yBottom, inside.xRight, inside.yTop};
}

RECTL horz_scroll_rect(HWND hwnd) {
    const RECTL inside = inside_border(hwnd);
    return RECTL{inside.xLeft, inside.yBottom, inside.xRight - vert_scroll_width(inside),
                 inside.yBottom + horz_scroll_height(hwnd, inside)};
}

RECTL items_area(HWND hwnd) {
    const RECTL inside = inside_border(hwnd);
    return RECTL{inside.xLeft, inside.yBottom + horz_scroll_height(hwnd, inside),
                 inside.xRight - vert_scroll_width(inside), inside.yTop};
}

LONG page_size(HWND hwnd, ListBox& box) {
    const RECTL area = items_area(hwnd);
    return std::max<LONG>((area.yTop - area.yBottom) / item_height(hwnd, box), 1);
}

RECTL item_rect(HWND hwnd, ListBox& box, LONG index) {
    const RECTL area = items_area(hwnd);
    const LONG height = item_height(hwnd, box);
    const LONG top = area.yTop - (index - box.top) * height;
    return RECTL{area.xLeft, top - height, area.xRight, top};
}

namespace {

ListBox* list_box_of(HWND hwnd) { return static_cast<ListBox*>(WinQueryWindowPtr(hwnd, 0)); }
ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool is_disabled(HWND hwnd) { return (style_of(hwnd) & WS_DISABLED) != 0; }
bool is_multiple(HWND hwnd) { return (style_of(hwnd) & LS_MULTIPLESEL) != 0; }
bool is_extended(HWND hwnd) { return (style_of(hwnd) & (LS_MULTIPLESEL | LS_EXTENDEDSEL)) == LS_EXTENDEDSEL; }
bool is_single(HWND hwnd) { return (style_of(hwnd) & (LS_MULTIPLESEL | LS_EXTENDEDSEL)) == 0; }

LONG index_of(MPARAM mp) { return static_cast<SHORT>(SHORT1FROMMP(mp)); }
POINTL point_of(MPARAM mp1) {
    return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

void repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

// Sends an LN_* code to the owner; false when the list box did not survive it.
bool notify(HWND hwnd, USHORT code) {
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    if (owner != NULLHANDLE) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), MPFROMHWND(hwnd));
    return WinIsWindow(WinQueryAnchorBlock(hwnd), hwnd) != FALSE;
}

}  // namespace

bool set_top(HWND hwnd, ListBox& box, LONG top) {
    const LONG highest = std::max<LONG>(box.items.count() - page_size(hwnd, box), 0);
    const LONG wanted = std::clamp<LONG>(top, 0, highest);
    if (wanted == box.top) return false;
    box.top = wanted;
    update_scroll_bars(hwnd, box);
    repaint(hwnd);
    return true;
}

namespace {

// After the items, their height or the list box's size changed: the top index kept in range, the
// scroll bars in step, everything redrawn.
void relayout(HWND hwnd, ListBox& box) {
    set_top(hwnd, box, box.top);
    update_scroll_bars(hwnd, box);
    repaint(hwnd);
}

void make_visible(HWND hwnd, ListBox& box, LONG index) {
    if (!box.items.valid(index)) return;
    const LONG page = page_size(hwnd, box);
    if (index < box.top)
        set_top(hwnd, box, index);
    else if (index >= box.top + page)
        set_top(hwnd, box, index - page + 1);
}

void set_cursor(HWND hwnd, ListBox& box, LONG index) {
    if (box.cursor != index) repaint(hwnd);
    box.cursor = index;
    make_visible(hwnd, box, index);
}

// Moves the cursor to index and selects as the style says: true when the selection changed.
bool move_to(HWND hwnd, ListBox& box, LONG index, bool extend) {
    if (box.items.count() == 0) return false;
    index = std::clamp<LONG>(index, 0, box.items.count() - 1);
    set_cursor(hwnd, box, index);
    bool changed = false;
    if (is_single(hwnd) || (is_extended(hwnd) && !extend)) {
        changed = box.items.select_only_range(index, index);
        box.anchor = index;
    } else if (is_extended(hwnd)) {
        changed = box.items.select_only_range(box.items.valid(box.anchor) ? box.anchor : index, index);
    }
    if (changed) repaint(hwnd);
    return changed;
}

bool toggle(HWND hwnd, ListBox& box, LONG index) {
    if (!box.items.valid(index)) return false;
    ListItem& item = box.items.at(index);
    item.selected = !item.selected;
    box.anchor = index;
    set_cursor(hwnd, box, index);
    repaint(hwnd);
    return true;
}

// The item under a point of the list box; past the ends of the area, the item just beyond the
// shown ones (so that dragging out scrolls); LIT_NONE when there is none.
LONG item_at(HWND hwnd, ListBox& box, POINTL point, bool beyond) {
    const RECTL area = items_area(hwnd);
    LONG index = LIT_NONE;
    if (point.y >= area.yTop) {
        index = beyond ? box.top - 1 : LIT_NONE;
    } else if (point.y < area.yBottom) {
        index = beyond ? box.top + page_size(hwnd, box) : LIT_NONE;
    } else {
        index = box.top + (area.yTop - 1 - point.y) / item_height(hwnd, box);
    }
    if (beyond && box.items.count() > 0) return std::clamp<LONG>(index, 0, box.items.count() - 1);
    return box.items.valid(index) ? index : LIT_NONE;
}

// ---- Message handlers ----

MRESULT on_create(HWND hwnd) {
    auto* box = std::make_unique<ListBox>().release();  // owned through the window word until WM_DESTROY
    WinSetWindowPtr(hwnd, 0, box);
    create_scroll_bars(hwnd, *box);
    return MRFROMLONG(FALSE);
}

MRESULT on_destroy(HWND hwnd) {
    const std::unique_ptr<ListBox> box(list_box_of(hwnd));
    WinSetWindowPtr(hwnd, 0, nullptr);
    if (box && box->tracking && WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    return nullptr;
}

MRESULT on_paint(HWND hwnd, ListBox& box) {
    paint_list_box(hwnd, box);
    return nullptr;
}

// Makes the height a whole number of items (plus the border and a horizontal scroll bar), keeping
// the top edge in place.
MRESULT on_adjust_window_pos(HWND hwnd, ListBox& box, MPARAM mp1) {
    auto* swp = static_cast<SWP*>(mp1);
    if (swp == nullptr || (swp->fl & SWP_SIZE) == 0 || (style_of(hwnd) & LS_NOADJUSTPOS) != 0) return nullptr;
    const LONG height = item_height(hwnd, box);
    const LONG horz_scroll =
        (style_of(hwnd) & LS_HORZSCROLL) != 0 ? WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL) : 0;
    const LONG frame = 2 * kListBorder + horz_scroll;
    const LONG items = std::max<LONG>((swp->cy - frame) / height, 1);
    const LONG wanted = items * height + frame;
    if (wanted == swp->cy) return nullptr;
    if ((swp->fl & SWP_MOVE) == 0) {
        SWP now{};
        WinQueryWindowPos(hwnd, &now);
        swp->x = now.x;
        swp->y = now.y;
        swp->fl |= SWP_MOVE;
    }
    swp->y += swp->cy - wanted;
    swp->cy = wanted;
    return nullptr;
}

MRESULT on_size(HWND hwnd, ListBox& box) {
    place_scroll_bars(hwnd, box);
    relayout(hwnd, box);
    make_visible(hwnd, box, box.cursor);
    return nullptr;
}

MRESULT on_button_down(HWND hwnd, ListBox& box, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (is_disabled(hwnd)) return MRFROMLONG(TRUE);
    WinDefWindowProc(hwnd, msg, mp1, mp2);  // activates the window the list box lies in
    if (WinQueryFocus(HWND_DESKTOP) != hwnd) WinSetFocus(HWND_DESKTOP, hwnd);
    if (list_box_of(hwnd) != &box) return MRFROMLONG(TRUE);  // gone while taking the focus
    box.tracking = true;
    WinSetCapture(HWND_DESKTOP, hwnd);
    const LONG index = item_at(hwnd, box, point_of(mp1), false);
    if (index == LIT_NONE) return MRFROMLONG(TRUE);
    const USHORT keys = SHORT2FROMMP(mp2);
    bool changed = false;
    if (is_multiple(hwnd) || (is_extended(hwnd) && (keys & KC_CTRL) != 0)) {
        changed = toggle(hwnd, box, index);
    } else {
        changed = move_to(hwnd, box, index, (keys & KC_SHIFT) != 0);
    }
    if (changed && !notify(hwnd, LN_SELECT)) return MRFROMLONG(TRUE);
    if (msg == WM_BUTTON1DBLCLK) notify(hwnd, LN_ENTER);
    return MRFROMLONG(TRUE);
}

// While button 1 is held, the selection (or, with LS_MULTIPLESEL, the cursor) follows the
// pointer, scrolling one item at a time past the ends.
MRESULT on_mouse_move(HWND hwnd, ListBox& box, MPARAM mp1, MPARAM mp2) {
    if (box.tracking && box.items.count() > 0) {
        const LONG index = item_at(hwnd, box, point_of(mp1), true);
        if (index != box.cursor) {
            if (is_multiple(hwnd)) {
                set_cursor(hwnd, box, index);
            } else if (move_to(hwnd, box, index, is_extended(hwnd))) {
                if (!notify(hwnd, LN_SELECT)) return MRFROMLONG(TRUE);
            }
        }
    }
    return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);  // the pointer shape, asked of the owner
}

MRESULT on_button_up(HWND hwnd, ListBox& box) {
    if (!box.tracking) return MRFROMLONG(TRUE);
    box.tracking = false;
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    return MRFROMLONG(TRUE);
}

// Where a movement key takes the cursor; LIT_ERROR for a key that is not one.
LONG key_target(HWND hwnd, ListBox& box, USHORT virtual_key) {
    const LONG page = page_size(hwnd, box);
    const LONG from = box.items.valid(box.cursor) ? box.cursor : box.top - 1;
    switch (virtual_key) {
        case VK_UP: return from - 1;
        case VK_DOWN: return from + 1;
        case VK_HOME: return 0;
        case VK_END: return box.items.count() - 1;
        case VK_PAGEUP: return from - (page - 1 > 0 ? page - 1 : 1);
        case VK_PAGEDOWN: return from + (page - 1 > 0 ? page - 1 : 1);
        default: return LIT_ERROR;
    }
}

bool is_own_key(USHORT virtual_key) {
    switch (virtual_key) {
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        case VK_PAGEUP:
        case VK_PAGEDOWN:
        case VK_SPACE:
        case VK_ENTER:
        case VK_NEWLINE: return true;
        default: return false;
    }
}

MRESULT on_virtual_key(HWND hwnd, ListBox& box, USHORT flags, USHORT virtual_key) {
    if (virtual_key == VK_ENTER || virtual_key == VK_NEWLINE) {
        notify(hwnd, LN_ENTER);
        return MRFROMLONG(TRUE);
    }
    if (virtual_key == VK_SPACE) {
        const bool changed = is_single(hwnd) ? move_to(hwnd, box, box.cursor, false)
                                             : (box.items.valid(box.cursor) && toggle(hwnd, box, box.cursor));
        if (changed) notify(hwnd, LN_SELECT);
        return MRFROMLONG(TRUE);
    }
    const LONG target = key_target(hwnd, box, virtual_key);
    if (box.items.count() == 0) return MRFROMLONG(TRUE);
    const LONG index = std::clamp<LONG>(target, 0, box.items.count() - 1);
    if (is_multiple(hwnd)) {
        set_cursor(hwnd, box, index);
    } else if (move_to(hwnd, box, index, (flags & KC_SHIFT) != 0)) {
        notify(hwnd, LN_SELECT);
    }
    return MRFROMLONG(TRUE);
}

// A typed character moves to the next item that starts with it.
MRESULT on_initial(HWND hwnd, ListBox& box, unsigned char character) {
    const LONG index = box.items.find_initial(box.cursor, character);
    if (index == LIT_NONE) return MRFROMLONG(TRUE);
    if (is_multiple(hwnd)) {
        set_cursor(hwnd, box, index);
    } else if (move_to(hwnd, box, index, false)) {
        notify(hwnd, LN_SELECT);
    }
    return MRFROMLONG(TRUE);
}

MRESULT on_char(HWND hwnd, ListBox& box, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT virtual_key = (flags & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(mp2) : 0;
    const USHORT character = (flags & KC_CHAR) != 0 ? SHORT1FROMMP(mp2) : 0;
    const bool plain = (flags & (KC_CTRL | KC_ALT)) == 0;
    const bool own_key = plain && is_own_key(virtual_key);
    const bool initial = plain && !own_key && virtual_key == 0 && character >= 0x20 && character <= 0xFF;
    if (is_disabled(hwnd) || (!own_key && !initial)) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if ((flags & KC_KEYUP) != 0) return MRFROMLONG(TRUE);
    if (own_key) return on_virtual_key(hwnd, box, flags, virtual_key);
    return on_initial(hwnd, box, static_cast<unsigned char>(character));
}

MRESULT on_set_focus(HWND hwnd, ListBox& box, MPARAM mp2) {
    const bool gaining = SHORT1FROMMP(mp2) != 0;
    if (box.has_focus == gaining) return nullptr;
    box.has_focus = gaining;
    if (gaining && !box.items.valid(box.cursor) && box.items.count() > 0) {
        const LONG selected = box.items.next_selected(LIT_FIRST);
        box.cursor = selected != LIT_NONE ? selected : box.top;
    }
    if (!gaining && box.tracking) on_button_up(hwnd, box);
    repaint(hwnd);
    notify(hwnd, gaining ? LN_SETFOCUS : LN_KILLFOCUS);
    return nullptr;
}

// The scroll bars are enabled and disabled with the list box.
MRESULT on_enable(HWND hwnd, const ListBox& box) {
    const BOOL enabled = WinIsWindowEnabled(hwnd);
    WinEnableWindow(box.vert_scroll, enabled);
    if (box.horz_scroll != NULLHANDLE) WinEnableWindow(box.horz_scroll, enabled);
    repaint(hwnd);
    return nullptr;
}

// A new font changes the measured item height and the text widths.
MRESULT on_pres_param_changed(HWND hwnd, ListBox& box, MPARAM mp1, MPARAM mp2) {
    if (LONGFROMMP(mp1) == PP_FONTNAMESIZE) {
        if (!box.height_fixed) box.item_height = 0;
        box.widest = -1;
    }
    const MRESULT result = WinDefWindowProc(hwnd, WM_PRESPARAMCHANGED, mp1, mp2);
    relayout(hwnd, box);
    return result;
}

// ---- Item messages ----

MRESULT on_insert_item(HWND hwnd, ListBox& box, MPARAM mp1, MPARAM mp2) {
    const char* text = static_cast<const char*>(mp2);
    const LONG index = box.items.insert(index_of(mp1), text != nullptr ? text : "");
    if (index == LIT_ERROR) return MRFROMLONG(LIT_ERROR);
    if (box.cursor >= index) ++box.cursor;
    if (box.anchor >= index) ++box.anchor;
    box.widest = -1;
    relayout(hwnd, box);
    return MRFROMLONG(index);
}

// An index that follows the removal of `removed`: the same item, or LIT_NONE when it was removed.
LONG after_removal(LONG index, LONG removed) {
    if (index == removed) return LIT_NONE;
    return index > removed ? index - 1 : index;
}

MRESULT on_delete_item(HWND hwnd, ListBox& box, MPARAM mp1) {
    const LONG index = index_of(mp1);
    if (!box.items.erase(index)) return MRFROMLONG(LIT_ERROR);
    const LONG cursor = after_removal(box.cursor, index);
    box.cursor =
        cursor != LIT_NONE || box.items.count() == 0 ? cursor : std::min(index, box.items.count() - 1);
    box.anchor = after_removal(box.anchor, index);
    box.widest = -1;
    relayout(hwnd, box);
    return MRFROMLONG(box.items.count());
}

MRESULT on_delete_all(HWND hwnd, ListBox& box) {
    box.items.clear();
    box.top = box.column = 0;
    box.cursor = box.anchor = LIT_NONE;
    box.widest = -1;
    relayout(hwnd, box);
    return MRFROMLONG(TRUE);
}

MRESULT on_query_item_text(const ListBox& box, MPARAM mp1, MPARAM mp2) {
    const LONG index = index_of(mp1);
    const std::size_t size = SHORT2FROMMP(mp1);
    char* buffer = static_cast<char*>(mp2);
    if (!box.items.valid(index) || buffer == nullptr || size == 0) return MRFROMLONG(0);
    const std::string& text = box.items.at(index).text;
    const std::size_t copied = std::min(text.size(), size - 1);
    text.copy(buffer, copied);
    buffer[copied] = '\0';
    return MRFROMLONG(copied);
}

MRESULT on_query_item_text_length(const ListBox& box, MPARAM mp1) {
    const LONG index = index_of(mp1);
    if (!box.items.valid(index)) return MRFROMLONG(LIT_ERROR);
    return MRFROMLONG(box.items.at(index).text.size());
}

MRESULT on_set_item_text(HWND hwnd, ListBox& box, MPARAM mp1, MPARAM mp2) {
    const LONG index = index_of(mp1);
    if (!box.items.valid(index)) return MRFROMLONG(FALSE);
    const char* text = static_cast<const char*>(mp2);
    box.items.at(index).text = text != nullptr ? text : "";
    box.widest = -1;
    relayout(hwnd, box);
    return MRFROMLONG(TRUE);
}

MRESULT on_select_item(HWND hwnd, ListBox& box, MPARAM mp1, MPARAM mp2) {
    const LONG index = index_of(mp1);
    const bool select = LONGFROMMP(mp2) != FALSE;
    bool changed = false;
    if (index == LIT_NONE) {
        changed = box.items.deselect_all_but(LIT_NONE);
    } else if (!box.items.valid(index)) {
        return MRFROMLONG(FALSE);
    } else if (select) {
        if (is_single(hwnd)) changed = box.items.deselect_all_but(index);
        changed = !box.items.at(index).selected || changed;
        box.items.at(index).selected = true;
        box.anchor = index;
        set_cursor(hwnd, box, index);
    } else {
        changed = box.items.at(index).selected;
        box.items.at(index).selected = false;
    }
    if (changed) {
        repaint(hwnd);
        notify(hwnd, LN_SELECT);
    }
    return MRFROMLONG(TRUE);
}

MRESULT on_query_selection(const ListBox& box, MPARAM mp1) {
    return MRFROMLONG(box.items.next_selected(index_of(mp1)));
}

MRESULT on_set_top_index(HWND hwnd, ListBox& box, MPARAM mp1) {
    const LONG index = index_of(mp1);
    if (!box.items.valid(index)) return MRFROMLONG(FALSE);
    set_top(hwnd, box, index);
    return MRFROMLONG(TRUE);
}

MRESULT on_query_top_index(const ListBox& box) {
    return MRFROMLONG(box.items.count() == 0 ? LIT_NONE : box.top);
}

MRESULT on_search_string(const ListBox& box, MPARAM mp1, MPARAM mp2) {
    const char* text = static_cast<const char*>(mp2);
    if (text == nullptr) return MRFROMLONG(LIT_ERROR);
    const LONG after = static_cast<SHORT>(SHORT2FROMMP(mp1));
    return MRFROMLONG(box.items.search(SHORT1FROMMP(mp1), after, text));
}

MRESULT on_set_item_handle(ListBox& box, MPARAM mp1, MPARAM mp2) {
    const LONG index = index_of(mp1);
    if (!box.items.valid(index)) return MRFROMLONG(FALSE);
    box.items.at(index).handle = LONGFROMMP(mp2);
    return MRFROMLONG(TRUE);
}

MRESULT on_query_item_handle(const ListBox& box, MPARAM mp1) {
    const LONG index = index_of(mp1);
    return MRFROMLONG(box.items.valid(index) ? box.items.at(index).handle : 0);
}

MRESULT on_set_item_height(HWND hwnd, ListBox& box, MPARAM mp1) {
    const LONG height = static_cast<LONG>(LONGFROMMP(mp1));
    if (height <= 0 || height > 0x7FFF) return MRFROMLONG(FALSE);
    box.item_height = height;
    box.height_fixed = true;
    relayout(hwnd, box);
    return MRFROMLONG(TRUE);
}

MRESULT list_box_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) return on_create(hwnd);
    ListBox* const state = list_box_of(hwnd);
    if (state == nullptr) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    ListBox& box = *state;
    switch (msg) {
        case WM_DESTROY: return on_destroy(hwnd);
        case WM_PAINT: return on_paint(hwnd, box);
        case WM_ADJUSTWINDOWPOS: return on_adjust_window_pos(hwnd, box, mp1);
        case WM_SIZE: return on_size(hwnd, box);
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: return on_button_down(hwnd, box, msg, mp1, mp2);
        case WM_MOUSEMOVE: return on_mouse_move(hwnd, box, mp1, mp2);
        case WM_BUTTON1UP: return on_button_up(hwnd, box);
        case WM_CHAR: return on_char(hwnd, box, mp1, mp2);
        case WM_SETFOCUS: return on_set_focus(hwnd, box, mp2);
        case WM_ENABLE: return on_enable(hwnd, box);
        case WM_VSCROLL: return on_vscroll(hwnd, box, mp2);
        case WM_HSCROLL: return on_hscroll(hwnd, box, mp2);
        case WM_PRESPARAMCHANGED: return on_pres_param_changed(hwnd, box, mp1, mp2);
        case WM_QUERYDLGCODE: return MRFROMLONG(0);  // an ordinary tab stop that keeps its arrow keys
        case LM_QUERYITEMCOUNT: return MRFROMLONG(box.items.count());
        case LM_INSERTITEM: return on_insert_item(hwnd, box, mp1, mp2);
        case LM_DELETEITEM: return on_delete_item(hwnd, box, mp1);
        case LM_DELETEALL: return on_delete_all(hwnd, box);
        case LM_QUERYITEMTEXT: return on_query_item_text(box, mp1, mp2);
        case LM_QUERYITEMTEXTLENGTH: return on_query_item_text_length(box, mp1);
        case LM_SETITEMTEXT: return on_set_item_text(hwnd, box, mp1, mp2);
        case LM_SELECTITEM: return on_select_item(hwnd, box, mp1, mp2);
        case LM_QUERYSELECTION: return on_query_selection(box, mp1);
        case LM_SETTOPINDEX: return on_set_top_index(hwnd, box, mp1);
        case LM_QUERYTOPINDEX: return on_query_top_index(box);
        case LM_SEARCHSTRING: return on_search_string(box, mp1, mp2);
        case LM_SETITEMHANDLE: return on_set_item_handle(box, mp1, mp2);
        case LM_QUERYITEMHANDLE: return on_query_item_handle(box, mp1);
        case LM_SETITEMHEIGHT: return on_set_item_height(hwnd, box, mp1);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void register_list_box(HAB hab) {
    WinRegisterClass(hab, WC_LISTBOX, list_box_proc, CS_SIZEREDRAW, sizeof(void*));
}

}  // namespace pm::controls
