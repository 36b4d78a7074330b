// Passing a booster pair.
#include "src/gameplay/gates/BoosterPair.h"

#include "engine/core/GameObject.h"
#include "src/gameplay/characters/CharacterView.h"

namespace Halvren::Mobrush::Gates {

// Links a lane's trigger to the boosters its slots show: a choice writes an operation and a number
// into a slot, and a crowd that enters has both read back and applied. The pair keeps no copy, so
// what the slots hold at that moment counts. Injection has to come before a crowd enters, because
// the applier is used without a check.
void BoosterPair::Inject(Eng::Injector& injector) { applier_ = injector.Resolve<BoosterApplier>(); }

void BoosterPair::Start() {
    if (auto* trigger = triggerSource.Get())
        enterListener_ = trigger->OnEnter().Add([this](Eng::Collider& other) { OnEnter(other); });
}

void BoosterPair::OnDestroy() {
    if (auto* trigger = triggerSource.Get(); trigger && enterListener_) trigger->OnEnter().Remove(enterListener_);
    enterListener_ = 0;
}

void BoosterPair::OnEnter(Eng::Collider& other) {
    auto* view = other.gameObject().GetComponentInParent<Characters::CharacterView>();
    // A view without a character names no crowd to change, so it passes without using the pair up.
    if (!view || !view->character()) return;
    ApplyBoosterPair(*view);
}

void BoosterPair::SetChoice(const Choices::Choice& choice) {
    if (choice.IsPositive())
        SetPositive(choice);
    else
        SetNegative(choice);
}

void BoosterPair::SetPositive(const Choices::Choice& choice) {
    if (auto* slot = positiveBooster.Get()) slot->UpdateBoosterView(choice.Operation(), choice.Number());
}

void BoosterPair::SetNegative(const Choices::Choice& choice) {
    if (auto* slot = negativeBooster.Get()) slot->UpdateBoosterView(choice.Operation(), choice.Number());
}

void BoosterPair::ApplyBoosterPair(Characters::CharacterView& characterView) {
    const Characters::CharacterPtr character = characterView.character();
    const auto* positive = positiveBooster.Get();
    const auto* negative = negativeBooster.Get();
    // A slot or its look may be missing; the flash is shown even when nothing is applied below.
    for (const auto* slot : {positive, negative})
        if (auto* ui = slot ? slot->boosterUI.Get() : nullptr) ui->ShowHit();
    // With one slot missing neither is applied, yet the gate still closes and the trigger still
    // goes off.
    if (positive && negative) {
        applier_->ApplyBoosters(Booster(character, positive->Operation(), positive->Value()),
                                Booster(character, negative->Operation(), negative->Value()));
    }
    if (gate_) gate_->DisableBoosters();
    // With the trigger left on, another collider of the same crowd could apply the boosters a
    // second time.
    if (auto* trigger = triggerSource.Get()) trigger->gameObject().SetActive(false);
}

}  // namespace Halvren::Mobrush::Gates
