// The tutorial level.
#include "src/gameplay/tutorial/TutorialLevel.h"

#include "src/gameplay/characters/CharacterMovement.h"
#include "src/levels/LevelSignals.h"

namespace Halvren::Mobrush::Tutorial {

// Runs the first-time tutorial on a level, from the level's start to the player's last tutorial
// tap. The two level signals start and cancel a routine that blocks the buttons, waits, slows the
// crowds and hands over to the view; the view then calls back Resume, which frees the crowds and
// stores the flag. The trigger can call Stop at any time before that, and isTutorialDone_ makes it
// do nothing afterwards. The view is resolved lazily, as it binds itself only when it is injected.
void TutorialLevel::Inject(Eng::Injector& injector) {
    view_ = injector.ResolveLazy<TutorialView>();
    bus_ = injector.Resolve<Eng::SignalBus>();
    botTimer_ = injector.ResolveLazy<Makers::BotDecisionTimer>();
}

void TutorialLevel::Start() {
    // Without subscriptions the tokens stay empty, and OnDestroy has nothing to give back.
    if (IsTutorialAlreadyWatched()) return;
    startedToken_ = bus_->Subscribe<LevelBased::LevelStarted>([this] { OnLevelStarted(); });
    endingToken_ = bus_->Subscribe<LevelBased::LevelEnding>([this] { OnLevelEnding(); });
    if (auto* trigger = triggerSource.Get())
        stopListener_ = trigger->OnEnter().Add([self = Eng::Ref<TutorialLevel>(this)](Eng::Collider& other) {
            if (auto* tutorial = self.Get()) tutorial->Stop(other);
        });
}

void TutorialLevel::OnDestroy() {
    if (bus_) {
        if (startedToken_) bus_->TryUnsubscribe(startedToken_);
        if (endingToken_) bus_->TryUnsubscribe(endingToken_);
    }
    startedToken_ = endingToken_ = {};
    if (auto* trigger = triggerSource.Get(); trigger && stopListener_) trigger->OnEnter().Remove(stopListener_);
    stopListener_ = 0;
}

void TutorialLevel::OnLevelStarted() {
    // Stops a run left from an earlier LevelStarted, so two never go on side by side.
    OnLevelEnding();
    levelStart_ = Eng::StartRoutine(*this, RunLevelStart(Eng::Ref<TutorialLevel>(this)));
}

void TutorialLevel::OnLevelEnding() {
    if (levelStart_) Eng::StopRoutine(levelStart_);
    levelStart_ = {};
}

// The reference is taken by value, so the coroutine holds its own copy across the waits.
Eng::FrameRoutine TutorialLevel::RunLevelStart(Eng::Ref<TutorialLevel> self) {
    // Hosted by the tutorial: never resumed once its area is gone. The frame lets the game
    // window that opens on the same signal lay out its panel's first pair.
    co_await Eng::Wait::NextFrame{};
    // Both buttons stay off during the delay, so the player cannot use the pair up before the view
    // listens to it.
    self->view_->DisableButtons();
    co_await Eng::Wait::RealSeconds(self->beforeTutorialDelay);
    self->SlowDown();
    self->view_->StartTutorial([self] {
        if (auto* tutorial = self.Get()) tutorial->Resume();
    });
}

template <class Action>
void TutorialLevel::ForEachCrowdBotFirst(Action action) {
    auto* view = level.Get();
    if (!view) return;
    // A crowd that is missing, or has no movement, is skipped and the other one is still handled.
    for (const Eng::Ref<Characters::CharacterView>* crowd : {&view->Bot(), &view->Player()})
        if (auto* character = crowd->Get())
            if (auto* movement = character->characterMovement.Get()) action(*movement);
}

void TutorialLevel::SlowDown() {
    ForEachCrowdBotFirst([this](Characters::CharacterMovement& movement) { movement.SlowDownMove(slowTimeScale); });
}

void TutorialLevel::Resume() {
    if (auto timer = botTimer_.Get()) timer->StartTimer();
    ForEachCrowdBotFirst([](Characters::CharacterMovement& movement) { movement.ResumeMove(); });
    // From here on a crowd that crosses the stop line runs through, because Stop returns at once.
    isTutorialDone_ = true;
    SetIsTutorialAlreadyWatched(true);
}

// Which collider entered makes no difference: one crowd at the line halts both.
void TutorialLevel::Stop(Eng::Collider&) {
    if (isTutorialDone_) return;
    if (auto timer = botTimer_.Get()) timer->StopTimer();
    ForEachCrowdBotFirst([](Characters::CharacterMovement& movement) { movement.Stop(); });
}

// Built on the first call and then kept; `watched_` is mutable so that the const getter can build
// it too.
Vorn::Sound::StoredPreferenceValue<bool>& TutorialLevel::Flag() const {
    if (!watched_) watched_.emplace(kTutorialWatchedKey, false);
    return *watched_;
}

bool TutorialLevel::IsTutorialAlreadyWatched() const { return Flag().Value(); }

void TutorialLevel::SetIsTutorialAlreadyWatched(bool value) { Flag().SetValue(value); }

}  // namespace Halvren::Mobrush::Tutorial
