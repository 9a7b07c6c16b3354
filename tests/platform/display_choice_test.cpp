/*
 * Checks how open_display chooses a display from environment variables, and what the headless
 * display records for tests to read back. Each DisplayChoice case first arranges the variables
 * through a ScopedEnv and then asks for a display, or for the text of the failure; the order
 * matters because the variables are the input under test. The HeadlessDisplay cases build the
 * object directly and need no environment.
 */
#include "display/display_choice.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "../display/display_failure.h"
#include "../display/scoped_env.h"
#include "display/headless_display.h"

namespace {

using test_support::failure_reason;

using pm::core::DeviceRect;
using pm::core::Display;
using pm::core::Frame;
using pm::display::HeadlessDisplay;
using pm::display::open_display;
using test_support::ScopedEnv;

// An environment with no host display to reach (and no SDL driver named), so SDL is never
// started.
void unset_host_displays(ScopedEnv& env) {
    env.unset("DISPLAY");
    env.unset("WAYLAND_DISPLAY");
    env.unset("SDL_VIDEODRIVER");
}

TEST(DisplayChoice, HeadlessWhenPmDisplaySaysSo) {
    ScopedEnv env;
    env.set("PM_DISPLAY", "headless");
    env.set("DISPLAY", ":0");  // a reachable-looking display does not override the choice
    // The string starts out non-empty, so the emptiness check below proves that a successful open
    // clears an old error.
    std::string error = "left over";
    std::unique_ptr<Display> display = open_display(error);
    ASSERT_NE(display, nullptr) << error;
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_STREQ(display->name(), "headless");
    EXPECT_TRUE(display->headless());
    EXPECT_NE(dynamic_cast<HeadlessDisplay*>(display.get()), nullptr);
    EXPECT_EQ(display->width(), 1024);
    EXPECT_EQ(display->height(), 768);
    EXPECT_EQ(display->event_fd(), -1);
    EXPECT_TRUE(display->pump());
}

TEST(DisplayChoice, UnknownValueNamesPmDisplayAndTheChoices) {
    ScopedEnv env;
    env.set("PM_DISPLAY", "vga");
    const std::string error = failure_reason();
    EXPECT_NE(error.find("PM_DISPLAY=vga"), std::string::npos) << error;
    EXPECT_NE(error.find("sdl"), std::string::npos) << error;
    EXPECT_NE(error.find("headless"), std::string::npos) << error;
}

TEST(DisplayChoice, ValuesAreCaseSensitive) {
    ScopedEnv env;
    // Differs from the accepted value in its capital letter alone; the message must quote the
    // value as it was given.
    env.set("PM_DISPLAY", "Headless");
    EXPECT_NE(failure_reason().find("PM_DISPLAY=Headless"), std::string::npos);
}

TEST(DisplayChoice, NoDisplayReachableWithoutPmDisplay) {
    ScopedEnv env;
    env.unset("PM_DISPLAY");
    unset_host_displays(env);
    const std::string error = failure_reason();
    // rfind with position 0 can match at the very start or not at all, so this is a prefix test; a
    // mismatch gives npos, which is not 0.
    EXPECT_EQ(error.rfind("no display reachable", 0), 0u) << error;
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
    EXPECT_NE(error.find("PM_DISPLAY=headless"), std::string::npos) << error;
}

TEST(DisplayChoice, EmptyPmDisplayIsTheDefault) {
    ScopedEnv env;
    // Set but empty is a different state from unset, yet the same message is expected as when the
    // variable is missing.
    env.set("PM_DISPLAY", "");
    unset_host_displays(env);
    EXPECT_EQ(failure_reason().rfind("no display reachable", 0), 0u);
}

TEST(DisplayChoice, SdlWithoutHostDisplayFailsNamingPmDisplay) {
    ScopedEnv env;
    env.set("PM_DISPLAY", "sdl");
    unset_host_displays(env);
    const std::string error = failure_reason();
    EXPECT_EQ(error.rfind("PM_DISPLAY=sdl: cannot open an SDL2 window: ", 0), 0u) << error;
    EXPECT_NE(error.find("DISPLAY and WAYLAND_DISPLAY are unset"), std::string::npos) << error;
}

TEST(HeadlessDisplay, CountsAlarmsAndKeepsTheirStyle) {
    HeadlessDisplay display;
    EXPECT_EQ(display.beeps(), 0u);
    display.beep(2);
    display.beep(1);
    EXPECT_EQ(display.beeps(), 2u);
    // The larger style came first, so keeping the first or the highest style would give 2 here and
    // fail.
    EXPECT_EQ(display.last_beep_style(), 1u);
}

TEST(HeadlessDisplay, RecordsTheChangedRectanglesOfTheLastPresent) {
    HeadlessDisplay display;
    const std::array<std::uint32_t, 4> pixels{};
    // Two rows of two 4-byte pixels: a row takes 8 bytes.
    const Frame frame{pixels.data(), 2, 2, 8};
    const DeviceRect first[] = {{0, 0, 1, 1}, {1, 1, 1, 1}};
    display.present(frame, first);
    const DeviceRect second[] = {{0, 1, 2, 1}};
    display.present(frame, second);
    // A present with nothing changed is no frame at all.
    display.present(frame, {});
    EXPECT_EQ(display.presents(), 2u);
    // One rectangle, not three and not zero: the second present replaced the first one's list, and
    // the empty present left it alone.
    ASSERT_EQ(display.last_changed().size(), 1u);
    const DeviceRect& r = display.last_changed()[0];
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 1);
    EXPECT_EQ(r.width, 2);
    EXPECT_EQ(r.height, 1);
}

}  // namespace
