// The editing an entry field does to its text, apart from any window: the text, its limit, the
// selection (an anchor and the cursor at its other end) and what typing, deleting and moving do
// to them. Positions are character offsets, 0 to the text's length; the text is code page 850,
// one byte a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pm::controls {

class EntryFieldText {
  public:
    // What an edit did: changed the text, refused (part of) it at the limit; both or neither.
    struct Edit {
        bool changed = false;
        bool overflow = false;
    };

    static constexpr std::size_t kDefaultLimit = 32;

    const std::string& text() const { return text_; }
    std::size_t size() const { return text_.size(); }
    std::size_t limit() const { return limit_; }
    std::size_t anchor() const { return anchor_; }
    std::size_t cursor() const { return cursor_; }
    std::size_t selection_min() const { return anchor_ < cursor_ ? anchor_ : cursor_; }
    std::size_t selection_max() const { return anchor_ < cursor_ ? cursor_ : anchor_; }
    bool has_selection() const { return anchor_ != cursor_; }
    std::string_view selected() const;

    // The limit applies to later edits; a longer text is kept as it is.
    void set_limit(std::size_t limit) { limit_ = limit; }
    // Replaces the whole text (cut to the limit), the cursor at the start.
    Edit set_text(std::string_view text);

    // Typing one character: replaces the selection, or in overtype the character under the
    // cursor; refused when the text would pass the limit.
    Edit type(char character, bool overtype);
    // Replaces the selection with as much of chars as the limit allows (overflow when not all).
    Edit replace_selection(std::string_view chars);
    // Backspace and Delete: the selection, else the character before / after the cursor.
    Edit erase_backward();
    Edit erase_forward();

    // Moves the cursor (clamped to the text); extend keeps the anchor, else it follows.
    void move_to(std::size_t position, bool extend);
    // Anchor and cursor, clamped to the text.
    void select(std::size_t anchor, std::size_t cursor);
    // The start of the word before position, and the start of the next word after it.
    std::size_t word_left(std::size_t position) const;
    std::size_t word_right(std::size_t position) const;
    // The word (or the run of blanks) around position, as [first, last).
    std::pair<std::size_t, std::size_t> word_at(std::size_t position) const;

  private:
    void erase_selection();

    std::string text_;
    std::size_t limit_ = kDefaultLimit;
    std::size_t anchor_ = 0;
    std::size_t cursor_ = 0;
};

}  // namespace pm::controls
