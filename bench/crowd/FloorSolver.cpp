// The crowds' physics on plain arrays.
#include "bench/crowd/FloorSolver.h"

#include <algorithm>
#include <cmath>

namespace Mobrush::Bench {

namespace {

// Moves two crowds of circles one step on flat arrays. BuildGrid copies the caller's bodies into
// cell order, and the later stages work on those sorted indices until Keep writes positions and
// velocities back through order_. FindPairs must precede Integrate, which treats touching bodies
// differently, and both solvers, which walk its contact list. Separations are measured at the
// starting positions, so positions stay put until SolvePositions adds the moves at its end. Sorted
// indices change from step to step, so Keep files impulses and sensor pairs under body keys for
// the next FindPairs and for its own enter and exit counts.
constexpr std::uint32_t kNoRow = 0;

// Grows a buffer ahead of need, as the world does, so that a steady workload never allocates.
template <class V>
void Fit(V& v, std::size_t n) {
    // Growing from empty to 1000 entries reserves 1500. The resize leaves old values in place, so
    // callers must write each entry before reading it.
    if (v.capacity() < n) v.reserve(n + n / 2);
    v.resize(n);
}

}  // namespace

// The crowd centres and pulls are not per body and keep their values here.
void FloorSolver::Bodies::Clear() {
    x.clear();
    y.clear();
    vx.clear();
    vy.clear();
    radius.clear();
    sensorRadius.clear();
    crowd.clear();
    key.clear();
}

// The arrays grow together, so one index means the same body in each. The crowd c indexes
// two-element arrays and must be 0 or 1; k becomes a row number in Keep, so the tables there grow
// with the largest key, not with the number of bodies.
void FloorSolver::Bodies::Add(float px, float py, float pvx, float pvy, float r, float sr, std::uint8_t c,
                              std::uint32_t k) {
    x.push_back(px);
    y.push_back(py);
    vx.push_back(pvx);
    vy.push_back(pvy);
    radius.push_back(r);
    sensorRadius.push_back(sr);
    crowd.push_back(c);
    key.push_back(k);
}

// dt must be above zero, since SolveVelocities divides by it.
void FloorSolver::Step(float dt) {
    BuildGrid();
    FindPairs();
    Integrate(dt);
    SolveVelocities(dt);
    SolvePositions(dt);
    Keep();
}

void FloorSolver::BuildGrid() {
    const std::size_t n = in_.size();
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f, reach = 0.0f;
    if (n > 0) {
        // Starting from the first body rather than zero keeps the origin out of the bounds when
        // the crowds are far from it.
        minX = maxX = in_.x[0];
        minY = maxY = in_.y[0];
    }
    for (std::size_t i = 0; i < n; ++i) {
        minX = std::min(minX, in_.x[i]);
        maxX = std::max(maxX, in_.x[i]);
        minY = std::min(minY, in_.y[i]);
        maxY = std::max(maxY, in_.y[i]);
        // Doubling the larger radius bounds the sum for any pair. With radius 0.2, sensor 0.25 and
        // a speculative distance of 0.02, the candidates are 0.42 and 0.5, so the cell is 0.5
        // wide.
        reach = std::max({reach, 2.0f * in_.radius[i] + settings_.speculativeDistance, 2.0f * in_.sensorRadius[i]});
    }
    // One cell holds every pair that can meet, so the neighbours of a cell are the eight around it.
    cell_ = std::max(reach, 0.05f);
    // Widely spread bodies would need a huge grid, so cells double until the count fits. For 4000
    // bodies over 200 by 200 the limit is 36096: cells of 0.5 give 401 by 401, cells of 1 give 201
    // by 201, and cells of 2 pass with 101 by 101. Larger cells still satisfy the neighbour rule.
    for (;;) {
        gridW_ = static_cast<int>((maxX - minX) / cell_) + 1;
        gridH_ = static_cast<int>((maxY - minY) / cell_) + 1;
        if (static_cast<std::size_t>(gridW_) * static_cast<std::size_t>(gridH_) <= 8 * n + 4096) break;
        cell_ *= 2.0f;
    }
    minX_ = minX;
    minY_ = minY;
    const std::size_t cells = static_cast<std::size_t>(gridW_) * static_cast<std::size_t>(gridH_);
    const float inv = 1.0f / cell_;

    Fit(cellOf_, n);
    cellStart_.assign(cells + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // Multiplying by the inverse can round differently from the division that sized the grid,
        // so the outermost body is clamped into the last column.
        const int ix = std::min(static_cast<int>((in_.x[i] - minX) * inv), gridW_ - 1);
        const int iy = std::min(static_cast<int>((in_.y[i] - minY) * inv), gridH_ - 1);
        const std::uint32_t c = static_cast<std::uint32_t>(iy * gridW_ + ix);
        cellOf_[i] = c;
        // Counting one place ahead lets the running sum turn counts into starts: 2, 0 and 3 bodies
        // become 0, 2, 2, 5.
        ++cellStart_[c + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    Fit(order_, n);
    Fit(rowFill_, cells);
    // The fill cursors advance as bodies are placed, so they work on a copy and cellStart_ stays
    // intact for FindPairs.
    std::copy(cellStart_.begin(), cellStart_.end() - 1, rowFill_.begin());
    for (std::size_t i = 0; i < n; ++i) order_[rowFill_[cellOf_[i]]++] = static_cast<std::uint32_t>(i);

    for (auto* v : {&px_, &py_, &vx_, &vy_, &r_, &sr_, &fx_, &fy_, &sx_, &sy_}) Fit(*v, n);
    Fit(crowd_, n);
    Fit(touching_, n);
    Fit(key_, n);
    for (std::size_t s = 0; s < n; ++s) {
        const std::uint32_t i = order_[s];
        const std::uint8_t c = in_.crowd[i];
        px_[s] = in_.x[i];
        py_[s] = in_.y[i];
        vx_[s] = in_.vx[i];
        vy_[s] = in_.vy[i];
        r_[s] = in_.radius[i];
        sr_[s] = in_.sensorRadius[i];
        crowd_[s] = c;
        key_[s] = in_.key[i];
        fx_[s] = (in_.centreX[c] - in_.x[i]) * in_.pull[c];
        fy_[s] = (in_.centreY[c] - in_.y[i]) * in_.pull[c];
        touching_[s] = 0;
    }
}

void FloorSolver::FindPairs() {
    ca_.clear();
    cb_.clear();
    nx_.clear();
    ny_.clear();
    sep_.clear();
    mass_.clear();
    imp_.clear();
    sensorLo_.clear();
    sensorHi_.clear();
    const float spec = settings_.speculativeDistance;
    const std::size_t prevRows = prevContactStart_.empty() ? 0 : prevContactStart_.size() - 1;

    auto test = [&](std::uint32_t i, std::uint32_t j) {
        const float dx = px_[j] - px_[i];
        const float dy = py_[j] - py_[i];
        const float d2 = dx * dx + dy * dy;
        const float reach = r_[i] + r_[j] + spec;
        if (d2 < reach * reach) {
            const float d = std::sqrt(d2);
            const float sep = d - r_[i] - r_[j];
            if (sep < spec) {
                // Coincident centres have no direction, so the normal falls back to (1, 0) and the
                // pair can still be pushed apart.
                const float inv = d > 1e-6f ? 1.0f / d : 0.0f;
                const std::uint32_t lo = std::min(key_[i], key_[j]), hi = std::max(key_[i], key_[j]);
                // The impulse is a size along the normal. If the two bodies swap sorted order the
                // normal flips with them, so the stored number needs no change of sign.
                float carried = 0.0f;
                if (lo < prevRows) {
                    for (std::uint32_t k = prevContactStart_[lo], e = prevContactStart_[lo + 1]; k < e; ++k) {
                        if (prevContactOther_[k] == hi) {
                            carried = prevContactImpulse_[k];
                            break;
                        }
                    }
                }
                ca_.push_back(i);
                cb_.push_back(j);
                nx_.push_back(d > 1e-6f ? dx * inv : 1.0f);
                ny_.push_back(d > 1e-6f ? dy * inv : 0.0f);
                sep_.push_back(sep);
                mass_.push_back(1.0f / (1.0f + 1.0f));
                imp_.push_back(carried);
                touching_[i] = touching_[j] = 1;
            }
        }
        if (crowd_[i] != crowd_[j]) {
            const float hit = sr_[i] + sr_[j];
            if (hit > 0.0f && d2 <= hit * hit) {
                sensorLo_.push_back(std::min(key_[i], key_[j]));
                sensorHi_.push_back(std::max(key_[i], key_[j]));
            }
        }
    };

    for (int iy = 0; iy < gridH_; ++iy) {
        for (int ix = 0; ix < gridW_; ++ix) {
            const int c = iy * gridW_ + ix;
            const std::uint32_t begin = cellStart_[c], end = cellStart_[c + 1];
            if (begin == end) continue;
            // The rest of this cell and the cell to the right are one run; so are the three
            // cells of the row above.
            const std::uint32_t rightEnd = ix + 1 < gridW_ ? cellStart_[c + 2] : end;
            std::uint32_t upBegin = 0, upEnd = 0;
            if (iy + 1 < gridH_) {
                const int up = (iy + 1) * gridW_;
                // Cells to the left and in the row below are left out because they already tested
                // this one, so a pair is tested once. On a grid 10 wide, cell 23 covers 23 and 24,
                // then 32 to 34.
                upBegin = cellStart_[up + std::max(ix - 1, 0)];
                upEnd = cellStart_[up + std::min(ix + 1, gridW_ - 1) + 1];
            }
            for (std::uint32_t i = begin; i < end; ++i) {
                for (std::uint32_t j = i + 1; j < rightEnd; ++j) test(i, j);
                for (std::uint32_t j = upBegin; j < upEnd; ++j) test(i, j);
            }
        }
    }
}

void FloorSolver::Integrate(float dt) {
    const float drag = settings_.drag;
    const float e = std::exp(-drag * dt);
    // Distance covered per unit of starting speed under drag alone; drag must not be zero. With
    // drag 6 and dt 0.02, e is about 0.887 and this about 0.0188.
    const float free = (1.0f - e) / drag;
    const std::size_t n = px_.size();
    for (std::size_t s = 0; s < n; ++s) {
        const float tx = fx_[s] / drag, ty = fy_[s] / drag;
        const float v0x = vx_[s], v0y = vy_[s];
        const float v1x = tx + (v0x - tx) * e, v1y = ty + (v0y - ty) * e;
        vx_[s] = v1x;
        vy_[s] = v1y;
        // Bodies in contact integrate plainly (the solver owns their motion); free ones follow
        // the exact path under force and drag.
        if (touching_[s]) {
            sx_[s] = sy_[s] = 0.0f;
        } else {
            // SolvePositions later adds velocity times dt to every body, so that part is taken off
            // here. A free body's velocity is not changed by the solver, and the two parts add up
            // to the exact path.
            sx_[s] = tx * dt + (v0x - tx) * free - v1x * dt;
            sy_[s] = ty * dt + (v0y - ty) * free - v1y * dt;
        }
    }
}

void FloorSolver::SolveVelocities(float dt) {
    const std::size_t m = ca_.size();
    const float invDt = 1.0f / dt;
    float* vx = vx_.data();
    float* vy = vy_.data();
    // Carried impulses are applied first because imp_ already counts them in the total that the
    // loop below clamps.
    for (std::size_t k = 0; k < m; ++k) {
        const float p = imp_[k];
        if (p == 0.0f) continue;
        vx[ca_[k]] -= nx_[k] * p;
        vy[ca_[k]] -= ny_[k] * p;
        vx[cb_[k]] += nx_[k] * p;
        vy[cb_[k]] += ny_[k] * p;
    }
    for (int it = 0; it < settings_.velocityIterations; ++it) {
        for (std::size_t k = 0; k < m; ++k) {
            const std::uint32_t a = ca_[k], b = cb_[k];
            const float vn = (vx[b] - vx[a]) * nx_[k] + (vy[b] - vy[a]) * ny_[k];
            // A gap may close within the step but no faster. With a gap of 0.01, dt 0.02 and a
            // closing speed of 2, lambda is 0.75, which leaves a closing speed of 0.5. Overlap
            // counts as zero here and is left to SolvePositions.
            float lambda = -mass_[k] * (vn + std::max(sep_[k], 0.0f) * invDt);
            // The clamp is on the total, so a later pass can take back earlier push but never
            // pull. With 0.3 stored and a lambda of -0.5, only -0.3 is applied.
            const float total = std::max(imp_[k] + lambda, 0.0f);
            lambda = total - imp_[k];
            imp_[k] = total;
            const float px = nx_[k] * lambda, py = ny_[k] * lambda;
            vx[a] -= px;
            vy[a] -= py;
            vx[b] += px;
            vy[b] += py;
        }
    }
}

void FloorSolver::SolvePositions(float dt) {
    // The moves of the step, corrected in place, then added to the positions of detection.
    const std::size_t n = px_.size();
    for (std::size_t s = 0; s < n; ++s) {
        sx_[s] += vx_[s] * dt;
        sy_[s] += vy_[s] * dt;
    }
    const float slop = settings_.linearSlop, beta = settings_.baumgarte, maxCorrection = settings_.maxCorrection;
    float* mx = sx_.data();
    float* my = sy_.data();
    const std::size_t m = ca_.size();
    for (int it = 0; it < settings_.positionIterations; ++it) {
        for (std::size_t k = 0; k < m; ++k) {
            const std::uint32_t a = ca_[k], b = cb_[k];
            // The gap at detection plus the relative move so far along the fixed normal, so no
            // distance is measured again.
            const float sep = sep_[k] + (mx[b] - mx[a]) * nx_[k] + (my[b] - my[a]) * ny_[k];
            // Overlap up to the slop is left alone. At a separation of -0.055 with the default
            // settings, the correction is -0.01 and each body moves 0.005.
            const float correction = std::clamp(beta * (sep + slop), -maxCorrection, 0.0f);
            if (correction == 0.0f) continue;
            const float p = -mass_[k] * correction;
            mx[a] -= nx_[k] * p;
            my[a] -= ny_[k] * p;
            mx[b] += nx_[k] * p;
            my[b] += ny_[k] * p;
        }
    }
    for (std::size_t s = 0; s < n; ++s) {
        px_[s] += mx[s];
        py_[s] += my[s];
    }
}

void FloorSolver::Keep() {
    std::uint32_t maxKey = 0;
    for (std::uint32_t k : key_) maxKey = std::max(maxKey, k);
    const std::size_t rows = key_.empty() ? 0 : static_cast<std::size_t>(maxKey) + 1;

    // Sensor pairs against last step's: met again is a stay, new is an enter, missing an exit.
    enters_ = 0;
    std::size_t matched = 0;
    const std::size_t prevSensorRows = prevSensorStart_.empty() ? 0 : prevSensorStart_.size() - 1;
    prevSensorMatched_.assign(prevSensorOther_.size(), 0);
    for (std::size_t p = 0; p < sensorLo_.size(); ++p) {
        const std::uint32_t lo = sensorLo_[p], hi = sensorHi_[p];
        bool found = false;
        if (lo < prevSensorRows) {
            for (std::uint32_t k = prevSensorStart_[lo], e = prevSensorStart_[lo + 1]; k < e; ++k) {
                if (prevSensorOther_[k] == hi) {
                    prevSensorMatched_[k] = 1;
                    found = true;
                    ++matched;
                    break;
                }
            }
        }
        if (!found) ++enters_;
    }
    exits_ = prevSensorOther_.size() - matched;

    // A counting sort by lower key, with place storing entry p at its slot. Lows 4, 1, 4 over five
    // rows give starts 0, 0, 1, 1, 1, 3 and slots 1, 0, 2. With no bodies, start holds a single
    // zero, which the next step reads as no rows.
    auto rowsOf = [&](std::vector<std::uint32_t>& start, const auto& lows, auto&& place) {
        start.assign(rows + 1, kNoRow);
        for (std::uint32_t lo : lows) ++start[lo + 1];
        for (std::size_t r = 0; r < rows; ++r) start[r + 1] += start[r];
        Fit(rowFill_, rows);
        std::copy(start.begin(), start.end() - 1, rowFill_.begin());
        for (std::size_t p = 0; p < lows.size(); ++p) place(p, rowFill_[lows[p]]++);
    };
    std::vector<std::uint32_t>& contactLows = cellOf_;  // reused: the grid is done with it
    Fit(contactLows, ca_.size());
    for (std::size_t k = 0; k < ca_.size(); ++k) contactLows[k] = std::min(key_[ca_[k]], key_[cb_[k]]);
    Fit(prevContactOther_, ca_.size());
    Fit(prevContactImpulse_, ca_.size());
    rowsOf(prevContactStart_, contactLows, [&](std::size_t k, std::uint32_t at) {
        prevContactOther_[at] = std::max(key_[ca_[k]], key_[cb_[k]]);
        prevContactImpulse_[at] = imp_[k];
    });
    Fit(prevSensorOther_, sensorLo_.size());
    rowsOf(prevSensorStart_, sensorLo_, [&](std::size_t p, std::uint32_t at) { prevSensorOther_[at] = sensorHi_[p]; });

    // Back in the caller's order, as a world hands its bodies back.
    float sum = 0.0f;
    for (std::size_t s = 0; s < order_.size(); ++s) {
        const std::uint32_t i = order_[s];
        in_.x[i] = px_[s];
        in_.y[i] = py_[s];
        in_.vx[i] = vx_[s];
        in_.vy[i] = vy_[s];
        sum += px_[s] + vy_[s];
    }
    checksum_ = sum;
}

}  // namespace Mobrush::Bench
