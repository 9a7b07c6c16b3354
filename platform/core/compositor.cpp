/*
 * Gathers damaged screen pixels and, on flush, redraws just those: background first, then the
 * showing top-level windows from the bottom up, then the pointer. Damage collects under its own
 * lock and may come from another thread, which then wakes the display's thread. Before a display
 * is attached, composing still works on the default-sized screen, but nothing is presented.
 */
#include "core/compositor.h"

#include "core/painting.h"
#include "core/pointer.h"
#include "core/thread_state.h"
#include "core/window.h"
#include "gfx/colors.h"

namespace pm::core {

Compositor& Compositor::instance() {
    static Compositor compositor;
    return compositor;
}

Compositor::Compositor()
    : screen_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_), cairo_surface_destroy) {
    damaged_ = Region(pixman_box32_t{0, 0, width_, height_});
}

void Compositor::attach(std::unique_ptr<Display> display, ThreadState& thread) {
    width_ = display->width();
    height_ = display->height();
    screen_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_));
    display_ = std::move(display);
    thread_ = thread.shared_from_this();
    thread.host_fd = display_->event_fd();
    std::lock_guard guard(lock_);
    // The new surface starts blank, so the whole screen counts as damaged.
    damaged_ = Region(pixman_box32_t{0, 0, width_, height_});
}

void Compositor::damage(const Region& pixels) {
    {
        std::lock_guard guard(lock_);
        damaged_.unite(pixels);
    }
    // The damage lock is already released here, so it is never held together with the thread's
    // lock. The display's own thread needs no wake-up.
    if (thread_ != nullptr && thread_.get() != current_thread_if_any()) {
        std::lock_guard guard(thread_->lock);
        thread_->signal_if_sleeping();
    }
}

void Compositor::flush() {
    std::lock_guard tree_guard(wm_lock());
    Region damaged;
    {
        std::lock_guard guard(lock_);
        if (damaged_.empty()) return;
        // Taking a copy and clearing at once means damage reported during composing is kept for
        // the next flush.
        damaged = damaged_;
        damaged_.clear();
    }
    // Damage may reach past the screen edges; the boxes given to the display must lie inside the
    // frame.
    damaged.intersect(Region(pixman_box32_t{0, 0, width_, height_}));
    cairo_t* cr = cairo_create(screen_.get());
    for (const pixman_box32_t& box : damaged.boxes())
        cairo_rectangle(cr, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    cairo_clip(cr);
    const ULONG background = gfx::rgb_of(SYSCLR_BACKGROUND);
    cairo_set_source_rgb(cr, ((background >> 16) & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
                         (background & 0xFF) / 255.0);
    cairo_paint(cr);
    // Bottom to top, so that windows higher in the z-order cover those below.
    for (const Window* top = find_window(HWND_DESKTOP)->last_child; top != nullptr; top = top->prev) {
        if (!top->surface || !is_showing(*top)) continue;
        // Window y counts upwards from the screen's bottom, cairo's downwards: on 768 rows, y 100
        // with surface_top 300 puts the surface's first row at 368.
        cairo_set_source_surface(cr, top->surface.get(), top->x + top->surface_left,
                                 height_ - top->y - top->surface_top);
        cairo_paint(cr);
    }
    Pointer::instance().draw(cr, height_);
    cairo_destroy(cr);
    // Cairo must finish pending drawing before the pixels are read directly.
    cairo_surface_flush(screen_.get());
    if (display_ == nullptr) return;
    std::vector<DeviceRect> changed;
    for (const pixman_box32_t& box : damaged.boxes())
        changed.push_back({box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1});
    const Frame frame{reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(screen_.get())),
                      width_, height_, cairo_image_surface_get_stride(screen_.get())};
    display_->present(frame, changed);
}

bool Compositor::write_png(const char* path) {
    flush();
    return cairo_surface_write_to_png(screen_.get(), path) == CAIRO_STATUS_SUCCESS;
}

Region screen_rect_of(const Window& top_level) {
    const LONG height = Compositor::instance().height();
    // The smaller row goes in the bottom field: y 100 and cy 200 on 768 rows give rows 468 to 668.
    return Region::from_rect(RECTL{top_level.x, height - top_level.y - top_level.cy,
                                   top_level.x + top_level.cx, height - top_level.y});
}

}  // namespace pm::core
