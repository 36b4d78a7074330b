// Shows how far a simulation is, on a terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace Mobrush::Sim {

// Told of the runs as they end. Main thread.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void Advanced(std::size_t done, std::size_t failed) = 0;
    virtual void Finished() = 0;
};

// A bar redrawn in place on `out` when it is a terminal (nothing otherwise):
//   [##########----------]  12/40 runs  1 failed  0:07 elapsed  ~0:16 left
// Wall-clock figures belong here, never in the simulator's JSON.
class TerminalProgress : public ProgressSink {
public:
    TerminalProgress(std::FILE* out, std::size_t total);
    void Advanced(std::size_t done, std::size_t failed) override;
    void Finished() override;

    bool onTerminal() const { return terminal_; }

private:
    std::FILE* out_;
    std::size_t total_;
    bool terminal_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
};

// "m:ss" (or "h:mm:ss").
const char* FormatDuration(double seconds, char (&buffer)[32]);

}  // namespace Mobrush::Sim
