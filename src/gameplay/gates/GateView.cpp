// A gate on the track.
#include "src/gameplay/gates/GateView.h"

namespace Halvren::Mobrush::Gates {

void GateView::Inject(Eng::Injector& injector) { gate_ = injector.Resolve<Gate>(); }

void GateView::Start() {
    // Both pairs are handed the same Gate, the one whose flags SetBooster changes, so injection
    // has to come before Start.
    if (auto* pair = playerBoosterPair.Get()) pair->SetGate(gate_);
    if (auto* pair = botBoosterPair.Get()) pair->SetGate(gate_);
}

void GateView::SetBooster(const Choices::Choice& choice) {
    // The slot is taken even when the pair reference below turns out empty.
    gate_->UpdateBoosterState(choice);
    auto& pair = choice.TargetCharacterType() == CharacterType::Bot ? botBoosterPair : playerBoosterPair;
    if (auto* p = pair.Get()) p->SetChoice(choice);
}

}  // namespace Halvren::Mobrush::Gates
