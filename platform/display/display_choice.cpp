// open_display: PM_DISPLAY=headless or sdl picks the display; without it (or empty), sdl where
// a display is reachable, else none, with a one-line reason that names PM_DISPLAY.
#include "display/display_choice.h"

#include <cstdlib>
#include <string_view>

#include "display/headless_display.h"
#include "display/sdl_display.h"

namespace pm::display {

namespace {

std::string_view env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// Where SDL would look for a window system, e.g. "DISPLAY=:0", for error messages.
std::string host_display_names() {
    std::string names;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const std::string_view value = env(name);
        if (value.empty()) continue;
        if (!names.empty()) names += ", ";
        names.append(name).append("=").append(value);
    }
    return names;
}

std::unique_ptr<core::Display> open_sdl(std::string& error) {
    const std::string hosts = host_display_names();
    // Nowhere to open a window, unless SDL_VIDEODRIVER names a driver of its own: SDL is not
    // started for nothing.
    if (hosts.empty() && env("SDL_VIDEODRIVER").empty()) {
        error = "PM_DISPLAY=sdl: cannot open an SDL2 window: DISPLAY and WAYLAND_DISPLAY are unset";
        return nullptr;
    }
    std::string reason;
    auto display = SdlDisplay::open(reason);
    if (display) return display;
    error =
        "PM_DISPLAY=sdl: cannot open an SDL2 window: " + reason + (hosts.empty() ? "" : " (" + hosts + ")");
    return nullptr;
}

std::unique_ptr<core::Display> open_default(std::string& error) {
    const std::string hosts = host_display_names();
    if (hosts.empty()) {
        error = "no display reachable: set DISPLAY for a window, or PM_DISPLAY=headless";
        return nullptr;
    }
    std::string reason;
    auto display = SdlDisplay::open(reason);
    if (display) return display;
    error = "no display reachable: SDL2 cannot open a window on " + hosts + " (" + reason +
            "); set PM_DISPLAY=headless to run without one";
    return nullptr;
}

}  // namespace

std::unique_ptr<core::Display> open_display(std::string& error) {
    error.clear();
    const std::string_view choice = env("PM_DISPLAY");
    if (choice == "headless") return std::make_unique<HeadlessDisplay>();
    if (choice == "sdl") return open_sdl(error);
    if (choice.empty()) return open_default(error);
    error =
        "PM_DISPLAY=" + std::string(choice) + ": unknown display; use PM_DISPLAY=sdl or PM_DISPLAY=headless";
    return nullptr;
}

}  // namespace pm::display
