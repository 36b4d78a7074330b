// One choice button of the panel.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/input/ListenerList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "src/gameplay/choices/Choice.h"
#include "src/gameplay/choices/OperationSettings.h"
#include "src/gameplay/choices/RandomChoiceFactory.h"
#include "src/gameplay/makers/IChoiceMaker.h"

namespace Halvren::Mobrush::Panel {

using ChoiceMadeEvent = Eng::Input::ListenerList<>;

// Shows its choice as the sign and the number separated by a space ("+ 5", "X 2"). A click
// places the choice through the player's choice maker, then uses the button up (it can never
// be clicked again), then tells the OnChoiceMade listeners.
class ChoiceView : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<Eng::Text> choiceText;
    Eng::Ref<Eng::Button> choiceButton;
    Eng::Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};

    void Inject(Eng::Injector& injector) override;
    void OnDestroy() override;

    void Init(Choices::ChoicePtr choice);
    void MakeChoice();
    // Not interactable any more, shown in `disabledColor`, used, and without click listeners.
    void DisableChoiceButton();
    // Switch the button component off and on; whether it is used stays as it is.
    void Disable();
    void Enable();
    static const std::string& GetSign(Choices::Operation operation);

    bool IsUsed() const { return isUsed_; }
    const Choices::ChoicePtr& choice() const { return choice_; }
    ChoiceMadeEvent& OnChoiceMade() { return onChoiceMade_; }

private:
    std::shared_ptr<Choices::OperationSettings> operationSettings_;  // held, not read
    std::shared_ptr<Makers::IChoiceMaker> maker_;
    std::shared_ptr<Choices::RandomChoiceFactory> choiceFactory_;  // held, not read
    ChoiceMadeEvent onChoiceMade_;
    bool isUsed_ = false;
    Choices::ChoicePtr choice_;
    Eng::ListenerId clickListener_;
};

}  // namespace Halvren::Mobrush::Panel
