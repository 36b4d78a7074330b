// A unit's death effects: a splash and a stain, by chance.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "src/gameplay/characters/Unit.h"

namespace Halvren::Mobrush::Fights {

// On the unit template. When it starts it hears its unit's death and takes the unit's colour
// for the effects. On death a uniform draw in [0, 1] below `randomness` shows both effects
// where the unit was (a splash that plays and a stain that fades), otherwise nothing.
//
// NOTE: the effects are made from their templates when they are shown, not carried by every
// unit: a crowd of thousands would otherwise carry thousands of idle particle systems and
// stains. And a unit that goes down with its whole crowd (its level area replaced, the scene
// closed) shows nothing: it did not die in the game.
class UnitEffect : public Eng::Component {
public:
    // Set in the template.
    Eng::Ref<Characters::Unit> unit;
    // Registered template paths, found when a death shows them (so a template registered
    // anew meanwhile is the one used).
    std::string deathSplash;  // a SplashEffect on its root
    std::string deathSpot;    // a DeathSpot on its root
    float randomness = 0.5f;  // within 0 to 1

    void Start() override;
    void OnDestroy() override;

    void PrepareEffects(const Eng::Color& color);
    void PlayDeathAnimationWithRandomness();

    Eng::Color effectColor() const { return color_; }

private:
    void ShowEffects();

    Eng::Color color_ = Eng::Color::White();
    Characters::DeathEvent::Id deathListener_ = 0;
};

}  // namespace Halvren::Mobrush::Fights
