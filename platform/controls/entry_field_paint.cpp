// The entry field's look: its layout and its painting (see entry_field_look.h).
#include <algorithm>
#include <cstdlib>

#include "controls/control_look.h"
#include "controls/entry_field_look.h"
#include "pm/ctl_entryfield.h"

namespace pm::controls {

namespace {

// With ES_MARGIN: a sunken border two lines wide, then blank room before the text.
constexpr LONG kBorder = 2;
constexpr LONG kMarginX = 2;
constexpr LONG kMarginY = 1;
// This width is also held back when fitting, right-aligning or scrolling the text, so that a bar
// after the last character still lies inside the text area.
constexpr LONG kBarWidth = 2;

// Returns the concatenation point, where a following character would start, so trailing blanks
// count and the next cell begins exactly there.
LONG text_width(HPS hps, std::string_view text) {
    if (text.empty()) return 0;
    POINTL box[TXTBOX_COUNT]{};
    GpiQueryTextBox(hps, static_cast<LONG>(text.size()), text.data(), TXTBOX_COUNT, box);
    return box[TXTBOX_CONCAT].x;
}

// Empty or inverted rectangles are skipped, so callers may pass margins or selections that have no
// extent.
void fill(HPS hps, LONG left, LONG bottom, LONG right, LONG top, LONG color) {
    if (right <= left || top <= bottom) return;
    RECTL rect{left, bottom, right, top};
    WinFillRect(hps, &rect, color);
}

void draw_text(HPS hps, LONG x, LONG baseline, std::string_view text, LONG color) {
    if (text.empty()) return;
    POINTL at{x, baseline};
    GpiSetColor(hps, color);
    GpiCharStringAt(hps, &at, static_cast<LONG>(text.size()), text.data());
}

// The entry-field border: grey over white outside, black over pale grey inside.
void draw_border(HPS hps, const RECTL& window) {
    draw_edge(hps, window, false, 1);
    // The right and top of a window rectangle are exclusive: for a window from 0 to 100, the inner
    // lines stand at 1 and 98, one in from the outermost columns 0 and 99.
    const LONG left = window.xLeft + 1, bottom = window.yBottom + 1;
    const LONG right = window.xRight - 2, top = window.yTop - 2;
    if (right <= left || top <= bottom) return;
    GpiSetColor(hps, CLR_BLACK);
    draw_line(hps, left, bottom, left, top);
    draw_line(hps, left, top, right, top);
    GpiSetColor(hps, SYSCLR_BUTTONMIDDLE);
    // Starting at left + 1, and ending the next line at top - 1, keeps the black corner pixels.
    draw_line(hps, left + 1, bottom, right, bottom);
    draw_line(hps, right, bottom, right, top - 1);
}

}  // namespace

// The copied view still refers to the caller's text, which must outlive the layout.
EntryFieldLayout::EntryFieldLayout(HPS hps, HWND hwnd, const EntryFieldView& view) : view_(view) {
    WinQueryWindowRect(hwnd, &window_);
    area_ = window_;
    if (view.style & ES_MARGIN) {
        area_.xLeft += kBorder + kMarginX;
        area_.xRight -= kBorder + kMarginX;
        area_.yBottom += kBorder + kMarginY;
        area_.yTop -= kBorder + kMarginY;
    }
    // A window smaller than its margins gets an empty area, not an inverted one.
    area_.xRight = std::max(area_.xRight, area_.xLeft);
    area_.yTop = std::max(area_.yTop, area_.yBottom);

    FONTMETRICS metrics{};
    GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    ascender_ = metrics.lMaxAscender;
    descender_ = metrics.lMaxDescender;
    average_width_ = std::max<LONG>(metrics.lAveCharWidth, 1);
    // Centres the font's height; y grows upwards. With an area from 3 to 23, ascender 12 and
    // descender 4, the baseline is 3 + 2 + 4 = 9 and the text spans 5 to 21.
    baseline_ = area_.yBottom + (area_.yTop - area_.yBottom - (ascender_ + descender_)) / 2 + descender_;

    // One entry more than there are characters, the first being 0, so back() is valid even for an
    // empty text.
    offsets_.reserve(view.text.size() + 1);
    for (std::size_t i = 0; i <= view.text.size(); ++i)
        offsets_.push_back(text_width(hps, view.text.substr(0, i)));
}

// The x of character 0, which lies left of the area once the field is scrolled. Alignment applies
// only while the unscrolled text and the bar fit: in an area from 4 to 104, a text 40 wide starts
// at 34 centred or 62 right-aligned.
LONG EntryFieldLayout::origin() const {
    const LONG room = area_.xRight - area_.xLeft;
    const LONG width = offsets_.back();
    if (view_.first_char == 0 && width + kBarWidth <= room) {
        if (view_.style & ES_CENTER) return area_.xLeft + (room - width) / 2;
        if (view_.style & ES_RIGHT) return area_.xRight - kBarWidth - width;
    }
    return area_.xLeft - offsets_[std::min(view_.first_char, offsets_.size() - 1)];
}

LONG EntryFieldLayout::x_of(std::size_t index) const {
    return origin() + offsets_[std::min(index, offsets_.size() - 1)];
}

std::size_t EntryFieldLayout::index_at(LONG x) const {
    const LONG from = origin();
    std::size_t best = 0;
    for (std::size_t i = 1; i < offsets_.size(); ++i) {
        // The strict comparison gives a tie to the left boundary.
        if (std::abs(from + offsets_[i] - x) < std::abs(from + offsets_[best] - x)) best = i;
    }
    return best;
}

RECTL EntryFieldLayout::cursor_rect() const {
    const LONG x = x_of(view_.cursor);
    LONG right = x + kBarWidth;
    if (view_.overtype) {
        // Past the last character there is no cell to cover, so the average width stands in.
        right = view_.cursor < view_.text.size() ? x_of(view_.cursor + 1) : x + average_width_;
    }
    const LONG bottom = std::max(baseline_ - descender_, area_.yBottom);
    const LONG top = std::min(baseline_ + ascender_, area_.yTop);
    return RECTL{x, bottom, right, std::max(top, bottom)};
}

// Scrolls forward only until the cursor fits, then back while the whole rest of the text still
// fits, which cannot push the cursor out again. With characters 10 wide, room 98 and five
// characters left, a first of 3 goes back to 0.
std::size_t EntryFieldLayout::first_char_showing_cursor() const {
    const LONG room = area_.xRight - area_.xLeft - kBarWidth;
    const std::size_t cursor = std::min(view_.cursor, view_.text.size());
    std::size_t first = std::min(view_.first_char, cursor);
    while (first < cursor && offsets_[cursor] - offsets_[first] > room) ++first;
    while (first > 0 && offsets_.back() - offsets_[first - 1] <= room) --first;
    return first;
}

void paint_entry_field(HPS hps, HWND hwnd, const EntryFieldView& view) {
    const EntryFieldLayout layout(hps, hwnd, view);
    const RECTL& window = layout.window();
    const RECTL& area = layout.text_area();
    const FieldColors colors = field_colors(hwnd, view.enabled);
    fill(hps, window.xLeft, window.yBottom, window.xRight, window.yTop, colors.back);

    const std::size_t first = std::min(view.first_char, view.text.size());
    draw_text(hps, layout.x_of(first), layout.baseline(), view.text.substr(first), colors.text);

    const bool editing = view.focused && view.enabled;
    // A selection from 2 to 8 with first at 5 is drawn from 5; one ending at or before first is
    // not drawn.
    const std::size_t selected_from = std::max(view.selection_min, first);
    if (editing && view.selection_max > selected_from) {
        const LONG left = layout.x_of(selected_from), right = layout.x_of(view.selection_max);
        fill(hps, left, area.yBottom, right, area.yTop, colors.hilite_back);
        draw_text(hps, left, layout.baseline(),
                  view.text.substr(selected_from, view.selection_max - selected_from), colors.hilite_text);
    }

    if (editing && view.cursor_shown) {
        const RECTL cursor = layout.cursor_rect();
        fill(hps, cursor.xLeft, cursor.yBottom, cursor.xRight, cursor.yTop, colors.text);
        // The block has just covered this character, so it is drawn again in the background
        // colour.
        if (view.overtype && view.cursor < view.text.size()) {
            draw_text(hps, cursor.xLeft, layout.baseline(), view.text.substr(view.cursor, 1), colors.back);
        }
    }

    if (view.style & ES_MARGIN) {
        // Text running past the text area is covered by the margin again.
        fill(hps, window.xLeft, window.yBottom, area.xLeft, window.yTop, colors.back);
        fill(hps, area.xRight, window.yBottom, window.xRight, window.yTop, colors.back);
        fill(hps, area.xLeft, window.yBottom, area.xRight, area.yBottom, colors.back);
        fill(hps, area.xLeft, area.yTop, area.xRight, window.yTop, colors.back);
        // Comes last, because the margin fills reach the window's edges and would erase it.
        draw_border(hps, window);
    }
}

}  // namespace pm::controls
