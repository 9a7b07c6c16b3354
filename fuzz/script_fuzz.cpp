// Fuzz target: PM_SCRIPT files, read by the script parser.
//
// The input is a script's bytes. The parse gives either an error naming a line of the input and
// no steps, or steps whose lines rise, lie in the input and hold only values in their ranges;
// each step then expands into its presses and releases without running them (a help_error step
// into the one report of its code).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/script.h"
#include "automation/script_driver.h"
#include "fuzz_support.h"

namespace {

using pm::automation::StepKind;

std::size_t lines_in(std::string_view text) {
    std::size_t lines = 0;
    for (std::size_t at = 0; at < text.size(); ++lines) {
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pm::automation::ParseResult parsed = pm::automation::parse_script(text, "fuzz.pm");
    const std::size_t lines = lines_in(text);
    if (!parsed.ok()) {
        FUZZ_CHECK(parsed.script.steps.empty());
        const std::string_view prefix = "PM_SCRIPT fuzz.pm:";
        FUZZ_CHECK(parsed.error.starts_with(prefix));
        FUZZ_CHECK(parsed.error.find('\n') == std::string::npos);
        const std::size_t line = std::stoul(parsed.error.substr(prefix.size()));
        FUZZ_CHECK(line >= 1 && line <= lines);
        return 0;
    }
    int last_line = 0;
    for (const pm::automation::Step& step : parsed.script.steps) {
        FUZZ_CHECK(step.line > last_line && static_cast<std::size_t>(step.line) <= lines);
        last_line = step.line;
        switch (step.kind) {
            case StepKind::move:
                FUZZ_CHECK(step.x >= pm::automation::kMinCoordinate &&
                           step.x <= pm::automation::kMaxCoordinate);
                FUZZ_CHECK(step.y >= pm::automation::kMinCoordinate &&
                           step.y <= pm::automation::kMaxCoordinate);
                break;
            case StepKind::down:
            case StepKind::up:
            case StepKind::click:
            case StepKind::dblclick: FUZZ_CHECK(step.button >= 1 && step.button <= 3); break;
            case StepKind::key: FUZZ_CHECK(step.modifiers.size() <= 3); break;
            case StepKind::type:
                FUZZ_CHECK(step.text.find('\0') == std::string::npos);
                FUZZ_CHECK(step.text.size() <= pm::automation::kMaxLineBytes);
                break;
            case StepKind::wait: FUZZ_CHECK(step.ms <= pm::automation::kMaxWaitMs); break;
            case StepKind::shot:
            case StepKind::dump:
                FUZZ_CHECK(!step.text.empty() && step.text.find('\0') == std::string::npos);
                break;
            case StepKind::help_error:  // every 32-bit code is one; the action must carry it
                break;
        }
        const auto actions = pm::automation::actions_of(step);
        if (step.kind == StepKind::help_error) {
            FUZZ_CHECK(actions.size() == 1 && actions[0].kind == pm::automation::Action::Kind::help_error);
            FUZZ_CHECK(actions[0].code == step.code);
        }
        FUZZ_CHECK(!actions.empty() || (step.kind == StepKind::type && step.text.empty()));
    }
    return 0;
}
