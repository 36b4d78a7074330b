// A pair card: the positive and the negative button of one choice pair.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/input/ListenerList.h"
#include "src/gameplay/choices/Choice.h"
#include "src/gameplay/panel/ChoicePairAnimator.h"
#include "src/gameplay/panel/ChoiceView.h"

namespace Halvren::Mobrush::Panel {

class ChoicePairView;
using PairUsedEvent = Eng::Input::ListenerList<ChoicePairView&>;

// From its start it hears both buttons; once both are used, OnPairUsed runs with the card. A
// half-used card stays as long as the player likes.
class ChoicePairView : public Eng::Component {
public:
    // Set in the template.
    Eng::Ref<ChoiceView> PositiveChoice;
    Eng::Ref<ChoiceView> NegativeChoice;
    Eng::Ref<ChoicePairAnimator> choicePairAnimator;

    void Start() override;
    void OnDestroy() override;

    void Init(const Choices::ChoicePair& choicePair);
    void ChoiceMade();
    bool IsAllChoicesUsed() const;

    PairUsedEvent& OnPairUsed() { return onPairUsed_; }
    const Choices::ChoicePair* choicePair() const { return choicePair_ ? &*choicePair_ : nullptr; }

private:
    PairUsedEvent onPairUsed_;
    std::optional<Choices::ChoicePair> choicePair_;
    ChoiceMadeEvent::Id negativeListener_ = 0;
    ChoiceMadeEvent::Id positiveListener_ = 0;
};

}  // namespace Halvren::Mobrush::Panel
