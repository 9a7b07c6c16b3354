/*
 * Turns a script's steps into small actions and feeds them to the input, compositor, dump and
 * clock code, one per idle turn. start_script_driver checks the file, then installs a handler that
 * calls run_next, which expands the current step with actions_of and passes its actions to run in
 * order. An action that reports itself unfinished is run again on the next turn. The driver holds
 * both the current step and the one after it, so its reader is ahead of the work.
 */
#include "automation/script_driver.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "automation/dump.h"
#include "core/compositor.h"
#include "core/idle.h"
#include "core/message_queue.h"
#include "input/input.h"
#include "pm/pm.h"

namespace pm::automation {

using input::Key;

namespace {

Action key_action(Action::Kind kind, const Key& key) {
    Action action;
    action.kind = kind;
    action.key = key;
    return action;
}

Action button_action(Action::Kind kind, int button) {
    Action action;
    action.kind = kind;
    action.button = button;
    return action;
}

[[noreturn]] void exit_with(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    // _Exit runs no destructors or atexit handlers and need not flush stdio, so every open output
    // stream is flushed first.
    std::fflush(nullptr);
    // Nothing of the program is to be wound down: it either has not started or is to stop now.
    std::_Exit(2);
}

// PM_SCRIPT, or nullptr when it is unset or empty.
const char* script_path() {
    // The pointer refers to the environment's own storage: it is not to be freed, and a later
    // change to the environment may invalidate it.
    const char* path = std::getenv("PM_SCRIPT");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

// The help instance serving the active window, if any, reports the error on its own thread, as
// if it had met it (help/help_instances.h).
void report_help_error(ULONG code) {
    const HWND instance = WinQueryHelpInstance(WinQueryActiveWindow(HWND_DESKTOP));
    // With no help instance the step does nothing and still counts as done.
    if (instance != NULLHANDLE) WinPostMsg(instance, HM_ERROR, MPFROMLONG(code), MPVOID);
}

}  // namespace

std::vector<Action> actions_of(const Step& step) {
    std::vector<Action> actions;
    switch (step.kind) {
        case StepKind::move: {
            Action move;
            // The kind stays at its default, which is move.
            move.at = POINTL{step.x, step.y};
            actions.push_back(move);
            break;
        }
        case StepKind::down: actions.push_back(button_action(Action::Kind::press, step.button)); break;
        case StepKind::up: actions.push_back(button_action(Action::Kind::release, step.button)); break;
        case StepKind::click:
        case StepKind::dblclick:
            // A double click gives press, release, press, release: four actions, so four idle
            // turns.
            for (int click = 0; click < (step.kind == StepKind::dblclick ? 2 : 1); ++click) {
                actions.push_back(button_action(Action::Kind::press, step.button));
                actions.push_back(button_action(Action::Kind::release, step.button));
            }
            break;
        case StepKind::key:
            // Ctrl and Shift held with Tab give Ctrl down, Shift down, Tab down, Tab up, Shift up,
            // Ctrl up.
            for (const Key& modifier : step.modifiers)
                actions.push_back(key_action(Action::Kind::key_down, modifier));
            actions.push_back(key_action(Action::Kind::key_down, step.key));
            actions.push_back(key_action(Action::Kind::key_up, step.key));
            for (auto it = step.modifiers.rbegin(); it != step.modifiers.rend(); ++it) {
                actions.push_back(key_action(Action::Kind::key_up, *it));
            }
            break;
        case StepKind::type:
            for (const char c : step.text) {
                // No modifier is pressed, even for a capital letter. Bytes above 127 may be
                // negative as char; the cast gives 128 to 255.
                const Key key = key_of_character(static_cast<unsigned char>(c));
                actions.push_back(key_action(Action::Kind::key_down, key));
                actions.push_back(key_action(Action::Kind::key_up, key));
            }
            break;
        case StepKind::wait: {
            Action wait;
            wait.kind = Action::Kind::wait;
            wait.ms = step.ms;
            actions.push_back(wait);
            break;
        }
        case StepKind::shot:
        case StepKind::dump: {
            Action write;
            write.kind = step.kind == StepKind::shot ? Action::Kind::shot : Action::Kind::dump;
            write.file = step.text;
            actions.push_back(write);
            break;
        }
        case StepKind::help_error: {
            Action report;
            report.kind = Action::Kind::help_error;
            report.code = step.code;
            actions.push_back(report);
            break;
        }
    }
    return actions;
}

std::string check_script_for(const core::Display& display, const std::string& path) {
    // Tested first, so on another display the file is not even opened.
    if (!display.headless()) {
        return "PM_SCRIPT " + path +
               ": scripts run only on the headless display (PM_DISPLAY=headless), not on the " +
               display.name() + " display";
    }
    return check_script(path);
}

ScriptDriver::ScriptDriver(const std::string& path) : reader_(path) { read_ahead(); }

void ScriptDriver::read_ahead() {
    has_next_ = reader_.next(next_);
    // next() returns false both at the end and on an error; only the error text tells them apart.
    if (!has_next_ && !reader_.error().empty()) exit_with(reader_.error());
}

bool ScriptDriver::run_next() {
    // True before the first step (0 == 0) and again once the last action of a step is done.
    if (next_action_ == pending_.size()) {
        pending_.clear();
        next_action_ = 0;
        if (!has_next_) {
            core::post_quit_to_every_queue();
            return true;
        }
        // Must come before read_ahead, which overwrites next_. A bad following line therefore ends
        // the process before this step has run.
        step_ = std::move(next_);
        read_ahead();
        pending_ = actions_of(step_);
        if (pending_.empty()) return true;  // type ""
    }
    // An unfinished wait leaves the index alone, so the next turn runs the same action again.
    if (run(pending_[next_action_], step_)) ++next_action_;
    return true;
}

bool ScriptDriver::run(const Action& action, const Step& step) {
    switch (action.kind) {
        case Action::Kind::move: input::pointer_moved(action.at); return true;
        case Action::Kind::press: input::button_pressed(action.button); return true;
        case Action::Kind::release: input::button_released(action.button); return true;
        case Action::Kind::key_down:
            input::key_pressed(action.key.virtual_key, action.key.scan_code, action.key.character);
            return true;
        case Action::Kind::key_up:
            input::key_released(action.key.virtual_key, action.key.scan_code, action.key.character);
            return true;
        case Action::Kind::wait: return run_wait(action.ms);
        case Action::Kind::shot:
            if (!core::Compositor::instance().write_png(action.file.c_str())) {
                fail(step, "cannot write the screen to " + action.file);
            }
            return true;
        case Action::Kind::dump:
            if (std::string error; !write_dump(action.file, error)) {
                fail(step, "cannot write " + action.file + ": " + error);
            }
            return true;
        case Action::Kind::help_error: report_help_error(action.code); return true;
    }
    return true;
}

// Steps the clock to the next timer deadline before the wait's end, and lets the program run
// what became due before going on; the last step reaches the end.
bool ScriptDriver::run_wait(std::uint32_t ms) {
    const core::Nanoseconds now = core::Clock::now();
    // The end is fixed on the first turn only. Recomputed each turn, it would move away with the
    // clock, and a 30 ms repeating timer would keep a 100 ms wait from ever ending.
    if (!wait_until_) wait_until_ = now + std::chrono::milliseconds(ms);
    // A 100 ms wait from 0 with deadlines at 30 and 60 advances 30, 30 and then 40, over three
    // turns. A deadline exactly at the end is left to the last advance.
    if (const auto deadline = core::next_timer_deadline_after(now); deadline && *deadline < *wait_until_) {
        core::Clock::advance(*deadline - now);
        return false;
    }
    if (*wait_until_ > now) core::Clock::advance(*wait_until_ - now);
    // Cleared so that the next wait computes its own end.
    wait_until_.reset();
    return true;
}

void ScriptDriver::fail(const Step& step, const std::string& what) const {
    // The line number comes from the step passed in, because the reader has already gone past it.
    exit_with("PM_SCRIPT " + reader_.name() + ":" + std::to_string(step.line) + ": " + what);
}

void start_script_driver(const core::Display& display) {
    const char* path = script_path();
    if (path == nullptr) return;
    if (const std::string error = check_script_for(display, path); !error.empty()) exit_with(error);
    // The driver cannot be copied, since its reader forbids it; the handler shares ownership
    // instead and keeps it alive.
    auto driver = std::make_shared<ScriptDriver>(path);
    core::set_idle_handler([driver] { return driver->run_next(); });
}

void refuse_script(const std::string& reason) {
    if (const char* path = script_path())
        exit_with("PM_SCRIPT " + std::string(path) + ": not run: " + reason);
}

}  // namespace pm::automation
