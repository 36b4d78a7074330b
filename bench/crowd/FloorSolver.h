// The floor of the crowd benchmark: the crowds' physics written as one tight loop over plain
// arrays, with no objects, handles or events around it.
#pragma once

#include <cstdint>
#include <vector>

namespace Mobrush::Bench {

// Does what a step of the game's crowds asks of the engine, in the same way: the pull of every
// unit towards its crowd's centre, velocities under that force and the units' drag (solved
// exactly over the step), a uniform grid rebuilt every step, one neighbour pass finding solid
// contacts (touching and speculative) and opposing hit sensors together, the velocity solver
// warm-started with last step's impulses, position integration and position correction with
// the world's iterations and constants, and sensor pairs matched with last step's for their
// enter and exit.
//
// Fed every step with the bodies as they are in the game (Load), so that both solve the same
// bodies at the same places; what it computes is then thrown away. Bodies are known between
// steps by `key` (the world's body slot), so warm starting and sensor matching carry over
// while units come and go.
class FloorSolver {
public:
    struct Settings {
        int velocityIterations = 6;
        int positionIterations = 2;
        float linearSlop = 0.005f;
        float baumgarte = 0.2f;
        float maxCorrection = 0.2f;
        float speculativeDistance = 0.02f;
        float drag = 6.0f;
    };

    // The bodies of this step, filled by the caller before Step.
    struct Bodies {
        std::vector<float> x, y, vx, vy;
        std::vector<float> radius;        // solid circle
        std::vector<float> sensorRadius;  // hit sensor around the same centre
        std::vector<std::uint8_t> crowd;  // 0 or 1
        std::vector<std::uint32_t> key;
        float centreX[2]{}, centreY[2]{};
        float pull[2]{};  // force per unit of distance towards the centre

        void Clear();
        void Add(float px, float py, float pvx, float pvy, float r, float sr, std::uint8_t c, std::uint32_t k);
        std::size_t size() const { return x.size(); }
    };

    explicit FloorSolver(const Settings& settings) : settings_(settings) {}

    Bodies& bodies() { return in_; }
    void Step(float dt);

    // Of the last step.
    std::size_t contacts() const { return ca_.size(); }
    std::size_t sensorPairs() const { return sensorLo_.size(); }
    std::size_t enters() const { return enters_; }
    std::size_t exits() const { return exits_; }
    // The state after the step, in the order of Load (read so the work cannot be skipped).
    float checksum() const { return checksum_; }

private:
    void BuildGrid();
    void FindPairs();
    void Integrate(float dt);
    void SolveVelocities(float dt);
    void SolvePositions(float dt);
    void Keep();

    Settings settings_;
    Bodies in_;

    // Sorted by cell: the solver's own copy.
    std::vector<float> px_, py_, vx_, vy_, r_, sr_, fx_, fy_, sx_, sy_;
    std::vector<std::uint8_t> crowd_, touching_;
    std::vector<std::uint32_t> key_, order_, cellOf_, cellStart_;
    int gridW_ = 0, gridH_ = 0;
    float cell_ = 1.0f, minX_ = 0.0f, minY_ = 0.0f;

    // Solid contacts of this step, by sorted body index.
    std::vector<std::uint32_t> ca_, cb_;
    std::vector<float> nx_, ny_, sep_, mass_, imp_;
    // Sensor pairs of this step, by key.
    std::vector<std::uint32_t> sensorLo_, sensorHi_;

    // Last step's, by lower key (compressed rows): contacts with their impulses, sensor pairs.
    std::vector<std::uint32_t> prevContactStart_, prevContactOther_;
    std::vector<float> prevContactImpulse_;
    std::vector<std::uint32_t> prevSensorStart_, prevSensorOther_;
    std::vector<std::uint8_t> prevSensorMatched_;
    std::vector<std::uint32_t> rowFill_;

    std::size_t enters_ = 0, exits_ = 0;
    float checksum_ = 0.0f;
};

}  // namespace Mobrush::Bench
