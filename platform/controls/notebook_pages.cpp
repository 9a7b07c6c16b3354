// The notebook's pages in notebook order, named by ids that stay theirs while other pages come
// and go.
#include <algorithm>
#include <iterator>

#include "controls/notebook.h"

namespace pm::controls {

NotebookPage* NotebookPages::find(ULONG id) {
    const auto index = index_of(id);
    return index ? &pages_[*index] : nullptr;
}

const NotebookPage* NotebookPages::find(ULONG id) const {
    const auto index = index_of(id);
    return index ? &pages_[*index] : nullptr;
}

std::optional<std::size_t> NotebookPages::index_of(ULONG id) const {
    if (id == 0) return std::nullopt;
    const auto found =
        std::find_if(pages_.begin(), pages_.end(), [id](const NotebookPage& p) { return p.id == id; });
    if (found == pages_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - pages_.begin());
}

// The next id of the counter that no page has; 0 is never one. Ids only repeat after the counter
// went all the way round.
ULONG NotebookPages::new_id() {
    do {
        ++last_id_;
    } while (last_id_ == 0 || index_of(last_id_));
    return last_id_;
}

ULONG NotebookPages::insert(USHORT style, USHORT place, ULONG neighbour) {
    std::size_t at = 0;
    if (place == BKA_FIRST) {
        at = 0;
    } else if (place == BKA_LAST) {
        at = pages_.size();
    } else if (place == BKA_NEXT || place == BKA_PREV) {
        const auto index = index_of(neighbour);
        if (!index) return 0;
        at = place == BKA_NEXT ? *index + 1 : *index;
    } else {
        return 0;
    }
    NotebookPage page;
    page.id = new_id();
    page.style = style;
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(at), std::move(page));
    return pages_[at].id;
}

std::vector<NotebookPage> NotebookPages::erase(ULONG id, bool with_minor_pages) {
    const auto index = index_of(id);
    if (!index) return {};
    std::size_t end = *index + 1;
    if (with_minor_pages) {
        while (end < pages_.size() && (pages_[end].style & BKA_MINOR) != 0) ++end;
    }
    const auto first = pages_.begin() + static_cast<std::ptrdiff_t>(*index);
    const auto last = pages_.begin() + static_cast<std::ptrdiff_t>(end);
    std::vector<NotebookPage> removed(std::make_move_iterator(first), std::make_move_iterator(last));
    pages_.erase(first, last);
    return removed;
}

ULONG NotebookPages::neighbour(ULONG from, USHORT which) const {
    if (pages_.empty()) return 0;
    switch (which) {
        case BKA_FIRST: return pages_.front().id;
        case BKA_LAST: return pages_.back().id;
        case BKA_NEXT:
        case BKA_PREV: {
            const auto index = index_of(from);
            if (!index) return 0;
            if (which == BKA_NEXT) return *index + 1 < pages_.size() ? pages_[*index + 1].id : 0;
            return *index > 0 ? pages_[*index - 1].id : 0;
        }
        default: return 0;
    }
}

ULONG NotebookPages::tab_neighbour(ULONG from, bool forward) const {
    const auto index = index_of(from);
    if (!index) return 0;
    if (forward) {
        for (std::size_t i = *index + 1; i < pages_.size(); ++i) {
            if (pages_[i].has_tab()) return pages_[i].id;
        }
        return 0;
    }
    // Going back from a minor page lands on the tab it belongs to, from a tabbed page on the tab
    // before it.
    std::size_t i = *index;
    if (pages_[i].has_tab()) {
        if (i == 0) return 0;
        --i;
    }
    for (;; --i) {
        if (pages_[i].has_tab()) return pages_[i].id;
        if (i == 0) return 0;
    }
}

}  // namespace pm::controls
