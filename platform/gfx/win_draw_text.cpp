// WinDrawText: one line of text placed in a rectangle.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "gfx/colors.h"
#include "gfx/fonts.h"
#include "gfx/presentation_space.h"
#include "gfx/text_draw.h"

using pm::gfx::Font;
using pm::gfx::LockedSpace;

namespace {

constexpr ULONG kHorizontal = DT_LEFT | DT_CENTER | DT_RIGHT;
constexpr ULONG kVertical = DT_TOP | DT_VCENTER | DT_BOTTOM;

std::int64_t floor_half(std::int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// What of the text goes on the line: `shown` is drawn, `used` characters are done with (the
// shown ones plus the blanks or the line end after them), so a caller can go on after them.
struct Line {
    std::string_view shown;
    std::size_t used = 0;
};

// The text up to its first line end; the line end itself ("\r\n", "\r" or "\n") counts as used.
Line first_line(std::string_view text) {
    const std::size_t end = std::min(text.find('\r'), text.find('\n'));
    if (end == std::string_view::npos) return {text, text.size()};
    std::size_t used = end + 1;
    if (text[end] == '\r' && used < text.size() && text[used] == '\n') ++used;
    return {text.substr(0, end), used};
}

// As many whole words of line as fit in width; a first word too long for it is cut after as
// many characters as fit, but at least one, so that a caller drawing line after line progresses.
Line fit_words(const Font& font, Line line, std::int64_t width, bool mnemonic) {
    const std::string_view text = line.shown;
    if (pm::gfx::text_advance(font, text, mnemonic) <= width) return line;
    std::size_t fits = 0;  // end of the last word that fits
    for (std::size_t i = 1; i <= text.size(); ++i) {
        const bool word_end = i == text.size() || (text[i] == ' ' && text[i - 1] != ' ');
        if (!word_end) continue;
        if (pm::gfx::text_advance(font, text.substr(0, i), mnemonic) > width) break;
        fits = i;
    }
    if (fits == 0) {
        fits = 1;
        while (fits < text.size() && pm::gfx::text_advance(font, text.substr(0, fits + 1), mnemonic) <= width)
            ++fits;
        if (mnemonic && text[fits - 1] == '~' && fits < text.size()) ++fits;  // keep "~x" together
        return {text.substr(0, fits), fits};
    }
    std::size_t used = fits;
    while (used < text.size() && text[used] == ' ') ++used;
    if (used == text.size()) used = line.used;  // only blanks left: the line end is used too
    return {text.substr(0, fits), used};
}

}  // namespace

extern "C" LONG WinDrawText(HPS hps, LONG cchText, PCCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack,
                            ULONG flCmd) {
    LockedSpace space(hps);
    if (!space || prcl == nullptr || cchText < -1 || (cchText != 0 && lpchText == nullptr)) return 0;
    const bool own_colors = (flCmd & DT_TEXTATTRS) == 0;
    if (own_colors && (!pm::gfx::is_valid_color(clrFore) || !pm::gfx::is_valid_color(clrBack))) return 0;
    const LONG fore = own_colors ? clrFore : space->color;
    const LONG back = own_colors ? clrBack : space->back_color;
    const std::size_t length = cchText == -1 ? std::strlen(lpchText) : static_cast<std::size_t>(cchText);
    const std::string_view text(lpchText == nullptr ? "" : lpchText, length);
    const bool mnemonic = (flCmd & DT_MNEMONIC) != 0;
    const Font& font = *space->font;
    const FONTMETRICS& metrics = font.metrics();
    const RECTL rect = *prcl;

    Line line = first_line(text);
    if ((flCmd & DT_WORDBREAK) != 0) {
        line = fit_words(font, line, std::int64_t{rect.xRight} - rect.xLeft, mnemonic);
    }
    // Placement in 64 bits: a rectangle may span the whole coordinate range.
    const std::int64_t width = pm::gfx::text_advance(font, line.shown, mnemonic);
    const std::int64_t leading = (flCmd & DT_EXTERNALLEADING) != 0 ? metrics.lExternalLeading : 0;
    const std::int64_t height = font.ascender() + font.descender() + leading;
    std::int64_t x = rect.xLeft;
    if ((flCmd & kHorizontal) == DT_CENTER)
        x = rect.xLeft + floor_half(std::int64_t{rect.xRight} - rect.xLeft - width);
    if ((flCmd & kHorizontal) == DT_RIGHT) x = rect.xRight - width;
    std::int64_t baseline = rect.yTop - leading - font.ascender();
    if ((flCmd & kVertical) == DT_BOTTOM) baseline = std::int64_t{rect.yBottom} + font.descender();
    if ((flCmd & kVertical) == DT_VCENTER) {
        baseline =
            rect.yBottom + font.descender() + floor_half(std::int64_t{rect.yTop} - rect.yBottom - height);
    }
    const auto drawn = static_cast<LONG>(line.used);

    if ((flCmd & DT_QUERYEXTENT) != 0) {
        using pm::gfx::saturate;
        *prcl = RECTL{saturate(x), saturate(baseline - font.descender()), saturate(x + width),
                      saturate(baseline + font.ascender())};
        return drawn;
    }
    if ((flCmd & DT_ERASERECT) != 0) {
        space->add_rect(rect.xLeft, rect.yBottom, rect.xRight, rect.yTop);
        space->fill_path(pm::gfx::rgb_of(back, pm::gfx::ColorRole::kBackground));
    }
    cairo_t* cr = space->cr.get();
    cairo_save(cr);
    space->add_rect(rect.xLeft, rect.yBottom, rect.xRight, rect.yTop);
    cairo_clip(cr);
    const pm::gfx::TextStyle style{mnemonic, (flCmd & DT_UNDERSCORE) != 0, (flCmd & DT_STRIKEOUT) != 0,
                                   (flCmd & DT_HALFTONE) != 0};
    pm::gfx::draw_text(*space, pm::gfx::saturate(x), pm::gfx::saturate(baseline), line.shown,
                       pm::gfx::rgb_of(fore), style);
    cairo_restore(cr);
    return drawn;
}
