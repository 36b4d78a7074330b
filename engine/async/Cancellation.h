// Cancellation: a source that asks for cancellation and tokens that observe it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Eng {

namespace Detail {
struct CancellationState;
}

class CancellationToken;

// Unregisters its callback when destroyed (or on Reset). Move-only.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Reset(); }

    // After Reset returns, the callback is not running and will not run.
    // NOTE: calling it from inside the callback itself returns at once (no self-wait).
    void Reset();

private:
    friend class CancellationToken;
    CancellationRegistration(std::shared_ptr<Detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    std::shared_ptr<Detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// Observes one source; cheap to copy. The default token is never canceled.
// Thread-safe.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws OperationCanceled when cancellation was asked for.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` once when cancellation is asked for, on the thread that asks, before
    // Cancel returns; at once, on this thread, if it was asked for already.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    static CancellationToken None() { return {}; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state)
        : state_(std::move(state)) {}
    std::shared_ptr<Detail::CancellationState> state_;
};

class CancellationSource {
public:
    CancellationSource();

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const;
    // Asks for cancellation once; later calls do nothing. Callbacks run here, in the order
    // they registered; a callback's exception is reported to UncaughtErrors.
    void Cancel();

private:
    std::shared_ptr<Detail::CancellationState> state_;
};

}  // namespace Eng
