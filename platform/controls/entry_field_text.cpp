/*
 * Applies edits to a string held together with an anchor, a cursor and a length limit. Backspace
 * and Delete without a selection first stretch one over the neighbouring character, so they share
 * erase_selection() with typing and pasting. Incoming positions are clamped, which keeps both ends
 * within the text as the substring and erase calls require. The returned Edit lets the caller
 * decide what to report.
 */
#include "controls/entry_field_text.h"

#include <algorithm>

namespace pm::controls {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view EntryFieldText::selected() const {
    // The view points into text_ and is good only until the next edit.
    return std::string_view(text_).substr(selection_min(), selection_max() - selection_min());
}

EntryFieldText::Edit EntryFieldText::set_text(std::string_view text) {
    const std::string_view kept = text.substr(0, std::min(text.size(), limit_));
    anchor_ = cursor_ = 0;
    if (kept == text_) return {};
    text_.assign(kept);
    return {.changed = true};
}

void EntryFieldText::erase_selection() {
    const std::size_t first = selection_min();
    text_.erase(first, selection_max() - first);
    anchor_ = cursor_ = first;
}

EntryFieldText::Edit EntryFieldText::type(char character, bool overtype) {
    if (!has_selection() && overtype && cursor_ < text_.size()) {
        // Typing the same character over itself only advances the cursor and reports no change.
        if (text_[cursor_] == character) {
            anchor_ = ++cursor_;
            return {};
        }
        text_[cursor_] = character;
        anchor_ = ++cursor_;
        return {.changed = true};
    }
    // A refusal here leaves the selection in place. With limit 5, a full text and 2 selected, 5 -
    // 2 + 1 = 4 passes.
    if (text_.size() - (selection_max() - selection_min()) + 1 > limit_) return {.overflow = true};
    return replace_selection(std::string_view(&character, 1));
}

// chars must not point into text_, which is altered before they are inserted.
EntryFieldText::Edit EntryFieldText::replace_selection(std::string_view chars) {
    const std::size_t kept = text_.size() - (selection_max() - selection_min());
    // The text may already exceed a lowered limit, where the unsigned subtraction would wrap.
    const std::size_t room = limit_ > kept ? limit_ - kept : 0;
    const std::string_view fitting = chars.substr(0, std::min(chars.size(), room));
    // Read first, because erasing collapses the selection.
    const bool had_selection = has_selection();
    erase_selection();
    text_.insert(cursor_, fitting);
    anchor_ = cursor_ += fitting.size();
    return {.changed = had_selection || !fitting.empty(), .overflow = fitting.size() < chars.size()};
}

EntryFieldText::Edit EntryFieldText::erase_backward() {
    if (!has_selection()) {
        if (cursor_ == 0) return {};
        anchor_ = cursor_ - 1;
    }
    erase_selection();
    return {.changed = true};
}

EntryFieldText::Edit EntryFieldText::erase_forward() {
    if (!has_selection()) {
        if (cursor_ >= text_.size()) return {};
        anchor_ = cursor_ + 1;
    }
    erase_selection();
    return {.changed = true};
}

void EntryFieldText::move_to(std::size_t position, bool extend) {
    cursor_ = std::min(position, text_.size());
    if (!extend) anchor_ = cursor_;
}

void EntryFieldText::select(std::size_t anchor, std::size_t cursor) {
    anchor_ = std::min(anchor, text_.size());
    cursor_ = std::min(cursor, text_.size());
}

// In "ab  cd", position 6 gives 4, and 4 gives 0.
std::size_t EntryFieldText::word_left(std::size_t position) const {
    std::size_t p = std::min(position, text_.size());
    while (p > 0 && is_blank(text_[p - 1])) --p;
    while (p > 0 && !is_blank(text_[p - 1])) --p;
    return p;
}

std::size_t EntryFieldText::word_right(std::size_t position) const {
    std::size_t p = std::min(position, text_.size());
    while (p < text_.size() && !is_blank(text_[p])) ++p;
    while (p < text_.size() && is_blank(text_[p])) ++p;
    return p;
}

std::pair<std::size_t, std::size_t> EntryFieldText::word_at(std::size_t position) const {
    if (text_.empty()) return {0, 0};
    // At the end of a word (or of the text), the word before is meant.
    std::size_t p = std::min(position, text_.size() - 1);
    // In "ab  cd", position 2 selects "ab" but 3 selects the blanks. At the text's end p has
    // already stepped back, so a final blank is selected itself.
    if (position < text_.size() && p > 0 && is_blank(text_[p]) && !is_blank(text_[p - 1])) --p;
    const bool blank = is_blank(text_[p]);
    std::size_t first = p, last = p + 1;
    while (first > 0 && is_blank(text_[first - 1]) == blank) --first;
    while (last < text_.size() && is_blank(text_[last]) == blank) ++last;
    return {first, last};
}

}  // namespace pm::controls
