// The quit signals: a lock-free flag set by the handler, read by the frame loop.
#include "engine/core/QuitSignals.h"

#include <signal.h>

#include <atomic>

namespace Eng {

namespace {

// Only a lock-free atomic may be touched from a signal handler.
std::atomic<int> gReceived{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnQuitSignal(int signal) { gReceived.store(signal, std::memory_order_relaxed); }

}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // One-shot: the second signal takes the default action and ends the process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int QuitSignals::Received() { return gReceived.load(std::memory_order_relaxed); }

void QuitSignals::Clear() { gReceived.store(0, std::memory_order_relaxed); }

}  // namespace Eng
