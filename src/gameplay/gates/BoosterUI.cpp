// A booster slot's look.
#include "src/gameplay/gates/BoosterUI.h"

#include "src/gameplay/choices/UiOperationSetter.h"

namespace Halvren::Mobrush::Gates {

// Passes a slot's state on to its panels, label and pulse, skipping a part that is not set.
// Showing a choice takes two calls, EnableMaterialByOperation for the panel and SetValue for the
// label, as neither does the other's work.
void BoosterUI::EnableMaterialByOperation(Choices::Operation operation) {
    const bool isNegative = !Choices::IsPositive(operation);
    if (auto* n = negative.Get()) n->SetActive(isNegative);
    if (auto* p = positive.Get()) p->SetActive(!isNegative);
}

void BoosterUI::SetValue(Choices::Operation operation, std::int32_t amount) {
    if (auto* label = value.Get()) Choices::UiOperationSetter::SetValueAccordingToOperation(*label, operation, amount);
}

void BoosterUI::StopAnimation() {
    if (auto* pulse = scaleAnimation.Get()) pulse->SetPulsing(false);
}

void BoosterUI::ShowHit() {
    if (auto* pulse = scaleAnimation.Get()) pulse->FlashAndPop();
}

}  // namespace Halvren::Mobrush::Gates
