// Private to engine/physics: finds last step's record of a shape pair (open addressing).
#pragma once

#include <cstdint>
#include <vector>

namespace Eng::Physics::Detail {

inline uint64_t PairKey(uint32_t shapeA, uint32_t shapeB) {
    return (static_cast<uint64_t>(shapeA) << 32) | shapeB;
}

// Maps a pair key to an index into a caller-owned array of records; the caller confirms the
// match (generations) on the record itself. Rebuilt every step from last step's records.
class PairMap {
public:
    void Rebuild(size_t count) {
        size_t cap = 16;
        while (cap < 2 * count) cap <<= 1;
        mask_ = cap - 1;
        slots_.assign(cap, Slot{});
    }

    void Insert(uint64_t key, uint32_t index) {
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i].index == kEmpty) {
                slots_[i] = Slot{key, index};
                return;
            }
        }
    }

    // Index stored for the key, or kEmpty.
    uint32_t Find(uint64_t key) const {
        if (slots_.empty()) return kEmpty;
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.index == kEmpty) return kEmpty;
            if (s.key == key) return s.index;
        }
    }

    static constexpr uint32_t kEmpty = UINT32_MAX;

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t index = kEmpty;
    };

    static size_t Hash(uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return static_cast<size_t>(k);
    }

    size_t mask_ = 0;
    std::vector<Slot> slots_;
};

}  // namespace Eng::Physics::Detail
