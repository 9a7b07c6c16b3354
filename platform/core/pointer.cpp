#include "core/pointer.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/compositor.h"
#include "gfx/cairo_ptr.h"
#include "gfx/handle_table.h"
#include "gfx/presentation_space.h"

namespace pm::core {

namespace {

// ---- The system pointers' shapes ----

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
void add_outline(cairo_t* cr, const Outline& outline) {
    cairo_move_to(cr, outline.points[0][0] + 0.5, outline.points[0][1] + 0.5);
    for (int i = 1; i < outline.count; ++i)
        cairo_line_to(cr, outline.points[i][0] + 0.5, outline.points[i][1] + 0.5);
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

// Draws a shape into its cell, whose top-left corner is cr's origin.
void draw_shape(cairo_t* cr, HPOINTER shape) {
    const double cx = kCentredHot + 0.5;
    const double cy = kCentredHot + 0.5;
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
            add_outline(cr, kArrow);
            fill_and_outline(cr);
            break;
    }
}

// The hot spot's place in the cell, from its top-left corner: the arrow's tip, or the middle of
// the drawn shapes.
POINTL hot_spot_from_top(HPOINTER shape) {
    const bool centred = shape >= SPTR_TEXT && shape <= SPTR_SIZENS;
    return centred ? POINTL{kCentredHot, kCentredHot} : POINTL{kArrowHotX, kArrowHotY};
}

bool is_system_pointer(HPOINTER pointer) { return pointer >= SPTR_ARROW && pointer <= SPTR_CPTR; }

// A system pointer's shape drawn without antialiasing into a cell, every pixel it covers taken
// as colour, every other as transparent.
std::shared_ptr<const PointerImage> rasterise(HPOINTER shape) {
    const gfx::SurfacePtr cell(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize));
    const gfx::CairoPtr cr(cairo_create(cell.get()));
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    draw_shape(cr.get(), shape);
    cairo_surface_flush(cell.get());
    auto image = std::make_shared<PointerImage>();
    image->cx = kSize;
    image->cy = kSize;
    const POINTL hot = hot_spot_from_top(shape);
    image->hot_spot = POINTL{hot.x, kSize - 1 - hot.y};
    image->pixels.resize(kSize * kSize, PointerPixel::kTransparent);
    image->colours.resize(kSize * kSize, 0);
    const unsigned char* data = cairo_image_surface_get_data(cell.get());
    const int stride = cairo_image_surface_get_stride(cell.get());
    for (LONG row = 0; data != nullptr && row < kSize; ++row) {
        const auto* argb =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        for (LONG x = 0; x < kSize; ++x) {
            if ((argb[x] >> 24) < 0x80) continue;
            const auto at = static_cast<std::size_t>((kSize - 1 - row) * kSize + x);
            image->pixels[at] = PointerPixel::kColour;
            image->colours[at] = argb[x] & 0xFFFFFFu;
        }
    }
    return image;
}

// ---- Pointers made from images ----

struct MadePointer {
    std::shared_ptr<const PointerImage> image;
};

struct PointerTable {
    std::mutex lock;
    HandleTable<MadePointer, 1024> pointers;
};

PointerTable& table() {
    static PointerTable instance;
    return instance;
}

// ---- Drawing a picture ----

// The device rectangle [x0, x1) x [y0, y1) of a picture, y downwards.
struct Placement {
    std::int64_t x0, y0, x1, y1;
};

// Draws image with its top-left pixel at device (left, top) of surface, within the device
// boxes of clip: colour pixels set (in their inverse with DP_INVERTED), inverting ones flip what
// is under them, transparent ones leave it. DP_HALFTONED draws only the device pixels where
// x + y is even, the checkerboard of halftoned pictures. Whether a pixel was reached.
bool draw_image(cairo_surface_t* surface, std::span<const pixman_box32_t> clip, std::int64_t left,
                std::int64_t top, const PointerImage& image, ULONG fs) {
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (data == nullptr) return false;
    const int stride = cairo_image_surface_get_stride(surface);
    const Placement at{left, top, left + image.cx, top + image.cy};
    const std::uint32_t invert_colours = (fs & DP_INVERTED) != 0 ? 0xFFFFFFu : 0;
    bool reached = false;
    for (const pixman_box32_t& box : clip) {
        const auto x0 = static_cast<LONG>(std::max<std::int64_t>(box.x1, at.x0));
        const auto x1 = static_cast<LONG>(std::min<std::int64_t>(box.x2, at.x1));
        const auto y0 = static_cast<LONG>(std::max<std::int64_t>(box.y1, at.y0));
        const auto y1 = static_cast<LONG>(std::min<std::int64_t>(box.y2, at.y1));
        if (x1 <= x0 || y1 <= y0) continue;
        for (LONG y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            // The picture's rows go from the bottom up.
            const auto image_row =
                static_cast<std::size_t>(at.y1 - 1 - y) * static_cast<std::size_t>(image.cx);
            for (LONG x = x0; x < x1; ++x) {
                if ((fs & DP_HALFTONED) != 0 && (x + y) % 2 != 0) continue;
                const std::size_t pixel = image_row + static_cast<std::size_t>(x - at.x0);
                switch (image.pixels[pixel]) {
                    case PointerPixel::kColour:
                        row[x] = 0xFF000000u | (image.colours[pixel] ^ invert_colours);
                        break;
                    case PointerPixel::kInverted: row[x] ^= 0xFFFFFFu; break;
                    case PointerPixel::kTransparent: break;
                }
            }
        }
        cairo_surface_mark_dirty_rectangle(surface, x0, y0, x1 - x0, y1 - y0);
        reached = true;
    }
    return reached;
}

// The boxes of cr's clip, in device pixels (cr draws untransformed).
std::vector<pixman_box32_t> clip_boxes(cairo_t* cr) {
    std::vector<pixman_box32_t> boxes;
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    if (list->status == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < list->num_rectangles; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            boxes.push_back({static_cast<int32_t>(r.x), static_cast<int32_t>(r.y),
                             static_cast<int32_t>(r.x + r.width), static_cast<int32_t>(r.y + r.height)});
        }
    }
    cairo_rectangle_list_destroy(list);
    return boxes;
}

}  // namespace

HPOINTER create_pointer(PointerImage image) {
    auto made = std::make_unique<MadePointer>();
    made->image = std::make_shared<const PointerImage>(std::move(image));
    std::lock_guard guard(table().lock);
    return table().pointers.allocate(std::move(made));
}

std::shared_ptr<const PointerImage> pointer_image(HPOINTER pointer) {
    if (is_system_pointer(pointer)) {
        static const auto system_images = [] {
            std::array<std::shared_ptr<const PointerImage>, SPTR_CPTR + 1> images;
            for (HPOINTER shape = SPTR_ARROW; shape <= SPTR_CPTR; ++shape) images[shape] = rasterise(shape);
            return images;
        }();
        return system_images[pointer];
    }
    std::lock_guard guard(table().lock);
    const MadePointer* made = table().pointers.find(pointer);
    return made != nullptr ? made->image : nullptr;
}

Pointer& Pointer::instance() {
    static Pointer pointer;
    return pointer;
}

Pointer::Pointer() : image_(pointer_image(SPTR_ARROW)) {}

HPOINTER Pointer::shape() const {
    std::lock_guard guard(lock_);
    return shape_;
}

bool Pointer::set_shape(HPOINTER pointer) {
    std::shared_ptr<const PointerImage> image = pointer_image(pointer);
    if (!image) return false;
    std::lock_guard guard(lock_);
    shape_ = pointer;
    image_ = std::move(image);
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
    const LONG left = position_.x - image_->hot_spot.x;
    const LONG top = screen_height - 1 - position_.y - (image_->cy - 1 - image_->hot_spot.y);
    return Region(pixman_box32_t{left, top, left + image_->cx, top + image_->cy});
}

void Pointer::draw(cairo_t* cr, LONG screen_height) const {
    std::lock_guard guard(lock_);
    const std::int64_t left = std::int64_t{position_.x} - image_->hot_spot.x;
    const std::int64_t top =
        std::int64_t{screen_height} - 1 - position_.y - (image_->cy - 1 - image_->hot_spot.y);
    draw_image(cairo_get_target(cr), clip_boxes(cr), left, top, *image_, DP_NORMAL);
}

}  // namespace pm::core

using namespace pm::core;

namespace {

// Composes the pointer's place again, before and after the shape changes.
bool change_shape(HPOINTER shape) {
    Pointer& pointer = Pointer::instance();
    const LONG height = Compositor::instance().height();
    Region area = pointer.screen_area(height);
    if (!pointer.set_shape(shape)) return false;
    Compositor::instance().damage(area.unite(pointer.screen_area(height)));
    return true;
}

}  // namespace

extern "C" BOOL WinSetPointer(HWND, HPOINTER hptrNew) { return change_shape(hptrNew) ? TRUE : FALSE; }

extern "C" HPOINTER WinQueryPointer(HWND) { return Pointer::instance().shape(); }

// System pointers are named by their SPTR_ numbers, which serve as their handles.
extern "C" HPOINTER WinQuerySysPointer(HWND, LONG iptr, BOOL) {
    const auto pointer = static_cast<HPOINTER>(iptr);
    return is_system_pointer(pointer) ? pointer : NULLHANDLE;
}

// A system pointer cannot be destroyed. The pointer shown when it is destroyed becomes the arrow.
extern "C" BOOL WinDestroyPointer(HPOINTER hptr) {
    std::unique_ptr<MadePointer> made;
    {
        std::lock_guard guard(table().lock);
        made = table().pointers.release(hptr);
    }
    if (!made) return FALSE;
    if (Pointer::instance().shape() == hptr) change_shape(SPTR_ARROW);
    return TRUE;
}

// (x, y) is where the pointer's lower-left corner goes, in the presentation space's coordinates.
extern "C" BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs) {
    const std::shared_ptr<const PointerImage> image = pointer_image(hptr);
    if (!image) return FALSE;
    pm::gfx::LockedSpace space(hps);
    if (!space) return FALSE;
    const std::int64_t left = std::int64_t{space->device_x} + x;
    const std::int64_t top = std::int64_t{space->device_bottom} - y - image->cy;
    if (draw_image(space->surface.get(), space->clip, left, top, *image, fs)) space->drew = true;
    return TRUE;
}
