// Running the program under a tour: on the headless display, with the tour script as PM_SCRIPT,
// in the folder the script's files go to, its output and errors on the tool's own.
#pragma once

#include <chrono>
#include <string>

namespace tour {

// Runs `program` with the caller's environment but PM_DISPLAY=headless and PM_SCRIPT=script, in
// `folder`, and waits for it to end. True when it ended with exit code 0 within `limit`; else
// false, and `error` says how it ended (or that it did not start, or was stopped at the limit).
bool run_under_script(const std::string& program, const std::string& script, const std::string& folder,
                      std::chrono::seconds limit, std::string& error);

}  // namespace tour
