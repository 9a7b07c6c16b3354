// Fonts: the platform's font names ("8.Helv", "10.System Proportional") mapped to installed
// scalable faces through fontconfig, rendered with FreeType through cairo.
//
// A font is made once per name and size and lives until the process ends, so presentation
// spaces hold plain pointers to it and drawing never loads a font. Fonts are shared between
// threads; everything a Font gives out is constant after construction (cairo's scaled fonts
// lock themselves).
//
// Sizes are points at the platform's screen resolution of 96 dots per inch. Text bytes are
// code page 850. Every advance is a whole number of pixels, so that measuring text and drawing
// it agree to the pixel.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gfx/cairo_ptr.h"
#include "pm/gpi.h"

namespace pm::gfx {

constexpr LONG kDeviceResolution = 96;  // dots per inch, both directions

// Text is drawn without antialiasing, hinted by the face's own instructions: crisp one-pixel
// strokes like bitmap fonts (and the same pixels on every machine).
constexpr bool kAntialiasText = false;

// A parsed font name: "points.face", optionally followed by ".Bold" and/or ".Italic".
struct FontName {
    LONG points = 0;
    std::string face;
    bool bold = false;
    bool italic = false;
};

// nullopt when the text is not of that form.
std::optional<FontName> parse_font_name(std::string_view text);

class Font {
  public:
    explicit Font(const FontName& name);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FONTMETRICS& metrics() const { return metrics_; }
    cairo_scaled_font_t* scaled_font() const { return scaled_font_.get(); }

    // Pixels from the baseline to the top of the text box, and down to its bottom.
    LONG ascender() const { return metrics_.lMaxAscender; }
    LONG descender() const { return metrics_.lMaxDescender; }

    unsigned long glyph(unsigned char c) const { return glyphs_[c]; }
    LONG advance(unsigned char c) const { return advances_[c]; }
    std::int64_t advance(std::string_view text) const {
        std::int64_t total = 0;
        for (const char c : text) total += advances_[static_cast<unsigned char>(c)];
        return total;
    }

  private:
    void fill_metrics(const FontName& name, double pixel_size);

    ScaledFontPtr scaled_font_;
    std::array<unsigned long, 256> glyphs_{};
    std::array<LONG, 256> advances_{};
    FONTMETRICS metrics_{};
};

// The font a name stands for; the system font ("10.System Proportional") for an empty or
// malformed name. Never fails.
const Font& font_for(std::string_view name);
const Font& font_for(const FontName& name);
const Font& system_font();

// The point sizes the public face of that name comes in, smallest first; empty when there is
// no such face. Our faces are scalable; they are offered in fixed sizes, as bitmap
// fonts are: 8, 10, 12, 14, 18 and 24 points.
std::span<const LONG> public_sizes(std::string_view face);

// The names of the public faces (for a font query that names no face).
std::span<const std::string_view> public_faces();

}  // namespace pm::gfx
