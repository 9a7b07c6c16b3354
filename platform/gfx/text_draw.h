// Drawing a run of text in a presentation space's font: the part GpiCharString and WinDrawText
// share.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/presentation_space.h"

namespace pm::gfx {

struct TextStyle {
    bool mnemonic = false;    // each '~' is left out and has the character after it underlined
    bool underscore = false;  // the whole run underlined
    bool strikeout = false;   // the whole run struck out
    bool halftone = false;    // only every other pixel drawn, as for disabled text
};

// The advance of text in font, leaving out the '~' of mnemonics when asked to.
std::int64_t text_advance(const Font& font, std::string_view text, bool mnemonic);

// Draws text with its baseline through window point (x, y) in rgb; returns its advance.
std::int64_t draw_text(PresentationSpace& space, LONG x, LONG y, std::string_view text, ULONG rgb,
                       const TextStyle& style = {});

}  // namespace pm::gfx
