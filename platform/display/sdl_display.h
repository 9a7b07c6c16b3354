// The SDL2 display: one real window titled "Nelk" of the screen's size, not resizable, showing
// the composed desktop.
//
// Presenting copies only the changed rectangles of the frame into SDL's plain window surface
// (no OpenGL: SDL_HINT_FRAMEBUFFER_ACCELERATION is "0") in the surface's own pixel format, then
// pushes those rectangles to the host. Nothing runs between host events: there is no frame
// loop, and the window surface keeps the last frame, so an exposed window is refreshed from it
// without asking the compositor.
//
// Waiting: on X11, event_fd() is an epoll descriptor that becomes readable when the X
// connection has bytes to read or when SDL already holds events that were read off the
// connection meanwhile (Xlib reads events while it waits for replies, e.g. during present);
// pump() handles everything that waits and leaves the descriptor quiet again. Elsewhere
// (Wayland, or no descriptor from SDL) event_fd() is -1 and the caller must pump now and then.
//
// Input: pump() turns SDL's mouse, keyboard and text events into the window system's host input
// (sdl_input.h). The host's own pointer is hidden over the window: the compositor draws the
// platform's.
//
// Threads: made, presented and pumped on the UI thread only; beep may come from any thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/display.h"
#include "display/sdl_bell.h"
#include "display/sdl_input.h"

struct SDL_Rect;
struct SDL_Window;

namespace pm::display {

class SdlDisplay final : public core::Display {
  public:
    // Opens the window on the host's display; nullptr and SDL's reason in error on failure.
    static std::unique_ptr<SdlDisplay> open(std::string& error);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    const char* name() const override { return "sdl"; }
    int width() const override { return core::screen_width; }
    int height() const override { return core::screen_height; }
    bool headless() const override { return false; }
    void present(const core::Frame& frame, std::span<const core::DeviceRect> changed) override;
    int event_fd() const override { return wait_fd_.get(); }
    bool pump() override;
    void beep(unsigned style) override { bell_.ring(style); }

  private:
    class VideoSubsystem;
    class UniqueFd {
      public:
        UniqueFd() = default;
        explicit UniqueFd(int fd) : fd_(fd) {}
        ~UniqueFd();
        UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
        UniqueFd& operator=(UniqueFd&& other) noexcept;
        int get() const { return fd_; }
        int release() {
            const int fd = fd_;
            fd_ = -1;
            return fd;
        }

      private:
        int fd_ = -1;
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };

    SdlDisplay(std::unique_ptr<VideoSubsystem> video, std::unique_ptr<SDL_Window, WindowDeleter> window);
    // Makes event_fd() readable for the X connection and for events SDL already holds; leaves
    // it -1 when the window system gives no descriptor.
    void set_up_wait(int connection_fd);
    // Moves events Xlib has already read into SDL's queue and, if any wait, makes event_fd()
    // readable so the caller's next poll() does not sleep on them.
    void flag_events_already_read();
    // Handles one SDL_WINDOWEVENT; false when it asks the program to close.
    bool handle_window_event(unsigned char event);

    std::unique_ptr<VideoSubsystem> video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    UniqueFd wait_fd_;    // epoll over the connection and events_fd_; -1 without a connection
    UniqueFd events_fd_;  // eventfd: SDL holds events that the connection no longer shows
    bool presented_ = false;
    std::vector<SDL_Rect> rects_;  // the clipped rectangles of one present, kept for reuse
    SdlInput input_{core::screen_height, platform_input()};
    SdlBell bell_;
};

}  // namespace pm::display
