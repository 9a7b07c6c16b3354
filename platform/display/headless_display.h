// The headless display: no window, no host events, and the virtual clock (chosen by
// WinInitialize when PM_DISPLAY=headless). It is the reference backend that tests run on.
//
// present() keeps no pixels: the compositor's own desktop surface is where screenshots come
// from, so a copy here would only double the memory and could fall out of step with it. It
// records how many frames it was given and the rectangles of the last one, so tests can check
// that the compositor reports what changed. Alarms are counted, not sounded.
//
// Threads: present and pump come from the UI thread; beep may come from any thread.
#pragma once

#include <atomic>
#include <vector>

#include "core/display.h"

namespace pm::display {

class HeadlessDisplay final : public core::Display {
  public:
    explicit HeadlessDisplay(int width = core::screen_width, int height = core::screen_height);

    const char* name() const override { return "headless"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool headless() const override { return true; }
    void present(const core::Frame& frame, std::span<const core::DeviceRect> changed) override;
    int event_fd() const override { return -1; }
    bool pump() override { return true; }
    void beep(unsigned style) override;

    // Alarms sounded so far, and the WA_ style of the last one.
    unsigned beeps() const { return beeps_.load(std::memory_order_acquire); }
    unsigned last_beep_style() const { return last_beep_style_.load(std::memory_order_acquire); }
    // Frames presented so far with at least one changed rectangle, and those rectangles of the
    // last one (as given, not clipped).
    unsigned presents() const { return presents_; }
    std::span<const core::DeviceRect> last_changed() const { return last_changed_; }

  private:
    int width_;
    int height_;
    std::atomic<unsigned> beeps_{0};
    std::atomic<unsigned> last_beep_style_{0};
    unsigned presents_ = 0;
    std::vector<core::DeviceRect> last_changed_;
};

}  // namespace pm::display
