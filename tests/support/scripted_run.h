// Runs a program on the headless display under a script, as an outside tool does: the caller's
// environment with PM_DISPLAY=headless and PM_SCRIPT=script in place of any of its own, standard
// output and error into files, in a working folder of the caller's choice. A program that has not
// ended after a minute (or the limit the caller gives) is killed (sanitizer builds take far less).
// run_with_environment does the same with other changes to the environment.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace test_support {

struct ScriptedRun {
    bool ended_by_itself = false;
    int exit_code = -1;  // the exit status, or minus the signal that ended it
};

// The caller's environment with each change made: "NAME=value" sets NAME, "NAME" removes it.
inline std::vector<std::string> changed_environment(const std::vector<std::string>& changes) {
    std::vector<std::string> env_strings;
    for (const std::string& change : changes) {
        if (change.find('=') != std::string::npos) env_strings.push_back(change);
    }
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        const bool changed = std::any_of(changes.begin(), changes.end(), [&](const std::string& change) {
            return std::string_view(change).substr(0, change.find('=')) == name;
        });
        if (!changed) env_strings.emplace_back(entry);
    }
    return env_strings;
}

// changes as for changed_environment; folder empty: the caller's own. out or err "/dev/null" to
// drop them.
inline ScriptedRun run_with_environment(const std::string& program, std::vector<std::string> args,
                                        const std::vector<std::string>& changes, const std::string& out,
                                        const std::string& err, const std::string& folder = "",
                                        std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::vector<std::string> env_strings = changed_environment(changes);
    std::vector<char*> env;
    for (std::string& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&files);
    ScriptedRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        return run;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.ended_by_itself = true;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return run;
}

inline ScriptedRun run_under_script(const std::string& program, std::vector<std::string> args,
                                    const std::string& script, const std::string& out, const std::string& err,
                                    const std::string& folder = "",
                                    std::chrono::seconds limit = std::chrono::seconds(60)) {
    return run_with_environment(program, std::move(args), {"PM_DISPLAY=headless", "PM_SCRIPT=" + script}, out,
                                err, folder, limit);
}

}  // namespace test_support
