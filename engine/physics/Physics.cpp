// Process-wide physics settings.
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "engine/core/Layers.h"

namespace Eng {

namespace {

// Keeps the layer masks and solver settings shared by every physics world in the process. Changes
// raise the revision; each PhysicsSystem compares it at the start of a step and copies the
// settings when it differs.
struct Settings {
    std::array<uint32_t, Physics::kMaxLayers> masks;
    Physics::WorldSettings solver;
    unsigned revision = 1;
    Settings() { masks.fill(~0u); }
};

Settings& Get() {
    static Settings settings;
    return settings;
}

void Check(int layer) {
    if (layer < 0 || layer >= Physics::kMaxLayers) {
        throw std::invalid_argument("layer " + std::to_string(layer) + " is outside 0.." +
                                    std::to_string(Physics::kMaxLayers - 1));
    }
}

int Named(const std::string& name) {
    int layer = Layers::NameToLayer(name);
    if (layer < 0) throw std::invalid_argument("no layer is named \"" + name + "\"");
    return layer;
}

}  // namespace

void PhysicsSettings::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Both layers are checked first, so a throw leaves masks and revision untouched.
    Check(layerA);
    Check(layerB);
    Settings& s = Get();
    if (ignore) {
        // Both rows change to keep the table symmetric: ignoring layers 2 and 5 clears bit 5 of
        // masks[2] and bit 2 of masks[5].
        s.masks[layerA] &= ~(1u << layerB);
        s.masks[layerB] &= ~(1u << layerA);
    } else {
        s.masks[layerA] |= 1u << layerB;
        s.masks[layerB] |= 1u << layerA;
    }
    ++s.revision;
}

bool PhysicsSettings::GetIgnoreLayerCollision(int layerA, int layerB) {
    Check(layerA);
    Check(layerB);
    // A cleared bit means ignored, hence the comparison with 0.
    return ((Get().masks[layerA] >> layerB) & 1u) == 0;
}

uint32_t PhysicsSettings::LayerMask(int layer) {
    Check(layer);
    return Get().masks[layer];
}

void PhysicsSettings::IgnoreLayerCollision(const std::string& layerA, const std::string& layerB,
                                           bool ignore) {
    IgnoreLayerCollision(Named(layerA), Named(layerB), ignore);
}

void PhysicsSettings::ResetLayerCollisions() {
    Get().masks.fill(~0u);
    // Without this, running worlds would keep their old masks.
    ++Get().revision;
}

const Physics::WorldSettings& PhysicsSettings::solver() { return Get().solver; }

void PhysicsSettings::SetSolver(const Physics::WorldSettings& settings) {
    Get().solver = settings;
    ++Get().revision;
}

unsigned PhysicsSettings::revision() { return Get().revision; }

}  // namespace Eng
