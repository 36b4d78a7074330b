// One unit of a crowd: its physics body, its colour and its death.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/input/ListenerList.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/UnitRenderer.h"
#include "engine/tween/Tween.h"
#include "src/gameplay/characters/ColorSettings.h"
#include "src/gameplay/characters/IUnitCountProvider.h"

namespace Halvren::Mobrush::Characters {

using DeathEvent = Eng::Input::ListenerList<>;

// Life of a unit: made from the unit template (Awake: the collider gets a random scale and
// grows from radius 0 to 0.2 over 0.5 s, the body its centre of mass), coloured for its crowd
// by Init, moved by its crowd's force applier, killed in a fight (KillUnit) or removed by a
// gate, and destroyed by its crowd view. When it is destroyed the resize tween stops and the
// OnDeath listeners run (the death effects hang there).
class Unit : public Eng::Component, public Eng::IInjectable {
public:
    // The collider radius the resize tween grows to, and how long it takes.
    static constexpr float kColliderRadius = 0.2f;
    static constexpr float kResizeDuration = 0.5f;

    // Set in the template.
    float deltaColliderSize = 0.1f;
    Eng::Vec3 centerOfMass{0.0f};
    Eng::Ref<Eng::UnitRenderer> renderer;
    Eng::Ref<Eng::Rigidbody> rb;
    Eng::Ref<Eng::SphereCollider> sphereCollider;
    // The visible model, turned with the crowd by the force applier.
    Eng::Ref<Eng::Transform> model;

    void Inject(Eng::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;

    // Stores the crowd and takes its colour.
    void Init(CharacterPtr character);
    // Marks the unit killed, then takes one unit from its crowd's count: the crowd view then
    // removes exactly this unit (killed units go first).
    void KillUnit();
    void ApplyForce(float x, float z);
    void ResizeCollider(float radius);
    // A uniform factor in [1 - deltaColliderSize, 1 + deltaColliderSize].
    float GetScaleFactor() const;
    void ChangeMaterialColor(const Eng::Color& color);
    Eng::Color MaterialColor() const;

    const CharacterPtr& character() const { return character_; }
    bool IsKilled() const { return isKilled_; }
    // Listeners run when the unit's object is being destroyed, in the order they were added.
    DeathEvent& OnDeath() { return onDeath_; }

private:
    std::shared_ptr<IColorUnitProvider> colors_;
    std::shared_ptr<IUnitCountProvider> counts_;
    CharacterPtr character_;
    bool isKilled_ = false;
    DeathEvent onDeath_;
    Eng::Tween resizeTween_;
};

}  // namespace Halvren::Mobrush::Characters
