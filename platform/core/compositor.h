// The compositor lays the top-level windows' backing surfaces over the desktop background in
// z-order, into the screen surface, and hands the changed parts to the display.
//
// Anyone may report damage (screen pixels that must be composed again); the display's thread
// composes and presents when it is about to sleep, so a burst of painting is shown once.
// Compose takes the window-manager lock (it reads positions and surfaces) and then its own.
#pragma once

#include <cairo.h>

#include <memory>
#include <mutex>
#include <vector>

#include "core/display.h"
#include "core/region.h"
#include "core/window.h"

namespace pm::core {

struct ThreadState;

class Compositor {
  public:
    static Compositor& instance();

    // Attaches the display and the thread that serves it; the screen takes the display's size.
    void attach(std::unique_ptr<Display> display, ThreadState& thread);
    Display* display() const { return display_.get(); }
    ThreadState* display_thread() const { return thread_.get(); }
    LONG width() const { return width_; }
    LONG height() const { return height_; }

    // Screen pixels (device rows, y downwards) to compose again; wakes the display's thread.
    void damage(const Region& pixels);
    // Composes what is damaged and presents it. On the display's thread.
    void flush();
    cairo_surface_t* screen() const { return screen_.get(); }
    // Writes the screen as it is now composed to a PNG file.
    bool write_png(const char* path);

  private:
    Compositor();

    std::unique_ptr<Display> display_;
    std::shared_ptr<ThreadState> thread_;  // kept for the life of the process
    LONG width_ = 1024;
    LONG height_ = 768;
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> screen_;
    std::mutex lock_;  // guards damaged_
    Region damaged_;
};

// The screen rectangle of a top-level window, in device rows. Window-manager lock held.
Region screen_rect_of(const Window& top_level);

}  // namespace pm::core
