// The slider row of one numeric debug option.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/debug/RuntimeOption.h"

namespace Vorn::Debug {

// Fields are set by the view template. Main thread.
class RuntimeOptionView : public Eng::Component {
public:
    Eng::Ref<Eng::Text> nameText;
    Eng::Ref<Eng::Text> minText;
    Eng::Ref<Eng::Text> maxText;
    Eng::Ref<Eng::Text> valueText;
    Eng::Ref<Eng::Slider> slider;

    // Shows the option (its name, its bounds with two decimals), sets the slider's range and
    // value, and applies that value once; from then on every slider change updates the option
    // and shows the new value with two decimals.
    void Init(std::shared_ptr<RuntimeOption> option);
    // Sets the slider to the option's default (which applies it).
    void ResetToDefault();

    const std::shared_ptr<RuntimeOption>& option() const { return option_; }

    void OnDestroy() override;

    // "{0:F}" and "{0:F2}": two decimals.
    static std::string Format(float value);

private:
    void OnSliderChanged(float value);

    std::shared_ptr<RuntimeOption> option_;
    Eng::ListenerId listener_;
};

}  // namespace Vorn::Debug
