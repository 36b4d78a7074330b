// The run animation of a unit.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/UnitRenderer.h"
#include "engine/ui/Animator.h"

namespace Halvren::Mobrush::Characters {

// The run is the bool parameter "isRunning" of the model's animator and the gait of the model's
// renderer. NOTE: the animator only carries the parameter; the unit template keeps it
// disabled, so a crowd of thousands costs no animator update per frame. The renderer's gait
// follows the unit's own motion; starting the run only sets each unit at its own point of the
// stride, since a crowd moves as one and would otherwise step in time. Nothing sets the run
// back.
class UnitAnimator : public Eng::Component {
public:
    static const int kIsRunning;

    // Set in the template.
    Eng::Ref<Eng::Animator> animator;
    Eng::Ref<Eng::UnitRenderer> runner;

    void StartRunAnimation();
    bool IsRunning() const;
};

}  // namespace Halvren::Mobrush::Characters
