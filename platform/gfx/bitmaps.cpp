// The bitmap table, and making, measuring and deleting bitmaps.
#include "gfx/bitmaps.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

#include "gfx/handle_table.h"
#include "gfx/presentation_space.h"

namespace pm::gfx {
namespace {

// Keeps the table of memory bitmaps that HBITMAP handles name, each a cairo RGB24 image surface
// with its size. A bitmap is built and filled before it enters the table, then found by handle
// under the table's one lock. Drawing code gets its own reference to the surface, so it can go on
// without the lock. Deleting takes the entry out of the table and drops the table's reference.
constexpr std::size_t kMaxBitmaps = 4096;
constexpr LONG kMaxSide = 32767;  // the largest side cairo's image surfaces take

struct Bitmap {
    SurfacePtr surface;
    LONG cx = 0;
    LONG cy = 0;
};

struct BitmapTable {
    std::mutex lock;
    HandleTable<Bitmap, kMaxBitmaps> bitmaps;
};

BitmapTable& table() {
    static BitmapTable instance;
    return instance;
}

}  // namespace

SurfacePtr bitmap_surface(HBITMAP hbm) {
    // The lock is held until share has added the reference; otherwise a delete on another thread
    // could free the surface between find and share.
    std::lock_guard guard(table().lock);
    const Bitmap* bitmap = table().bitmaps.find(hbm);
    return bitmap != nullptr ? share(bitmap->surface.get()) : nullptr;
}

HPS create_bitmap_presentation_space(HBITMAP hbm, const std::string& font) {
    // This local reference keeps the surface alive until create_presentation_space has returned,
    // even if the bitmap is deleted meanwhile.
    const SurfacePtr surface = bitmap_surface(hbm);
    if (!surface) return NULLHANDLE;
    PresentationSpaceTarget target;
    target.surface = surface.get();
    target.device_bottom = cairo_image_surface_get_height(surface.get());
    target.font = font;
    return create_presentation_space(target);
}

}  // namespace pm::gfx

using pm::gfx::Bitmap;

extern "C" HBITMAP GpiCreateBitmapFromPixels(LONG cx, LONG cy, const ULONG* pulPixels) {
    if (cx <= 0 || cy <= 0 || cx > pm::gfx::kMaxSide || cy > pm::gfx::kMaxSide || pulPixels == nullptr) {
        return NULLHANDLE;
    }
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, cx, cy));
    if (cairo_surface_status(bitmap->surface.get()) != CAIRO_STATUS_SUCCESS) return NULLHANDLE;
    bitmap->cx = cx;
    bitmap->cy = cy;
    cairo_surface_t* surface = bitmap->surface.get();
    // Cairo requires a flush before its pixel memory is touched directly, and the mark_dirty after
    // the copy so that it drops anything it cached.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The caller's rows are packed, while the surface's are stride bytes apart and may be padded,
    // so the copy goes row by row. With cy = 3, source row 0 lands in surface row 2.
    const auto row_bytes = static_cast<std::size_t>(cx) * sizeof(std::uint32_t);
    for (LONG row = 0; row < cy; ++row) {
        // The caller's rows go from the bottom up, the surface's from the top down.
        std::memcpy(data + static_cast<std::ptrdiff_t>(cy - 1 - row) * stride,
                    pulPixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(cx), row_bytes);
    }
    cairo_surface_mark_dirty(surface);
    // Locking starts here because no other thread can see the bitmap until it has a handle.
    std::lock_guard guard(pm::gfx::table().lock);
    return pm::gfx::table().bitmaps.allocate(std::move(bitmap));
}

extern "C" BOOL GpiQueryBitmapSize(HBITMAP hbm, PLONG pcx, PLONG pcy) {
    if (pcx == nullptr || pcy == nullptr) return FALSE;
    std::lock_guard guard(pm::gfx::table().lock);
    const Bitmap* bitmap = pm::gfx::table().bitmaps.find(hbm);
    if (bitmap == nullptr) return FALSE;
    *pcx = bitmap->cx;
    *pcy = bitmap->cy;
    return TRUE;
}

extern "C" BOOL GpiDeleteBitmap(HBITMAP hbm) {
    // Declared outside the locked block, so the Bitmap is destroyed after the lock is released.
    std::unique_ptr<Bitmap> bitmap;
    {
        std::lock_guard guard(pm::gfx::table().lock);
        bitmap = pm::gfx::table().bitmaps.release(hbm);
    }
    return bitmap ? TRUE : FALSE;
}
