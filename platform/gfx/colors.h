// Colours: what a colour value given to a drawing call means, as an RGB value 0xRRGGBB.
//
// A colour value is an index of the default colour table (CLR_WHITE .. CLR_PALEGRAY, with
// CLR_DEFAULT), an index of the system colour table (SYSCLR_SHADOWHILITEBGND .. SYSCLR_HELPHILITE),
// or an RGB value. Presentation spaces are in index mode, so 0..15 are always indexes; only
// values from 16 to 0xFFFFFF are RGB (the darkest blues, 0x000001 .. 0x00000F, cannot be named).
// The tables are constant: they are those of the platform's default scheme.
#pragma once

#include <optional>

#include "pm/gpi.h"

namespace pm::gfx {

// Which default CLR_DEFAULT stands for: the neutral colour for drawing, the background for
// filling behind it.
enum class ColorRole { kForeground, kBackground };

// The RGB value of a table index (CLR_WHITE .. CLR_PALEGRAY, SYSCLR_*); nullopt for anything
// else, CLR_DEFAULT included.
std::optional<ULONG> color_index_to_rgb(LONG index);

// Whether a drawing call accepts the value: an index of either table, CLR_DEFAULT, or RGB.
bool is_valid_color(LONG color);

// The RGB value a drawing call uses for the value; black for values it does not accept.
ULONG rgb_of(LONG color, ColorRole role = ColorRole::kForeground);

}  // namespace pm::gfx
