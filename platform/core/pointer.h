// The pointer: its shape (a system pointer) and where it is, drawn by the compositor over
// everything else. Input moves it; WinSetPointer changes its shape.
#pragma once

#include <cairo.h>

#include <mutex>

#include "core/region.h"
#include "pm/win.h"

namespace pm::core {

class Pointer {
public:
    static Pointer& instance();

    HPOINTER shape() const;
    // Sets the shape; false for a handle that is no system pointer.
    bool set_shape(HPOINTER pointer);
    POINTL position() const;  // desktop coordinates
    void move_to(POINTL desktop);

    // The screen pixels (device rows) the pointer covers now.
    Region screen_area(LONG screen_height) const;
    // Draws the pointer onto the screen.
    void draw(cairo_t* cr, LONG screen_height) const;

private:
    Pointer() = default;

    mutable std::mutex lock_;
    HPOINTER shape_ = SPTR_ARROW;
    POINTL position_{0, 0};
};

}  // namespace pm::core
