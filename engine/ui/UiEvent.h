// Listener lists of the UI widgets (a button's click, a slider's change...).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Eng {

// Identifies one added listener, for removing it later (functions cannot be compared).
struct ListenerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(const ListenerId&, const ListenerId&) = default;
};

// Listeners run in the order they were added. Invoke works on a copy of the list: a listener
// added or removed while the event runs takes effect from the next Invoke (a removed one still
// runs in the current one). Main thread only.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        ListenerId id{nextId_++};
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    // False when the id is not (or no longer) in the list.
    bool RemoveListener(ListenerId id) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [&](const Entry& e) { return e.id == id; });
        if (it == listeners_.end()) return false;
        listeners_.erase(it);
        return true;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> copy = listeners_;
        for (const Entry& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    std::uint64_t nextId_ = 1;
};

}  // namespace Eng
