// The menu's items: finding them (into the pull-downs too), inserting and removing them, and the
// pull-downs they own.

#include "controls/menu.h"
#include "controls/menu_template.h"

namespace pm::controls {

namespace {

// Pull-downs are searched no deeper than templates may nest, so that a pull-down made its own
// ancestor cannot loop the search.
bool find_in(HWND hwnd, USHORT id, bool search, int depth, ItemPlace& place, bool& enabled_path) {
    Menu* menu = menu_of(hwnd);
    if (menu == nullptr || depth > kMaxMenuDepth) return false;
    for (LONG index = 0; valid_index(*menu, index); ++index) {
        const MenuItem& item = item_at(*menu, index);
        // The id is compared before descending, so an item wins over one with the same id in its
        // own pull-down, while an earlier item's pull-down is searched before later items here.
        if (item.id == id) {
            place = ItemPlace{hwnd, index};
            enabled_path = (item.attribute & MIA_DISABLED) == 0;
            return true;
        }
        if (search && item.submenu != NULLHANDLE &&
            find_in(item.submenu, id, true, depth + 1, place, enabled_path)) {
            // As the recursion unwinds, each level adds its own item's state: an enabled item
            // under a disabled one ends up false.
            enabled_path = enabled_path && (item.attribute & MIA_DISABLED) == 0;
            return true;
        }
    }
    return false;
}

}  // namespace

// The class is checked before window word 0 is read, since only a window of class "#4" keeps a
// Menu there.
Menu* menu_of(HWND hwnd) {
    char name[8] = {};
    if (WinQueryClassName(hwnd, sizeof name, name) != 2 || name[0] != '#' || name[1] != '4') return nullptr;
    return static_cast<Menu*>(WinQueryWindowPtr(hwnd, 0));
}

// With no match, place keeps kNoItem and the enabled path is reported as false.
ItemPlace find_item(HWND hwnd, USHORT id, bool search, bool* enabled_path) {
    ItemPlace place;
    bool enabled = false;
    find_in(hwnd, id, search, 0, place, enabled);
    if (enabled_path != nullptr) *enabled_path = enabled;
    return place;
}

USHORT reported_attributes(const Menu& menu, LONG index) {
    const bool hilited = menu.selected == index;
    return static_cast<USHORT>(item_at(menu, index).attribute | (hilited ? MIA_HILITED : 0));
}

bool is_selectable(const MenuItem& item) {
    return (item.style & (MIS_SEPARATOR | MIS_STATIC)) == 0 && (item.attribute & MIA_DISABLED) == 0;
}

void adopt_pull_down(HWND hwnd, MenuItem& item, HWND pull_down) {
    item.submenu = pull_down;
    if (pull_down == NULLHANDLE) return;
    // root_of climbs by owner, so this link is what lets the pull-down take part in hwnd's menu
    // mode.
    WinSetOwner(pull_down, hwnd);
    WinSetWindowUShort(pull_down, QWS_ID, item.id);
}

LONG insert_item(HWND hwnd, Menu& menu, LONG where, MenuItem item) {
    const auto count = static_cast<LONG>(menu.items.size());
    if (where == MIT_END) where = count;
    if (where < 0 || where > count) return MIT_ERROR;
    const HWND pull_down = item.submenu;
    // The highlight lives in Menu::selected; a stored bit would make reported_attributes show it
    // for good.
    item.attribute &= static_cast<USHORT>(~MIA_HILITED);
    auto placed = menu.items.insert(menu.items.begin() + where, std::move(item));
    adopt_pull_down(hwnd, *placed, pull_down);
    // The highlight stays with its item: with 2 selected, inserting at 1 makes it 3, inserting at
    // 3 leaves it. No selection (-1) is below any valid position.
    if (menu.selected >= where) ++menu.selected;
    return where;
}

void remove_item(HWND hwnd, Menu& menu, LONG index, bool keep_pull_down) {
    const HWND pull_down = item_at(menu, index).submenu;
    // Menu mode ends first, so the root's open list does not keep a pull-down that is about to go.
    if (pull_down != NULLHANDLE && WinIsWindowVisible(pull_down)) end_menu_mode(hwnd);
    // Cleared before the erase, because set_highlight repaints the old index, which must still
    // name this item.
    if (menu.selected == index) set_highlight(hwnd, menu, kNoItem);
    if (menu.selected > index) --menu.selected;
    menu.items.erase(menu.items.begin() + index);
    if (pull_down == NULLHANDLE) return;
    if (keep_pull_down) {
        WinShowWindow(pull_down, FALSE);
    } else {
        WinDestroyWindow(pull_down);
    }
}

std::string left_text(const MenuItem& item) { return item.text.substr(0, item.text.find('\t')); }

std::string right_text(const MenuItem& item) {
    // Only the first tab splits; any later one stays in the accelerator text.
    const std::size_t tab = item.text.find('\t');
    return tab == std::string::npos ? std::string{} : item.text.substr(tab + 1);
}

}  // namespace pm::controls
