// The knob of a debug switch: it slides to the side its animator's state names.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"

namespace Mobrush::Content {

// On the knob, a child of the switch's track. The animator (on the track) is in "On" or
// "Off"; the knob moves to the right or left end of the track over `slideSeconds` of real
// time, so that it moves even while the game's time scale is 0.
class SwitchKnob : public Eng::Component {
public:
    Eng::Ref<Eng::Animator> animator;
    float slideSeconds = 0.12f;

    void Update() override;
};

}  // namespace Mobrush::Content
