// Private to engine/physics: the uniform-grid broad phase, rebuilt every step.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/detail/Geometry.h"

namespace Eng::Physics::Detail {

// What the broad phase knows of a shape for one step: its swept bounds and what it needs to
// reject a pair without touching the shape itself.
struct Proxy {
    Bounds box;
    uint32_t shape = 0;
    uint32_t body = 0;
    uint32_t category = 0;  // 1 << layer
    uint32_t mask = 0;      // layers this shape meets
    int32_t cellX = 0;
    int32_t cellY = 0;
    uint8_t flags = 0;
};

inline constexpr uint8_t kProxyTrigger = 1;
inline constexpr uint8_t kProxyMoving = 2;   // kinematic or dynamic body
inline constexpr uint8_t kProxyDynamic = 4;  // dynamic body

// Shapes no wider than a cell are kept in a hashed grid by the cell of their centre, so any
// two that overlap sit in the same or in neighbouring cells. Wider shapes scan the cells
// they cover (or every small shape, when that is cheaper) and meet each other by brute force.
//
// NOTE: the grid is hashed rather than dense so that a single far-away shape cannot blow up
// the cell array; buckets shared by different cells are told apart by the stored cell.
class BroadPhase {
public:
    // Starts a step. Buffers keep their capacity, so a steady workload allocates nothing.
    void Begin(float cellSize);
    void Add(const Proxy& proxy) { input_.push_back(proxy); }
    // Sorts the small proxies into the grid; call once after the last Add.
    void Build();

    // Calls onPair(a, b) once for every pair of proxies whose bounds overlap and that pass
    // the cheap filters (different bodies, layers that meet, something that moves and a
    // reason to look: a trigger, or a dynamic body). Order is fixed for fixed input.
    template <class F>
    void FindPairs(F&& onPair) const;

    size_t proxyCount() const { return input_.size(); }

private:
    uint32_t Bucket(int32_t cx, int32_t cy) const {
        uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
        h ^= h >> 15;
        return h & bucketMask_;
    }

    // Cell of a coordinate, kept far from the integer limits (and NaN kept out) so that the
    // conversion is always defined.
    int32_t Cell(float v) const {
        float c = std::floor(v * invCell_);
        if (!(c > -1.0e9f)) return -1000000000;
        if (c > 1.0e9f) return 1000000000;
        return static_cast<int32_t>(c);
    }

    static bool Accept(const Proxy& a, const Proxy& b) {
        if (a.body == b.body) return false;
        if ((a.mask & b.category) == 0) return false;
        uint8_t both = a.flags | b.flags;
        if ((both & kProxyMoving) == 0) return false;
        // Solid pairs only matter when one side is dynamic.
        return (both & (kProxyTrigger | kProxyDynamic)) != 0;
    }

    static bool Overlap(const Bounds& a, const Bounds& b) {
        return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y &&
               b.min.y <= a.max.y;
    }

    float cellSize_ = 0.5f;
    float invCell_ = 2.0f;
    uint32_t bucketMask_ = 0;
    std::vector<Proxy> input_;
    std::vector<Proxy> sorted_;  // small proxies grouped by bucket
    std::vector<uint32_t> bucketStart_;
    std::vector<uint32_t> large_;  // indices into input_
};

template <class F>
void BroadPhase::FindPairs(F&& onPair) const {
    // Small against small: the own cell, then four of the eight neighbours, so that every
    // pair of cells is visited from one side only.
    static constexpr int kNeighbours[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const size_t count = sorted_.size();
    for (size_t i = 0; i < count; ++i) {
        const Proxy& a = sorted_[i];
        uint32_t bucket = Bucket(a.cellX, a.cellY);
        uint32_t end = bucketStart_[bucket + 1];
        for (uint32_t j = static_cast<uint32_t>(i) + 1; j < end; ++j) {
            const Proxy& b = sorted_[j];
            if (b.cellX != a.cellX || b.cellY != a.cellY) continue;
            if (Accept(a, b) && Overlap(a.box, b.box)) onPair(a, b);
        }
        for (const auto& n : kNeighbours) {
            int32_t nx = a.cellX + n[0];
            int32_t ny = a.cellY + n[1];
            uint32_t nb = Bucket(nx, ny);
            for (uint32_t j = bucketStart_[nb], e = bucketStart_[nb + 1]; j < e; ++j) {
                const Proxy& b = sorted_[j];
                if (b.cellX != nx || b.cellY != ny) continue;
                if (Accept(a, b) && Overlap(a.box, b.box)) onPair(a, b);
            }
        }
    }

    // Large against small. A small proxy reaches at most half a cell beyond its centre's cell.
    for (uint32_t li : large_) {
        const Proxy& a = input_[li];
        int32_t x0 = Cell(a.box.min.x - 0.5f * cellSize_);
        int32_t x1 = Cell(a.box.max.x + 0.5f * cellSize_);
        int32_t y0 = Cell(a.box.min.y - 0.5f * cellSize_);
        int32_t y1 = Cell(a.box.max.y + 0.5f * cellSize_);
        double cells = (static_cast<double>(x1) - x0 + 1.0) * (static_cast<double>(y1) - y0 + 1.0);
        if (cells > static_cast<double>(count)) {
            for (const Proxy& b : sorted_) {
                if (Accept(a, b) && Overlap(a.box, b.box)) onPair(a, b);
            }
            continue;
        }
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                uint32_t nb = Bucket(x, y);
                for (uint32_t j = bucketStart_[nb], e = bucketStart_[nb + 1]; j < e; ++j) {
                    const Proxy& b = sorted_[j];
                    if (b.cellX != x || b.cellY != y) continue;
                    if (Accept(a, b) && Overlap(a.box, b.box)) onPair(a, b);
                }
            }
        }
    }

    // Large against large.
    for (size_t i = 0; i < large_.size(); ++i) {
        const Proxy& a = input_[large_[i]];
        for (size_t j = i + 1; j < large_.size(); ++j) {
            const Proxy& b = input_[large_[j]];
            if (Accept(a, b) && Overlap(a.box, b.box)) onPair(a, b);
        }
    }
}

}  // namespace Eng::Physics::Detail
