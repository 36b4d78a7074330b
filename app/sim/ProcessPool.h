// Runs child processes, a bounded number at once, and reports each one's end.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Mobrush::Sim {

struct ChildCommand {
    // arguments[0] is the program (a path; no PATH lookup, no shell).
    std::vector<std::string> arguments;
    // The child's standard output and error go here (made or truncated); its input is empty.
    std::filesystem::path log;
};

struct ChildEnd {
    // The exit code, or 128 + the signal's number when a signal ended the child.
    int status = 0;
    // Set when the child could not be started (status is then -1).
    std::string startFailure;
};

// Starts the commands in order, keeping at most `jobs` running, and calls `ended` on the
// calling thread as each one ends (in the order they end). It never sleeps or polls: it
// blocks until a child ends. `stop`, when set (from a signal handler), starts no further
// command; the running ones are waited for. Returns the number of commands started.
std::size_t RunChildren(const std::vector<ChildCommand>& commands, int jobs,
                        const std::function<void(std::size_t, const ChildEnd&)>& ended,
                        const std::atomic<bool>* stop = nullptr);

}  // namespace Mobrush::Sim
