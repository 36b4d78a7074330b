// A crowd's unit.
#include "src/gameplay/characters/Unit.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace Halvren::Mobrush::Characters {

// Runs a unit from its spawn to its destruction. Injection supplies the colours that Init reads
// and the counts that KillUnit lowers, so it must come before both. Killing only marks the unit
// and reports the loss; the object itself is not destroyed here.
void Unit::Inject(Eng::Injector& injector) {
    colors_ = injector.Resolve<IColorUnitProvider>();
    counts_ = injector.Resolve<IUnitCountProvider>();
}

void Unit::Awake() {
    if (auto* collider = sphereCollider.Get()) {
        // Multiplies the template's own scale: with deltaColliderSize 0.1, a scale of 1 ends
        // between 0.9 and 1.1.
        collider->transform().SetLocalScale(collider->transform().localScale() * GetScaleFactor());
        collider->SetRadius(0.0f);
    }
    if (auto* body = rb.Get()) body->SetCenterOfMass(centerOfMass);
    // The unit grows into the crowd instead of appearing inside its neighbours at full size.
    resizeTween_ = Eng::Tweens::Value(0.0f, kColliderRadius, kResizeDuration, [this](float radius) { ResizeCollider(radius); })
                       .SetTarget(*this);
}

void Unit::OnDestroy() {
    // The tween's callback holds a raw this, so it is stopped before the listeners run.
    resizeTween_.Kill();
    onDeath_();
}

void Unit::Init(CharacterPtr character) {
    if (!character) throw std::invalid_argument("A unit needs a character");
    character_ = std::move(character);
    ChangeMaterialColor(colors_->GetColorFor(character_->Type()));
}

void Unit::KillUnit() {
    // Set before Take, because the count's listeners run inside that call and must already see
    // this unit as killed.
    isKilled_ = true;
    counts_->Take(character_, 1);
}

void Unit::ApplyForce(float x, float z) {
    if (auto* body = rb.Get()) body->AddForce({x, 0.0f, z});
}

void Unit::ResizeCollider(float radius) {
    if (auto* collider = sphereCollider.Get()) collider->SetRadius(radius);
}

float Unit::GetScaleFactor() const { return Eng::Random::Range(1.0f - deltaColliderSize, 1.0f + deltaColliderSize); }

void Unit::ChangeMaterialColor(const Eng::Color& color) {
    if (auto* r = renderer.Get()) r->SetColor(color);
}

Eng::Color Unit::MaterialColor() const {
    const auto* r = renderer.Get();
    return r ? r->color() : Eng::Color::White();
}

}  // namespace Halvren::Mobrush::Characters
