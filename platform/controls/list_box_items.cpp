// The list box's items: inserting in place or sorted, removing, selection bookkeeping and the
// searches. Nothing here knows about windows or drawing.
#include <algorithm>
#include <cctype>

#include "controls/list_box.h"

namespace pm::controls {

namespace {

// std::toupper is defined only for unsigned char values and EOF, so callers cast each char first;
// a plain negative char must not reach it.
int fold(unsigned char c) { return std::toupper(c); }

// Case-insensitive three-way comparison of two texts.
int compare_folded(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int ca = fold(static_cast<unsigned char>(a[i]));
        const int cb = fold(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // The shared part is equal here, so the shorter text sorts first: "ab" comes before "ABC".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool same_char(char a, char b, bool case_sensitive) {
    if (case_sensitive) return a == b;
    return fold(static_cast<unsigned char>(a)) == fold(static_cast<unsigned char>(b));
}

// LSS_SUBSTRING is tested before LSS_PREFIX and wins when both are set; with neither, the whole
// text must match.
bool matches(std::string_view item, std::string_view text, ULONG flags) {
    const bool case_sensitive = (flags & LSS_CASESENSITIVE) != 0;
    const auto equal = [case_sensitive](char a, char b) { return same_char(a, b, case_sensitive); };
    if ((flags & LSS_SUBSTRING) != 0) {
        return std::search(item.begin(), item.end(), text.begin(), text.end(), equal) != item.end();
    }
    if ((flags & LSS_PREFIX) != 0) {
        // The size test has to come first, because std::equal reads text.size() characters from
        // item without checking its end.
        return item.size() >= text.size() && std::equal(text.begin(), text.end(), item.begin(), equal);
    }
    return item.size() == text.size() && std::equal(text.begin(), text.end(), item.begin(), equal);
}

}  // namespace

LONG ListItems::insert(LONG where, std::string_view text) {
    LONG index = where;
    if (where == LIT_END) {
        index = count();
    } else if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
        const bool ascending = where == LIT_SORTASCENDING;
        // After the items that sort equal, so that equal texts keep their order of insertion.
        const auto place = std::find_if(items_.begin(), items_.end(), [&](const ListItem& item) {
            // The scan relies on the items already being in this order. Inserting "b" ascending
            // into "a", "B", "c" gives orders 1, 0, -1, so it stops at index 2.
            const int order = compare_folded(text, item.text);
            return ascending ? order < 0 : order > 0;
        });
        // When no item sorts after the text, place is end() and the index equals count(), which
        // appends.
        index = static_cast<LONG>(place - items_.begin());
    } else if (where < 0 || where > count()) {
        return LIT_ERROR;
    }
    items_.insert(items_.begin() + index, ListItem{std::string(text), 0, false, false});
    return index;
}

bool ListItems::erase(LONG index) {
    if (!valid(index)) return false;
    items_.erase(items_.begin() + index);
    return true;
}

LONG ListItems::next_selected(LONG after) const {
    // Passing each result back in walks the whole selection; after the last index the loop doesn't
    // run.
    for (LONG i = after < 0 ? 0 : after + 1; i < count(); ++i) {
        if (at(i).selected) return i;
    }
    return LIT_NONE;
}

bool ListItems::deselect_all_but(LONG keep) {
    bool changed = false;
    for (LONG i = 0; i < count(); ++i) {
        if (i == keep || !at(i).selected) continue;
        at(i).selected = false;
        changed = true;
    }
    return changed;
}

bool ListItems::select_only_range(LONG first, LONG last) {
    const LONG low = std::min(first, last), high = std::max(first, last);
    bool changed = false;
    for (LONG i = 0; i < count(); ++i) {
        const bool wanted = i >= low && i <= high;
        // Items already in the wanted state are skipped, so that changed reports real differences
        // only.
        if (at(i).selected == wanted) continue;
        at(i).selected = wanted;
        changed = true;
    }
    return changed;
}

LONG ListItems::search(ULONG flags, LONG after, std::string_view text) const {
    const LONG n = count();
    // With five items and after = 3 the walk visits 4, 0, 1, 2, 3: the item at after comes last
    // and can be found again. With after = 4, start is 5 and the modulo brings it to 0. An empty
    // list never reaches the modulo.
    const LONG start = after < 0 || after >= n ? 0 : after + 1;
    for (LONG step = 0; step < n; ++step) {
        const LONG i = (start + step) % n;
        if (matches(at(i).text, text, flags)) return i;
    }
    return LIT_NONE;
}

LONG ListItems::find_initial(LONG after, unsigned char character) const {
    const LONG n = count();
    const LONG start = after < 0 || after >= n ? 0 : after + 1;
    for (LONG step = 0; step < n; ++step) {
        const LONG i = (start + step) % n;
        const std::string& text = at(i).text;
        // front() needs a non-empty text, so empty items are passed over.
        if (!text.empty() && fold(static_cast<unsigned char>(text.front())) == fold(character)) return i;
    }
    return LIT_NONE;
}

}  // namespace pm::controls
