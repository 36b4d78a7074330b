// A unit's stain.
#include "src/gameplay/fights/DeathSpot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenShortcuts.h"

namespace Halvren::Mobrush::Fights {

// Detaches the stain, gives it a random shape and turn, then plays a grow, hold and fade sequence
// that ends by destroying the object. No colour is chosen here, so a caller uses PrepareDeathSpot
// first.
void DeathSpot::DrawSpot() {
    if (transform().parent()) transform().SetParent(nullptr, true);
    SetRandomSprite();
    SetRandomRotation();
    PlayAnimation();
}

void DeathSpot::PrepareDeathSpot(const Eng::Color& color) {
    if (auto* image = spotImage.Get()) image->SetColor(color);
}

void DeathSpot::SetRandomSprite() {
    auto* image = spotImage.Get();
    if (!image || spotSprites.empty()) return;
    image->SetMesh(spotSprites[static_cast<std::size_t>(Eng::Random::Range(0, static_cast<int>(spotSprites.size())))]);
}

void DeathSpot::SetRandomRotation() {
    // The upper bound is exclusive: whole degrees from -179 to 180, which is 360 different turns,
    // with -180 left out as the same turn as 180.
    const int degrees = Eng::Random::Range(-179, 181);
    transform().SetRotation(Eng::QuatFromEuler({0.0f, static_cast<float>(degrees), 0.0f}));
}

// With the default deviation of 0.2 the scale lies between 0.8 and 1.2; a deviation of 1 could
// bring it down to 0.
float DeathSpot::CalculateRandomSize() const { return 1.0f - Eng::Random::Range(-sizeDeviation, sizeDeviation); }

Eng::Tween DeathSpot::PlayAnimation() {
    // A second call must stop the earlier sequence, whose completion would otherwise destroy the
    // object in the middle of the new one.
    animation_.Kill();
    transform().SetLocalScale(Eng::Vec3(0.0f));
    Eng::Tween sequence = Eng::Tweens::Sequence();
    sequence.Append(Eng::Tweens::Scale(transform(), Eng::Vec3(CalculateRandomSize()), appearingDuration).SetEase(appearingEase));
    sequence.AppendInterval(lifeTime * (1.0f - lifeTimeDeviation));
    // Without an image there is no fade, and the object goes right after the pause.
    if (auto* image = spotImage.Get()) {
        image->SetEnabled(true);
        Eng::Tween fade = Eng::Tweens::To([image] { return image->color().a; },
                                          [image](float alpha) {
                                              // Starts from the current colour and changes its
                                              // alpha alone, so red, green and blue stay as they
                                              // were set.
                                              Eng::Color c = image->color();
                                              c.a = alpha;
                                              image->SetColor(c);
                                          },
                                          0.0f, disappearingDuration)
                              .SetEase(disappearingEase)
                              .SetTarget(*image);
        sequence.Append(fade);
    }
    // A checked reference, since the object may already be gone when the sequence completes.
    const Eng::Ref<Eng::GameObject> self(gameObject());
    sequence.OnComplete([self] {
        if (auto* object = self.Get()) Eng::Destroy(*object);
    });
    sequence.SetTarget(*this);
    animation_ = sequence;
    return sequence;
}

}  // namespace Halvren::Mobrush::Fights
