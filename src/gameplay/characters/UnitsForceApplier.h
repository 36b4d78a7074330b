// Keeps a crowd together: pulls its units towards its centre in every physics step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsTypes.h"
#include "src/gameplay/characters/UnitList.h"

namespace Eng {
class PhysicsSystem;
}  // namespace Eng

namespace Halvren::Mobrush::Characters {

class CharacterView;
class IUnitFactory;

// On the crowd template. In every physics step each live unit is pulled by
// (root - unit) x (force / targetRadius) on the ground plane, with targetRadius =
// sqrt(circleCoefSize x units / pi) counting dead units too: the pull grows with the distance
// from the centre and is weaker in a bigger crowd. Every frame each unit's model is turned the
// way `root` faces.
//
// NOTE: the turn only walks the units when the root turned or the list changed since the
// last frame, and when only the list changed, only the units appended to it: the models keep
// their world rotation otherwise, and a crowd of thousands need not pay a walk per frame (or
// per kill in a fight) for nothing.
class UnitsForceApplier : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<CharacterView> characterView;
    float circleCoefSize = 2.0f;
    float force = 100.0f;
    // The crowd's centre.
    Eng::Ref<Eng::Transform> root;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // The crowd view's list, the same object (CharacterView::Init hands it over).
    void SetUnits(UnitListPtr units) {
        playerUnits_ = std::move(units);
        turnedTo_ = {0.0f, 0.0f, 0.0f, 0.0f};  // another list: the next turn walks all of it
    }
    const UnitListPtr& units() const { return playerUnits_; }

    void CalculateTargetRadius();
    // The forces of this step, one per live unit in list order, into `results`.
    void SetupArrays();
    // Applies `results` to the live units in the same order.
    void ApplyResults();

    float targetRadius() const { return targetRadius_; }
    const std::vector<Eng::Vec2>& results() const { return results_; }

private:
    // SetupArrays and ApplyResults in one walk over the units.
    void PullUnits();
    // SetupArrays, calling then(unit, its body in the world or null, its force) for each
    // live unit as its force is added to `results`.
    template <class Then>
    void PullEach(Eng::PhysicsSystem* system, Then&& then);
    void TurnModels();

    std::shared_ptr<IUnitFactory> unitFactory_;  // held, not read
    UnitListPtr playerUnits_;
    float targetRadius_ = 0.0f;
    std::vector<Eng::Vec2> results_;
    Eng::Quat turnedTo_{0.0f, 0.0f, 0.0f, 0.0f};  // no rotation yet: the first frame turns
    std::uint64_t turnedRevision_ = 0;
    std::uint64_t turnedAppended_ = 0;
};

}  // namespace Halvren::Mobrush::Characters
