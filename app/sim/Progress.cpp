// The terminal progress bar.
#include "app/sim/Progress.h"

#include <string>

#include <unistd.h>

namespace Mobrush::Sim {

// Formats durations and redraws one status line in place: Advanced builds the bar, the counts and
// the times, and Finished ends the line. Off a terminal nothing is drawn. Durations round to the
// nearest second and negative ones count as zero, so 7.6 gives "0:08" and 3661 gives "1:01:01".
const char* FormatDuration(double seconds, char (&buffer)[32]) {
    const long total = seconds < 0 ? 0 : static_cast<long>(seconds + 0.5);
    if (total >= 3600)
        std::snprintf(buffer, sizeof buffer, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%ld:%02ld", total / 60, total % 60);
    return buffer;
}

TerminalProgress::TerminalProgress(std::FILE* out, std::size_t total)
    : out_(out), total_(total), terminal_(::isatty(::fileno(out)) != 0), start_(std::chrono::steady_clock::now()) {
    if (terminal_) Advanced(0, 0);
}

void TerminalProgress::Advanced(std::size_t done, std::size_t failed) {
    if (!terminal_) return;
    constexpr int kWidth = 30;
    // 12 of 40 runs fill 30 * 12 / 40 = 9 cells. An empty total shows a full bar and avoids
    // dividing by zero. `done` must not exceed the total, or the count of dashes below would be
    // negative.
    const int filled = total_ == 0 ? kWidth : static_cast<int>(kWidth * done / total_);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char elapsedText[32], leftText[32];
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kWidth - filled), '-');
    std::string line = "\r[" + bar + "] " + std::to_string(done) + "/" + std::to_string(total_) + " runs";
    if (failed > 0) line += "  " + std::to_string(failed) + " failed";
    line += "  " + std::string(FormatDuration(elapsed, elapsedText)) + " elapsed";
    // Assumes the remaining runs take the average time so far: 7 s for 12 of 40 leaves 7 / 12 *
    // 28, about 16 s. Without a finished run there is no average.
    if (done > 0 && done < total_)
        line += "  ~" + std::string(FormatDuration(elapsed / done * (total_ - done), leftText)) + " left";
    line += "\x1b[K";  // clears what a longer line left behind
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
    drawn_ = true;
}

void TerminalProgress::Finished() {
    // Ends the bar's line once; a second call, or one with no bar drawn, prints nothing.
    if (drawn_) std::fputs("\n", out_);
    drawn_ = false;
}

}  // namespace Mobrush::Sim
