#include "display/sdl_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pm::display {

// SDL's video subsystem, started with the hints this display relies on and quit with it.
class SdlDisplay::VideoSubsystem {
  public:
    static std::unique_ptr<VideoSubsystem> start(std::string& error) {
        set_hints();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            quit_sdl_if_unused();
            return nullptr;
        }
        return std::unique_ptr<VideoSubsystem>(new VideoSubsystem);
    }
    ~VideoSubsystem() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        quit_sdl_if_unused();
    }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;

  private:
    VideoSubsystem() = default;

    static void set_hints() {
        // The plain window surface: SDL's OpenGL framebuffer is a software renderer here and
        // costs about 100 ms before the first frame and 88 MB.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SIGINT and SIGTERM keep their usual meaning: SDL would turn them into SDL_QUIT, which
        // a thread asleep in poll() would not see until the next host event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Closing the window is one event (SDL_WINDOWEVENT_CLOSE), not that and SDL_QUIT.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // A desktop program does not keep the screen saver away.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // Only a window system that shows a real window: without this SDL falls back to its
        // "offscreen" driver, which opens nothing. An SDL_VIDEODRIVER in the environment wins.
        std::string drivers;
        if (has_env("DISPLAY")) drivers = "x11";
        if (has_env("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
        // (With neither set, open_display starts SDL only for an SDL_VIDEODRIVER, which wins.)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "x11" : drivers.c_str());
    }
    static bool has_env(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    }
    static void quit_sdl_if_unused() {
        // SDL keeps a little global state (hints, the error string) until SDL_Quit.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
};

SdlDisplay::UniqueFd::~UniqueFd() {
    if (fd_ >= 0) close(fd_);
}

SdlDisplay::UniqueFd& SdlDisplay::UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.release();
    }
    return *this;
}

void SdlDisplay::WindowDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }

namespace {

// The descriptor of the X connection under the window, or -1 on another window system.
// FIXME: on Wayland the display's descriptor (wl_display_get_fd on info.wl.display) could be
// waited on the same way; until then event_fd() is -1 there and the core wakes periodically.
int x11_connection_fd(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
        return ConnectionNumber(info.info.x11.display);
    }
#endif
    return -1;
}

// The part of r inside a width x height area, as an SDL rectangle (empty when outside). The
// far edges are summed in 64 bits, so no rectangle from the caller can overflow.
SDL_Rect clip(const core::DeviceRect& r, int width, int height) {
    const auto edge = [](long long start, int length, int limit) {
        return static_cast<int>(std::clamp<long long>(start + std::max(length, 0), 0, limit));
    };
    const int x0 = std::clamp(r.x, 0, width);
    const int y0 = std::clamp(r.y, 0, height);
    return SDL_Rect{x0, y0, edge(r.x, r.width, width) - x0, edge(r.y, r.height, height) - y0};
}

}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::open(std::string& error) {
    auto video = VideoSubsystem::start(error);
    if (!video) return nullptr;
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("Nelk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, core::screen_width,
                         core::screen_height, SDL_WINDOW_SHOWN));
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window.get());
    if (surface == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    // Only the platform's own pointer shows, drawn by the compositor.
    SDL_ShowCursor(SDL_DISABLE);
    // Characters come as SDL_TEXTINPUT, in the keyboard layout's (or input method's) terms.
    SDL_StartTextInput();
    // Not filled here: the compositor's first frame follows at once and covers all of it. From
    // then on the surface keeps what was presented, so an exposed window is refreshed from it.
    const int connection = x11_connection_fd(window.get());
    std::unique_ptr<SdlDisplay> display(new SdlDisplay(std::move(video), std::move(window)));
    display->set_up_wait(connection);
    return display;
}

SdlDisplay::SdlDisplay(std::unique_ptr<VideoSubsystem> video,
                       std::unique_ptr<SDL_Window, WindowDeleter> window)
    : video_(std::move(video)), window_(std::move(window)) {
    rects_.reserve(32);
}

// The window goes before the video subsystem (member order); the bell, last member, first.
SdlDisplay::~SdlDisplay() = default;

void SdlDisplay::set_up_wait(int connection_fd) {
    if (connection_fd < 0) return;
    UniqueFd events(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    UniqueFd wait(epoll_create1(EPOLL_CLOEXEC));
    if (events.get() < 0 || wait.get() < 0) return;
    epoll_event on_connection{};
    on_connection.events = EPOLLIN;
    on_connection.data.fd = connection_fd;
    epoll_event on_events{};
    on_events.events = EPOLLIN;
    on_events.data.fd = events.get();
    if (epoll_ctl(wait.get(), EPOLL_CTL_ADD, connection_fd, &on_connection) != 0 ||
        epoll_ctl(wait.get(), EPOLL_CTL_ADD, events.get(), &on_events) != 0) {
        return;
    }
    events_fd_ = std::move(events);
    wait_fd_ = std::move(wait);
    // Showing the window queued events (shown, exposed, focus) that the connection no longer
    // shows.
    flag_events_already_read();
}

void SdlDisplay::flag_events_already_read() {
    if (events_fd_.get() < 0) return;
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) != SDL_TRUE) return;
    const std::uint64_t one = 1;
    while (write(events_fd_.get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void SdlDisplay::present(const core::Frame& frame, std::span<const core::DeviceRect> changed) {
    if (changed.empty() || frame.pixels == nullptr) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) return;
    const int width = std::min(frame.width, surface->w);
    const int height = std::min(frame.height, surface->h);
    rects_.clear();
    for (const core::DeviceRect& r : changed) {
        const SDL_Rect c = clip(r, width, height);
        if (c.w > 0 && c.h > 0) rects_.push_back(c);
    }
    if (rects_.empty()) return;

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const auto* source = reinterpret_cast<const std::uint8_t*>(frame.pixels);
    auto* target = static_cast<std::uint8_t*>(surface->pixels);
    const Uint32 format = surface->format->format;
    for (const SDL_Rect& c : rects_) {
        const std::uint8_t* from = source + static_cast<std::ptrdiff_t>(c.y) * frame.stride + c.x * 4;
        std::uint8_t* to =
            target + static_cast<std::ptrdiff_t>(c.y) * surface->pitch + c.x * surface->format->BytesPerPixel;
        if (format == SDL_PIXELFORMAT_RGB888) {
            // The frame's own format (0x00RRGGBB in 32 bits): rows are copied as they are.
            for (int row = 0; row < c.h; ++row) {
                std::memcpy(to + static_cast<std::ptrdiff_t>(row) * surface->pitch,
                            from + static_cast<std::ptrdiff_t>(row) * frame.stride,
                            static_cast<std::size_t>(c.w) * 4);
            }
        } else {
            SDL_ConvertPixels(c.w, c.h, SDL_PIXELFORMAT_RGB888, from, frame.stride, format, to,
                              surface->pitch);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(window_.get(), rects_.data(), static_cast<int>(rects_.size()));
    presented_ = true;
    // Pushing the pixels waits for the X server's reply, and Xlib keeps the events it reads
    // meanwhile where poll() cannot see them.
    flag_events_already_read();
}

bool SdlDisplay::pump() {
    if (events_fd_.get() >= 0) {
        std::uint64_t count;
        while (read(events_fd_.get(), &count, sizeof count) < 0 && errno == EINTR) {
        }
    }
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        if (input_.handle(event)) continue;
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (!handle_window_event(event.window.event)) open = false;
                break;
            default: break;
        }
    }
    input_.flush();
    return open;
}

bool SdlDisplay::handle_window_event(unsigned char event) {
    switch (event) {
        case SDL_WINDOWEVENT_CLOSE: return false;
        case SDL_WINDOWEVENT_EXPOSED:
            // The surface still holds the last frame: refresh the window from it.
            if (presented_) SDL_UpdateWindowSurface(window_.get());
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // FIXME: the host window's keyboard focus is not passed on. Which of the platform's
            // windows is active is the platform's business, not the host's; a host window that
            // loses the keyboard could still show the platform's active title bar as inactive.
            // (SDL itself releases the keys held when the focus goes.)
            return true;
        default: return true;
    }
}

}  // namespace pm::display
