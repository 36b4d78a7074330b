// A listener slot of the trigger and collision sources: listeners called in the order added.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Vorn::Core {

// Main thread only (physics calls arrive there). A call runs over the listeners as they were
// when it began: one removed during a call is still called by that call, one added during a
// call is first called by the next. Adding or removing copies the list; a call only shares it,
// so the slots of units touching every step cost no allocation.
template <typename... Args>
class ListenerSlot {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    ListenerSlot() = default;
    ListenerSlot(const ListenerSlot&) = delete;
    ListenerSlot& operator=(const ListenerSlot&) = delete;

    // Returns the id that removes this listener again. An empty function is not added (and
    // gets an id that removes nothing).
    Id Add(Listener listener) {
        const Id id = next_++;
        if (!listener) return id;
        auto next = Copy();
        next->push_back({id, std::move(listener)});
        entries_ = std::move(next);
        return id;
    }

    // True when a listener of that id was there.
    bool Remove(Id id) {
        if (!entries_) return false;
        for (std::size_t i = 0; i < entries_->size(); ++i) {
            if ((*entries_)[i].id != id) continue;
            auto next = Copy();
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            entries_ = std::move(next);
            return true;
        }
        return false;
    }

    void Clear() { entries_.reset(); }
    bool empty() const { return !entries_ || entries_->empty(); }
    std::size_t size() const { return entries_ ? entries_->size() : 0; }

    void operator()(Args... args) const {
        // Held for the call: a listener that changes the slot replaces the list, never this one.
        const std::shared_ptr<const std::vector<Entry>> entries = entries_;
        if (!entries) return;
        for (const Entry& entry : *entries) entry.listener(args...);
    }

private:
    struct Entry {
        Id id;
        Listener listener;
    };

    std::shared_ptr<std::vector<Entry>> Copy() const {
        return entries_ ? std::make_shared<std::vector<Entry>>(*entries_)
                        : std::make_shared<std::vector<Entry>>();
    }

    std::shared_ptr<const std::vector<Entry>> entries_;
    Id next_ = 1;
};

}  // namespace Vorn::Core
