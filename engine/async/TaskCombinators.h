// WhenAll and WhenAny: waiting for several tasks at once.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

namespace Eng {

namespace Detail {

// Rethrows what WhenAll reports: the first fault in argument order, else a cancellation.
// Every failure is marked observed, as the combined task now carries them.
inline void RethrowCombined(const std::vector<std::shared_ptr<TaskStateBase>>& states) {
    std::exception_ptr fault;
    bool canceled = false;
    for (const auto& state : states) {
        auto status = state->Status();
        auto error = state->TakeError();
        if (status == TaskStatus::Faulted && !fault) fault = error;
        if (status == TaskStatus::Canceled) canceled = true;
    }
    if (fault) std::rethrow_exception(fault);
    if (canceled) throw OperationCanceled();
}

// NOTE: the combinators' own waits resume wherever their inputs end (no context of their
// own); whoever awaits the combined task resumes on its own context as with any task.
inline Task<> WaitAllStates(std::vector<std::shared_ptr<TaskStateBase>> states) {
    for (const auto& state : states) co_await TaskCompletionAwaiter(state, false);
    RethrowCombined(states);
}

// Watches one input of WhenAny; the first watcher to see its input end wins.
// NOTE: the watcher owns copies of everything it uses; it may outlive the WhenAny caller.
inline Task<> WatchForAny(std::shared_ptr<TaskStateBase> state,
                          TaskCompletionSource<std::size_t> winner, std::size_t index) {
    co_await TaskCompletionAwaiter(state, false);
    winner.TrySetResult(index);
}

inline Task<std::size_t> WhenAnyStates(const std::vector<std::shared_ptr<TaskStateBase>>& states) {
    if (states.empty()) throw std::invalid_argument("WhenAny needs at least one task");
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i]->IsCompleted()) return Task<std::size_t>::FromResult(i);
    }
    TaskCompletionSource<std::size_t> winner;
    auto result = winner.GetTask();
    for (std::size_t i = 0; i < states.size(); ++i) WatchForAny(states[i], winner, i);
    return result;
}

template <typename T>
Task<std::vector<T>> CollectAll(std::vector<Task<T>> tasks) {
    std::vector<std::shared_ptr<TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const auto& task : tasks) states.push_back(task.StateBase());
    co_await WaitAllStates(std::move(states)).ConfigureAwait(false);
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& task : tasks) results.push_back(co_await std::move(task));
    co_return results;
}

}  // namespace Detail

// Completes when every task has ended. Fails with the first failure in argument order
// (a fault wins over a cancellation) only after all of them have ended.
template <typename... Ts>
Task<> WhenAll(const Task<Ts>&... tasks) {
    return Detail::WaitAllStates({tasks.StateBase()...});
}

inline Task<> WhenAll(const std::vector<Task<>>& tasks) {
    std::vector<std::shared_ptr<Detail::TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const auto& task : tasks) states.push_back(task.StateBase());
    return Detail::WaitAllStates(std::move(states));
}

// The results of every task, in order, once all have succeeded.
template <typename T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    return Detail::CollectAll(std::move(tasks));
}

// Completes with the index of the first task to end, successfully or not; it never fails
// itself. Await the winner to get its result or failure. The losers go on running.
// With tasks that have already ended, the lowest such index wins at once.
template <typename... Ts>
    requires(sizeof...(Ts) > 0)
Task<std::size_t> WhenAny(const Task<Ts>&... tasks) {
    return Detail::WhenAnyStates({tasks.StateBase()...});
}

template <typename T>
Task<std::size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    std::vector<std::shared_ptr<Detail::TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const auto& task : tasks) states.push_back(task.StateBase());
    return Detail::WhenAnyStates(states);
}

}  // namespace Eng
