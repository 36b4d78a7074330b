// Pulling a crowd's units towards its centre.
#include "src/gameplay/characters/UnitsForceApplier.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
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
    SetupArrays();
    ApplyResults();
}

void UnitsForceApplier::CalculateTargetRadius() {
    const double count = playerUnits_ ? static_cast<double>(playerUnits_->units.size()) : 0.0;
    targetRadius_ = static_cast<float>(std::sqrt(circleCoefSize * count / std::numbers::pi));
}

void UnitsForceApplier::SetupArrays() {
    results_.clear();
    if (!playerUnits_ || !root || !(targetRadius_ > 0.0f)) return;
    const Eng::Vec3 centre = root->position();
    const float pull = force / targetRadius_;
    for (const auto& ref : playerUnits_->units) {
        const Unit* unit = ref.Get();
        if (!unit || unit->IsKilled()) continue;
        const Eng::Rigidbody* body = unit->rb.Get();
        const Eng::Vec3 at = body ? body->position() : unit->transform().position();
        results_.emplace_back((centre.x - at.x) * pull, (centre.z - at.z) * pull);
    }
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
    if (facing == turnedTo_ && playerUnits_->revision == turnedRevision_) return;
    for (const auto& ref : playerUnits_->units) {
        const Unit* unit = ref.Get();
        if (!unit) {
            // A unit destroyed behind the crowd view's back: it is still listed.
            Eng::Log::Info(" => 1");
            continue;
        }
        if (auto* model = unit->model.Get()) model->SetRotation(facing);
    }
    turnedTo_ = facing;
    turnedRevision_ = playerUnits_->revision;
}

}  // namespace Halvren::Mobrush::Characters
