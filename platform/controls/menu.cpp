// The menu control (WC_MENU): its window procedure, the MM_ messages on its items and
// WinCreateMenu. pm/ctl_menu.h says what a menu does; menu mode is in menu_mode.cpp, drawing in
// menu_paint.cpp, geometry in menu_layout.cpp and the item model in menu_items.cpp.
#include "controls/menu.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "controls/controls.h"
#include "controls/menu_template.h"

namespace pm::controls {

namespace {

USHORT id_of(MPARAM mp1) { return SHORT1FROMMP(mp1); }
bool search_of(MPARAM mp1) { return SHORT2FROMMP(mp1) != 0; }

// The item named by mp1 (id and search flag), and the state of the menu holding it.
struct Found {
    // Null means that no item was found, and place is then meaningless. Every handler tests this
    // before it uses item() or place.index.
    Menu* menu = nullptr;
    ItemPlace place;
    // The item is looked up by index on each call. An insertion or removal in the menu can make
    // both the pointer and place.index name something else, so neither should be kept across one.
    MenuItem* item() const { return menu != nullptr ? &item_at(*menu, place.index) : nullptr; }
};

// With search the item may sit in a pull-down, so the result carries the window that holds it.
// Callers must repaint and change found.place.menu, not the hwnd that received the message.
Found find(HWND hwnd, USHORT id, bool search) {
    const ItemPlace place = find_item(hwnd, id, search);
    if (!place.found()) return {};
    return Found{menu_of(place.menu), place};
}

void repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

// Needs a found item: found.menu is dereferenced without a test.
USHORT attributes_of(const Found& found) { return reported_attributes(*found.menu, found.place.index); }

std::string text_from(USHORT style, MPARAM mp2) {
    // Separators and bitmap items take no text, so mp2 is not read for them, whatever it holds.
    if ((style & (MIS_SEPARATOR | MIS_BITMAP)) != 0 || mp2 == nullptr) return {};
    // The characters are copied into the string, so the sender's buffer need only last for the
    // message.
    return static_cast<const char*>(PVOIDFROMMP(mp2));
}

// ---- Message handlers ----

MRESULT on_create(HWND hwnd) {
    // Ownership passes to window word 0 here, and on_destroy takes it back. Between the two,
    // menu_of finds the state there.
    WinSetWindowPtr(hwnd, 0, std::make_unique<Menu>().release());
    return MRFROMLONG(FALSE);
}

// The pull-downs go with the menu; a menu mode it holds ends without a word to the owner, who
// may be going too.
MRESULT on_destroy(HWND hwnd) {
    // Takes the state back from the window word; it is freed on every return from here, after the
    // loop below has finished with its items.
    const std::unique_ptr<Menu> menu(menu_of(hwnd));
    // Cleared before the pull-downs are destroyed, so that a message reaching this window
    // meanwhile finds no state and goes to WinDefWindowProc.
    WinSetWindowPtr(hwnd, 0, nullptr);
    if (!menu) return nullptr;
    // The capture is released only if this window still holds it, since another window may have
    // taken it since.
    if (menu->mode.active && WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    for (const MenuItem& item : menu->items) {
        // Pull-downs made by fill are children of the desktop, not of this window, so they are
        // destroyed by hand. Each runs its own on_destroy and so takes the levels below it along.
        if (item.submenu != NULLHANDLE) WinDestroyWindow(item.submenu);
    }
    return nullptr;
}

MRESULT on_paint(HWND hwnd, const Menu& menu) {
    paint_menu(hwnd, menu);
    return nullptr;
}

MRESULT on_insert_item(HWND hwnd, Menu& menu, MPARAM mp1, MPARAM mp2) {
    const auto* given = static_cast<const MENUITEM*>(PVOIDFROMMP(mp1));
    if (given == nullptr) return MRFROMSHORT(MIT_ERROR);
    MenuItem item{given->afStyle,     given->afAttribute, given->id,
                  given->hwndSubMenu, given->hItem,       text_from(given->afStyle, mp2)};
    // iPosition may be a position or a special value such as MIT_END, which fill uses. The item is
    // moved from, so only the returned index may be used afterwards.
    const LONG index = insert_item(hwnd, menu, given->iPosition, std::move(item));
    if (index != MIT_ERROR) repaint(hwnd);
    return MRFROMSHORT(static_cast<SHORT>(index));
}

// MM_DELETEITEM and MM_REMOVEITEM: how many items the menu that held it has left (this menu's count
// when there is no such item).
MRESULT on_remove_item(HWND hwnd, Menu& menu, MPARAM mp1, bool keep_pull_down) {
    const Found found = find(hwnd, id_of(mp1), search_of(mp1));
    if (found.menu == nullptr) return MRFROMSHORT(static_cast<SHORT>(menu.items.size()));
    // After this found.place.index no longer names the removed item, but found.menu is still good
    // for the count. Deleting one of three items in a pull-down answers 2, even when the message
    // went to the action bar.
    remove_item(found.place.menu, *found.menu, found.place.index, keep_pull_down);
    repaint(found.place.menu);
    return MRFROMSHORT(static_cast<SHORT>(found.menu->items.size()));
}

MRESULT on_query_item(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    auto* out = static_cast<MENUITEM*>(PVOIDFROMMP(mp2));
    const Found found = find(hwnd, id_of(mp1), search_of(mp1));
    // A missing item and a null output both answer FALSE, and nothing is written.
    if (found.menu == nullptr || out == nullptr) return MRFROMLONG(FALSE);
    // The text has no place in a MENUITEM; it is asked for with MM_QUERYITEMTEXT. The attributes
    // come from attributes_of rather than item.attribute, because set_attributes keeps MIA_HILITED
    // out of the stored bits.
    const MenuItem& item = *found.item();
    *out = MENUITEM{static_cast<SHORT>(found.place.index),
                    item.style,
                    attributes_of(found),
                    item.id,
                    item.submenu,
                    item.handle};
    return MRFROMLONG(TRUE);
}

// Sets an item's attributes, MIA_HILITED being the selection.
void set_attributes(const Found& found, USHORT mask, USHORT value) {
    MenuItem& item = *found.item();
    // Only bits in mask change. With attribute 0x0005, mask 0x0004 and value 0 the result is
    // 0x0001; bits of value outside mask are ignored.
    item.attribute = static_cast<USHORT>((item.attribute & ~mask) | (value & mask));
    // The highlight belongs to the menu as one selected index, not to each item, so this bit is
    // turned into a set_highlight call. Setting it on one item therefore moves it off another.
    if ((mask & MIA_HILITED) != 0) {
        const bool hilited = (item.attribute & MIA_HILITED) != 0;
        if (hilited) {
            set_highlight(found.place.menu, *found.menu, found.place.index);
        } else if (found.menu->selected == found.place.index) {
            // Clearing the bit on an item that is not the selected one must leave the menu's
            // highlight where it is.
            set_highlight(found.place.menu, *found.menu, kNoItem);
        }
        // Dropped from the stored attribute once acted on, so that menu.selected stays the one
        // record of the highlight and no stale bit remains when it moves.
        item.attribute &= static_cast<USHORT>(~MIA_HILITED);
    }
    repaint_item(found.place.menu, *found.menu, found.place.index);
}

MRESULT on_set_item(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const auto* given = static_cast<const MENUITEM*>(PVOIDFROMMP(mp2));
    if (given == nullptr) return MRFROMLONG(FALSE);
    // The id in the record is the search key, so this message cannot change an item's id. Its
    // position and text are left alone too.
    const Found found = find(hwnd, given->id, search_of(mp1));
    if (found.menu == nullptr) return MRFROMLONG(FALSE);
    MenuItem& item = *found.item();
    item.style = given->afStyle;
    item.handle = given->hItem;
    // Adopted only when the handle differs, so a caller that queries an item, edits the record and
    // sends it back keeps the same pull-down undisturbed.
    if (given->hwndSubMenu != item.submenu) adopt_pull_down(found.place.menu, item, given->hwndSubMenu);
    // The full mask replaces all attributes. A record without MIA_HILITED thus takes the highlight
    // off the item if it was selected.
    set_attributes(found, 0xFFFF, given->afAttribute);
    // set_attributes repaints just the item; a new style or handle can affect the rest of the
    // menu, so all of it is redrawn.
    repaint(found.place.menu);
    return MRFROMLONG(TRUE);
}

MRESULT on_start_menu_mode(HWND hwnd, Menu& menu, MPARAM mp1) {
    return MRFROMLONG(start_menu_mode(hwnd, menu, SHORT1FROMMP(mp1) != 0) ? TRUE : FALSE);
}

MRESULT on_end_menu_mode(HWND hwnd) {
    end_menu_mode(hwnd);
    return MRFROMLONG(TRUE);
}

// In menu mode the highlight moves as the keyboard would move it; otherwise it is only shown.
MRESULT on_select_item(HWND hwnd, Menu& menu, MPARAM mp1) {
    const USHORT id = id_of(mp1);
    // Menu mode is recorded in the root menu's state, while this message may reach a pull-down, so
    // the root is asked.
    const Menu* root = menu_of(root_of(hwnd));
    const bool in_mode = root != nullptr && root->mode.active;
    // The id arrives unsigned. Without the cast 0xFFFF would compare as 65535 and never equal a
    // negative MIT_NONE; as a SHORT it is -1.
    if (static_cast<SHORT>(id) == MIT_NONE) {
        if (in_mode) {
            select_item(hwnd, menu, kNoItem, Open::kNo);
        } else {
            set_highlight(hwnd, menu, kNoItem);
        }
        return MRFROMLONG(TRUE);
    }
    const Found found = find(hwnd, id, search_of(mp1));
    // An unknown id leaves the present highlight untouched.
    if (found.menu == nullptr) return MRFROMLONG(FALSE);
    if (in_mode) {
        select_item(found.place.menu, *found.menu, found.place.index, Open::kNo);
    } else {
        set_highlight(found.place.menu, *found.menu, found.place.index);
    }
    return MRFROMLONG(TRUE);
}

// With search, the highlighted item deepest down the open pull-downs.
MRESULT on_query_sel_item_id(const Menu& menu, MPARAM mp1) {
    // Calls itself one pull-down at a time and stops at the last level with a highlight. If item
    // 10 is highlighted and its pull-down highlights item 11, search answers 11 and no search
    // answers 10; if the pull-down highlights nothing, both answer 10.
    if (!valid_index(menu, menu.selected)) return MRFROMSHORT(MIT_NONE);
    const MenuItem& item = item_at(menu, menu.selected);
    if (search_of(mp1) && item.submenu != NULLHANDLE) {
        const Menu* pull_down = menu_of(item.submenu);
        if (pull_down != nullptr && valid_index(*pull_down, pull_down->selected))
            return on_query_sel_item_id(*pull_down, mp1);
    }
    return MRFROMSHORT(static_cast<SHORT>(item.id));
}

MRESULT on_query_item_text(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    // Pull-downs are always searched here, because the half of mp1 that holds the search flag in
    // other messages carries the buffer size.
    const Found found = find(hwnd, id_of(mp1), true);
    const std::size_t size = SHORT2FROMMP(mp1);
    char* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
    // A size of 0 must be refused before size - 1 below, which would wrap round to a huge count.
    if (found.menu == nullptr || buffer == nullptr || size == 0) return MRFROMSHORT(0);
    const std::string& text = found.item()->text;
    // One byte is kept for the terminator. "Open" into a buffer of 3 copies "Op" and a zero byte,
    // and the answer is 2.
    const std::size_t copied = std::min(text.size(), size - 1);
    text.copy(buffer, copied);
    buffer[copied] = '\0';
    return MRFROMSHORT(static_cast<SHORT>(copied));
}

MRESULT on_query_item_text_length(HWND hwnd, MPARAM mp1) {
    const Found found = find(hwnd, id_of(mp1), true);
    // The terminator is not counted, so a buffer for MM_QUERYITEMTEXT needs one byte more than
    // this. An empty text and a missing item both give 0.
    return MRFROMSHORT(found.menu != nullptr ? static_cast<SHORT>(found.item()->text.size()) : 0);
}

MRESULT on_set_item_handle(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const Found found = find(hwnd, id_of(mp1), true);
    if (found.menu == nullptr) return MRFROMLONG(FALSE);
    found.item()->handle = LONGFROMMP(mp2);
    repaint(found.place.menu);
    return MRFROMLONG(TRUE);
}

MRESULT on_set_item_text(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const Found found = find(hwnd, id_of(mp1), true);
    if (found.menu == nullptr) return MRFROMLONG(FALSE);
    const char* text = static_cast<const char*>(PVOIDFROMMP(mp2));
    // A null pointer is stored as empty text, since a std::string cannot be assigned from null.
    found.item()->text = text != nullptr ? text : "";
    repaint(found.place.menu);
    return MRFROMLONG(TRUE);
}

MRESULT on_item_position_from_id(HWND hwnd, MPARAM mp1) {
    const ItemPlace place = find_item(hwnd, id_of(mp1), search_of(mp1));
    // The position counts within the menu that holds the item, which with search may be a
    // pull-down rather than hwnd.
    return MRFROMSHORT(place.found() ? static_cast<SHORT>(place.index) : MIT_NONE);
}

MRESULT on_item_id_from_position(const Menu& menu, MPARAM mp1) {
    // Read as signed, so that 0xFFFF becomes -1 and not position 65535.
    const LONG index = static_cast<SHORT>(SHORT1FROMMP(mp1));
    if (!valid_index(menu, index)) return MRFROMSHORT(MIT_ERROR);
    return MRFROMSHORT(static_cast<SHORT>(item_at(menu, index).id));
}

MRESULT on_query_item_attr(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const Found found = find(hwnd, id_of(mp1), search_of(mp1));
    // The same answer as for an item with none of the asked attributes set; a caller that must
    // tell them apart has to look the item up another way.
    if (found.menu == nullptr) return MRFROMSHORT(0);
    return MRFROMSHORT(static_cast<USHORT>(attributes_of(found) & SHORT1FROMMP(mp2)));
}

MRESULT on_set_item_attr(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const Found found = find(hwnd, id_of(mp1), search_of(mp1));
    if (found.menu == nullptr) return MRFROMLONG(FALSE);
    // mp2 carries the mask in its low half and the new values in its high half.
    set_attributes(found, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
    return MRFROMLONG(TRUE);
}

// Can be chosen: found, selectable, and every item on the way down to it enabled.
MRESULT on_is_item_valid(HWND hwnd, MPARAM mp1) {
    // Starts false, so the answer stays FALSE unless find_item reports an enabled path.
    bool enabled_path = false;
    const ItemPlace place = find_item(hwnd, id_of(mp1), search_of(mp1), &enabled_path);
    const Menu* menu = place.found() ? menu_of(place.menu) : nullptr;
    // The order matters: menu is tested first because item_at dereferences it.
    const bool valid = menu != nullptr && enabled_path && is_selectable(item_at(*menu, place.index));
    return MRFROMLONG(valid ? TRUE : FALSE);
}

MRESULT on_query_item_rect(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    auto* out = static_cast<RECTL*>(PVOIDFROMMP(mp2));
    const Found found = find(hwnd, id_of(mp1), search_of(mp1));
    if (found.menu == nullptr || out == nullptr) return MRFROMLONG(FALSE);
    *out = item_rects(found.place.menu, *found.menu)[static_cast<std::size_t>(found.place.index)];
    return MRFROMLONG(TRUE);
}

// The focus taken from the root in menu mode ends it.
MRESULT on_set_focus(HWND hwnd, const Menu& menu, MPARAM mp2) {
    // Only the loss of the focus (a zero low half of mp2) matters; gaining it changes nothing
    // here.
    if (SHORT1FROMMP(mp2) == 0 && menu.mode.active) end_menu_mode(hwnd);
    return nullptr;
}

MRESULT menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Handled before the state is looked up, because this message is what creates it.
    if (msg == WM_CREATE) return on_create(hwnd);
    Menu* const state = menu_of(hwnd);
    // There is no state before WM_CREATE has run and after on_destroy has cleared the word; such
    // messages get the default handling.
    if (state == nullptr) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    Menu& menu = *state;
    switch (msg) {
        case WM_DESTROY: return on_destroy(hwnd);
        case WM_PAINT: return on_paint(hwnd, menu);
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: return menu_button_down(hwnd, menu, msg, mp1, mp2);
        case WM_MOUSEMOVE: return menu_mouse_move(hwnd, menu, mp1, mp2);
        case WM_BUTTON1UP: return menu_button_up(hwnd, menu, mp1);
        case WM_CHAR: return menu_char(hwnd, menu, mp1, mp2);
        case WM_SETFOCUS: return on_set_focus(hwnd, menu, mp2);
        case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_MENU);
        case MM_INSERTITEM: return on_insert_item(hwnd, menu, mp1, mp2);
        // MM_DELETEITEM and MM_REMOVEITEM share a handler and differ only in the last argument,
        // which says whether the item's pull-down is to be kept.
        case MM_DELETEITEM: return on_remove_item(hwnd, menu, mp1, false);
        case MM_REMOVEITEM: return on_remove_item(hwnd, menu, mp1, true);
        case MM_QUERYITEM: return on_query_item(hwnd, mp1, mp2);
        case MM_SETITEM: return on_set_item(hwnd, mp1, mp2);
        case MM_QUERYITEMCOUNT: return MRFROMSHORT(static_cast<SHORT>(menu.items.size()));
        case MM_STARTMENUMODE: return on_start_menu_mode(hwnd, menu, mp1);
        case MM_ENDMENUMODE: return on_end_menu_mode(hwnd);
        case MM_SELECTITEM: return on_select_item(hwnd, menu, mp1);
        case MM_QUERYSELITEMID: return on_query_sel_item_id(menu, mp1);
        case MM_QUERYITEMTEXT: return on_query_item_text(hwnd, mp1, mp2);
        case MM_QUERYITEMTEXTLENGTH: return on_query_item_text_length(hwnd, mp1);
        case MM_SETITEMHANDLE: return on_set_item_handle(hwnd, mp1, mp2);
        case MM_SETITEMTEXT: return on_set_item_text(hwnd, mp1, mp2);
        case MM_ITEMPOSITIONFROMID: return on_item_position_from_id(hwnd, mp1);
        case MM_ITEMIDFROMPOSITION: return on_item_id_from_position(menu, mp1);
        case MM_QUERYITEMATTR: return on_query_item_attr(hwnd, mp1, mp2);
        case MM_SETITEMATTR: return on_set_item_attr(hwnd, mp1, mp2);
        case MM_ISITEMVALID: return on_is_item_valid(hwnd, mp1);
        case MM_QUERYITEMRECT: return on_query_item_rect(hwnd, mp1, mp2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// ---- WinCreateMenu ----

bool is_frame(HWND hwnd) {
    char name[8] = {};
    // The frame class WC_FRAME has the name "#1". The length is tested too, so a failed query,
    // which gives 0, is not taken for a frame.
    return WinQueryClassName(hwnd, sizeof name, name) == 2 && std::strcmp(name, "#1") == 0;
}

// Fills a menu with the items of a template, each pull-down a hidden menu of the desktop.
void fill(HWND menu, const std::vector<TemplateItem>& items) {
    for (const TemplateItem& item : items) {
        HWND pull_down = NULLHANDLE;
        if ((item.style & MIS_SUBMENU) != 0) {
            // The pull-down has the desktop as its parent, so the menu's edges do not clip it, and
            // this menu as its owner. With no WS_VISIBLE and no size it does not show yet.
            pull_down = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, menu, HWND_TOP, item.id,
                                        nullptr, nullptr);
            // Filled before its item is inserted below, so a pull-down is complete by the time its
            // menu takes it. The calls nest as deep as the template does.
            fill(pull_down, item.submenu);
        }
        // MIT_END appends, which keeps the template's order.
        MENUITEM record{MIT_END, item.style, item.attribute, item.id, pull_down, 0};
        // WinSendMsg returns after the item is inserted, so the local record and the template's
        // text need not outlive the call.
        WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&record), MPFROMP(item.text.c_str()));
    }
}

}  // namespace

void register_menu(HAB hab) {
    // The extra window bytes hold the one pointer that on_create stores at word 0; without them
    // there is no room for the state.
    WinRegisterClass(hab, WC_MENU, menu_proc, CS_SYNCPAINT | CS_SIZEREDRAW, sizeof(void*));
}

}  // namespace pm::controls

using pm::controls::TemplateItem;

// The template's extent is its own cb: the bytes are read no further.
extern "C" HWND WinCreateMenu(HWND hwndParent, const void* pvmt) {
    if (pvmt == nullptr) return NULLHANDLE;
    const auto* bytes = static_cast<const std::uint8_t*>(pvmt);
    // The size is little-endian: bytes 0x34 0x12 give 0x1234, or 4660. The caller must supply at
    // least these two bytes and as many as they announce; WinLoadMenu checks that against the
    // resource.
    const std::size_t cb = static_cast<std::size_t>(bytes[0] | (bytes[1] << 8));
    // At least 2, so that the span covers the size field just read even when cb is 0 or 1.
    const std::optional<std::vector<TemplateItem>> items =
        pm::controls::read_menu_template(std::span(bytes, std::max<std::size_t>(cb, 2)));
    // The whole template is read before any window is made, so a malformed one leaves nothing to
    // clean up.
    if (!items) return NULLHANDLE;
    const bool frame = pm::controls::is_frame(hwndParent);
    // On a frame the menu becomes the visible action bar; under any other parent it is a plain
    // menu that starts hidden.
    const HWND menu = WinCreateWindow(hwndParent, WC_MENU, "", frame ? WS_VISIBLE | MS_ACTIONBAR : 0, 0, 0, 0,
                                      0, hwndParent, HWND_TOP, FID_MENU, nullptr, nullptr);
    if (menu == NULLHANDLE) return NULLHANDLE;
    pm::controls::fill(menu, *items);
    // Sent after filling, so that the frame arranges itself with the items already in the action
    // bar.
    if (frame) WinSendMsg(hwndParent, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
    return menu;
}
