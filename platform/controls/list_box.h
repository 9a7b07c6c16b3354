// What the list box's item model (list_box_items.cpp), its behaviour (list_box.cpp), its scroll
// bars (list_box_scroll.cpp) and its drawing (list_box_paint.cpp) share.
//
// The state lives in a ListBox object owned by the window: made at WM_CREATE, kept at window
// word 0, destroyed at WM_DESTROY. Indexes are LONG inside; the messages carry them as signed
// 16-bit values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pm/controls.h"
#include "pm/win.h"

namespace pm::controls {

struct ListItem {
    std::string text;
    ULONG handle = 0;
    bool selected = false;
    bool drawn_selected = false;  // the selection state the item was last drawn with
};

class ListItems {
  public:
    LONG count() const { return static_cast<LONG>(items_.size()); }
    bool valid(LONG index) const { return index >= 0 && index < count(); }
    ListItem& at(LONG index) { return items_[static_cast<std::size_t>(index)]; }
    const ListItem& at(LONG index) const { return items_[static_cast<std::size_t>(index)]; }

    // Inserts at index (0..count), at the end (LIT_END) or in sorted place (LIT_SORTASCENDING,
    // LIT_SORTDESCENDING, compared case-insensitively); the new item's index, or LIT_ERROR.
    LONG insert(LONG where, std::string_view text);
    bool erase(LONG index);
    void clear() { items_.clear(); }

    // The first selected item after `after` (LIT_FIRST: from the start), or LIT_NONE.
    LONG next_selected(LONG after) const;
    // Clears every selection but keep's (LIT_NONE: all); true when one changed.
    bool deselect_all_but(LONG keep);
    // Selects exactly the items from first to last (either order); true when one changed.
    bool select_only_range(LONG first, LONG last);

    // LM_SEARCHSTRING: the first item after `after` (LIT_FIRST: from the start), wrapping round,
    // that matches text as the LSS_* flags say; LIT_NONE when none.
    LONG search(ULONG flags, LONG after, std::string_view text) const;
    // The first item after `after`, wrapping round, whose text starts with the character
    // (case-insensitively); LIT_NONE when none.
    LONG find_initial(LONG after, unsigned char character) const;

  private:
    std::vector<ListItem> items_;
};

struct ListBox {
    ListItems items;
    LONG top = 0;               // the first item shown
    LONG cursor = LIT_NONE;     // the item with the focus emphasis, where the keyboard acts
    LONG anchor = LIT_NONE;     // where an extended selection started
    LONG item_height = 0;       // 0 until measured (or set by LM_SETITEMHEIGHT)
    bool height_fixed = false;  // measured by the owner or set: a font change keeps it
    bool has_focus = false;
    bool tracking = false;  // button 1 went down on the list box and the pointer is captured
    LONG column = 0;        // LS_HORZSCROLL: how many character widths the items are scrolled left
    LONG widest = -1;       // the widest item text in pixels; -1 until measured again
    HWND vert_scroll = NULLHANDLE;
    HWND horz_scroll = NULLHANDLE;  // with LS_HORZSCROLL only
};

// Geometry shared by behaviour and drawing, in the list box's coordinates.
constexpr LONG kListBorder = 2;      // the sunken border round the items
constexpr LONG kListTextMargin = 3;  // between an item's left edge and its text

// The item height: LM_SETITEMHEIGHT's, else the owner's WM_MEASUREITEM answer (LS_OWNERDRAW,
// asked once), else the height of the list box's font.
LONG item_height(HWND hwnd, ListBox& box);
// Where the scroll bars lie inside the border: the vertical one along the right edge, the whole
// height; the horizontal one (LS_HORZSCROLL; otherwise empty) along the bottom, left of it.
RECTL vert_scroll_rect(HWND hwnd);
RECTL horz_scroll_rect(HWND hwnd);
// The area inside the border, beside the scroll bars, where items are drawn and hit.
RECTL items_area(HWND hwnd);
// How many items fit wholly in the items area (at least 1).
LONG page_size(HWND hwnd, ListBox& box);
// The rectangle of the item at index, shown or not, with the current top index.
RECTL item_rect(HWND hwnd, ListBox& box, LONG index);

// Sets the top index, kept so that the last page is full where there are enough items; true
// when it changed (then the list is redrawn and the scroll bar follows).
bool set_top(HWND hwnd, ListBox& box, LONG top);

// The scroll bars (list_box_scroll.cpp). They are made with the list box and placed again when it
// is sized; update_scroll_bars shows the items' range and the top index and column in them.
void create_scroll_bars(HWND hwnd, ListBox& box);
void place_scroll_bars(HWND hwnd, const ListBox& box);
void update_scroll_bars(HWND hwnd, ListBox& box);
// The width of a sideways scroll step: the average character width of the list box's font.
LONG column_width(HWND hwnd);
// WM_VSCROLL and WM_HSCROLL from the scroll bars, which go no further than the list box.
MRESULT on_vscroll(HWND hwnd, ListBox& box, MPARAM mp2);
MRESULT on_hscroll(HWND hwnd, ListBox& box, MPARAM mp2);

// Paints the list box in response to WM_PAINT.
void paint_list_box(HWND hwnd, ListBox& box);

}  // namespace pm::controls
