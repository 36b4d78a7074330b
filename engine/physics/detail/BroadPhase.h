// Private to engine/physics: the uniform-grid broad phase, rebuilt every step.
#pragma once

#include <cmath>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/detail/Geometry.h"

namespace Eng::Physics::Detail {

// What the broad phase knows of a shape for one step: its swept bounds and what it needs to
// reject a pair without touching the shape itself.
struct Proxy {
    int32_t cellX = 0;
    int32_t cellY = 0;
    uint8_t level = 0;
    uint8_t layer = 0;
    uint8_t flags = 0;
    uint32_t mask = 0;      // layers this shape meets
    uint32_t category = 0;  // 1 << layer: exactly one bit
    uint32_t body = 0;
    uint32_t shape = 0;
    uint32_t generation = 0;
    Bounds box;
};

// The placement of a shape for the narrow phase, kept beside its proxy (in grid order too) but
// apart from it, so that scanning cells reads only what rejects pairs.
struct Placement {
    ShapeGeom geom;
    PlaneVec moved{0.0f, 0.0f};  // centre now minus centre at the last step
};

inline constexpr uint8_t kProxyTrigger = 1;
inline constexpr uint8_t kProxyMoving = 2;   // kinematic or dynamic body
inline constexpr uint8_t kProxyDynamic = 4;  // dynamic body
inline constexpr uint8_t kProxyReport = 8;   // solid shape whose contacts are reported

// A hierarchy of hashed grids per layer: level k has cells of cellSize * 4^k, and every shape
// sits in its layer's finest level whose cell is at least as wide as the shape, in the cell
// of its centre. Two shapes of one level that overlap are then in the same or in neighbouring
// cells; a shape looks for coarser ones in the few cells of each coarser level that its
// bounds, grown by half such a cell, cover. A shape only looks into the layers it meets, so a
// crowd's hit sensors cost nothing where they only have their own crowd around. Every pair
// is found once, whatever the mix of sizes, in time that grows with the number of shapes and
// their neighbours, never with their square.
//
// Buckets are laid out row by row over the occupied area of each level, so neighbouring
// cells sit next to each other in memory; a far-away shape only wraps around the table and
// shares buckets, which the stored cell tells apart. Where the cells of a row run each hold
// their bucket alone (the usual case), the run is scanned as one stretch of proxies.
class BroadPhase {
public:
    static constexpr int kLevels = 12;

    // Starts a step. Buffers keep their capacity, so a steady workload allocates nothing.
    void Begin(float cellSize);
    // A new proxy and its placement for the caller to fill in; valid until the next Add or
    // Build.
    std::pair<Proxy&, Placement&> Add() {
        return {input_.emplace_back(), inputPlacement_.emplace_back()};
    }
    // Sorts the proxies into the grids; call once after the last Add.
    void Build();

    // Calls onPair(a, placementA, b, placementB) once for every pair of proxies whose bounds
    // overlap and that pass
    // the cheap filters (different bodies, layers that meet, something that moves and a
    // reason to look: a trigger, or a dynamic body). Order is fixed for fixed input.
    template <class F>
    void FindPairs(F&& onPair) const;

    size_t proxyCount() const { return input_.size(); }
    // Grows the buffers ahead of need (see World), so that a count wandering a little above
    // its old maximum finds room.
    void KeepHeadroom();

private:
    uint32_t Bucket(int layer, int level, int32_t cx, int32_t cy) const {
        int64_t linear = (static_cast<int64_t>(cx) - originX_[level]) +
                         (static_cast<int64_t>(cy) - originY_[level]) * stride_[level];
        return (static_cast<uint32_t>(linear) + static_cast<uint32_t>(level) * 0x9E3779B9u +
                static_cast<uint32_t>(layer) * 0x85EBCA6Bu) &
               bucketMask_;
    }

    // Cell of a coordinate at a level, kept far from the integer limits (and NaN kept out) so
    // that the conversion is always defined.
    int32_t Cell(int level, float v) const {
        float c = std::floor(v * invCell_[level]);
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

    // What a scan reads of every proxy it passes, column by column so that four neighbours
    // are tested at once: beside the swept bounds only what Accept needs, since a scan meets
    // only layers the scanning shape meets. The bounds are kept as max.x, max.y, -min.x,
    // -min.y, so that each of Overlap's four comparisons reads a shape's min.x, min.y, -max.x,
    // -max.y <= a column (negation is exact, and NaN still fails). Columns run three entries
    // past the last proxy, so that a group of four read at the end stays inside them.
    struct ScanColumns {
        std::vector<float> maxX, maxY, negMinX, negMinY;
        std::vector<uint32_t> body;
        std::vector<uint32_t> flags;  // proxy flags, only the bits Accept reads

        void Resize(size_t n) {
            for (auto* v : {&maxX, &maxY, &negMinX, &negMinY}) v->resize(n + 3);
            body.resize(n + 3);
            flags.resize(n + 3);
        }
        void Set(size_t at, const Proxy& p) {
            maxX[at] = p.box.max.x;
            maxY[at] = p.box.max.y;
            negMinX[at] = -p.box.min.x;
            negMinY[at] = -p.box.min.y;
            body[at] = p.body;
            flags[at] = p.flags & kAcceptFlags;
        }
    };

    // For each set of hit lanes of a group of four, the lanes in order, packed to the front.
    struct alignas(16) PackedLanes : std::array<int32_t, 4> {};
    static constexpr std::array<PackedLanes, 16> kPackLanes = [] {
        std::array<PackedLanes, 16> pack{};
        for (uint32_t lanes = 0; lanes < 16; ++lanes) {
            int32_t at = 0;
            for (int32_t k = 0; k < 4; ++k) {
                if (lanes & (1u << k)) pack[lanes][at++] = k;
            }
        }
        return pack;
    }();

    // Accept's test of flags as a table: bit f of kFlagsMeet[a] tells whether a shape with
    // flags a and one with flags f have a reason to meet.
    static constexpr uint32_t kAcceptFlags = 15;
    static constexpr std::array<uint16_t, 16> kFlagsMeet = [] {
        std::array<uint16_t, 16> meet{};
        for (uint32_t a = 0; a < 16; ++a) {
            for (uint32_t f = 0; f < 16; ++f) {
                const uint32_t both = a | f;
                if ((both & kProxyMoving) && (both & (kProxyTrigger | kProxyDynamic))) {
                    meet[a] = static_cast<uint16_t>(meet[a] | 1u << f);
                }
            }
        }
        return meet;
    }();

    // The cell a bucket holds, or kMixedBucket in tag when it holds more than one.
    struct BucketCell {
        int32_t x = 0;
        int32_t y = 0;
        uint32_t tag = 0;  // level | layer << 8
    };
    static constexpr uint32_t kMixedBucket = 1u << 16;
    static uint32_t CellTag(int layer, int level) {
        return static_cast<uint32_t>(level) | static_cast<uint32_t>(layer) << 8;
    }

    // Slow path for a bucket that may hold other cells too: checks every entry's cell.
    template <class F>
    void ScanCell(const Proxy& a, const Placement& place, int layer, int level, int32_t x,
                  int32_t y, uint32_t from, F& onPair) const {
        uint32_t bucket = Bucket(layer, level, x, y);
        for (uint32_t j = std::max(from, bucketStart_[bucket]), e = bucketStart_[bucket + 1];
             j < e; ++j) {
            const Proxy& b = sorted_[j];
            if (b.cellX != x || b.cellY != y || b.level != level || b.layer != layer) continue;
            if (Accept(a, b) && Overlap(a.box, b.box)) onPair(a, place, b, sortedPlacement_[j]);
        }
    }

    // A row of cells x0..x1 at y as scans see it. Cells of a row have consecutive buckets, so
    // where each of them is empty or holds only that cell (alone), the row is the stretch
    // [begin, end) of sorted proxies, in the order a scan cell by cell would meet them;
    // otherwise its cells are checked one by one.
    struct Row {
        int32_t x0 = 0;
        int32_t x1 = 0;
        int32_t y = 0;
        uint32_t layer = 0;
        uint32_t begin = 0;
        uint32_t end = 0;
        bool alone = false;
        bool own = false;  // the scanning shape's own cell first: only shapes after it count
    };

    Row MakeRow(int layer, int level, int32_t x0, int32_t x1, int32_t y, bool own) const {
        Row row{x0, x1, y, static_cast<uint32_t>(layer), 0, 0, false, own};
        const uint32_t first = Bucket(layer, level, x0, y);
        const uint32_t cells = static_cast<uint32_t>(x1 - x0) + 1;
        if (first + cells > bucketMask_ + 1) return row;
        const uint32_t tag = CellTag(layer, level);
        for (uint32_t k = 0; k < cells; ++k) {
            const uint32_t b = first + k;
            if (bucketStart_[b] == bucketStart_[b + 1]) continue;
            const BucketCell& held = bucketCell_[b];
            if (held.tag != tag || held.x != x0 + static_cast<int32_t>(k) || held.y != y) {
                return row;
            }
        }
        row.alone = true;
        row.begin = bucketStart_[first];
        row.end = bucketStart_[first + cells];
        return row;
    }

    // Scans rows of one level in order for the shape at sorted index self. Stretches are
    // tested in batches without branching on the outcome, and a batch's pairs reported in
    // order after it: in a crowd most neighbours of a cell miss, and a branch per neighbour
    // would mostly guess wrong.
    template <class F>
    void ScanRows(uint32_t self, int level, const Row* rows, uint32_t count, F& onPair) const {
        constexpr uint32_t kBatch = 64;
        uint32_t hits[kBatch + 4];  // a group of four past a full batch writes, unreported
        uint32_t found = 0;
        const Proxy& a = sorted_[self];
        const Placement& place = sortedPlacement_[self];
        auto report = [&] {
            for (uint32_t k = 0; k < found; ++k) {
                onPair(a, place, sorted_[hits[k]], sortedPlacement_[hits[k]]);
            }
            found = 0;
        };
        const uint32_t body = a.body;
        const float minX = a.box.min.x, minY = a.box.min.y;
        const float negMaxX = -a.box.max.x, negMaxY = -a.box.max.y;
#if defined(__SSE2__)
        const __m128 vMinX = _mm_set1_ps(minX), vMinY = _mm_set1_ps(minY);
        const __m128 vNegMaxX = _mm_set1_ps(negMaxX), vNegMaxY = _mm_set1_ps(negMaxY);
        const __m128i vBody = _mm_set1_epi32(static_cast<int>(body));
        const __m128i vFlags = _mm_set1_epi32(static_cast<int>(a.flags & kAcceptFlags));
        const __m128i vMoving = _mm_set1_epi32(kProxyMoving);
        const __m128i vReason = _mm_set1_epi32(kProxyTrigger | kProxyDynamic);
        const __m128i vZero = _mm_setzero_si128();
#else
        const uint32_t meet = kFlagsMeet[a.flags & kAcceptFlags];
#endif
        for (const Row* row = rows; row != rows + count; ++row) {
            if (!row->alone) {
                report();
                uint32_t after = row->own ? self + 1 : 0;
                for (int32_t x = row->x0; x <= row->x1; ++x, after = 0) {
                    ScanCell(a, place, static_cast<int>(row->layer), level, x, row->y, after,
                             onPair);
                }
                continue;
            }
            uint32_t j = row->own ? std::max(self + 1, row->begin) : row->begin;
            while (j < row->end) {
                const uint32_t stop = std::min(row->end, j + (kBatch - found));
#if defined(__SSE2__)
                for (; j < stop; j += 4) {
                    const __m128 overlap = _mm_and_ps(
                        _mm_and_ps(_mm_cmple_ps(vMinX, _mm_loadu_ps(&scan_.maxX[j])),
                                   _mm_cmple_ps(vMinY, _mm_loadu_ps(&scan_.maxY[j]))),
                        _mm_and_ps(_mm_cmple_ps(vNegMaxX, _mm_loadu_ps(&scan_.negMinX[j])),
                                   _mm_cmple_ps(vNegMaxY, _mm_loadu_ps(&scan_.negMinY[j]))));
                    const __m128i both = _mm_or_si128(
                        vFlags, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&scan_.flags[j])));
                    const __m128i reject = _mm_or_si128(
                        _mm_cmpeq_epi32(
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(&scan_.body[j])), vBody),
                        _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(both, vMoving), vZero),
                                     _mm_cmpeq_epi32(_mm_and_si128(both, vReason), vZero)));
                    uint32_t lanes = static_cast<uint32_t>(
                        _mm_movemask_ps(_mm_andnot_ps(_mm_castsi128_ps(reject), overlap)));
                    if (stop - j < 4) lanes &= (1u << (stop - j)) - 1u;
                    // The hit lanes' indices, packed to the front, go to the batch at once.
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(&hits[found]),
                                     _mm_add_epi32(_mm_set1_epi32(static_cast<int>(j)),
                                                   _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                       kPackLanes[lanes].data()))));
                    found += (0x4332322132212110ull >> (4 * lanes)) & 15u;  // lanes set
                }
                j = stop;
#else
                for (; j < stop; ++j) {
                    const bool accept = (scan_.body[j] != body) &
                                        (((meet >> scan_.flags[j]) & 1u) != 0);
                    const bool overlap = (minX <= scan_.maxX[j]) & (minY <= scan_.maxY[j]) &
                                         (negMaxX <= scan_.negMinX[j]) &
                                         (negMaxY <= scan_.negMinY[j]);
                    hits[found] = j;
                    found += static_cast<uint32_t>(accept & overlap);
                }
#endif
                if (found > kBatch / 2) report();
            }
        }
        report();
    }

    float cellSize_ = 0.6f;
    float cell_[kLevels] = {};
    float invCell_[kLevels] = {};
    int64_t originX_[kLevels] = {};
    int64_t originY_[kLevels] = {};
    int64_t stride_[kLevels] = {};
    uint32_t layersAt_[kLevels] = {};  // bit n: layer n has proxies on the level
    uint32_t levelsUsed_ = 0;          // bit k: level k holds proxies
    uint32_t bucketMask_ = 0;
    std::vector<Proxy> input_;
    std::vector<Placement> inputPlacement_;
    std::vector<Proxy> sorted_;  // proxies grouped by bucket
    std::vector<Placement> sortedPlacement_;
    ScanColumns scan_;  // beside sorted_
    std::vector<uint32_t> bucketStart_;
    std::vector<BucketCell> bucketCell_;  // meaningful for buckets that hold proxies
    std::vector<uint32_t> bucketOf_;      // per input proxy, from counting to placing
    std::vector<uint32_t> order_;         // input index of each sorted proxy
    std::vector<uint32_t> oversize_;  // wider than the coarsest cell: indices into input_
};

template <class F>
void BroadPhase::FindPairs(F&& onPair) const {
    const uint32_t count = static_cast<uint32_t>(sorted_.size());
    // The rows a shape scans on its own level depend only on its cell, layer and mask, which
    // the shapes of one cell share and meet one after the other: worked out once per cell.
    Row rows[3 * 32 + 2];
    uint32_t rowCount = 0;
    const Proxy* planned = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const Proxy& a = sorted_[i];
        const int level = a.level;
        // Own level. Within the own layer: the own cell, then four of the eight neighbours (the
        // one to the right, the three of the row above), so every pair of cells is visited from
        // one side only. Towards a higher layer: all nine cells, row by row (the higher layer
        // never looks back).
        if (!planned || planned->cellX != a.cellX || planned->cellY != a.cellY ||
            planned->level != a.level || planned->layer != a.layer || planned->mask != a.mask) {
            planned = &a;
            rowCount = 0;
            for (uint32_t layers = a.mask & layersAt_[level] & ~((2u << a.layer) - 1u); layers;
                 layers &= layers - 1) {
                const int other = __builtin_ctz(layers);
                for (int32_t dy = -1; dy <= 1; ++dy) {
                    rows[rowCount++] =
                        MakeRow(other, level, a.cellX - 1, a.cellX + 1, a.cellY + dy, false);
                }
            }
            if (a.mask & (1u << a.layer)) {
                rows[rowCount++] = MakeRow(a.layer, level, a.cellX, a.cellX + 1, a.cellY, true);
                rows[rowCount++] =
                    MakeRow(a.layer, level, a.cellX - 1, a.cellX + 1, a.cellY + 1, false);
            }
        }
        ScanRows(i, level, rows, rowCount, onPair);
        // Coarser levels, of every layer it meets, from this shape's side only.
        for (uint32_t coarser = levelsUsed_ & ~((2u << level) - 1u); coarser;
             coarser &= coarser - 1) {
            const int ml = __builtin_ctz(coarser);
            uint32_t layers = a.mask & layersAt_[ml];
            if (layers == 0) continue;
            float half = 0.5f * cell_[ml];
            int32_t x0 = Cell(ml, a.box.min.x - half);
            int32_t x1 = Cell(ml, a.box.max.x + half);
            int32_t y0 = Cell(ml, a.box.min.y - half);
            int32_t y1 = Cell(ml, a.box.max.y + half);
            for (; layers; layers &= layers - 1) {
                int other = __builtin_ctz(layers);
                for (int32_t y = y0; y <= y1; ++y) {
                    const Row row = MakeRow(other, ml, x0, x1, y, false);
                    ScanRows(i, ml, &row, 1, onPair);
                }
            }
        }
    }

    // Shapes too wide for any grid (rare): against everything.
    for (size_t i = 0; i < oversize_.size(); ++i) {
        const Proxy& a = input_[oversize_[i]];
        const Placement& place = inputPlacement_[oversize_[i]];
        for (uint32_t j = 0; j < count; ++j) {
            const Proxy& b = sorted_[j];
            if (Accept(a, b) && Overlap(a.box, b.box)) onPair(a, place, b, sortedPlacement_[j]);
        }
        for (size_t j = i + 1; j < oversize_.size(); ++j) {
            const Proxy& b = input_[oversize_[j]];
            if (Accept(a, b) && Overlap(a.box, b.box)) {
                onPair(a, place, b, inputPlacement_[oversize_[j]]);
            }
        }
    }
}

}  // namespace Eng::Physics::Detail
