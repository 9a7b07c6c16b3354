// Which installed face stands for an old face name, found with fontconfig.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string_view>

#include "gfx/cairo_ptr.h"
#include "gfx/fonts.h"

namespace pm::gfx {

using FcPatternPtr = std::unique_ptr<FcPattern, Releaser<FcPattern, FcPatternDestroy>>;

// The installed face for name at pixel_size, with the rendering settings every font uses;
// null when fontconfig finds nothing.
FcPatternPtr match_face(const FontName& name, double pixel_size);

// Whether fontconfig knows a family of exactly this name (ignoring case).
bool is_installed_family(std::string_view family);

// Case-insensitive comparison of face names.
bool same_face(std::string_view a, std::string_view b);

}  // namespace pm::gfx
