// A number label that counts up or down to its value.
#pragma once

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace Vorn::Ui {

// Add(delta): the target `amount` moves by delta; a count still running is completed at once,
// then the shown `curValue` counts to the new amount over `speed` seconds (out-cubic), shown
// truncated at each step; at the end the amount is shown and AnimationComplete runs. The
// label is the object's Text unless another is set.
class AnimatedValue : public Eng::Component {
public:
    int amount = 0;
    int curValue = 0;
    Eng::Ref<Eng::Text> label;

    float speed() const { return speed_; }
    void SetSpeed(float seconds) { speed_ = std::clamp(seconds, 0.1f, 5.0f); }
    float TimeToAnimate() const { return speed_; }

    int Value() const { return amount; }
    void SetValue(int value) { Add(value - amount); }
    void Add(int delta);

    Eng::UiEvent<>& AnimationComplete() { return complete_; }

    void Awake() override;

private:
    void ShowNumber(int number);

    float speed_ = 1.0f;
    Eng::Tween tween_;
    Eng::UiEvent<> complete_;
};

}  // namespace Vorn::Ui
