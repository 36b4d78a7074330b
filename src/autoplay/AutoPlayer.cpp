// The scripted player.
#include "src/autoplay/AutoPlayer.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/di/ProjectContext.h"
#include "engine/input/InputHooks.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "src/gameplay/assembly/GateProvider.h"
#include "src/gameplay/characters/IUnitCountProvider.h"
#include "src/gameplay/choices/OperationSettings.h"
#include "src/gameplay/panel/ChoicesPanelView.h"
#include "src/levels/GameWindow.h"
#include "src/levels/HomeWindow.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelCompletedWindow.h"
#include "src/levels/LevelFailedWindow.h"
#include "src/levels/LevelSignals.h"
#include "src/levels/LevelState.h"
#include "src/ui/UiBuilder.h"

namespace Halvren::Mobrush::Autoplay {

namespace {

// Far from the ids of real fingers and of the command line's taps.
constexpr int kTouchId = 900;
// A window is tapped once it has been on screen this long (its fade and pop are over).
constexpr int kWindowSettleFrames = 40;
// Cooldown after a window tap. With a tap in frame 0, frame 1 lifts the finger, frames 2 to 41
// count down and frame 42 looks for the next target.
constexpr int kWindowTapGapFrames = 40;
// How long the strategy waits before looking again when it chose to hold.
constexpr int kHoldFrames = 6;
// The bot's decisions the expert imagines each time it looks.
constexpr int kBotSamples = 64;
// After the last level's answer: frames for its flow to schedule the save.
constexpr int kStopFrames = 10;

// Callers must know that the project context is built: Step returns early until it is, and the
// destructor checks before it asks.
Eng::Container& Container() { return Eng::ProjectContext::Get(); }

// The middle of the object's rectangle with the depth dropped, used directly as the touch
// position. Null when the object has no RectTransform.
std::optional<Eng::Vec2> CentreOf(const Eng::GameObject& object) {
    const Eng::RectTransform* rect = Eng::GetRectTransform(object);
    if (!rect) return std::nullopt;
    const Eng::Vec3 centre = rect->WorldPointAt({0.5f, 0.5f});
    return Eng::Vec2{centre.x, centre.y};
}

// Accepts null, so callers can pass the result of a component lookup or an unset reference
// unchecked.
bool Usable(const Eng::Button* button) {
    return button && button->isActiveAndEnabled() && button->gameObject().activeInHierarchy() && button->IsInteractable();
}

// The set flag comes from the gate's state and the content from the view. Without a view the flag
// is still kept and the content stays at its default.
SlotView Slot(const Gates::BoosterView* view, bool set) {
    SlotView slot;
    slot.set = set;
    if (view) slot.content = {view->Operation(), view->Value()};
    return slot;
}

// A lane without a booster pair counts as passed, with both slots left at their defaults.
LaneView Lane(const Gates::BoosterPair* pair, const Gates::BoosterState& state) {
    LaneView lane;
    if (!pair) {
        lane.passed = true;
        return lane;
    }
    lane.positive = Slot(pair->positiveBooster.Get(), state.IsPositiveSet);
    lane.negative = Slot(pair->negativeBooster.Get(), state.IsNegativeSet);
    const auto* trigger = pair->triggerSource.Get();
    // A trigger that is missing or switched off by its own flag marks the lane as passed; the
    // state of its parents plays no part.
    lane.passed = !trigger || !trigger->gameObject().activeSelf();
    return lane;
}

}  // namespace

AutoPlayer::AutoPlayer(Eng::Engine& engine, AutoPlayOptions options)
    : engine_(engine),
      options_(std::move(options)),
      // Its own streams: the bot's imagined picks must not move the random strategy's taps.
      botRandom_(options_.seed ^ 0x9E3779B9u) {
    // The picker and the hook below both capture this, so the player must stay at its address for
    // as long as they exist.
    picker_ = MakePicker(options_.strategy, options_.seed, [this] { return SampleBot(); });
    report_.strategy = std::string(StrategyName(options_.strategy));
    report_.seed = options_.seed;
    // Ordered one below the input update, so that a touch fed by Step is there for the input
    // system to read in the same frame.
    hook_ = engine_.AddHook(Eng::EnginePhase::EarlyUpdate, Eng::Input::kInputUpdateOrder - 1, [this] { Step(); });
}

AutoPlayer::~AutoPlayer() {
    // Only the address is compared, so an engine that is no longer the current one is not called
    // through the reference.
    if (Eng::Engine::TryCurrent() == &engine_) engine_.RemoveHook(hook_);
    subscriptions_.clear();
    // The gate provider is looked up again rather than held, because the context may already be
    // gone when the player is destroyed; then there is no listener left to remove.
    if (boosterListener_ && Eng::ProjectContext::IsBuilt())
        if (auto gates = Container().TryResolve<Assembly::GateProvider>()) gates->OnBoosterSet().Remove(boosterListener_);
}

// Runs once, from the first Step that finds the project context built, since the bus and the gates
// come from its container and may not exist when the player is constructed.
void AutoPlayer::Attach() {
    attached_ = true;
    auto bus = Container().Resolve<Eng::SignalBus>();
    using namespace LevelBased;
    subscriptions_.push_back(bus->SubscribeScoped<LevelStarted>([this] { OnLevelStarted(); }));
    subscriptions_.push_back(bus->SubscribeScoped<LevelCompleting>([this] { OnLevelEnded(true); }));
    subscriptions_.push_back(bus->SubscribeScoped<LevelFailing>([this] { OnLevelEnded(false); }));
    subscriptions_.push_back(bus->SubscribeScoped<LevelCompleted>([this] { OnLevelAnswered(); }));
    subscriptions_.push_back(bus->SubscribeScoped<LevelFailed>([this] { OnLevelAnswered(); }));
    if (auto gates = Container().TryResolve<Assembly::GateProvider>()) {
        boosterListener_ = gates->OnBoosterSet().Add([this](const Choices::Choice& choice, const Gates::GateView& view) {
            // Boosters set before the first level start or after a level's end belong to no run
            // and are not counted.
            if (!current_ || ended_) return;
            // A set of ids, so a gate whose slots are filled several times counts as one filled
            // gate.
            if (view.gate()) gatesFilled_.insert(view.gate()->Id());
            const CharacterType target = choice.TargetCharacterType();
            // A positive choice targets the side that made it and a negative one targets the
            // opponent. A negative choice aimed at Bot was therefore made by Player and raises
            // playerSlotsFilled.
            const CharacterType chooser = choice.IsPositive() ? target : Opposite(target);
            ++(chooser == CharacterType::Player ? current_->playerSlotsFilled : current_->botSlotsFilled);
        });
    }
}

// One frame of the player. The checks run in a fixed order: lift the finger, attach, stop, wait,
// and only then look for something to tap. At most one touch event is fed per frame.
void AutoPlayer::Step() {
    auto& touch = Eng::Input::Devices().touchscreen();
    // Comes before every other check, so a finger put down in one frame is lifted in the next, at
    // the same point, whatever else has changed. The frame does not count towards the cooldown or
    // the stop countdown.
    if (fingerDown_) {
        touch.FeedTouchEnded(kTouchId, fingerAt_);
        fingerDown_ = false;
        return;
    }
    if (!attached_) {
        if (!Eng::ProjectContext::IsBuilt()) return;
        Attach();
    }
    if (finished_) return;
    // Nothing is tapped during the countdown. Starting from 10, the tenth pass reaches zero,
    // writes the final report and quits; finished_ keeps later frames from doing it again.
    if (stopIn_) {
        if (--*stopIn_ > 0) return;
        finished_ = true;
        WriteReport("levels");
        engine_.Quit();
        return;
    }
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    std::optional<Target> target;
    try {
        target = FindTarget();
    } catch (const std::exception& error) {
        // A screen the player cannot read this frame (a level half built) is looked at again.
        Eng::Log::Exception(error);
        cooldown_ = kHoldFrames;
        return;
    }
    // No cooldown is set here, so the search runs again next frame unless ChoiceTarget asked for a
    // hold.
    if (!target) return;
    touch.FeedTouchBegan(kTouchId, target->point);
    fingerDown_ = true;
    fingerAt_ = target->point;
    cooldown_ = target->gapFrames;
    // Counts the taps fed to the screen, whether or not the game accepts the choice.
    if (target->isChoice && current_ && !ended_) ++current_->choicesTapped;
}

// Searches the open windows by kind in order of urgency: the end of a level, then home, then the
// running game. The first match returns at once, even with null, so an end window that is still
// settling blocks taps on the windows behind it.
std::optional<AutoPlayer::Target> AutoPlayer::FindTarget() {
    auto windows = Container().Resolve<Vorn::Ui::UiBuilder>()->CurrentWindows();
    // The answer to an ended level first: a game window may still be fading out behind it.
    for (const auto& ref : windows) {
        if (auto* done = dynamic_cast<LevelBased::LevelCompletedWindow*>(ref.Get()))
            return WindowButton(&done->gameObject(), done->nextButton ? &done->nextButton->gameObject() : nullptr);
        if (auto* failed = dynamic_cast<LevelBased::LevelFailedWindow*>(ref.Get()))
            return WindowButton(&failed->gameObject(), failed->restartButton ? &failed->restartButton->gameObject() : nullptr);
    }
    for (const auto& ref : windows) {
        if (auto* home = dynamic_cast<LevelBased::HomeWindow*>(ref.Get()))
            return WindowButton(&home->gameObject(), home->startControl ? &home->startControl->gameObject() : nullptr);
    }
    for (const auto& ref : windows) {
        if (auto* game = dynamic_cast<LevelBased::GameWindow*>(ref.Get()); game && !game->IsClosing())
            return ChoiceTarget(game->gameObject());
    }
    return std::nullopt;
}

// A button is tapped only when its window is not closing and has settled, and the button is usable
// and uncovered. Null means try again in a later frame.
std::optional<AutoPlayer::Target> AutoPlayer::WindowButton(const Eng::GameObject* window, const Eng::GameObject* button) {
    if (!window || !button) return std::nullopt;
    const auto* asWindow = window->GetComponent<Vorn::Ui::Window>();
    if (asWindow && asWindow->IsClosing()) return std::nullopt;
    const std::int64_t now = Eng::Time::frameCount();
    // try_emplace keeps the frame in which this window instance was first seen. A window first
    // seen in frame 100 can be tapped from frame 140 on.
    const auto [seen, inserted] = windowSeen_.try_emplace(window->instanceId(), now);
    if (now - seen->second < kWindowSettleFrames) return std::nullopt;
    if (!Usable(button->GetComponent<Eng::Button>())) return std::nullopt;
    const auto centre = CentreOf(*button);
    if (!centre || !IsTopmostAt(*button, *centre)) return std::nullopt;
    return Target{*centre, kWindowTapGapFrames, false};
}

// Offers the usable choice buttons to the picker and turns its answer into a tap. Outside the
// Started state nothing is offered, so no choice is tapped before or after play.
std::optional<AutoPlayer::Target> AutoPlayer::ChoiceTarget(const Eng::GameObject& gameWindow) {
    auto& container = Container();
    if (container.Resolve<LevelBased::ILevelStateProvider>()->CurrentState() != LevelBased::LevelState::Started)
        return std::nullopt;
    const auto* panel = gameWindow.GetComponentInChildren<Panel::ChoicesPanelView>();
    if (!panel) return std::nullopt;

    // The buttons a finger can use now: on screen, unused, standing still and not covered.
    std::vector<PlainChoice> options;
    // Runs parallel to options: both are appended together, so the index the picker returns finds
    // the matching point.
    std::vector<Eng::Vec2> points;
    std::map<std::uint64_t, Eng::Vec2> centres;
    for (const auto& pairRef : panel->ChoicePairViews) {
        const Panel::ChoicePairView* pair = pairRef.Get();
        if (!pair) continue;
        for (const auto& viewRef : {pair->PositiveChoice, pair->NegativeChoice}) {
            const Panel::ChoiceView* view = viewRef.Get();
            if (!view || view->IsUsed() || !view->choice() || !Usable(view->choiceButton.Get())) continue;
            const Eng::GameObject& button = view->choiceButton->gameObject();
            const auto centre = CentreOf(button);
            if (!centre) continue;
            // Recorded before the stillness and cover tests, so a button that is moving or hidden
            // now can be compared at the next look.
            centres[button.instanceId()] = *centre;
            const auto last = lastCentre_.find(button.instanceId());
            // Still means moved by less than 0.5 on each axis since the previous look: from 300.0
            // to 300.3 passes, to 301.0 does not. A button seen for the first time has nothing to
            // compare with and waits for another look.
            const bool still = last != lastCentre_.end() && std::abs(last->second.x - centre->x) < 0.5f &&
                               std::abs(last->second.y - centre->y) < 0.5f;
            if (!still || !IsTopmostAt(button, *centre)) continue;
            options.push_back({view->choice()->Operation(), view->choice()->Number()});
            points.push_back(*centre);
        }
    }
    // Replaces the whole map, so a button that was skipped this time is forgotten and must be seen
    // twice again before it can be tapped.
    lastCentre_ = std::move(centres);
    if (options.empty()) return std::nullopt;

    const auto pick = picker_->Pick(ReadTrack(), options);
    // The strategy may decline every option. The cooldown then spaces out its next look, because
    // picking can mean imagining many bot decisions.
    if (!pick) {
        cooldown_ = kHoldFrames;
        return std::nullopt;
    }
    return Target{points[*pick], picker_->GapFrames(), true};
}

// Copies the unit counts and gate states into plain values, in the provider's gate order, so a
// strategy works without touching live objects. Views that are gone or have no gate are left out.
TrackSnapshot AutoPlayer::ReadTrack() const {
    auto& container = Container();
    const auto counts = container.Resolve<Characters::IUnitCountProvider>();
    TrackSnapshot track;
    track.playerCount = counts->GetByType(CharacterType::Player);
    track.botCount = counts->GetByType(CharacterType::Bot);
    for (const auto& ref : container.Resolve<Assembly::GateProvider>()->GateViews()) {
        const Gates::GateView* view = ref.Get();
        if (!view || !view->gate()) continue;
        GateSnapshot gate;
        gate.player = Lane(view->playerBoosterPair.Get(), view->gate()->PlayerBoosterState());
        gate.bot = Lane(view->botBoosterPair.Get(), view->gate()->BotBoosterState());
        track.gates.push_back(gate);
    }
    return track;
}

// Imagines the bot's picks with the game's own generator, ranges, pair count and current
// difficulty, so the samples follow the level being played. Gives empty picks when the bound
// generator is of another type, or when the settings data or the level is missing.
BotPicks AutoPlayer::SampleBot() {
    auto& container = Container();
    const auto generator =
        std::dynamic_pointer_cast<Choices::ChooseGenerator>(container.Resolve<Choices::IChooseGenerator>());
    const auto settings = container.Resolve<Choices::OperationSettings>();
    const auto level = container.Resolve<LevelBased::ILevelProvider>()->CurrentLevel();
    if (!generator || !settings->Data() || !level) return {};
    return SampleBotPicks(*generator, settings->Data()->operationRanges, level->Config().ChoicePairs,
                          generator->GetDifficulty(), botRandom_, kBotSamples);
}

bool AutoPlayer::IsTopmostAt(const Eng::GameObject& button, Eng::Vec2 point) const {
    // NOTE: the UI's event system is made on the first pointer event; before the first tap it
    // is made here, as that tap would make it.
    const Eng::EventSystem& events = Eng::EventSystem::Current();
    // The hit may be a child of the button, such as its label, so the walk goes up through the
    // parents. Hitting nothing, or something outside the button, gives false.
    for (const Eng::GameObject* at = events.RaycastTop(point); at; at = at->parent())
        if (at == &button) return true;
    return false;
}

// Starts a fresh record and replaces the previous one; a level that never reached its end leaves
// no entry in the report. The number of gates is taken now, at the start.
void AutoPlayer::OnLevelStarted() {
    auto& container = Container();
    const auto level = container.Resolve<LevelBased::ILevelProvider>()->CurrentLevel();
    LevelRun run;
    if (level) {
        run.number = level->LevelNumber();
        run.id = level->Config().LevelId;
        run.area = level->Config().AreaId;
    }
    run.gates = static_cast<std::int32_t>(container.Resolve<Assembly::GateProvider>()->GateViews().size());
    current_ = run;
    gatesFilled_.clear();
    startedAt_ = Eng::Time::time();
    ended_ = false;
}

void AutoPlayer::OnLevelEnded(bool won) {
    // Only the first ending after a start counts. A second signal, or one without a start, would
    // otherwise add a duplicate or empty run.
    if (!current_ || ended_) return;
    ended_ = true;
    LevelRun run = *current_;
    run.won = won;
    // Scaled game time in seconds, measured from the LevelStarted signal.
    run.duration = Eng::Time::time() - startedAt_;
    run.gatesFilled = static_cast<std::int32_t>(gatesFilled_.size());
    const auto counts = Container().Resolve<Characters::IUnitCountProvider>();
    run.playerUnits = counts->GetByType(CharacterType::Player);
    run.botUnits = counts->GetByType(CharacterType::Bot);
    report_.levels.push_back(run);
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.2f", run.duration);
    Eng::Log::Info("Autoplay (" + report_.strategy + "): level " + std::to_string(run.number) + " (" + run.id + ") " +
                   (won ? "won" : "lost") + " after " + duration + " s, player " + std::to_string(run.playerUnits) +
                   ", bot " + std::to_string(run.botUnits));
    // Written after each level, so a run that is stopped from outside still has its results under
    // "quit". Reaching the level limit later writes the report again under "levels".
    WriteReport("quit");
}

// Counts answered end windows, won or lost, so a replayed level counts again. With a limit of 3
// the third answer starts the countdown, and further answers do not restart it. Without a limit
// the run goes on.
void AutoPlayer::OnLevelAnswered() {
    ++answered_;
    if (options_.levels && answered_ >= *options_.levels && !stopIn_ && !finished_) stopIn_ = kStopFrames;
}

// The frame count and stop reason are updated even when no path is given; an empty path only skips
// the file. A failed write is logged and not passed on, so Step still gets to quit the engine.
void AutoPlayer::WriteReport(const std::string& stop) {
    report_.frames = Eng::Time::frameCount();
    report_.stop = stop;
    if (options_.runReport.empty()) return;
    try {
        report_.Write(options_.runReport);
    } catch (const std::exception& error) {
        Eng::Log::Error("The run report could not be written: " + std::string(error.what()));
    }
}

}  // namespace Halvren::Mobrush::Autoplay
