// Runs a program on the headless display under a script, as an outside tool does: the caller's
// environment with PM_DISPLAY=headless and PM_SCRIPT=script in place of any of its own, standard
// output and error into files, in a working folder of the caller's choice. A program that has not
// ended after a minute (or the limit the caller gives) is killed (sanitizer builds take far less).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test_support {

struct ScriptedRun {
    bool ended_by_itself = false;
    int exit_code = -1;  // the exit status, or minus the signal that ended it
};

// folder empty: the caller's own. out or err "/dev/null" to drop them.
inline ScriptedRun run_under_script(const std::string& program, std::vector<std::string> args,
                                    const std::string& script, const std::string& out, const std::string& err,
                                    const std::string& folder = "",
                                    std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::vector<std::string> env_strings = {"PM_DISPLAY=headless", "PM_SCRIPT=" + script};
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "PM_DISPLAY=", 11) != 0 && std::strncmp(*e, "PM_SCRIPT=", 10) != 0) {
            env_strings.emplace_back(*e);
        }
    }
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

}  // namespace test_support
