// How a list box looks: the items on the entry-field colour inside a
// 2-pixel sunken border, left of the scroll bar (and above the horizontal one), their text in
// black, the selected ones in the highlight colours (white on dark grey), and a dotted rectangle
// round the cursor item while the list box has the focus. Disabled list boxes draw their text in
// dark grey. The scroll bars are child windows that draw themselves.
//
// An LS_OWNERDRAW list box asks its owner to draw each shown item (WM_DRAWITEM with an
// OWNERITEM). An owner that answers FALSE leaves the item to the list box. An owner that answers
// TRUE has drawn it; unless it cleared both fsState and fsStateOld (it drew the selection
// emphasis too), the list box then inverts a selected item, so that the emphasis matches
// fsState. Every paint draws each item afresh, so fsStateOld only tells the owner how the item
// looked before.
//
// Colours come from the list box's presentation parameters where it has them; the background
// is its own only, since an owner's background is a dialog colour, not a list's.
#include <algorithm>

#include "controls/control_look.h"
#include "controls/list_box.h"
#include "pm/gpi.h"

namespace pm::controls {

namespace {

// Inverts every pixel of rect (a border thicker than half the rectangle fills it).
void invert(HPS hps, RECTL rect) {
    const LONG thick = std::max(rect.xRight - rect.xLeft, rect.yTop - rect.yBottom);
    WinDrawBorder(hps, &rect, thick, thick, CLR_BLACK, CLR_BLACK, DB_DESTINVERT);
}

// The text starts `scrolled` pixels left of its place; what goes past the item's left edge lands
// on the border, which is drawn afterwards.
void draw_item_text(HPS hps, const ListItem& item, RECTL rect, LONG scrolled, const FieldColors& colors) {
    const LONG back = item.selected ? colors.hilite_back : colors.back;
    const LONG text = item.selected ? colors.hilite_text : colors.text;
    fill_rect(hps, rect, back);
    rect.xLeft += kListTextMargin - scrolled;
    WinDrawText(hps, static_cast<LONG>(item.text.size()), item.text.data(), &rect, text, back,
                DT_LEFT | DT_VCENTER);
}

// Asks the owner to draw the item; false when the list box was destroyed meanwhile.
bool draw_owner_item(HWND hwnd, ListBox& box, HPS hps, LONG index, const RECTL& rect, LONG scrolled,
                     const FieldColors& colors) {
    ListItem& item = box.items.at(index);
    const ULONG state = item.selected ? TRUE : FALSE;
    const ULONG state_old = item.drawn_selected ? TRUE : FALSE;
    OWNERITEM record{hwnd, hps, state, 0, state_old, 0, rect, index, item.handle};
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    const MRESULT drawn =
        owner != NULLHANDLE ? WinSendMsg(owner, WM_DRAWITEM, MPFROMSHORT(id), &record) : nullptr;
    if (WinQueryWindowPtr(hwnd, 0) != &box) return false;
    if (LONGFROMMR(drawn) == FALSE) {
        draw_item_text(hps, box.items.at(index), rect, scrolled, colors);
    } else if (record.fsState != FALSE) {
        invert(hps, rect);  // the owner left the emphasis to the list box
    }
    return true;
}

}  // namespace

void paint_list_box(HWND hwnd, ListBox& box) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (hps == NULLHANDLE) return;
    RECTL whole{};
    WinQueryWindowRect(hwnd, &whole);
    const RECTL area = items_area(hwnd);
    const FieldColors colors = field_colors(hwnd, WinIsWindowEnabled(hwnd) != FALSE);
    const bool owner_draw = (WinQueryWindowULong(hwnd, QWL_STYLE) & LS_OWNERDRAW) != 0;
    const LONG height = item_height(hwnd, box);
    const LONG scrolled = box.column * column_width(hwnd);
    fill_rect(hps, area, colors.back);
    for (LONG index = box.top; box.items.valid(index); ++index) {
        const RECTL rect = item_rect(hwnd, box, index);
        if (rect.yTop <= area.yBottom) break;
        if (owner_draw) {
            if (!draw_owner_item(hwnd, box, hps, index, rect, scrolled, colors)) {
                WinEndPaint(hps);
                return;
            }
        } else {
            draw_item_text(hps, box.items.at(index), rect, scrolled, colors);
        }
        box.items.at(index).drawn_selected = box.items.at(index).selected;
    }
    if (box.has_focus && box.items.valid(box.cursor) && box.cursor >= box.top) {
        const RECTL rect = item_rect(hwnd, box, box.cursor);
        if (rect.yTop > area.yBottom && height > 2) {
            draw_focus_rect(hps, rect, box.items.at(box.cursor).selected ? colors.hilite_text : colors.text);
        }
    }
    draw_field_border(hps, whole);  // last: it covers what a partly shown item drew beyond the area
    WinEndPaint(hps);
}

}  // namespace pm::controls
