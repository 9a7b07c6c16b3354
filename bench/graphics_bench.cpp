// Text: one line of about thirty characters in 8.Helv, drawn and measured on a 1024 x 768
// surface, the way the quick-help pop-up measures and paints its text; microseconds per call.
//
//   build/bench/graphics_bench
#include <benchmark/benchmark.h>
#include <pm/pm.h>

#include <string_view>

#include "gfx/cairo_ptr.h"
#include "gfx/presentation_space.h"

namespace {

constexpr std::string_view kLine = "open a dialog box to edit text";  // 30 characters

// The presentation space draws on surface_ through a raw pointer, so it must go first: the
// destructor body destroys hps_ before the member surface_ is released. Copying is deleted because
// two copies would destroy the same hps_.
class Screen {
  public:
    Screen() : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768)) {
        pm::gfx::PresentationSpaceTarget target;
        target.surface = surface_.get();
        // Equals the surface height given above, so the two 768s must change together.
        target.device_bottom = 768;
        target.font = "8.Helv";
        hps_ = pm::gfx::create_presentation_space(target);
    }
    ~Screen() { pm::gfx::destroy_presentation_space(hps_); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    HPS hps() const { return hps_; }

  private:
    pm::gfx::SurfacePtr surface_;
    HPS hps_ = NULLHANDLE;
};

void BM_CharStringAt(benchmark::State& state) {
    const Screen screen;
    POINTL at{100, 400};
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GpiCharStringAt(screen.hps(), &at, static_cast<LONG>(kLine.size()), kLine.data()));
    }
}
BENCHMARK(BM_CharStringAt)->Unit(benchmark::kMicrosecond);

void BM_QueryTextBox(benchmark::State& state) {
    const Screen screen;
    POINTL box[TXTBOX_COUNT];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GpiQueryTextBox(screen.hps(), static_cast<LONG>(kLine.size()), kLine.data(), TXTBOX_COUNT, box));
        // Nothing here reads box, so the clobber makes the compiler treat the points written to it
        // as used.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_QueryTextBox)->Unit(benchmark::kMicrosecond);

// The pop-up's whole paint: filled box, outline, text.
void BM_QuickHelpPaint(benchmark::State& state) {
    const Screen screen;
    POINTL box[TXTBOX_COUNT];
    // Measured once ahead of the loop, so the timing covers painting alone.
    GpiQueryTextBox(screen.hps(), static_cast<LONG>(kLine.size()), kLine.data(), TXTBOX_COUNT, box);
    POINTL origin{0, 0};
    // Text 150 wide with its top at 10 and bottom at -3 gives a corner of (157, 16).
    POINTL corner{box[TXTBOX_TOPRIGHT].x + 7, box[TXTBOX_TOPRIGHT].y - box[TXTBOX_BOTTOMRIGHT].y + 3};
    POINTL text{4, 4};
    for (auto _ : state) {
        // GpiBox draws from the current position to corner, and GpiCharStringAt leaves that
        // position at the text, so each pass has to return to the origin first.
        GpiMove(screen.hps(), &origin);
        GpiSetColor(screen.hps(), SYSCLR_ENTRYFIELD);
        GpiBox(screen.hps(), DRO_FILL, &corner, 2, 2);
        GpiSetColor(screen.hps(), CLR_BLACK);
        GpiBox(screen.hps(), DRO_OUTLINE, &corner, 2, 2);
        benchmark::DoNotOptimize(
            GpiCharStringAt(screen.hps(), &text, static_cast<LONG>(kLine.size()), kLine.data()));
    }
}
BENCHMARK(BM_QuickHelpPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
