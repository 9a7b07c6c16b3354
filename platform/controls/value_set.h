// What the value set's item grid (value_set_items.cpp), its behaviour (value_set.cpp), its
// geometry (value_set_layout.cpp) and its drawing (value_set_paint.cpp) share.
//
// The state lives in a ValueSet object owned by the window: made at WM_CREATE, kept at window
// word 0, destroyed at WM_DESTROY. Texts are copied into the items; pointers and bitmaps are the
// application's and only borrowed. Rows and columns are numbered from 1, row 1 at the top; an
// Item names one, {0, 0} none.
#pragma once

#include <string>
#include <vector>

#include "pm/controls.h"
#include "pm/win.h"

namespace pm::controls {

// The attributes that say what an item shows; at most one of them is on.
constexpr ULONG kContentAttributes =
    VIA_BITMAP | VIA_ICON | VIA_TEXT | VIA_RGB | VIA_COLORINDEX | VIA_OWNERDRAW;

// The most items a value set holds: control data asking for more is refused.
constexpr ULONG kMaxValueSetItems = 0x10000;

struct Item {
    USHORT row = 0;
    USHORT column = 0;
    bool operator==(const Item&) const = default;
};
constexpr Item kNoItem{};

struct ValueItem {
    ULONG attributes = 0;
    std::string text;  // VIA_TEXT
    ULONG value = 0;   // VIA_ICON, VIA_BITMAP: the handle; VIA_RGB: 0xRRGGBB; VIA_COLORINDEX: the index
};

class ValueItems {
  public:
    // rows * columns items, each with the attributes given (what the style names).
    ValueItems(USHORT rows, USHORT columns, ULONG attributes);

    USHORT rows() const { return rows_; }
    USHORT columns() const { return columns_; }
    bool valid(Item item) const {
        return item.row >= 1 && item.row <= rows_ && item.column >= 1 && item.column <= columns_;
    }
    ValueItem& at(Item item) { return items_[index_of(item)]; }
    const ValueItem& at(Item item) const { return items_[index_of(item)]; }
    bool selectable(Item item) const { return valid(item) && (at(item).attributes & VIA_DISABLED) == 0; }

    // VM_SETITEMATTR: turns attributes on or off; a content attribute turned on replaces the
    // others, and an item that changes what it shows forgets its old value.
    void set_attributes(Item item, ULONG attributes, bool on);
    // VM_SETITEM: the value, read as the item's content attribute says (a text is copied).
    void set_value(Item item, MPARAM value);

  private:
    std::size_t index_of(Item item) const {
        return static_cast<std::size_t>(item.row - 1) * columns_ + static_cast<std::size_t>(item.column - 1);
    }

    USHORT rows_;
    USHORT columns_;
    std::vector<ValueItem> items_;
};

struct ValueSet {
    ValueSet(USHORT rows, USHORT columns, ULONG attributes) : items(rows, columns, attributes) {}

    ValueItems items;
    Item selected = kNoItem;
    bool has_focus = false;
    SIZEL item_size{0, 0};  // VMA_ITEMSIZE; 0 by 0 until set: the items share the window evenly
    SIZEL spacing{0, 0};    // VMA_ITEMSPACING: between neighbouring items' cells
};

// ---- Geometry (value_set_layout.cpp), in the value set's coordinates ----

constexpr LONG kValueSetBorder = 2;  // the sunken border of VS_BORDER
// Round every item, inside its cell: room for the selection frame and, just inside it, the focus
// emphasis, so that neither touches the item or a neighbour's.
constexpr LONG kSelectionFrame = 2;
constexpr LONG kSelectionRoom = kSelectionFrame + 1;

// The area the cells share: the window inside its border.
RECTL cells_area(HWND hwnd);
// The rectangle an item is drawn in (its cell less the selection room).
RECTL item_rect(HWND hwnd, const ValueSet& set, Item item);
// The item whose cell holds the point, or kNoItem.
Item item_at(HWND hwnd, const ValueSet& set, POINTL point);
// The size items have now: VMA_ITEMSIZE's, else what the even share of the window gives.
SIZEL current_item_size(HWND hwnd, const ValueSet& set);

// Paints the value set in response to WM_PAINT.
void paint_value_set(HWND hwnd, const ValueSet& set);

}  // namespace pm::controls
