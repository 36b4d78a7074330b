// The run animation of a unit.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Animator.h"

namespace Halvren::Mobrush::Characters {

// The run is the bool parameter "isRunning" of the model's animator and a hop of the model's
// renderer. NOTE: the animator only carries the parameter; the unit template keeps it
// disabled, so a crowd of thousands costs no animator update per frame, and the hop is drawn
// by the renderer (it costs nothing between frames). Nothing sets the run back.
class UnitAnimator : public Eng::Component {
public:
    static const int kIsRunning;

    // Set in the template.
    Eng::Ref<Eng::Animator> animator;
    Eng::Ref<Eng::MeshRenderer> runner;
    // Low hops, about three and a half a second; each unit starts at its own point of the hop.
    float hopHeight = 0.08f;
    float hopPeriod = 0.28f;

    void StartRunAnimation();
    bool IsRunning() const;
};

}  // namespace Halvren::Mobrush::Characters
