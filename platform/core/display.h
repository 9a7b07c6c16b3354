// What the window system needs of a display: it shows the composed desktop's pixels and turns
// host events into platform input; it never owns or touches windows. The window system owns
// this interface; the backends in display/ implement it, and WinInitialize opens one
// (display/display_choice.h) and hands it to the compositor.
//
// Threads: the display belongs to the thread that made the first anchor block (the UI thread);
// only that thread calls present and pump.
#pragma once

#include <cstdint>
#include <span>

namespace pm::core {

// The screen both displays offer: the desktop window's size.
inline constexpr int screen_width = 1024;
inline constexpr int screen_height = 768;

// A rectangle of device pixels, y downwards from the top-left corner.
struct DeviceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The composed desktop: 32-bit pixels 0x00RRGGBB, `stride` bytes a row.
struct Frame {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

class Display {
  public:
    virtual ~Display() = default;

    virtual const char* name() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Is this the headless display, whose clock is virtual?
    virtual bool headless() const = 0;
    // Shows the changed parts of the frame.
    virtual void present(const Frame& frame, std::span<const DeviceRect> changed) = 0;
    // A descriptor that becomes readable when host events wait, or -1 when there are none.
    virtual int event_fd() const = 0;
    // Handles the host events that wait, without blocking. Returns false when the host asked
    // the program to close (the host window's close button).
    virtual bool pump() = 0;
    // Sounds an alarm of the given WA_ style, if the display can.
    virtual void beep(unsigned style) = 0;
};

}  // namespace pm::core
