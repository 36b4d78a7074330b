// The engine's handler of uncaught errors.
#include "engine/async/UncaughtErrors.h"

#include <mutex>
#include <utility>

#include "engine/core/Log.h"

namespace Eng {

namespace {

// Keeps one process-wide handler behind a mutex and passes each reported failure to a copy of it,
// falling back to the log when no handler is set or the handler itself throws.
std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

UncaughtErrors::Handler& CurrentHandler() {
    static UncaughtErrors::Handler handler;
    return handler;
}

}  // namespace

UncaughtErrors::Handler UncaughtErrors::SetHandler(Handler handler) {
    std::lock_guard lock(HandlerMutex());
    return std::exchange(CurrentHandler(), std::move(handler));
}

void UncaughtErrors::Report(std::exception_ptr error) noexcept {
    if (!error) return;
    Handler handler;
    {
        std::lock_guard lock(HandlerMutex());
        // Copied so that the handler runs with the mutex released: it may then call SetHandler
        // itself without deadlocking on this non-recursive mutex.
        handler = CurrentHandler();
    }
    if (!handler) {
        LogError(error);
        return;
    }
    try {
        handler(error);
    } catch (...) {
        LogError(std::current_exception());
    }
}

void UncaughtErrors::LogError(std::exception_ptr error) noexcept {
    try {
        Log::Exception(error);
    } catch (...) {
        // Nothing is left to tell: the log itself failed.
    }
}

}  // namespace Eng
