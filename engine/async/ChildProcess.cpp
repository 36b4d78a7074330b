// Starting external programs and awaiting their exit.
#include "engine/async/ChildProcess.h"

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/async/Awaiters.h"

extern char** environ;

namespace Eng {

struct ChildProcess::State {
    pid_t pid = -1;
    std::optional<int> exitCode;
    Task<int> exitTask;

    ~State() {
        // Reap it if it is done so that it does not linger; a running one is left running.
        if (!exitCode && pid > 0) {
            int status = 0;
            ::waitpid(pid, &status, WNOHANG);
        }
    }

    bool Poll() {
        if (exitCode) return true;
        int status = 0;
        const pid_t result = ::waitpid(pid, &status, WNOHANG);
        if (result == 0) return false;
        if (result < 0) {
            if (errno == EINTR) return false;
            throw std::system_error(errno, std::generic_category(),
                                    "Cannot wait for process " + std::to_string(pid));
        }
        if (WIFEXITED(status))
            exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            exitCode = 128 + WTERMSIG(status);
        else
            return false;
        return true;
    }
};

namespace {
// NOTE: the polling coroutine owns the state, so the process is still watched when every
// ChildProcess copy is gone.
Task<int> WatchExit(std::shared_ptr<ChildProcess::State> state);
}  // namespace

ChildProcess ChildProcess::Start(const std::vector<std::string>& arguments) {
    if (arguments.empty()) throw std::invalid_argument("A process needs a program to start");
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        throw std::system_error(error, std::generic_category(),
                                "Cannot start " + arguments.front());
    auto state = std::make_shared<State>();
    state->pid = pid;
    return ChildProcess(std::move(state));
}

pid_t ChildProcess::pid() const { return state_->pid; }

bool ChildProcess::HasExited() { return state_->Poll(); }

Task<int> ChildProcess::ExitCode() {
    if (!state_->exitTask.IsValid()) state_->exitTask = WatchExit(state_);
    return state_->exitTask;
}

namespace {
Task<int> WatchExit(std::shared_ptr<ChildProcess::State> state) {
    while (!state->Poll()) co_await NextFrame();
    co_return *state->exitCode;
}
}  // namespace

}  // namespace Eng
