// The renderer's quality levels: how many pixels the world is drawn with and how many
// particles are drawn.
#pragma once

#include <string>
#include <vector>

namespace Eng {

// One level of the table. Both settings change only what is drawn, never what is simulated,
// so the game plays the same at every level.
struct QualityLevel {
    std::string name;
    // In (0, 1]: the 3D world (meshes, particles, world-space texts) is drawn into an
    // offscreen target of this fraction of the output's width and height, then stretched over
    // the output with linear filtering. The UI overlay is always drawn at full resolution.
    float resolutionScale = 1.0f;
    // At most this many particles are drawn per frame, thinned evenly over all systems (every
    // system keeps its share); -1 draws all.
    int particleBudget = -1;
};

// The level table is fixed: "Low" (scale 0.5, 300 particles), "Medium" (0.75, 1500) and
// "High" (1, all), in that order; "High" is the default. The current level belongs to the
// running engine: a new engine (a test, a second launch) starts at the default. Without a
// running engine the default level applies. Main thread only.
class QualitySettings {
public:
    static const std::vector<QualityLevel>& levels();
    // The levels' names, in table order (what a quality menu lists).
    static std::vector<std::string> names();
    static int defaultLevel();

    // The index of the current level.
    static int GetQualityLevel();
    // Makes level `index` current; the particle budget applies from the next frame drawn.
    // NOTE: a new resolution scale makes the renderer reallocate its offscreen target, the one
    // expensive change: with `applyExpensiveChanges` false the scale in use is kept until a
    // later switch that applies expensive changes. Throws std::out_of_range for an index
    // outside the table.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);

    // What the renderer applies now.
    static float resolutionScale();
    static int particleBudget();
};

}  // namespace Eng
