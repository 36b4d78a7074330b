// A crowd's answers to its count and to the level's end.
#include "content/gameplay/CrowdFeel.h"

#include <algorithm>
#include <cstdlib>

#include "src/levels/LevelSignals.h"

namespace Mobrush::Content::Gameplay {

using namespace Halvren::Mobrush;

// Turns count changes and level signals into effects on one crowd. Inject must run before Start,
// which subscribes through both services without checking them; OnDestroy takes the subscriptions
// back. Count changes are filtered by character type, and fighting_, set at the finish and cleared
// at the next start, holds back the bursts but not the hiding of the label.
void CrowdFeel::Inject(Eng::Injector& injector) {
    counts_ = injector.Resolve<Characters::IUnitCountProvider>();
    bus_ = injector.Resolve<Eng::SignalBus>();
}

void CrowdFeel::Start() {
    listener_ = counts_->OnAmountChanged().Add(
        [self = Eng::Ref<CrowdFeel>(this)](const Characters::CharacterPtr& character, std::int32_t amount) {
            if (auto* feel = self.Get()) feel->OnAmountChanged(character, amount);
        });
    // These handlers capture a bare this, so they rely on OnDestroy to unsubscribe them before the
    // object goes.
    startedToken_ = bus_->Subscribe<Halvren::LevelBased::LevelStarted>([this] { fighting_ = false; });
    finishToken_ = bus_->Subscribe<Halvren::LevelBased::LevelFinish>([this] { fighting_ = true; });
    endingToken_ = bus_->Subscribe<Halvren::LevelBased::LevelEnding>([this] { OnLevelEnding(); });
}

void CrowdFeel::OnDestroy() {
    if (listener_ && counts_) counts_->OnAmountChanged().Remove(listener_);
    listener_ = 0;
    if (bus_) {
        for (Eng::SignalToken* token : {&startedToken_, &finishToken_, &endingToken_}) {
            if (*token) bus_->TryUnsubscribe(*token);
            *token = {};
        }
    }
}

float CrowdFeel::BurstStrength(std::int32_t amount, std::int32_t count) {
    if (amount == 0) return 0.0f;
    // The share of the crowd that came or went: a crowd doubled swells about as much as one
    // halved squeezes.
    const std::int32_t before = std::max(1, count - amount);
    // Going from 10 to 15 units gives a share of 0.5 and a strength of 0.285. Gaining 5 from
    // nothing divides by 1, not 0, and is capped at a share of 1, so 0.45.
    const float share = std::min(1.0f, static_cast<float>(std::abs(amount)) / static_cast<float>(before));
    const float strength = 0.12f + 0.33f * share;
    return amount > 0 ? strength : -strength;
}

bool CrowdFeel::IsMine(const Characters::CharacterPtr& character) const {
    const auto* view = characterView.Get();
    return view && view->character() && character && character->Type() == view->character()->Type();
}

void CrowdFeel::OnAmountChanged(const Characters::CharacterPtr& character, std::int32_t amount) {
    if (!IsMine(character)) return;
    const std::int32_t count = counts_->GetByType(character->Type());
    // A crowd wiped out leaves no label: its "0" would sit on the winner's count.
    if (auto* pulse = labelPop.Get()) pulse->gameObject().SetActive(count > 0);
    // Must stay below the label's switch, so that a crowd wiped out in the fight still loses its
    // label.
    if (amount == 0 || fighting_) return;
    if (auto* pulse = labelPop.Get()) pulse->FlashAndPop();
    if (auto* c = crowd.Get()) c->Burst(BurstStrength(amount, count));
    if (auto* p = puff.Get()) {
        p->settings().startColor = amount > 0 ? sparkColour : puffColour;
        // The colour is set first, for the particles emitted here. Losing one unit still shows 8
        // particles, and losing 100 shows 28.
        p->Emit(std::clamp(std::abs(amount), 8, 28));
    }
}

void CrowdFeel::OnLevelEnding() {
    const auto* view = characterView.Get();
    if (!view || !view->character()) return;
    // Reads the count as the level ends, so a crowd with no units left does not cheer.
    if (counts_->GetByType(view->character()->Type()) <= 0) return;
    if (auto* c = crowd.Get()) c->Cheer(cheerSeconds);
}

}  // namespace Mobrush::Content::Gameplay
