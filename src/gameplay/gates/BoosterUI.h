// The look of one booster slot on the track: positive or negative panel, label and pulse.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/WorldText.h"
#include "src/gameplay/choices/Operation.h"
#include "src/sounds/Bump.h"

namespace Halvren::Mobrush::Gates {

class BoosterUI : public Eng::Component {
public:
    // Set in the template: the two alternative looks, the label and the pulse.
    Eng::Ref<Eng::GameObject> positive;
    Eng::Ref<Eng::GameObject> negative;
    Eng::Ref<Eng::WorldText> value;
    Eng::Ref<Vorn::Sound::Bump> scaleAnimation;

    // A negative operation shows `negative` and hides `positive`; any other the reverse.
    void EnableMaterialByOperation(Choices::Operation operation);
    // The label becomes the sign and the amount ("+5", "X2").
    void SetValue(Choices::Operation operation, std::int32_t amount);
    // The pulse stops (at the slot's own size).
    void StopAnimation();
};

}  // namespace Halvren::Mobrush::Gates
