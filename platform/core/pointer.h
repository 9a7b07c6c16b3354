// The pointer: its shape and where it is, drawn by the compositor over everything else. Input
// moves it; WinSetPointer changes its shape.
//
// Shapes are pointer objects: the system pointers (their SPTR_ numbers are their handles, and
// they last for the whole run) and pointers made from images (WinLoadPointer), kept in a
// generation-checked handle table until WinDestroyPointer. Every pointer is a picture of pixels
// that show a colour, invert what lies under them, or let it show through; the same routine
// draws it onto the screen and, through WinDrawPointer, into a presentation space.
//
// Threads: the shape and the position are locked, and so is the table. A pointer's picture is
// shared, so one destroyed while it is shown or being drawn stays whole until that ends.
#pragma once

#include <cairo.h>

#include <memory>
#include <mutex>

#include "core/pointer_image.h"
#include "core/region.h"
#include "pm/win.h"

namespace pm::core {

class Pointer {
  public:
    static Pointer& instance();

    HPOINTER shape() const;
    // Sets the shape; false for a handle that is no pointer.
    bool set_shape(HPOINTER pointer);
    POINTL position() const;  // desktop coordinates
    void move_to(POINTL desktop);

    // The screen pixels (device rows) the pointer covers now.
    Region screen_area(LONG screen_height) const;
    // Draws the pointer onto the screen, within cr's clip.
    void draw(cairo_t* cr, LONG screen_height) const;

  private:
    Pointer();

    mutable std::mutex lock_;
    HPOINTER shape_ = SPTR_ARROW;
    std::shared_ptr<const PointerImage> image_;
    POINTL position_{0, 0};
};

}  // namespace pm::core
