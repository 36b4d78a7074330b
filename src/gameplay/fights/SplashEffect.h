// The splash of particles where a unit died.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"

namespace Halvren::Mobrush::Fights {

// Three particle systems; `mainEffect` sits on the splash's own object and outlives the other
// two, which hang below it.
class SplashEffect : public Eng::Component {
public:
    // Set in the template.
    Eng::Ref<Eng::ParticleSystem> trail;
    Eng::Ref<Eng::ParticleSystem> bigGore;
    Eng::Ref<Eng::ParticleSystem> mainEffect;

    // The start colour of all three.
    void PrepareSplash(const Eng::Color& color);
    // Detached from whatever it hangs under (so it outlives it), the main system set to
    // destroy the splash once it stopped, and played.
    void Play();
};

}  // namespace Halvren::Mobrush::Fights
