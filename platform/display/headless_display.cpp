#include "display/headless_display.h"

namespace pm::display {

HeadlessDisplay::HeadlessDisplay(int width, int height) : width_(width), height_(height) {
    // A frame rarely reports more rectangles than this; reserving keeps present() from
    // allocating on the paint path.
    last_changed_.reserve(32);
}

void HeadlessDisplay::present(const core::Frame&, std::span<const core::DeviceRect> changed) {
    if (changed.empty()) return;
    ++presents_;
    last_changed_.assign(changed.begin(), changed.end());
}

void HeadlessDisplay::beep(unsigned style) {
    last_beep_style_.store(style, std::memory_order_release);
    beeps_.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace pm::display
