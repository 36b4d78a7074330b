// The listeners of one callback of an outside service's stand-in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Sdk {

// Listeners are called in the order they were added, over a copy of the list taken when the
// call starts: one added or removed during a call takes effect from the next call. A listener
// runs on the thread that invokes the list (the stand-in's callback thread). Thread-safe.
template <class... Args>
class CallbackList {
public:
    using Listener = std::function<void(Args...)>;

    // An id for Remove; never 0.
    std::uint64_t Add(Listener listener) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<Entries>(*entries_);
        next->push_back({nextId_, std::make_shared<const Listener>(std::move(listener))});
        entries_ = std::move(next);
        return nextId_++;
    }
    // False when the id names no listener (any more).
    bool Remove(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<Entries>(*entries_);
        const auto before = next->size();
        std::erase_if(*next, [id](const Entry& entry) { return entry.id == id; });
        if (next->size() == before) return false;
        entries_ = std::move(next);
        return true;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return entries_->size();
    }

    void Invoke(const Args&... args) const {
        std::shared_ptr<const Entries> current;
        {
            std::lock_guard lock(mutex_);
            current = entries_;
        }
        for (const Entry& entry : *current) (*entry.listener)(args...);
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<const Listener> listener;
    };
    using Entries = std::vector<Entry>;

    mutable std::mutex mutex_;
    std::shared_ptr<const Entries> entries_ = std::make_shared<const Entries>();
    std::uint64_t nextId_ = 1;
};

}  // namespace Sdk
