// A choice button.
#include "src/gameplay/panel/ChoiceView.h"

#include <stdexcept>

#include "src/gameplay/choices/UiOperationSetter.h"

namespace Halvren::Mobrush::Panel {

// Turns one choice into a button and carries a click through to the game. Init stores the choice,
// writes the label and hooks the click; MakeChoice then passes the choice to the player's maker,
// uses the button up and tells the listeners. Init must come before a call to MakeChoice, which
// hands over whatever choice is stored.
void ChoiceView::Inject(Eng::Injector& injector) {
    operationSettings_ = injector.TryResolve<Choices::OperationSettings>();
    maker_ = injector.Resolve<Makers::IChoiceMaker>(CharacterType::Player);
    choiceFactory_ = injector.TryResolve<Choices::RandomChoiceFactory>();
}

void ChoiceView::OnDestroy() {
    // The click handler captures a bare `this`, so it must be gone from the button before the view
    // is.
    if (auto* button = choiceButton.Get(); button && clickListener_) button->onClick().RemoveListener(clickListener_);
    clickListener_ = {};
}

void ChoiceView::Init(Choices::ChoicePtr choice) {
    // Thrown before a member changes, so a failed call leaves the earlier choice and listener in
    // place.
    if (!choice) throw std::invalid_argument("A choice button needs a choice");
    choice_ = std::move(choice);
    if (auto* text = choiceText.Get())
        text->SetText(GetSign(choice_->Operation()) + " " + std::to_string(choice_->Number()));
    if (auto* button = choiceButton.Get()) {
        // A button given a new choice keeps one click listener.
        if (clickListener_) button->onClick().RemoveListener(clickListener_);
        clickListener_ = button->onClick().AddListener([this] { MakeChoice(); });
    }
}

// The button is used up before the listeners run, so they already see IsUsed() as true.
void ChoiceView::MakeChoice() {
    maker_->MakeChoice(choice_);
    DisableChoiceButton();
    onChoiceMade_();
}

void ChoiceView::DisableChoiceButton() {
    if (auto* button = choiceButton.Get()) {
        button->SetInteractable(false);
        // The block is copied, changed and set back, which keeps the button's other colours.
        Eng::ColorBlock colors = button->colors();
        colors.disabledColor = disabledColor;
        button->SetColors(colors);
        button->onClick().RemoveAllListeners();
    }
    // The id went with RemoveAllListeners; clearing it keeps Init and OnDestroy from removing it a
    // second time.
    clickListener_ = {};
    isUsed_ = true;
}

void ChoiceView::Disable() {
    if (auto* button = choiceButton.Get()) button->SetEnabled(false);
}

void ChoiceView::Enable() {
    if (auto* button = choiceButton.Get()) button->SetEnabled(true);
}

const std::string& ChoiceView::GetSign(Choices::Operation operation) {
    return Choices::UiOperationSetter::GetSign(operation);
}

}  // namespace Halvren::Mobrush::Panel
