// A unit's death effects.
#include "src/gameplay/fights/UnitEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "src/gameplay/fights/DeathSpot.h"
#include "src/gameplay/fights/SplashEffect.h"

namespace Halvren::Mobrush::Fights {

namespace {

// Stains lie just above the ground so that the track does not hide them.
constexpr float kStainHeight = 0.02f;

}  // namespace

// Ties the effects to the unit's death and keeps the colour the unit has now; a later change of it
// is not followed unless PrepareEffects is called again.
void UnitEffect::Start() {
    auto* own = unit.Get();
    if (!own) return;
    // The listener holds a checked reference instead of a bare this, so a death announced after
    // the component is gone does nothing.
    deathListener_ = own->OnDeath().Add([self = Eng::Ref<UnitEffect>(this)] {
        if (auto* effect = self.Get()) effect->PlayDeathAnimationWithRandomness();
    });
    PrepareEffects(own->MaterialColor());
}

void UnitEffect::OnDestroy() {
    if (auto* own = unit.Get(); own && deathListener_) own->OnDeath().Remove(deathListener_);
    deathListener_ = 0;
}

void UnitEffect::PrepareEffects(const Eng::Color& color) { color_ = color; }

void UnitEffect::PlayDeathAnimationWithRandomness() {
    auto* own = unit.Get();
    if (!own) return;
    const Eng::GameObject* crowd = own->gameObject().parent();
    if (crowd && crowd->destroyed()) return;
    const float draw = Eng::Random::Value();
    // The draw can be exactly 1, which is not below a randomness of 1, so the second test makes
    // that setting certain. At 0 no draw is below it and nothing shows.
    if (draw < randomness || randomness >= 1.0f) ShowEffects();
}

void UnitEffect::ShowEffects() {
    // PlayDeathAnimationWithRandomness has already checked the unit, so it is used here without a
    // test.
    const Eng::Vec3 at = unit->transform().position();
    try {
        // A path with no template skips just that effect and the stain is still tried. An
        // exception from the splash skips the stain too, as one try covers both.
        if (const Eng::Template* splashTemplate = Eng::Templates::Find(deathSplash)) {
            Eng::GameObject& made = Eng::Instantiate(*splashTemplate, nullptr, at, Eng::kQuatIdentity);
            if (auto* splash = made.GetComponent<SplashEffect>()) {
                splash->PrepareSplash(color_);
                splash->Play();
            }
        }
        if (const Eng::Template* spotTemplate = Eng::Templates::Find(deathSpot)) {
            // Only x and z come from the unit; the height is fixed, so a unit that dies above the
            // ground still leaves its stain on it.
            Eng::GameObject& made =
                Eng::Instantiate(*spotTemplate, nullptr, {at.x, kStainHeight, at.z}, Eng::kQuatIdentity);
            if (auto* spot = made.GetComponent<DeathSpot>()) {
                spot->PrepareDeathSpot(color_);
                spot->DrawSpot();
            }
        }
    } catch (const std::exception& error) {
        // An effect that cannot be shown must not stop the unit's removal.
        Eng::Log::Exception(error);
    }
}

}  // namespace Halvren::Mobrush::Fights
