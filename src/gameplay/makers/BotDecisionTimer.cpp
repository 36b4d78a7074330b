// The bot's decisions.
#include "src/gameplay/makers/BotDecisionTimer.h"

#include "src/levels/LevelSignals.h"

namespace Halvren::Mobrush::Makers {

void BotDecisionTimer::Inject(Eng::Injector& injector) {
    bus_ = injector.Resolve<Eng::SignalBus>();
    generator_ = injector.Resolve<Choices::IChooseGenerator>();
    maker_ = injector.Resolve<IChoiceMaker>(CharacterType::Bot);
    // The handle is kept so that OnDestroy can give the binding up again when the component goes
    // away.
    binding_ = injector.container().BindComponent<BotDecisionTimer>(*this);
}

void BotDecisionTimer::Start() {
    startedToken_ = bus_->Subscribe<LevelBased::LevelStarted>([this] { OnLevelStarted(); });
    endingToken_ = bus_->Subscribe<LevelBased::LevelEnding>([this] { OnLevelEnding(); });
    SetTimer();
}

void BotDecisionTimer::OnDestroy() {
    // The bus is null if the component is destroyed without ever being injected.
    if (bus_) {
        if (startedToken_) bus_->TryUnsubscribe(startedToken_);
        if (endingToken_) bus_->TryUnsubscribe(endingToken_);
    }
    // With the tokens and the listener id cleared, a second call finds nothing left to remove.
    startedToken_ = endingToken_ = {};
    if (auto* t = timer.Get(); t && timeListener_) t->OnTimeReached().Remove(timeListener_);
    timeListener_ = 0;
    binding_.Reset();
}

void BotDecisionTimer::StartTimer() {
    if (auto* t = timer.Get()) t->StartTimer();
}

void BotDecisionTimer::StopTimer() {
    if (auto* t = timer.Get()) t->StopTimer();
}

void BotDecisionTimer::SetTimer() {
    auto* t = timer.Get();
    // A non-zero id means the listener is already added; adding it twice would make the bot place
    // two pairs per period.
    if (!t || timeListener_) return;
    // The listener holds a reference that it looks up on each call, so it does nothing once the
    // component is gone.
    timeListener_ = t->OnTimeReached().Add([self = Eng::Ref<BotDecisionTimer>(this)] {
        if (auto* decisions = self.Get()) decisions->OnTimeReached();
    });
}

void BotDecisionTimer::OnLevelStarted() { StartTimer(); }

void BotDecisionTimer::OnLevelEnding() { StopTimer(); }

void BotDecisionTimer::OnTimeReached() {
    // Both choices come from one generated pair. With the bot as chooser, the positive one is
    // aimed at the bot's lane and the negative one at the player's.
    const Choices::ChoicePair pair = generator_->Generate();
    maker_->MakeChoice(pair.PositiveChoice());
    maker_->MakeChoice(pair.NegativeChoice());
}

}  // namespace Halvren::Mobrush::Makers
