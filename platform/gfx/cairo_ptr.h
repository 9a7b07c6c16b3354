// Owners of cairo objects: unique_ptr with the library's release function.
#pragma once

#include <cairo.h>

#include <memory>

namespace pm::gfx {

// Makes a cairo release function part of a unique_ptr's type, so an owner needs no deleter passed
// in and calls the right function by itself. For cairo's reference-counted objects, release gives
// up one reference; share adds one first, so the old and new owners can go in either order.
template <typename T, void (*Release)(T*)>
struct Releaser {
    void operator()(T* object) const {
        if (object != nullptr) Release(object);
    }
};

using CairoPtr = std::unique_ptr<cairo_t, Releaser<cairo_t, cairo_destroy>>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, Releaser<cairo_surface_t, cairo_surface_destroy>>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, Releaser<cairo_pattern_t, cairo_pattern_destroy>>;
using FontFacePtr = std::unique_ptr<cairo_font_face_t, Releaser<cairo_font_face_t, cairo_font_face_destroy>>;
using ScaledFontPtr =
    std::unique_ptr<cairo_scaled_font_t, Releaser<cairo_scaled_font_t, cairo_scaled_font_destroy>>;
using FontOptionsPtr =
    std::unique_ptr<cairo_font_options_t, Releaser<cairo_font_options_t, cairo_font_options_destroy>>;

// A new owning reference to surface.
inline SurfacePtr share(cairo_surface_t* surface) { return SurfacePtr(cairo_surface_reference(surface)); }

}  // namespace pm::gfx
