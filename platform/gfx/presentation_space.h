// Presentation spaces: what every drawing call (Gpi*, WinFillRect, WinDrawText, ...) draws
// through. A presentation space draws into a cairo image surface that someone else owns (a
// top-level window's backing surface, the screen, a memory bitmap), in the coordinates of one
// window: origin at the window's lower-left corner, y upwards, one unit a pixel. It clips to a
// region given in device pixels of the surface (y downwards), and keeps the drawing state the
// Gpi calls set: colours, current position, font.
//
// Threads: a presentation space is used by the thread that got it; the handle table is locked,
// so any thread may look a handle up.
#pragma once

#include <cairo.h>
#include <pixman.h>

#include <mutex>
#include <string>
#include <vector>

#include "gfx/cairo_ptr.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace pm::gfx {

struct PresentationSpaceTarget {
    HWND hwnd = NULLHANDLE;              // the window drawn in; NULLHANDLE for screen or memory
    cairo_surface_t* surface = nullptr;  // referenced for the presentation space's life
    LONG device_x = 0;                   // device column of window x = 0
    LONG device_bottom = 0;  // device row just below window y = 0 (window y = 0 is row device_bottom - 1)
    const pixman_region32_t* clip = nullptr;  // device pixels; nullptr for the whole surface
    std::string font;                         // "points.face", e.g. "8.Helv"; empty for the system font
};

// Makes a presentation space; NULLHANDLE when the table is full or the surface is unusable.
HPS create_presentation_space(const PresentationSpaceTarget& target);
// Destroys it; the caller learns which device pixels it may have drawn on (the clip's extent).
bool destroy_presentation_space(HPS hps, pixman_box32_t* touched = nullptr);
// The window a presentation space draws in, NULLHANDLE when unknown.
HWND presentation_space_window(HPS hps);

class Font;

// A 64-bit coordinate cut to what a LONG holds.
inline LONG saturate(std::int64_t value) {
    return static_cast<LONG>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

// What a presentation space holds. The cairo context keeps the identity transform (so that text
// is not drawn upside down); drawing maps window coordinates to device pixels itself: the window
// edge x is the device edge device_x + x, the window edge y the device edge device_bottom - y,
// so window pixel (x, y) is device pixel (device_x + x, device_bottom - 1 - y). Lines, boxes and
// fills are drawn without antialiasing, so every pixel is exact; text as fonts.h says.
struct PresentationSpace {
    HWND hwnd = NULLHANDLE;
    SurfacePtr surface;
    CairoPtr cr;
    LONG device_x = 0;
    LONG device_bottom = 0;
    std::vector<pixman_box32_t> clip;  // the device pixels it may draw on
    pixman_box32_t clip_extents{};
    RECTL visible{};    // clip_extents in window coordinates
    bool drew = false;  // whether any drawing call reached the surface
    LONG color = CLR_NEUTRAL;
    LONG back_color = CLR_BACKGROUND;
    POINTL position{0, 0};
    const Font* font = nullptr;
    std::vector<cairo_glyph_t> glyphs;  // kept between calls so that text does not allocate

    // Adds the window rectangle [x0, x1) x [y0, y1), cut to what is visible, to the current
    // path; nothing when that is empty.
    // Takes 64-bit edges so that callers may add to extreme coordinates without overflow.
    void add_rect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    // Whether any of the window rectangle [x0, x1) x [y0, y1) is visible.
    bool shows(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const {
        return x0 < visible.xRight && x1 > visible.xLeft && y0 < visible.yTop && y1 > visible.yBottom &&
               x0 < x1 && y0 < y1;
    }
    // Fills the current path in rgb (0xRRGGBB) and notes that the surface was drawn on.
    void fill_path(ULONG rgb);
    double device_x_of(LONG x) const { return static_cast<double>(device_x) + x; }
    double device_y_of(LONG y) const { return static_cast<double>(device_bottom) - y; }
};

// A presentation space found and held: the table stays locked while it lives, so no other
// thread can destroy the space meanwhile. Hold one at a time.
class LockedSpace {
  public:
    explicit LockedSpace(HPS hps);
    explicit operator bool() const { return space_ != nullptr; }
    PresentationSpace* operator->() const { return space_; }
    PresentationSpace& operator*() const { return *space_; }

  private:
    std::unique_lock<std::mutex> lock_;
    PresentationSpace* space_ = nullptr;
};

}  // namespace pm::gfx
