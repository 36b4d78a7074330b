// Pulling a crowd's units towards its centre.
#include "src/gameplay/characters/UnitsForceApplier.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "src/gameplay/characters/CharacterView.h"
#include "src/gameplay/characters/IUnitFactory.h"
#include "src/gameplay/characters/Unit.h"

namespace Halvren::Mobrush::Characters {

void UnitsForceApplier::Inject(Eng::Injector& injector) { unitFactory_ = injector.TryResolve<IUnitFactory>(); }

void UnitsForceApplier::Start() {
    if (!playerUnits_)
        if (auto* view = characterView.Get()) playerUnits_ = view->unitList();
}

void UnitsForceApplier::FixedUpdate() {
    if (!playerUnits_ || !root) return;
    CalculateTargetRadius();
    PullUnits();
}

template <class Then>
void UnitsForceApplier::PullEach(Eng::PhysicsSystem* system, Then&& then) {
    results_.clear();
    if (!playerUnits_ || !root || !(targetRadius_ > 0.0f)) return;
    const Eng::Vec3 centre = root->position();
    const float pull = force / targetRadius_;
    for (const auto& ref : playerUnits_->units) {
        Unit* unit = ref.Get();
        if (!unit || unit->IsKilled()) continue;
        Eng::Rigidbody* body = unit->rb.Get();
        // The body's place read from the world found once, not through the body (which looks
        // the world up each time): the same x and z.
        const Eng::Physics::BodyId id = body && system ? body->bodyId() : Eng::Physics::BodyId{};
        Eng::Vec2 at;
        if (!id.IsNull()) {
            const Eng::Physics::PlaneVec p = system->world().GetPosition(id);
            at = {p.x, p.y};
        } else {
            const Eng::Vec3 p = body ? body->position() : unit->transform().position();
            at = {p.x, p.z};
        }
        then(*unit, id, results_.emplace_back((centre.x - at.x) * pull, (centre.z - at.y) * pull));
    }
}

void UnitsForceApplier::PullUnits() {
    // SetupArrays then ApplyResults in one walk: nothing runs between the two here, and a force
    // moves no body until the world steps, so each unit's pull is the same as theirs.
    Eng::PhysicsSystem* system = Eng::PhysicsSystem::Find();
    PullEach(system, [system](Unit& unit, Eng::Physics::BodyId id, const Eng::Vec2& f) {
        if (!id.IsNull()) {
            system->world().AddForce(id, {f.x, f.y}, Eng::Physics::ForceMode::Force);
        } else {
            unit.ApplyForce(f.x, f.y);
        }
    });
}

void UnitsForceApplier::CalculateTargetRadius() {
    const double count = playerUnits_ ? static_cast<double>(playerUnits_->units.size()) : 0.0;
    targetRadius_ = static_cast<float>(std::sqrt(circleCoefSize * count / std::numbers::pi));
}

void UnitsForceApplier::SetupArrays() {
    PullEach(Eng::PhysicsSystem::Find(), [](Unit&, Eng::Physics::BodyId, const Eng::Vec2&) {});
}

void UnitsForceApplier::ApplyResults() {
    if (!playerUnits_) return;
    std::size_t next = 0;
    for (const auto& ref : playerUnits_->units) {
        if (next == results_.size()) break;
        Unit* unit = ref.Get();
        if (!unit || unit->IsKilled()) continue;
        unit->ApplyForce(results_[next].x, results_[next].y);
        ++next;
    }
}

void UnitsForceApplier::Update() { TurnModels(); }

void UnitsForceApplier::TurnModels() {
    if (!playerUnits_ || !root) return;
    const Eng::Quat facing = root->rotation();
    const UnitList& list = *playerUnits_;
    if (facing == turnedTo_ && list.revision == turnedRevision_) return;
    // With the same facing only the units appended since the last turn need it: a removal
    // keeps the order and turns no model. The count appended may overstate what is still
    // listed (some of them were removed again); turning a model twice sets the same rotation.
    std::size_t first = 0;
    if (facing == turnedTo_ && list.appended - turnedAppended_ < list.units.size())
        first = list.units.size() - static_cast<std::size_t>(list.appended - turnedAppended_);
    for (std::size_t i = first; i < list.units.size(); ++i) {
        const Unit* unit = list.units[i].Get();
        if (!unit) {
            // A unit destroyed behind the crowd view's back: it is still listed.
            Eng::Log::Info(" => 1");
            continue;
        }
        if (auto* model = unit->model.Get()) model->SetRotation(facing);
    }
    turnedTo_ = facing;
    turnedRevision_ = list.revision;
    turnedAppended_ = list.appended;
}

}  // namespace Halvren::Mobrush::Characters
