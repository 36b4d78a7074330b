// The look of one booster slot on the track: positive or negative panel, label and pulse.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/WorldText.h"
#include "src/gameplay/choices/Operation.h"
#include "engine/render/PanelPulse.h"

namespace Halvren::Mobrush::Gates {

class BoosterUI : public Eng::Component {
public:
    // Set in the template: the two alternative looks, the label and the pulse.
    Eng::Ref<Eng::GameObject> positive;
    Eng::Ref<Eng::GameObject> negative;
    Eng::Ref<Eng::WorldText> value;
    Eng::Ref<Eng::PanelPulse> scaleAnimation;

    // A negative operation shows `negative` and hides `positive`; any other the reverse.
    void EnableMaterialByOperation(Choices::Operation operation);
    // The label becomes the sign and the amount ("+5", "X2").
    void SetValue(Choices::Operation operation, std::int32_t amount);
    // The pulse stops (at the slot's own size).
    void StopAnimation();
    // A flash and a scale pop: something happened to the slot (a choice landed on it, a crowd
    // ran through it). Only the look changes.
    void ShowHit();
};

}  // namespace Halvren::Mobrush::Gates
