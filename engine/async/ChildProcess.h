// ChildProcess: starts an external program and lets a task await its exit code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/async/Task.h"

namespace Eng {

// A program started without a shell: the arguments reach it as they are, so no text in them
// can become a command. Awaiting it (co_await process, or ExitCode()) gives its exit status,
// or 128 + the signal number when a signal ended it; the exit is checked once per frame on
// the main thread, where the awaiter resumes. Copies share one process.
// Main thread only.
class ChildProcess {
public:
    // Starts arguments[0], looked up on PATH when it holds no slash. Throws
    // std::system_error when it cannot be started, std::invalid_argument without arguments.
    static ChildProcess Start(const std::vector<std::string>& arguments);

    pid_t pid() const;
    bool HasExited();
    // The exit code task; the same task for every call.
    Task<int> ExitCode();

    auto operator co_await() { return ExitCode().operator co_await(); }

    struct State;  // opaque

private:
    explicit ChildProcess(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace Eng
