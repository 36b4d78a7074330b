// The switch row of one on/off debug option.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/debug/ToggleOption.h"

namespace Vorn::Debug {

// Fields are set by the view template; the animator has the states "On" and "Off" and the
// trigger "Toggle" that moves between them. Main thread.
class ToggleOptionView : public Eng::Component {
public:
    static constexpr const char* OnState = "On";
    static constexpr const char* OffState = "Off";
    static constexpr const char* ToggleTrigger = "Toggle";

    Eng::Ref<Eng::Text> nameText;
    Eng::Ref<Eng::Toggle> toggle;
    Eng::Ref<Eng::Animator> animator;

    // Shows the option's name and value (the animation put straight into "On" or "Off"), then
    // every change of the switch updates the option and starts the "Toggle" animation.
    void Init(std::shared_ptr<ToggleOption> option);
    // Sets the switch to the option's default (which applies it when that changes the switch).
    void ResetToDefault();

    const std::shared_ptr<ToggleOption>& option() const { return option_; }

    void OnDestroy() override;

private:
    void OnToggleChanged(bool value);

    std::shared_ptr<ToggleOption> option_;
    Eng::ListenerId listener_;
};

}  // namespace Vorn::Debug
