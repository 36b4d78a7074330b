// A unit's splash.
#include "src/gameplay/fights/SplashEffect.h"

#include "engine/core/GameObject.h"

namespace Halvren::Mobrush::Fights {

// Colours three particle systems and plays them as one splash that removes itself; PrepareSplash
// belongs before Play, which sets no colour of its own.
void SplashEffect::PrepareSplash(const Eng::Color& color) {
    for (auto* system : {trail.Get(), bigGore.Get(), mainEffect.Get()})
        if (system) system->settings().startColor = color;
}

void SplashEffect::Play() {
    if (transform().parent()) transform().SetParent(nullptr, true);
    // Set before playing, and on the main system alone: its end takes the whole splash object
    // away.
    if (auto* main = mainEffect.Get()) main->settings().stopAction = Eng::ParticleStopAction::Destroy;
    for (auto* system : {trail.Get(), bigGore.Get(), mainEffect.Get()})
        if (system) system->Play();
}

}  // namespace Halvren::Mobrush::Fights
