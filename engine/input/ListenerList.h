// A list of listeners that may be changed from within a call and from other threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/AtomicSharedPtr.h"

namespace Eng::Input {

// Subscribing and unsubscribing swap the whole list atomically; a call runs over the list as
// it was when the call began, in subscription order. So a listener removed during a call is
// still called by that call, and one added during a call is first called by the next call.
template <typename... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    // Returns the id that removes this listener again.
    Id Add(Listener listener) {
        const Id id = next_.fetch_add(1);
        Update([&](std::vector<Entry>& entries) { entries.push_back({id, listener}); });
        return id;
    }

    // True when a listener of that id was there.
    bool Remove(Id id) {
        bool removed = false;
        Update([&](std::vector<Entry>& entries) {
            removed = false;
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->id == id) {
                    entries.erase(it);
                    removed = true;
                    break;
                }
            }
        });
        return removed;
    }

    void Clear() { list_.store(nullptr); }

    bool empty() const {
        const auto list = list_.load();
        return !list || list->empty();
    }

    std::size_t size() const {
        const auto list = list_.load();
        return list ? list->size() : 0;
    }

    void operator()(Args... args) const {
        const auto list = list_.load();
        if (!list) return;
        for (const Entry& entry : *list) entry.listener(args...);
    }

private:
    struct Entry {
        Id id;
        Listener listener;
    };
    using List = std::shared_ptr<const std::vector<Entry>>;

    template <typename Change>
    void Update(Change change) {
        List current = list_.load();
        for (;;) {
            auto next = current ? std::make_shared<std::vector<Entry>>(*current)
                                : std::make_shared<std::vector<Entry>>();
            change(*next);
            if (list_.compare_exchange_weak(current, List(std::move(next)))) return;
        }
    }

    AtomicSharedPtr<const std::vector<Entry>> list_;
    std::atomic<Id> next_{1};
};

}  // namespace Eng::Input
