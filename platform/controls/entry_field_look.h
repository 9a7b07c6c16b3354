// How an entry field looks: where its text lies, where each character boundary falls, where the
// cursor is drawn, and the painting itself (SYSCLR_ENTRYFIELD background, SYSCLR_WINDOWTEXT text,
// the selection in the highlight colours, a bar or block cursor, a thin sunken border with
// ES_MARGIN; each colour but the border's may come from the field's presentation parameters).
// A disabled field shows its text in the disabled colour, without cursor or selection. Nothing
// here changes the field's state.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "pm/gpi.h"
#include "pm/win.h"

namespace pm::controls {

// What the look needs to know of a field's state.
struct EntryFieldView {
    ULONG style = 0;
    std::string_view text;  // as shown: '*' for every character with ES_UNREADABLE
    std::size_t first_char = 0;
    std::size_t cursor = 0;
    std::size_t selection_min = 0;
    std::size_t selection_max = 0;
    bool focused = false;
    bool enabled = true;
    bool cursor_shown = false;
    bool overtype = false;
};

// The geometry of one field at one moment, measured in the window's font with hps.
class EntryFieldLayout {
  public:
    EntryFieldLayout(HPS hps, HWND hwnd, const EntryFieldView& view);

    const RECTL& window() const { return window_; }
    const RECTL& text_area() const { return area_; }
    LONG baseline() const { return baseline_; }
    // The x of the boundary before character index (index == length: after the last one).
    LONG x_of(std::size_t index) const;
    // The boundary nearest to x.
    std::size_t index_at(LONG x) const;
    // Where the cursor is drawn: a bar in insert mode, the character's cell in overtype.
    RECTL cursor_rect() const;
    // The first visible character that keeps the cursor inside the text area, starting from
    // the view's and using the room at the end when the text has become shorter.
    std::size_t first_char_showing_cursor() const;

  private:
    LONG origin() const;

    EntryFieldView view_;
    RECTL window_{};
    RECTL area_{};
    LONG baseline_ = 0;
    LONG ascender_ = 0;
    LONG descender_ = 0;
    LONG average_width_ = 0;
    std::vector<LONG> offsets_;  // offsets_[i]: the width of the first i characters
};

// Draws the whole field; what lies outside the paint's clip is left alone.
void paint_entry_field(HPS hps, HWND hwnd, const EntryFieldView& view);

}  // namespace pm::controls
