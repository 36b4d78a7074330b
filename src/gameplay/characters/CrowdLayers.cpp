// The crowds' layer matrix.
#include "src/gameplay/characters/CrowdLayers.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

namespace Halvren::Mobrush::Characters::CrowdLayers {

namespace {

// Which of the four layers meets which other layer.
bool Meets(int layer, int other) {
    // The cases cover the four crowd layers by what they accept; Setup joins the answers of both
    // sides.
    switch (layer) {
        case kCrowd: return other == 0;
        case kUnit: return other == kUnit;
        case kPlayerHitTrigger: return other == kBotHitTrigger;
        case kBotHitTrigger: return other == kPlayerHitTrigger;
        // A layer outside the four accepts everything, which leaves the decision to the other
        // layer of the pair.
        default: return true;
    }
}

void Name(int index, const char* name) {
    if (Eng::Layers::LayerToName(index) != name) Eng::Layers::Define(index, name);
}

}  // namespace

void Setup() {
    Name(kCrowd, kCrowdName);
    Name(kUnit, kUnitName);
    Name(kPlayerHitTrigger, kPlayerHitTriggerName);
    Name(kBotHitTrigger, kBotHitTriggerName);
    for (int layer : {kCrowd, kUnit, kPlayerHitTrigger, kBotHitTrigger}) {
        for (int other = 0; other < Eng::Layers::kCount; ++other) {
            // A pair collides only when both sides accept it. For kUnit and layer 0, Meets(0, 9)
            // is true but Meets(9, 0) is false, so the pair is ignored; kCrowd and layer 0 accept
            // each other and collide.
            const bool ignore = !(Meets(layer, other) && Meets(other, layer));
            if (Eng::PhysicsSettings::GetIgnoreLayerCollision(layer, other) != ignore)
                Eng::PhysicsSettings::IgnoreLayerCollision(layer, other, ignore);
        }
    }
}

const char* HitTriggerLayerName(CharacterType type) {
    return CharacterTypeExtension::IsPlayer(type) ? kPlayerHitTriggerName : kBotHitTriggerName;
}

}  // namespace Halvren::Mobrush::Characters::CrowdLayers
