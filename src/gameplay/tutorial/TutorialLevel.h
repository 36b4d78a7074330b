// The tutorial level: the crowds slow down while the player is shown the first two taps.
#pragma once

#include <memory>
#include <optional>

#include "engine/async/FrameRoutine.h"
#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/Collider.h"
#include "src/core/physics/TriggerSource.h"
#include "src/gameplay/assembly/MobrushLevel.h"
#include "src/gameplay/makers/BotDecisionTimer.h"
#include "src/gameplay/tutorial/TutorialView.h"
#include "src/sounds/StoredPreferenceValue.h"

namespace Halvren::Mobrush::Tutorial {

// On the tutorial level's area. When it starts it reads the stored flag "TutorialWatched";
// once the tutorial was watched it does nothing at all and the level plays like any other.
// Otherwise, from LevelStarted: one frame later the first pair's buttons are switched off;
// after `beforeTutorialDelay` seconds of real time both crowds slow to `slowTimeScale` of
// their forward speed and the view points out the positive, then the negative button. When
// both are tapped (Resume) the bot's timer starts again with a newly drawn period, both
// crowds run at full speed and the flag is stored as true. A crowd reaching the stop line
// before that stops the bot's timer and both crowds, which stand until Resume.
// The flag is written only by Resume: leaving the level earlier shows the tutorial again.
// NOTE: a level that ends (LevelEnding) before the slow-down also ends the run up to it: the
// ending has stopped the crowds and closed the game window with the view, and a slow-down
// after it would set the stopped crowds running again.
// NOTE: Resume restarts the bot's timer, which has been counting since LevelStarted; the new
// start replaces the running count (one count runs at a time), so the bot never picks on two
// counts at once and LevelEnding's stop still finds the count that runs.
class TutorialLevel : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<Assembly::MobrushLevel> level;
    Eng::Ref<Vorn::Core::TriggerSource> triggerSource;
    // Within 0 to 1: the crowds' speed factor while the tutorial is shown.
    float slowTimeScale = 0.3f;
    // Within 0 to 3 seconds of real time, from the frame after LevelStarted to the slow-down.
    float beforeTutorialDelay = 1.0f;

    // The stored flag's key, shared with the choice panel's one-pair start.
    static constexpr const char* kTutorialWatchedKey = Panel::ChoicesPanelView::kTutorialWatchedKey;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    void OnLevelStarted();
    void OnLevelEnding();
    void SlowDown();
    void Resume();
    void Stop(Eng::Collider& collider);

    // The stored flag; writing it stores it at once.
    bool IsTutorialAlreadyWatched() const;
    void SetIsTutorialAlreadyWatched(bool value);
    bool isTutorialDone() const { return isTutorialDone_; }

private:
    static Eng::FrameRoutine RunLevelStart(Eng::Ref<TutorialLevel> self);
    // Each crowd of the area's level view, the bot's first.
    template <class Action>
    void ForEachCrowdBotFirst(Action action);

    Eng::Lazy<TutorialView> view_;
    Eng::Lazy<Makers::BotDecisionTimer> botTimer_;
    std::shared_ptr<Eng::SignalBus> bus_;
    // Read from the stored preferences on first use (which stores the default when missing).
    Vorn::Sound::StoredPreferenceValue<bool>& Flag() const;
    mutable std::optional<Vorn::Sound::StoredPreferenceValue<bool>> watched_;
    bool isTutorialDone_ = false;
    Eng::SignalToken startedToken_;
    Eng::SignalToken endingToken_;
    Eng::RoutineHandle levelStart_;
    Vorn::Core::TriggerSource::Slot::Id stopListener_ = 0;
};

}  // namespace Halvren::Mobrush::Tutorial
