/*
 * Starts the program with posix_spawn in a given folder and with an adjusted environment, waits
 * for it to end, and turns its wait status into a result and a message. The environment and
 * argument strings are built first, then exposed as the pointer arrays that posix_spawn takes.
 */
#include "nelk_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// glibc 2.36 declares pidfd_open without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}

#include <cstring>
#include <string_view>
#include <vector>

extern char** environ;

namespace tour {

namespace {

// Inherited settings of the two variables are left out so that each name appears once. The "=" in
// the prefix lets longer names, such as PM_SCRIPT_DIR, through.
std::vector<std::string> script_environment(const std::string& script) {
    std::vector<std::string> strings = {"PM_DISPLAY=headless", "PM_SCRIPT=" + script};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable = *entry;
        if (!variable.starts_with("PM_DISPLAY=") && !variable.starts_with("PM_SCRIPT="))
            strings.emplace_back(variable);
    }
    return strings;
}

// The pointers lead into the strings, so the vector must outlive them and stay unchanged; the null
// marks the end.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Waits for the child to end: true with its wait status when it ended within `limit`, false when
// the limit came first (it is then killed and reaped). Without a pidfd (an old kernel) it waits
// for as long as the child runs.
bool wait_within(pid_t pid, std::chrono::seconds limit, int& status) {
    // A pidfd becomes readable when its process ends, which lets poll wait with a time limit, as
    // waitpid cannot.
    const int ended = pidfd_open(pid, 0);
    if (ended >= 0) {
        pollfd wait_for{ended, POLLIN, 0};
        const int ready = poll(&wait_for, 1, static_cast<int>(std::chrono::milliseconds(limit).count()));
        close(ended);
        if (ready == 0) {
            kill(pid, SIGKILL);
            // Reaps the killed child so that it does not stay a zombie.
            waitpid(pid, &status, 0);
            return false;
        }
    }
    waitpid(pid, &status, 0);
    return true;
}

}  // namespace

bool run_under_script(const std::string& program, const std::string& script, const std::string& folder,
                      std::chrono::seconds limit, std::string& error) {
    std::vector<std::string> environment = script_environment(script);
    std::vector<std::string> arguments = {program};
    std::vector<char*> envp = pointers_to(environment);
    std::vector<char*> argv = pointers_to(arguments);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Takes effect in the child only. A relative program path would be looked up from this folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0) {
        error = "cannot start " + program + ": " + std::strerror(spawned);
        return false;
    }
    int status = 0;
    if (!wait_within(pid, limit, status)) {
        error = program + " had not ended after " + std::to_string(limit.count()) + " s and was stopped";
        return false;
    }
    // Tested first because WEXITSTATUS has meaning only for a child that exited normally.
    if (WIFSIGNALED(status)) {
        error = program + " was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
                strsignal(WTERMSIG(status)) + ")";
        return false;
    }
    if (WEXITSTATUS(status) != 0) {
        error = program + " ended with exit code " + std::to_string(WEXITSTATUS(status));
        return false;
    }
    return true;
}

}  // namespace tour
