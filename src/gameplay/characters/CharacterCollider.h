// A crowd's group collider: a circle whose area grows with the count.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/physics/SphereCollider.h"
#include "src/gameplay/characters/IUnitCountProvider.h"

namespace Halvren::Mobrush::Characters {

// On the crowd template; the gates and the finish see a crowd by this collider. From its
// start, on every count change of either crowd the radius becomes sqrt(c / pi x
// circleCoefSize) with c the count of the crowd that changed (so the area is circleCoefSize
// per unit, times the collider's own scale). NOTE: it does not check which crowd it belongs
// to: both group colliders follow the last change.
class CharacterCollider : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<Eng::SphereCollider> sphereCollider;
    float circleCoefSize = 1.25f;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    void OnAmountChanged(const CharacterPtr& character, std::int32_t amount);

private:
    std::shared_ptr<IUnitCountProvider> counts_;
    AmountChangedEvent::Id listener_ = 0;
};

}  // namespace Halvren::Mobrush::Characters
