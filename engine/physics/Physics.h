// Process-wide physics settings: which layers meet, and how the solver works.
#pragma once

#include <cstdint>
#include <string>

#include "engine/physics/PhysicsTypes.h"

namespace Eng {

using ForceMode = Physics::ForceMode;

// Like the layer names (engine/core/Layers.h) these settings are process-wide; the game sets
// them at start-up and every running physics world follows changes from its next step.
// Main thread only.
class PhysicsSettings {
public:
    // Every pair of layers meets until told otherwise. Symmetric.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Bit n set: the layer meets layer n.
    static uint32_t LayerMask(int layer);
    // The same by layer names (engine/core/Layers.h); an unknown name throws
    // std::invalid_argument naming it.
    static void IgnoreLayerCollision(const std::string& layerA, const std::string& layerB,
                                     bool ignore = true);
    // Every layer meets every layer again (tests start from here).
    static void ResetLayerCollisions();

    static const Physics::WorldSettings& solver();
    static void SetSolver(const Physics::WorldSettings& settings);

    // Bumped on every change, so worlds know when to copy the settings again.
    static unsigned revision();
};

}  // namespace Eng
