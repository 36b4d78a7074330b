// A pair card.
#include "src/gameplay/panel/ChoicePairView.h"

namespace Halvren::Mobrush::Panel {

void ChoicePairView::Start() {
    const Eng::Ref<ChoicePairView> self(this);
    // One callback serves both buttons, since ChoiceMade asks each for its state instead of being
    // told which was used.
    auto made = [self] {
        if (auto* pair = self.Get()) pair->ChoiceMade();
    };
    if (auto* negative = NegativeChoice.Get()) negativeListener_ = negative->OnChoiceMade().Add(made);
    if (auto* positive = PositiveChoice.Get()) positiveListener_ = positive->OnChoiceMade().Add(made);
}

void ChoicePairView::OnDestroy() {
    // A button may already be gone, or Start may never have run and left the id at 0; both cases
    // are skipped.
    if (auto* negative = NegativeChoice.Get(); negative && negativeListener_) negative->OnChoiceMade().Remove(negativeListener_);
    if (auto* positive = PositiveChoice.Get(); positive && positiveListener_) positive->OnChoiceMade().Remove(positiveListener_);
    negativeListener_ = positiveListener_ = 0;
}

void ChoicePairView::Init(const Choices::ChoicePair& choicePair) {
    // The card keeps its own pair, which choicePair() points into; before the first Init that
    // accessor returns null.
    choicePair_ = choicePair;
    if (auto* positive = PositiveChoice.Get()) positive->Init(choicePair.PositiveChoice());
    if (auto* negative = NegativeChoice.Get()) negative->Init(choicePair.NegativeChoice());
}

// Runs after either button: the first use leaves the card waiting, the second raises the event.
// This relies on a button counting as used before it tells its listeners.
void ChoicePairView::ChoiceMade() {
    if (IsAllChoicesUsed()) onPairUsed_(*this);
}

bool ChoicePairView::IsAllChoicesUsed() const {
    const auto* positive = PositiveChoice.Get();
    const auto* negative = NegativeChoice.Get();
    // A card that lacks either button never counts as fully used.
    return positive && negative && positive->IsUsed() && negative->IsUsed();
}

}  // namespace Halvren::Mobrush::Panel
