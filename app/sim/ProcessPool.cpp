// Child processes for the simulator's runs.
#include "app/sim/ProcessPool.h"

#include <cerrno>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Launches each command with posix_spawn and collects the exits with waitpid, all on the caller's
// thread. RunChildren fills the free slots through Start, blocks for one exit, then uses the pid
// map to recover the command's index for the callback; the next turn of the loop refills the slot.
// The children inherit this process's environment through environ.
extern char** environ;

namespace Mobrush::Sim {

namespace {

// Starts one command; the pid, or -1 with the reason in `failure`.
pid_t Start(const ChildCommand& command, std::string& failure) {
    if (command.arguments.empty()) {
        failure = "no program to start";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child carries these actions out in the order added, so stdout must be open on the log
    // before it is duplicated onto stderr. Both then share one file offset and do not overwrite
    // each other.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, command.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    // The pointers borrow the strings in `command`, which outlive the spawn call.
    for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so errno is not consulted.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        failure = "cannot start " + command.arguments[0] + ": " + std::strerror(error);
        return -1;
    }
    return pid;
}

}  // namespace

std::size_t RunChildren(const std::vector<ChildCommand>& commands, int jobs,
                        const std::function<void(std::size_t, const ChildEnd&)>& ended,
                        const std::atomic<bool>* stop) {
    if (jobs < 1) jobs = 1;
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    std::size_t started = 0;
    auto stopped = [stop] { return stop != nullptr && stop->load(); };
    while (next < commands.size() || !running.empty()) {
        // The stop flag is read again before each start. A command that fails to start is reported
        // at once and takes up no slot.
        while (!stopped() && next < commands.size() && running.size() < static_cast<std::size_t>(jobs)) {
            const std::size_t index = next++;
            std::string failure;
            const pid_t pid = Start(commands[index], failure);
            if (pid < 0) {
                ended(index, ChildEnd{-1, failure});
                continue;
            }
            ++started;
            running.emplace(pid, index);
        }
        // Nothing runs here after a stop, or when the last starts all failed, so there is no exit
        // to wait for.
        if (running.empty()) break;
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            // An interrupted wait goes back to the start loop, which then sees a stop flag set by
            // the signal's handler.
            if (errno == EINTR) continue;
            break;  // ECHILD: nothing left to wait for
        }
        auto it = running.find(pid);
        if (it == running.end()) continue;  // not one of ours
        const std::size_t index = it->second;
        running.erase(it);
        ChildEnd end;
        // An exit code of 3 stays 3; a child ended by signal 9 gives 137.
        end.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
        ended(index, end);
    }
    return started;
}

}  // namespace Mobrush::Sim
