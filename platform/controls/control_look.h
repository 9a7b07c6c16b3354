// What the predefined controls share in how they look and read their text: the raised and
// sunken edges of the platform's 3-D look, and mnemonics ("~" marks the next character).
#pragma once

#include "pm/gpi.h"
#include "pm/win.h"

namespace pm::controls {

// A one-pixel line in the current colour from (x0, y0) to (x1, y1), both ends drawn.
void draw_line(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1);
// A colour from a presentation parameter (the RGB attribute rgb_id, or the index attribute
// index_id turned into RGB), or fallback when the window has neither.
LONG color_param(HWND hwnd, ULONG rgb_id, ULONG index_id, LONG fallback, ULONG options = 0);
// The colour value that draws an RGB value: drawing calls take 0..15 as indexes, so the darkest
// blues are drawn as black or as 0x000010.
LONG rgb_color(ULONG rgb);

// The colours of a control that shows text on a field of its own (entry fields, list boxes),
// from its presentation parameters: the field (its own only, since an owner's background is a
// dialog colour, not a field's; SYSCLR_ENTRYFIELD), the text (SYSCLR_WINDOWTEXT, or the disabled
// colour CLR_DARKGRAY when the control is disabled) and the selection (SYSCLR_HILITEBACKGROUND,
// SYSCLR_HILITEFOREGROUND).
struct FieldColors {
    LONG back;
    LONG text;
    LONG hilite_back;
    LONG hilite_text;
};
FieldColors field_colors(HWND hwnd, bool enabled);

// rect moved in by `by` pixels on every side (out for a negative `by`).
RECTL inset(const RECTL& rect, LONG by);
// Fills rect in color unless it is empty.
void fill_rect(HPS hps, RECTL rect, LONG color);

// Draws a raised (light top and left, dark bottom and right) or sunken edge, `width` pixels wide,
// just inside rect; the inside is left alone.
void draw_edge(HPS hps, const RECTL& rect, bool raised, LONG width = 1);
// A filled triangle pointing up, down, left or right, centred in rect, a third of its smaller
// side from apex to base (an arrow button's glyph).
enum class Pointing { kUp, kDown, kLeft, kRight };
void draw_triangle(HPS hps, const RECTL& rect, Pointing pointing, LONG color);
// The border of a field of items (list boxes, containers): a sunken edge and,
// inside it, a black line at the top and left and a face-coloured one at the bottom and right.
void draw_field_border(HPS hps, const RECTL& rect);
// Fills rect with the control face colour (SYSCLR_BUTTONMIDDLE) and draws a raised edge round it.
void draw_raised_face(HPS hps, const RECTL& rect);
// The focus emphasis: every other pixel along the inside of rect, in color.
void draw_focus_rect(HPS hps, const RECTL& rect, LONG color);

// The system-menu button: a raised face with a light bar across its middle,
// shadowed and outlined in black.
void draw_system_menu_glyph(HPS hps, const RECTL& rect);

// The character after the first "~" that is not followed by another "~", or 0.
unsigned char mnemonic_of(const char* text);
// Does the character (case-insensitively, code page 850 letters included) match the mnemonic of
// text? False when the text has none.
bool matches_mnemonic(const char* text, unsigned character);

}  // namespace pm::controls
