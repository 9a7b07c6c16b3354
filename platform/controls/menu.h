// What the menu control's files share: its items (menu_items.cpp), its geometry (menu_layout.cpp),
// its drawing (menu_paint.cpp), menu mode (menu_mode.cpp) and its messages (menu.cpp).
//
// The state lives in a Menu object owned by the window: made at WM_CREATE, kept at window word
// 0, destroyed at WM_DESTROY. A menu owns the pull-downs of its items: destroying the menu or
// deleting an item destroys them. Menu mode is kept by the menu that started it (the root); the
// open pull-downs are listed there, outermost first.
#pragma once

#include <string>
#include <vector>

#include "pm/controls.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace pm::controls {

struct MenuItem {
    USHORT style = 0;      // MIS_*
    USHORT attribute = 0;  // MIA_* but MIA_HILITED, which is the menu's selection
    USHORT id = 0;
    HWND submenu = NULLHANDLE;
    ULONG handle = 0;
    std::string text;  // code page 850, "~" before the mnemonic, "\t" before the accelerator text
};

// Menu mode, as the root keeps it.
struct MenuMode {
    bool active = false;
    HWND focus_before = NULLHANDLE;  // given back when menu mode ends
    bool pressed = false;            // button 1 is down
    bool hover = false;              // the pointer walks the items while button 1 is up
    std::vector<HWND> open;          // the open pull-downs, outermost first
};

struct Menu {
    std::vector<MenuItem> items;
    LONG selected = -1;  // the highlighted item's index, -1 for none
    MenuMode mode;
};

inline constexpr LONG kNoItem = -1;

// The state of a menu window, or nullptr when hwnd is not a menu.
Menu* menu_of(HWND hwnd);
inline bool valid_index(const Menu& menu, LONG index) {
    return index >= 0 && index < static_cast<LONG>(menu.items.size());
}
inline MenuItem& item_at(Menu& menu, LONG index) { return menu.items[static_cast<std::size_t>(index)]; }
inline const MenuItem& item_at(const Menu& menu, LONG index) {
    return menu.items[static_cast<std::size_t>(index)];
}

// ---- The item model (menu_items.cpp) ----

// Where an item was found: the menu window holding it and its index there.
struct ItemPlace {
    HWND menu = NULLHANDLE;
    LONG index = kNoItem;
    bool found() const { return index != kNoItem; }
};

// The first item with the id in hwnd's menu or, with search, in its pull-downs too, depth first;
// enabled_path tells whether every item on the way down to it is enabled.
ItemPlace find_item(HWND hwnd, USHORT id, bool search, bool* enabled_path = nullptr);
// An item's attributes as the menu reports them: its own, and MIA_HILITED for the highlighted one.
USHORT reported_attributes(const Menu& menu, LONG index);
// Can the item be chosen: not a separator, not static, not disabled?
bool is_selectable(const MenuItem& item);
// Inserts at index (0..count) or at the end (MIT_END); the new item's index, or MIT_ERROR. A
// pull-down given with it becomes this menu's: it is owned by hwnd and takes the item's id.
LONG insert_item(HWND hwnd, Menu& menu, LONG where, MenuItem item);
// Gives an item a (new) pull-down.
void adopt_pull_down(HWND hwnd, MenuItem& item, HWND pull_down);
// Takes the item out of the menu; its pull-down is destroyed unless keep_pull_down.
void remove_item(HWND hwnd, Menu& menu, LONG index, bool keep_pull_down);
// An item's text as pull-downs split it.
std::string left_text(const MenuItem& item);   // before "\t"
std::string right_text(const MenuItem& item);  // after "\t"

// ---- Geometry (menu_layout.cpp), in the menu's coordinates ----

enum class MenuKind { kActionBar, kTitleButton, kPullDown };
MenuKind menu_kind(HWND hwnd);

// Each item's rectangle, in item order.
std::vector<RECTL> item_rects(HWND hwnd, const Menu& menu);
// The item under a point of the menu, or kNoItem.
LONG item_at_point(HWND hwnd, const Menu& menu, POINTL point);
// The size a pull-down needs for its widest line and all its lines.
struct Extent {
    LONG cx = 0, cy = 0;
};
Extent pull_down_size(HWND hwnd, const Menu& menu);

// A pull-down's border (the black outline and the raised edge) and the room its lines keep on
// either side of their text.
inline constexpr LONG kPullDownBorder = 2;
inline constexpr LONG kCheckRoom = 16;  // left of the text: the check mark
inline constexpr LONG kArrowRoom = 16;  // right of the text: the cascade arrow

// ---- Drawing (menu_paint.cpp) ----

void paint_menu(HWND hwnd, const Menu& menu);
// Redraws one item (after its highlight or attributes changed).
void repaint_item(HWND hwnd, const Menu& menu, LONG index);

// ---- Menu mode (menu_mode.cpp) ----

// The menu whose menu mode the menu takes part in: the top of its owner chain of menus.
HWND root_of(HWND hwnd);
// Starts menu mode with hwnd as the root; open: also open the first item's pull-down.
bool start_menu_mode(HWND hwnd, Menu& menu, bool open);
// Ends the menu mode hwnd takes part in (nothing when it is not in one).
void end_menu_mode(HWND hwnd);
// Does a selectable item of the menu hwnd have the mnemonic? False for a window that is no menu.
bool has_mnemonic_item(HWND hwnd, USHORT character);
// The key translator for menu mnemonics, after the accelerator tables: Alt and the mnemonic of
// an item of a frame's action bar (FID_MENU) go to that frame (message.hwnd), which opens it.
bool translate_menu_mnemonic(HAB hab, QMSG& message);
// Alt and a letter outside menu mode: when an item of the menu hwnd has that mnemonic, menu mode
// starts and the item is picked (an action-bar item's pull-down opens); false otherwise.
bool pick_by_mnemonic(HWND hwnd, USHORT character);
// What selecting an item with a pull-down does to it: nothing, open it (the pointer), or open it
// with its first item highlighted (the keyboard).
enum class Open { kNo, kPullDown, kPullDownAndFirstItem };
// Highlights an item (kNoItem: none) of a menu in menu mode, closing the pull-downs opened
// beyond that menu and telling the root's owner with WM_MENUSELECT.
void select_item(HWND hwnd, Menu& menu, LONG index, Open open);
// Highlights an item without telling anyone (MM_SELECTITEM outside menu mode, attributes).
void set_highlight(HWND hwnd, Menu& menu, LONG index);

// The root's pointer and key messages.
MRESULT menu_button_down(HWND hwnd, Menu& menu, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT menu_mouse_move(HWND hwnd, Menu& menu, MPARAM mp1, MPARAM mp2);
MRESULT menu_button_up(HWND hwnd, Menu& menu, MPARAM mp1);
MRESULT menu_char(HWND hwnd, Menu& menu, MPARAM mp1, MPARAM mp2);

}  // namespace pm::controls
