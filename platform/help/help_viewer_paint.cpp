// How the viewer's client looks: the page in black on the help background (white), the heading
// in a larger bold font, emphasis in bold, italic or underlined, links underlined in blue and
// the selected link inverted; under it the strip of push buttons on the dialog colour, set off
// by a dark line. The buttons are child windows that draw themselves.
//
// Each piece is drawn in its own font: the presentation space's font is swapped for the piece
// and put back, so the client's font stays the window's.
#include <cairo.h>

#include <algorithm>

#include "gfx/colors.h"
#include "gfx/presentation_space.h"
#include "gfx/text_draw.h"
#include "help/help_viewer_state.h"
#include "pm/gpi.h"

namespace pm::help {

namespace {

void fill(HPS hps, RECTL rect, LONG color) {
    if (rect.xRight > rect.xLeft && rect.yTop > rect.yBottom) WinFillRect(hps, &rect, color);
}

// The space measures with its font and draws the glyphs in its cairo context's, so both change.
void use_font(gfx::PresentationSpace& space, const gfx::Font& font) {
    space.font = &font;
    if (font.scaled_font() != nullptr) cairo_set_scaled_font(space.cr.get(), font.scaled_font());
}

void draw_piece(HPS hps, const Piece& piece, LONG baseline) {
    gfx::LockedSpace space(hps);
    if (!space) return;
    const gfx::Font& window_font = *space->font;
    use_font(*space, font_of(piece.style));
    gfx::TextStyle style;
    style.underscore = underlined(piece.style);
    const LONG color = piece.style.link >= 0 ? CLR_BLUE : SYSCLR_HELPTEXT;
    gfx::draw_text(*space, piece.x, baseline, piece.text, gfx::rgb_of(color), style);
    use_font(*space, window_font);
}

// Inverts every pixel of rect (a border thicker than half the rectangle fills it).
void invert(HPS hps, RECTL rect) {
    const LONG thick = std::max(rect.xRight - rect.xLeft, rect.yTop - rect.yBottom);
    WinDrawBorder(hps, &rect, thick, thick, CLR_BLACK, CLR_BLACK, DB_DESTINVERT);
}

// The lines from the top one shown down to the strip; the last may run into the strip, which
// is drawn over it afterwards.
void draw_lines(HPS hps, const ViewerState& state, LONG page_top, LONG strip_top) {
    const std::vector<Line>& lines = state.layout.lines;
    if (static_cast<std::size_t>(state.shown.top) >= lines.size()) return;
    const LONG scrolled = lines[static_cast<std::size_t>(state.shown.top)].top;
    for (std::size_t i = static_cast<std::size_t>(state.shown.top); i < lines.size(); ++i) {
        const Line& line = lines[i];
        const LONG top = page_top - (line.top - scrolled);
        if (top <= strip_top) break;
        for (const Piece& piece : line.pieces) {
            draw_piece(hps, piece, top - line.ascent);
            if (state.shown.selected >= 0 && piece.style.link == state.shown.selected) {
                invert(hps, RECTL{piece.x, top - line.height(), piece.x + piece.width, top});
            }
        }
    }
}

}  // namespace

void paint_client(HWND client, const ViewerState& state) {
    const HPS hps = WinBeginPaint(client, NULLHANDLE, nullptr);
    if (hps == NULLHANDLE) return;
    RECTL whole{};
    WinQueryWindowRect(client, &whole);
    const LONG strip_top = button_strip_height();
    fill(hps, RECTL{whole.xLeft, strip_top, whole.xRight, whole.yTop}, SYSCLR_HELPBACKGROUND);
    draw_lines(hps, state, whole.yTop - kPageMargin, strip_top);
    fill(hps, RECTL{whole.xLeft, whole.yBottom, whole.xRight, strip_top}, SYSCLR_DIALOGBACKGROUND);
    fill(hps, RECTL{whole.xLeft, strip_top - 1, whole.xRight, strip_top}, SYSCLR_BUTTONDARK);
    WinEndPaint(hps);
}

}  // namespace pm::help
