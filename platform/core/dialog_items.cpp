// WinEnumDlgItem: the tab stops and groups of a dialog's items.
//
// The items of a dialog are its direct children in z-order from the top, the order in which
// templates create them. A group starts at an item with WS_GROUP (the first item always starts
// one) and runs up to the next item with WS_GROUP; group boundaries come from the styles alone,
// so disabling or hiding an item never merges or splits groups. Only items that are stops can be
// returned: an item is a stop when it has WS_VISIBLE, lacks WS_DISABLED and is not being
// destroyed (so the keyboard walk skips hidden and disabled controls); a tab stop
// also has WS_TABSTOP. The item's own WS_VISIBLE counts, not whether the dialog is showing, so a
// dialog can be walked while it is still hidden.
//
// The window the walk is relative to:
//   - a direct child of the dialog is the item itself;
//   - a deeper descendant stands for the direct child that contains it;
//   - NULLHANDLE, the dialog itself and a window outside the dialog stand for no item: the
//     NEXT codes then start before the first item (EDI_NEXTTABITEM gives the first tab stop,
//     EDI_NEXTGROUPITEM the first stop of the first group), the PREV codes after the last item
//     (the last tab stop; the last stop of the last group), and EDI_FIRSTGROUPITEM and
//     EDI_LASTGROUPITEM, which need a group, give NULLHANDLE.
// The walks wrap: past the last item (the last item of the group, for the group codes) to the
// first and back. When no other item qualifies, the starting item itself is the answer if it is
// a stop. EDI_FIRSTTABITEM in a dialog without any tab stop gives its first stop, so that such a
// dialog can still be given the focus. NULLHANDLE when nothing qualifies, for a dialog or window
// that does not exist, and for an unknown code.
#include "core/window.h"

using namespace pm::core;

namespace {

bool is_stop(const Window& item) {
    return (item.style & WS_VISIBLE) != 0 && (item.style & WS_DISABLED) == 0 && !item.destroying;
}

bool is_tab_stop(const Window& item) { return is_stop(item) && (item.style & WS_TABSTOP) != 0; }

// The dialog's item that window lies in, or nullptr when it lies in none.
Window* item_containing(Window& dialog, Window* window) {
    while (window != nullptr && window->parent != &dialog) window = window->parent;
    return window;
}

Window* group_start(Window& item) {
    Window* start = &item;
    while ((start->style & WS_GROUP) == 0 && start->prev != nullptr) start = start->prev;
    return start;
}

Window* group_end(Window& item) {
    Window* end = &item;
    while (end->next != nullptr && (end->next->style & WS_GROUP) == 0) end = end->next;
    return end;
}

// The items from..to (to below from) form the range a walk may visit.
template <typename Qualifies>
Window* first_in(Window* from, const Window* to, Qualifies qualifies) {
    for (Window* item = from;; item = item->next) {
        if (qualifies(*item)) return item;
        if (item == to) return nullptr;
    }
}

template <typename Qualifies>
Window* last_in(const Window* from, Window* to, Qualifies qualifies) {
    for (Window* item = to;; item = item->prev) {
        if (qualifies(*item)) return item;
        if (item == from) return nullptr;
    }
}

// The next item after start within first..last that qualifies, wrapping from last to first;
// start itself when only it does.
template <typename Qualifies>
Window* next_in(Window* first, Window* last, Window& start, Qualifies qualifies) {
    Window* item = &start;
    do {
        item = item == last ? first : item->next;
        if (qualifies(*item)) return item;
    } while (item != &start);
    return nullptr;
}

template <typename Qualifies>
Window* prev_in(Window* first, Window* last, Window& start, Qualifies qualifies) {
    Window* item = &start;
    do {
        item = item == first ? last : item->prev;
        if (qualifies(*item)) return item;
    } while (item != &start);
    return nullptr;
}

Window* enumerate(Window& dialog, Window* item, ULONG code) {
    Window* const first = dialog.first_child;
    Window* const last = dialog.last_child;
    if (first == nullptr) return nullptr;
    switch (code) {
        case EDI_FIRSTTABITEM: {
            // A dialog without a tab stop still has a first item to give the focus to.
            Window* tab_stop = first_in(first, last, is_tab_stop);
            return tab_stop != nullptr ? tab_stop : first_in(first, last, is_stop);
        }
        case EDI_LASTTABITEM: return last_in(first, last, is_tab_stop);
        case EDI_NEXTTABITEM:
            return item == nullptr ? first_in(first, last, is_tab_stop)
                                   : next_in(first, last, *item, is_tab_stop);
        case EDI_PREVTABITEM:
            return item == nullptr ? last_in(first, last, is_tab_stop)
                                   : prev_in(first, last, *item, is_tab_stop);
        case EDI_FIRSTGROUPITEM:
            return item == nullptr ? nullptr : first_in(group_start(*item), group_end(*item), is_stop);
        case EDI_LASTGROUPITEM:
            return item == nullptr ? nullptr : last_in(group_start(*item), group_end(*item), is_stop);
        case EDI_NEXTGROUPITEM:
            if (item == nullptr) return first_in(first, group_end(*first), is_stop);
            return next_in(group_start(*item), group_end(*item), *item, is_stop);
        case EDI_PREVGROUPITEM:
            if (item == nullptr) return last_in(group_start(*last), last, is_stop);
            return prev_in(group_start(*item), group_end(*item), *item, is_stop);
        default: return nullptr;
    }
}

}  // namespace

extern "C" HWND WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code) {
    std::lock_guard guard(wm_lock());
    Window* dialog = find_window(hwndDlg);
    if (dialog == nullptr) return NULLHANDLE;
    Window* item = nullptr;
    if (hwnd != NULLHANDLE) {
        Window* window = find_window(hwnd);
        if (window == nullptr) return NULLHANDLE;
        item = item_containing(*dialog, window);
    }
    const Window* found = enumerate(*dialog, item, code);
    return found != nullptr ? found->hwnd : NULLHANDLE;
}
