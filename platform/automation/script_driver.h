// The script driver: runs a PM_SCRIPT on the headless display, one action each time the
// program has nothing left to do.
//
// WinInitialize starts it, on the display's thread, once the display is attached; it reads and
// checks the whole script first and ends the process with exit code 2 on any error, before
// anything runs. Then it is the idle handler (core/idle.h), reading the script again a step ahead
// of the one it runs (a file changed in between into a wrong one ends the process with exit code
// 2 there). Each call runs one action (a step is one action or, for clicks and keys, several,
// each pressed or released in its own turn so the program answers one before the next comes, as
// it would for a user); a `wait` advances the virtual clock to each timer deadline on the way in
// turn, so everything due runs in order. After the last step every call posts WM_QUIT to every
// queue, until the process ends. A `shot` or `dump` that cannot be written ends the process with
// exit code 2 and a message naming the line. Everything here runs on the display's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "automation/script.h"
#include "core/clock.h"
#include "core/display.h"

namespace pm::automation {

// One thing the driver does in one idle turn.
struct Action {
    enum class Kind { move, press, release, key_down, key_up, wait, shot, dump, help_error };
    Kind kind = Kind::move;
    POINTL at{0, 0};       // move
    int button = 0;        // press, release
    input::Key key;        // key_down, key_up
    std::uint32_t ms = 0;  // wait
    std::string file;      // shot, dump
    ULONG code = 0;        // help_error

    bool operator==(const Action& other) const {
        return kind == other.kind && at.x == other.at.x && at.y == other.at.y && button == other.button &&
               key == other.key && ms == other.ms && file == other.file && code == other.code;
    }
};

// What a step does, in order: a click is a press and a release, a double click two clicks, a
// key its modifiers pressed, the key pressed and released, the modifiers released in reverse;
// a text each character's key pressed and released.
std::vector<Action> actions_of(const Step& step);

// The script PM_SCRIPT names, checked for the display it would run on: the first error (a script
// on any other than the headless display is one too), or empty.
std::string check_script_for(const core::Display& display, const std::string& path);

class ScriptDriver {
  public:
    // Runs the script file at path, which check_script has found good.
    explicit ScriptDriver(const std::string& path);

    // One idle turn: the next action, or WM_QUIT to every queue once all have run. True: the
    // program may have something to do.
    bool run_next();
    bool finished() const { return !has_next_ && next_action_ == pending_.size(); }

  private:
    // Runs an action; false while it is not done (a wait that has further to go).
    bool run(const Action& action, const Step& step);
    bool run_wait(std::uint32_t ms);
    // Reads the step after the current one, so that the driver knows when it has run the last.
    void read_ahead();
    [[noreturn]] void fail(const Step& step, const std::string& what) const;

    ScriptReader reader_;
    Step step_;  // the step being run
    Step next_;  // the step after it, if has_next_
    bool has_next_ = false;
    std::vector<Action> pending_;  // the current step's actions still to run
    std::size_t next_action_ = 0;
    std::optional<core::Nanoseconds> wait_until_;
};

// If PM_SCRIPT is set and not empty: loads it (exit code 2 on an error) and makes a driver the
// idle handler. Called by WinInitialize on the display's thread.
void start_script_driver(const core::Display& display);
// If PM_SCRIPT is set and not empty: ends the process with exit code 2, saying that the script
// was not run and why (no display could be opened). Else does nothing.
void refuse_script(const std::string& reason);

}  // namespace pm::automation
