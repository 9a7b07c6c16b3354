// open_display where SDL2 itself is started and fails: these start SDL's video subsystem, so
// they run apart from the headless platform tests (and with tests/lsan.supp, for the D-Bus
// allocations SDL2 leaves behind).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/display_choice.h"
#include "display_failure.h"
#include "scoped_env.h"

namespace {

using test_support::failure_reason;

using pm::core::Display;
using pm::display::open_display;
using test_support::ScopedEnv;

// No X server listens on this display number.
constexpr const char* kUnreachable = ":59999";

// An environment whose only host display is the unreachable X server.
void only_unreachable_x(ScopedEnv& env) {
    env.unset("WAYLAND_DISPLAY");
    env.unset("SDL_VIDEODRIVER");
    env.set("DISPLAY", kUnreachable);
}

TEST(SdlDisplayChoice, SdlOnAnUnreachableXServerFailsWithSdlsReason) {
    ScopedEnv env;
    env.set("PM_DISPLAY", "sdl");
    only_unreachable_x(env);
    const std::string error = failure_reason();
    const std::string prefix = "PM_DISPLAY=sdl: cannot open an SDL2 window: ";
    ASSERT_EQ(error.rfind(prefix, 0), 0u) << error;
    // SDL's own reason follows the prefix, then where it looked.
    const std::size_t where = error.find(std::string(" (DISPLAY=") + kUnreachable + ")");
    ASSERT_NE(where, std::string::npos) << error;
    EXPECT_GT(where, prefix.size()) << "no reason from SDL: " << error;
}

TEST(SdlDisplayChoice, DefaultOnAnUnreachableXServerFailsNamingPmDisplay) {
    ScopedEnv env;
    env.unset("PM_DISPLAY");
    only_unreachable_x(env);
    const std::string error = failure_reason();
    EXPECT_EQ(error.rfind("no display reachable", 0), 0u) << error;
    EXPECT_NE(error.find(std::string("DISPLAY=") + kUnreachable), std::string::npos) << error;
    EXPECT_NE(error.find("PM_DISPLAY=headless"), std::string::npos) << error;
}

// A failed start leaves SDL as it was found: no subsystem stays started.
TEST(SdlDisplayChoice, AFailedStartLeavesSdlStopped) {
    ScopedEnv env;
    env.set("PM_DISPLAY", "sdl");
    only_unreachable_x(env);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    failure_reason();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

}  // namespace
