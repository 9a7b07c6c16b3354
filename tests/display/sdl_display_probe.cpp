// Shows a known frame through the display that open_display chooses (the end-to-end script
// sets PM_DISPLAY=sdl), then waits in poll() on the display's descriptor and pumps until the
// host window is closed.
//
// The frame: a grey background with a red, a blue and a green box presented in full; then a
// white box that is presented and a yellow box that is drawn into the frame but not reported as
// changed, so it must not reach the screen. Rectangles reaching past the frame's edges are
// reported too; they must be clipped.
//
// Prints "first-frame-ms=T rss-kb=R (...)" (open_display to the first frame pushed to the X
// server, and resident memory then, split into anonymous, file and shared pages), then "ready", and after the
// close "pumps=N" (wake-ups that pumped). Exit codes: 0 closed by the host, 1 a check failed, 2 no display, 3
// no close came.
//
// Usage: sdl_display_probe [--beep | --busy]
//   --beep  sounds one alarm after "ready".
//   --busy  after "ready", presents the whole frame again and again, looking at the descriptor
//           (without waiting) between frames: a close that arrives while a frame is being
//           pushed must still be seen.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "display/display_choice.h"

namespace {

using pm::core::DeviceRect;

constexpr std::uint32_t kBackground = 0x808080;
constexpr std::uint32_t kRed = 0xff0000;
constexpr std::uint32_t kGreen = 0x00ff00;
constexpr std::uint32_t kBlue = 0x0000ff;
constexpr std::uint32_t kWhite = 0xffffff;
constexpr std::uint32_t kYellow = 0xffff00;

struct Picture {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;

    void fill(const DeviceRect& r, std::uint32_t colour) {
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, height); ++y) {
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, width); ++x) {
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = colour;
            }
        }
    }
    pm::core::Frame frame() const {
        return {pixels.data(), width, height, width * static_cast<int>(sizeof(std::uint32_t))};
    }
};

// The resident memory line of /proc/self/status named key ("VmRSS", "RssAnon", ...), in kB.
long status_kb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

int fail(const char* what) {
    std::fprintf(stderr, "sdl_display_probe: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool beep = argc > 1 && std::strcmp(argv[1], "--beep") == 0;
    const bool busy = argc > 1 && std::strcmp(argv[1], "--busy") == 0;

    // The frame is the compositor's work, made before the clock starts.
    Picture picture{
        pm::core::screen_width, pm::core::screen_height,
        std::vector<std::uint32_t>(static_cast<std::size_t>(pm::core::screen_width * pm::core::screen_height),
                                   kBackground)};
    picture.fill({16, 16, 64, 48}, kRed);
    picture.fill({480, 360, 64, 64}, kBlue);
    picture.fill({900, 600, 100, 120}, kGreen);

    const auto started = std::chrono::steady_clock::now();
    std::string error;
    auto display = pm::display::open_display(error);
    if (!display) {
        std::fprintf(stderr, "sdl_display_probe: %s\n", error.c_str());
        return 2;
    }
    if (display->headless()) return fail("open_display gave the headless display");
    if (display->width() != pm::core::screen_width || display->height() != pm::core::screen_height) {
        return fail("the display is not the screen's size");
    }
    const int fd = display->event_fd();
    if (fd < 0) return fail("no event descriptor on X11");

    const DeviceRect whole{0, 0, picture.width, picture.height};
    display->present(picture.frame(), std::span(&whole, 1));

    const std::chrono::duration<double, std::milli> first_frame = std::chrono::steady_clock::now() - started;
    std::printf("first-frame-ms=%.1f rss-kb=%ld (anon %ld, file %ld, shmem %ld)\n", first_frame.count(),
                status_kb("VmRSS"), status_kb("RssAnon"), status_kb("RssFile"), status_kb("RssShmem"));

    // Only the white box (and two rectangles reaching past the edges) is reported as changed.
    picture.fill({600, 100, 80, 80}, kWhite);
    picture.fill({200, 500, 80, 80}, kYellow);
    picture.fill({0, 740, 40, 28}, kWhite);
    const DeviceRect changed[] = {{600, 100, 80, 80}, {-20, 740, 60, 100}, {1000, -10, 500, 20}};
    display->present(picture.frame(), changed);

    std::printf("ready\n");
    std::fflush(stdout);
    if (beep) display->beep(0);

    unsigned pumps = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            std::fprintf(stderr, "sdl_display_probe: the host window was not closed\n");
            return 3;
        }
        if (busy) display->present(picture.frame(), std::span(&whole, 1));
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, busy ? 0 : static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return fail("poll failed");
        if (ready == 0) continue;
        ++pumps;
        if (!display->pump()) break;
    }
    std::printf("pumps=%u\n", pumps);
    return 0;
}
