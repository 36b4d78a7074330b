// The stain a unit leaves on the ground.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Halvren::Mobrush::Fights {

// A flat shape lying on the ground, drawn by `spotImage` in the unit's colour. Drawing it:
// detached, a random shape of `spotSprites`, a random turn of a whole number of degrees in
// (-180, 180] about the vertical, then one sequence: from scale 0 up to s = 1 - u (u uniform in
// [-sizeDeviation, sizeDeviation]) over appearingDuration, a pause of
// lifeTime x (1 - lifeTimeDeviation), a fade to transparent over disappearingDuration; then
// the stain destroys itself (0.3 + 1.7 + 1.2 s with the defaults).
class DeathSpot : public Eng::Component {
public:
    // Set in the template.
    Eng::Ref<Eng::MeshRenderer> spotImage;
    std::vector<Eng::MeshPtr> spotSprites;
    float sizeDeviation = 0.2f;  // within 0 to 1
    Eng::Ease appearingEase = Eng::Ease::Flash;
    float appearingDuration = 0.3f;
    Eng::Ease disappearingEase = Eng::Ease::Linear;
    float disappearingDuration = 1.2f;
    float lifeTime = 2.0f;
    float lifeTimeDeviation = 0.15f;  // within 0 to 1

    void DrawSpot();
    // The stain's colour.
    void PrepareDeathSpot(const Eng::Color& color);
    void SetRandomSprite();
    void SetRandomRotation();
    Eng::Tween PlayAnimation();
    float CalculateRandomSize() const;

    const Eng::Tween& animation() const { return animation_; }

private:
    Eng::Tween animation_;
};

}  // namespace Halvren::Mobrush::Fights
