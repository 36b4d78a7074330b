// The bot's picks: a pair from the choice generator every period of its timer.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/gameplay/choices/IChooseGenerator.h"
#include "src/gameplay/makers/IChoiceMaker.h"
#include "src/gameplay/makers/Timer.h"

namespace Halvren::Mobrush::Makers {

// In the game scene; it makes itself available to others (the tutorial) when it is injected.
// When it starts it runs its timer from every LevelStarted to the next LevelEnding; at each
// period the bot places the generated positive choice, then the negative one.
class BotDecisionTimer : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<Timer> timer;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    void StartTimer();
    void StopTimer();
    // Adds OnTimeReached to the timer's listeners.
    void SetTimer();
    void OnLevelStarted();
    void OnLevelEnding();
    void OnTimeReached();

private:
    std::shared_ptr<Eng::SignalBus> bus_;
    std::shared_ptr<Choices::IChooseGenerator> generator_;
    std::shared_ptr<IChoiceMaker> maker_;
    Eng::BindingHandle binding_;
    Eng::SignalToken startedToken_;
    Eng::SignalToken endingToken_;
    TimeReachedEvent::Id timeListener_ = 0;
};

}  // namespace Halvren::Mobrush::Makers
