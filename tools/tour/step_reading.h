// What one dump of the tour says about its step (docs/scripts.md, "The dump"): what the mouse
// pointer rests on, the text of the quick-help pop-up while it shows, the beeps so far and what a
// help viewer shows; and where the windows on the screen are, for the contact sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tour {

// A rectangle in desktop coordinates: its lower-left corner (y upwards) and its size.
struct DesktopRect {
    std::int64_t x = 0, y = 0, cx = 0, cy = 0;

    bool contains(std::int64_t px, std::int64_t py) const {
        return px >= x && py >= y && px < x + cx && py < y + cy;
    }
    bool operator==(const DesktopRect&) const = default;
};

struct StepReading {
    std::int64_t pointer_x = 0, pointer_y = 0;
    std::string resting_on;                 // "push button 10003 \"Dialog\"", "the desktop", ...
    std::optional<std::string> quick_help;  // the pop-up's text, while the pop-up is shown
    std::int64_t alarms = 0;                // beeps since the program started
    std::optional<std::string> help_page;   // "panel 10004", "contents", ...: what a help viewer shows
    std::vector<DesktopRect> windows;       // the visible windows on the desktop, top first
};

// The reading of a dump's text; nothing, and `error` says why, when the text is not a dump.
std::optional<StepReading> read_step(std::string_view dump_text, std::string& error);

// The step in words: what the pointer rests on; the quick help in quotes or "no quick help",
// with "beep" when the beeps went up since `alarms_before` and the help page when one shows.
std::vector<std::string> step_details(const StepReading& step, std::int64_t alarms_before);

}  // namespace tour
