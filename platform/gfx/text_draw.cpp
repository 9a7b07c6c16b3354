// Text runs: glyphs placed at whole-pixel advances, so that what is drawn matches what the
// text box and the current position say.
#include "gfx/text_draw.h"

#include "gfx/fonts.h"
#include "gfx/pixel_ops.h"

namespace pm::gfx {

// With mnemonic set, this must skip '~' by the same rule as draw_text, or the measured width and
// the drawn width differ. The second of two '~' in a row counts as a character: "a~~b" advances by
// 'a', '~' and 'b'. A lone '~' at the end adds nothing.
std::int64_t text_advance(const Font& font, std::string_view text, bool mnemonic) {
    if (!mnemonic) return font.advance(text);
    std::int64_t total = 0;
    bool marked = false;
    for (const char c : text) {
        if (c == '~' && !marked) {
            marked = true;
            continue;
        }
        marked = false;
        total += font.advance(static_cast<unsigned char>(c));
    }
    return total;
}

std::int64_t draw_text(PresentationSpace& space, LONG x, LONG y, std::string_view text, ULONG rgb,
                       const TextStyle& style) {
    const Font& font = *space.font;
    const FONTMETRICS& metrics = font.metrics();
    cairo_t* cr = space.cr.get();
    const double baseline = space.device_y_of(y);
    space.glyphs.clear();
    const std::int64_t left = x;
    // Top edge of the underline, below the baseline for a positive position: y = 100, position 2
    // and size 1 give the band [97, 98).
    const std::int64_t under = std::int64_t{y} - metrics.lUnderscorePosition;
    // Glyphs far outside what is visible are left out: cairo's coordinates do not reach far.
    const std::int64_t margin = 2 * std::int64_t{metrics.lEmHeight} + 2;
    const RECTL& vis = space.visible;
    const bool row_shows = y > std::int64_t{vis.yBottom} - margin && y < std::int64_t{vis.yTop} + margin;
    std::int64_t pen = 0;
    bool marked = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (style.mnemonic && byte == '~' && !marked) {
            marked = true;
            continue;
        }
        const LONG advance = font.advance(byte);
        if (marked) {
            // The underline runs under the character's whole cell.
            space.add_rect(left + pen, under - metrics.lUnderscoreSize, left + pen + advance, under);
            marked = false;
        }
        const std::int64_t at = left + pen;
        // A glyph left out here still moves the pen below, so later characters keep their places.
        if (byte != ' ' && row_shows && at > vis.xLeft - margin && at < vis.xRight + margin) {
            space.glyphs.push_back(
                {font.glyph(byte), space.device_x_of(x) + static_cast<double>(pen), baseline});
        }
        pen += advance;
    }
    if (style.underscore) space.add_rect(left, under - metrics.lUnderscoreSize, left + pen, under);
    if (style.strikeout) {
        const std::int64_t top = std::int64_t{y} + metrics.lStrikeoutPosition;
        space.add_rect(left, top - metrics.lStrikeoutSize, left + pen, top);
    }
    // The group must open before the fill, so that lines and glyphs alike land in it and are
    // masked together.
    if (style.halftone) cairo_push_group(cr);
    // Called even when no line was added: cairo_show_glyphs draws with the current source, and
    // nothing else here sets it to rgb.
    space.fill_path(rgb);
    if (!space.glyphs.empty() && font.scaled_font() != nullptr) {
        cairo_show_glyphs(cr, space.glyphs.data(), static_cast<int>(space.glyphs.size()));
    }
    if (style.halftone) {
        cairo_pop_group_to_source(cr);
        cairo_mask(cr, halftone_mask());
    }
    // The full advance, including blanks and glyphs left out as not visible.
    return pen;
}

}  // namespace pm::gfx
