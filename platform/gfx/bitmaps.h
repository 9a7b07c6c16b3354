// Memory bitmaps: RGB image surfaces behind HBITMAP handles. A bitmap's pixel (x, y), origin
// at its lower-left corner, is surface pixel (x, cy - 1 - y).
//
// Threads: the table is locked; a surface handed out stays valid after the bitmap is deleted
// (it is referenced), so drawing never races a GpiDeleteBitmap.
#pragma once

#include <string>

#include "gfx/cairo_ptr.h"
#include "pm/gpi.h"

namespace pm::gfx {

// The bitmap's surface, referenced; null for a handle that names no bitmap.
SurfacePtr bitmap_surface(HBITMAP hbm);

// A presentation space drawing into the bitmap, in the font named (the system font when empty).
HPS create_bitmap_presentation_space(HBITMAP hbm, const std::string& font = {});

}  // namespace pm::gfx
