#include "core/pointer.h"

#include <array>

#include "core/compositor.h"

namespace pm::core {

namespace {

constexpr LONG kSize = 32;  // a pointer's cell, as SV_CXPOINTER says
// Where in its cell each shape points (its hot spot), from the cell's top-left corner.
constexpr LONG kArrowHotX = 1, kArrowHotY = 1;
constexpr LONG kCentredHot = kSize / 2;

struct Outline {
    std::array<double, 2> points[12];
    int count;
};

// The classic arrow, from its tip, in cell pixels.
constexpr Outline kArrow{{{1, 1}, {1, 17}, {5, 13}, {8, 20}, {10, 19}, {7, 12}, {12, 12}}, 7};

// The outline through the middle of its pixels, so its one-pixel edge covers them exactly.
void add_outline(cairo_t* cr, const Outline& outline, double x, double y) {
    x += 0.5;
    y += 0.5;
    cairo_move_to(cr, x + outline.points[0][0], y + outline.points[0][1]);
    for (int i = 1; i < outline.count; ++i) cairo_line_to(cr, x + outline.points[i][0], y + outline.points[i][1]);
    cairo_close_path(cr);
}

// A white shape with a black edge, so the pointer shows on any background.
void fill_and_outline(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Black strokes with a white edge, so the pointer shows on any background.
void stroke_twice(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void draw_shape(cairo_t* cr, HPOINTER shape, double x, double y) {
    const double cx = x + kCentredHot + 0.5;
    const double cy = y + kCentredHot + 0.5;
    switch (shape) {
        case SPTR_TEXT:  // an I-beam
            cairo_move_to(cr, cx - 3, cy - 8);
            cairo_line_to(cr, cx + 3, cy - 8);
            cairo_move_to(cr, cx, cy - 8);
            cairo_line_to(cr, cx, cy + 8);
            cairo_move_to(cr, cx - 3, cy + 8);
            cairo_line_to(cr, cx + 3, cy + 8);
            stroke_twice(cr);
            break;
        case SPTR_WAIT:  // an hourglass
            cairo_move_to(cr, cx - 6, cy - 9);
            cairo_line_to(cr, cx + 6, cy - 9);
            cairo_line_to(cr, cx - 6, cy + 9);
            cairo_line_to(cr, cx + 6, cy + 9);
            cairo_close_path(cr);
            fill_and_outline(cr);
            break;
        case SPTR_SIZE:
        case SPTR_MOVE:  // four arrows
        case SPTR_SIZEWE:
        case SPTR_SIZENS:
        case SPTR_SIZENWSE:
        case SPTR_SIZENESW:
            if (shape != SPTR_SIZENS) {
                cairo_move_to(cr, cx - 9, cy);
                cairo_line_to(cr, cx + 9, cy);
            }
            if (shape != SPTR_SIZEWE) {
                cairo_move_to(cr, cx, cy - 9);
                cairo_line_to(cr, cx, cy + 9);
            }
            stroke_twice(cr);
            break;
        default:  // the arrow
            add_outline(cr, kArrow, x, y);
            fill_and_outline(cr);
            break;
    }
}

// The hot spot's place in the cell: the arrow's tip, or the middle of the drawn shapes.
POINTL hot_spot(HPOINTER shape) {
    const bool centred = shape >= SPTR_TEXT && shape <= SPTR_SIZENS;
    return centred ? POINTL{kCentredHot, kCentredHot} : POINTL{kArrowHotX, kArrowHotY};
}

bool is_system_pointer(HPOINTER pointer) { return pointer >= SPTR_ARROW && pointer <= SPTR_CPTR; }

}  // namespace

Pointer& Pointer::instance() {
    static Pointer pointer;
    return pointer;
}

HPOINTER Pointer::shape() const {
    std::lock_guard guard(lock_);
    return shape_;
}

bool Pointer::set_shape(HPOINTER pointer) {
    if (!is_system_pointer(pointer)) return false;
    std::lock_guard guard(lock_);
    shape_ = pointer;
    return true;
}

POINTL Pointer::position() const {
    std::lock_guard guard(lock_);
    return position_;
}

void Pointer::move_to(POINTL desktop) {
    std::lock_guard guard(lock_);
    position_ = desktop;
}

Region Pointer::screen_area(LONG screen_height) const {
    std::lock_guard guard(lock_);
    const POINTL hot = hot_spot(shape_);
    const LONG left = position_.x - hot.x;
    const LONG top = screen_height - 1 - position_.y - hot.y;
    return Region(pixman_box32_t{left - 2, top - 2, left + kSize + 2, top + kSize + 2});
}

void Pointer::draw(cairo_t* cr, LONG screen_height) const {
    std::lock_guard guard(lock_);
    const POINTL hot = hot_spot(shape_);
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    draw_shape(cr, shape_, position_.x - hot.x, screen_height - 1 - position_.y - hot.y);
    cairo_restore(cr);
}

}  // namespace pm::core

using namespace pm::core;

// Changing the shape composes the pointer's place again.
extern "C" BOOL WinSetPointer(HWND, HPOINTER hptrNew) {
    Pointer& pointer = Pointer::instance();
    const LONG height = Compositor::instance().height();
    Region area = pointer.screen_area(height);
    if (!pointer.set_shape(hptrNew)) return FALSE;
    Compositor::instance().damage(area.unite(pointer.screen_area(height)));
    return TRUE;
}

extern "C" HPOINTER WinQueryPointer(HWND) { return Pointer::instance().shape(); }

// System pointers are named by their SPTR_ numbers, which serve as their handles.
extern "C" HPOINTER WinQuerySysPointer(HWND, LONG iptr, BOOL) {
    const auto pointer = static_cast<HPOINTER>(iptr);
    return is_system_pointer(pointer) ? pointer : NULLHANDLE;
}
