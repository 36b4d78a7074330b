// Private to engine/physics: building the hashed grid of the broad phase.
#include "engine/physics/detail/BroadPhase.h"

#include <algorithm>

namespace Eng::Physics::Detail {

void BroadPhase::Begin(float cellSize) {
    cellSize_ = cellSize > 0.0f ? cellSize : 0.5f;
    invCell_ = 1.0f / cellSize_;
    input_.clear();
}

void BroadPhase::Build() {
    sorted_.clear();
    large_.clear();
    size_t small = 0;
    for (Proxy& p : input_) {
        PlaneVec size = p.box.max - p.box.min;
        if (std::max(size.x, size.y) <= cellSize_) {
            PlaneVec centre = 0.5f * (p.box.min + p.box.max);
            p.cellX = Cell(centre.x);
            p.cellY = Cell(centre.y);
            ++small;
        } else {
            p.cellX = p.cellY = INT32_MIN;
        }
    }

    uint32_t buckets = 16;
    while (buckets < 2 * small) buckets <<= 1;
    bucketMask_ = buckets - 1;
    bucketStart_.assign(buckets + 1, 0);

    // Counting sort by bucket keeps the input order inside a bucket, so pairs come out in
    // the same order for the same input.
    for (uint32_t i = 0; i < input_.size(); ++i) {
        const Proxy& p = input_[i];
        if (p.cellX == INT32_MIN) {
            large_.push_back(i);
        } else {
            ++bucketStart_[Bucket(p.cellX, p.cellY) + 1];
        }
    }
    for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    sorted_.resize(small);
    // bucketStart_[b] serves as the write cursor of bucket b and ends at the start of b + 1;
    // shifting afterwards restores the starts.
    for (const Proxy& p : input_) {
        if (p.cellX == INT32_MIN) continue;
        sorted_[bucketStart_[Bucket(p.cellX, p.cellY)]++] = p;
    }
    for (uint32_t b = buckets; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
    bucketStart_[0] = 0;
}

}  // namespace Eng::Physics::Detail
