// The engine's handler of uncaught errors: where failures nobody observed end up.
#pragma once

#include <exception>
#include <functional>

namespace Eng {

// Receives failures that escaped every caller: a failed task whose result nobody awaited,
// a frame routine that threw, a job of the main-thread queue that threw.
// The default handler logs the failure at exception level. Thread-safe: Report may be called
// from any thread; the handler runs on the reporting thread (the default one only logs, which
// is thread-safe).
class UncaughtErrors {
public:
    using Handler = std::function<void(std::exception_ptr)>;

    // Replaces the handler; an empty function restores the default. Returns the previous one.
    static Handler SetHandler(Handler handler);

    // Hands a failure to the current handler. Never throws: a handler that throws is logged.
    static void Report(std::exception_ptr error) noexcept;

    // The default behaviour, usable by a custom handler that wants to log as well.
    static void LogError(std::exception_ptr error) noexcept;
};

}  // namespace Eng
