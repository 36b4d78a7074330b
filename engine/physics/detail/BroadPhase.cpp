// Private to engine/physics: building the hashed grid of the broad phase.
#include "engine/physics/detail/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace Eng::Physics::Detail {

void BroadPhase::Begin(float cellSize) {
    cellSize_ = cellSize > 0.0f ? cellSize : 0.5f;
    float cell = cellSize_;
    for (int level = 0; level < kLevels; ++level) {
        cell_[level] = cell;
        invCell_[level] = 1.0f / cell;
        cell *= 4.0f;
    }
    input_.clear();
    inputPlacement_.clear();
}

namespace {
template <class V>
void Headroom(V& v) {
    size_t n = v.size();
    if (v.capacity() < n + n / 4) v.reserve(n + n / 2);
}
}  // namespace

void BroadPhase::KeepHeadroom() {
    Headroom(input_);
    Headroom(inputPlacement_);
    Headroom(sorted_);
    Headroom(sortedPlacement_);
    for (auto* v : {&scan_.maxX, &scan_.maxY, &scan_.negMinX, &scan_.negMinY}) Headroom(*v);
    Headroom(scan_.body);
    Headroom(scan_.flags);
    Headroom(bucketOf_);
    Headroom(order_);
    Headroom(oversize_);
}

void BroadPhase::Build() {
    constexpr uint8_t kOversize = 0xff;
    oversize_.clear();
    levelsUsed_ = 0;
    float minX[kLevels];
    float minY[kLevels];
    float maxX[kLevels];
    float maxY[kLevels];
    for (int level = 0; level < kLevels; ++level) {
        layersAt_[level] = 0;
        minX[level] = minY[level] = INFINITY;
        maxX[level] = maxY[level] = -INFINITY;
    }
    size_t gridded = 0;
    for (Proxy& p : input_) {
        PlaneVec size = p.box.max - p.box.min;
        float extent = std::max(size.x, size.y);
        int level = 0;
        // NaN bounds fail every comparison and stay on level 0, where they meet nothing.
        while (level < kLevels && extent > cell_[level]) ++level;
        if (level == kLevels) {
            p.level = kOversize;
            continue;
        }
        p.level = static_cast<uint8_t>(level);
        p.layer = static_cast<uint8_t>(__builtin_ctz(p.category | 0x80000000u));
        PlaneVec centre = 0.5f * (p.box.min + p.box.max);
        p.cellX = Cell(level, centre.x);
        p.cellY = Cell(level, centre.y);
        minX[level] = std::min(minX[level], centre.x);
        minY[level] = std::min(minY[level], centre.y);
        maxX[level] = std::max(maxX[level], centre.x);
        maxY[level] = std::max(maxY[level], centre.y);
        levelsUsed_ |= 1u << level;
        layersAt_[level] |= p.category;
        ++gridded;
    }

    uint32_t buckets = 16;
    while (buckets < 2 * gridded) buckets <<= 1;
    bucketMask_ = buckets - 1;
    bucketStart_.assign(buckets + 1, 0);
    for (int level = 0; level < kLevels; ++level) {
        if (!(levelsUsed_ & (1u << level))) continue;
        originX_[level] = Cell(level, minX[level]);
        originY_[level] = Cell(level, minY[level]);
        int64_t width = static_cast<int64_t>(Cell(level, maxX[level])) - originX_[level] + 1;
        stride_[level] = std::clamp<int64_t>(width, 1, buckets);
    }

    // Counting sort by bucket keeps the input order inside a bucket, so pairs come out in
    // the same order for the same input.
    if (bucketCell_.size() < buckets) bucketCell_.resize(buckets);
    bucketOf_.resize(input_.size());
    for (uint32_t i = 0; i < input_.size(); ++i) {
        const Proxy& p = input_[i];
        if (p.level == kOversize) {
            oversize_.push_back(i);
            continue;
        }
        const uint32_t b = Bucket(p.layer, p.level, p.cellX, p.cellY);
        bucketOf_[i] = b;
        BucketCell& held = bucketCell_[b];
        const uint32_t tag = CellTag(p.layer, p.level);
        if (bucketStart_[b + 1]++ == 0) {
            held = BucketCell{p.cellX, p.cellY, tag};
        } else if (held.x != p.cellX || held.y != p.cellY || held.tag != tag) {
            held.tag |= kMixedBucket;
        }
    }
    for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    // Resized, not cleared: every entry is written below, so the old ones need no reset.
    sorted_.resize(gridded);
    sortedPlacement_.resize(gridded);
    scan_.Resize(gridded);
    // bucketStart_[b] serves as the write cursor of bucket b and ends at the start of b + 1;
    // shifting afterwards restores the starts.
    // Only indices are scattered; the records are then gathered in grid order, so the wide
    // writes go one after the other instead of to a random place each.
    order_.resize(gridded);
    for (uint32_t i = 0; i < input_.size(); ++i) {
        if (input_[i].level != kOversize) order_[bucketStart_[bucketOf_[i]]++] = i;
    }
    for (uint32_t b = buckets; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
    bucketStart_[0] = 0;
    constexpr uint32_t kAhead = 8;  // reads come from anywhere in input_: ask for them early
    for (uint32_t at = 0; at < gridded; ++at) {
        if (at + kAhead < gridded) {
            const uint32_t next = order_[at + kAhead];
            __builtin_prefetch(&input_[next]);
            __builtin_prefetch(&inputPlacement_[next]);
        }
        const uint32_t i = order_[at];
        sorted_[at] = input_[i];
        sortedPlacement_[at] = inputPlacement_[i];
        scan_.Set(at, input_[i]);
    }
}

}  // namespace Eng::Physics::Detail
