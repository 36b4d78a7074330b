// Process-wide lists of the live instances of a component type, for systems that visit every
// instance each frame (drawing, layout) without walking the scenes.
#pragma once

#include <cstddef>
#include <vector>

namespace Eng {

// Held as a member by the component it lists: the component joins when it is enabled and
// leaves when it is disabled; the member's destructor leaves too, so no entry outlives its
// component whichever way it died. Joining and leaving are O(1) (a leaving entry swaps with
// the last), so the list has no order: sort what you read if order matters. Main thread only.
template <class T>
class LiveList {
public:
    LiveList() = default;
    ~LiveList() { Leave(); }
    LiveList(const LiveList&) = delete;
    LiveList& operator=(const LiveList&) = delete;

    // Every instance that has joined and not left.
    static const std::vector<T*>& All() { return Owners(); }

    // Adds `owner`; joining twice keeps one entry.
    void Join(T* owner) {
        if (index_ != kNone) return;
        index_ = Owners().size();
        Owners().push_back(owner);
        Entries().push_back(this);
    }

    void Leave() {
        if (index_ == kNone) return;
        auto& owners = Owners();
        auto& entries = Entries();
        owners[index_] = owners.back();
        entries[index_] = entries.back();
        entries[index_]->index_ = index_;
        owners.pop_back();
        entries.pop_back();
        index_ = kNone;
    }

    bool joined() const { return index_ != kNone; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static std::vector<T*>& Owners() {
        static std::vector<T*> owners;
        return owners;
    }
    static std::vector<LiveList*>& Entries() {
        static std::vector<LiveList*> entries;
        return entries;
    }

    std::size_t index_ = kNone;
};

}  // namespace Eng
