// The revive offer at work: the level module with the revive step on ProcessFail, an ad
// service whose rewarded shows the test answers, and a bare revive window template.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ads/IAdEventTracker.h"
#include "src/levels/revive/ReviveCommand.h"
#include "src/levels/revive/ReviveWindow.h"
#include "tests/src/levels/LevelWorld.h"

namespace Halvren::LevelBased::Testing {

// Rewarded availability from a flag; every rewarded show waits until the test answers it.
class ScriptedAdvertiser : public Core::Advertising::AvailabilityNotifications<Core::Advertising::IAdvertiser> {
public:
    // Read afresh on each query, so a test can change it between the press of the button and the
    // answer.
    bool rewardedReady = true;
    std::vector<std::string> shownPlacements;
    // Shows not yet answered, oldest first. Answer takes them in the order they were requested.
    std::deque<Eng::TaskCompletionSource<Core::Advertising::AdWatchResult>> pending;

    bool HasRewardedVideos() const override { return rewardedReady; }
    bool HasInterstitialVideos() const override { return false; }
    // The placement is ignored, so capping plays no part in these tests.
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return rewardedReady; }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return false; }
    bool HasInterstitialAndNotCapped(const std::string&, std::int32_t) const override { return false; }
    // Returns a task that is already finished, so a caller waiting for an interstitial goes on at
    // once.
    Eng::Task<Core::Advertising::AdWatchResult> ShowInterstitialAd(Core::Advertising::Placement) override {
        return Eng::Task<Core::Advertising::AdWatchResult>::FromResult(Core::Advertising::AdWatchResult::NotAvailable);
    }
    Eng::Task<Core::Advertising::AdWatchResult> ShowRewardedAd(Core::Advertising::Placement placement) override {
        shownPlacements.push_back(placement.value_or("<none>"));
        pending.emplace_back();
        return pending.back().GetTask();
    }
    void HideBanner() override {}

    // Needs a pending show: taking the front of an empty queue is undefined behaviour. Tests press
    // the revive button first.
    void Answer(Core::Advertising::AdWatchResult result) {
        // The entry leaves the queue before its result is set. Setting it can run the waiting code
        // on the spot, and that code may request another show, which must find the queue without
        // the answered one.
        auto next = pending.front();
        pending.pop_front();
        next.SetResult(result);
    }
};

// Puts the revive step on ProcessFail and leaves the other steps at their defaults. The word
// template is needed in the call because the type of chain is a parameter of the lambda.
inline LevelFlowSteps ReviveSteps() {
    LevelFlowSteps steps;
    steps.processFail = [](auto& chain) { chain.template To<ReviveCommand>(); };
    return steps;
}

// Keeps the defaults of LevelSettings except for the delay before a failed level is shown, half a
// second. A test that expects LevelFailedWindow has to run past it.
inline LevelSettings NoDelays() {
    LevelSettings settings;
    settings.LevelFailDelay = 0.5f;
    return settings;
}

class ReviveWorld {
public:
    // On level `level` (1 is the tutorial), in play.
    explicit ReviveWorld(int level = 2)
        : world(NoDelays(), ReviveSteps(), [this](Eng::Container& c) {
              // Runs while world is being set up, so this binding is in the container before the
              // flow asks for an advertiser.
              c.Bind<Core::Advertising::IAdvertiser>().FromInstance(advertiser);
          }) {
        // Built in code with the three parts the window works with: the seconds label, the fill
        // image and the revive button. The path has to be the one under which the window is
        // opened.
        Eng::Templates::Register("UI/ReviveWindow", [](Eng::GameObject& root) {
            Eng::EnsureRectTransform(root).Stretch();
            root.AddComponent<Eng::Image>();
            auto& window = root.AddComponent<ReviveWindow>();
            Eng::GameObject& seconds = root.CreateChild("Seconds");
            Eng::EnsureRectTransform(seconds);
            window.secondsLabel = seconds.AddComponent<Eng::Text>();
            Eng::GameObject& fill = root.CreateChild("Fill");
            Eng::EnsureRectTransform(fill);
            Eng::Image& image = fill.AddComponent<Eng::Image>();
            image.SetType(Eng::ImageType::Filled);
            window.fillImage = image;
            Eng::GameObject& revive = root.CreateChild("Revive");
            Eng::EnsureRectTransform(revive).SetSizeDelta({300.0f, 120.0f});
            revive.AddComponent<Eng::Image>();
            window.reviveButton = revive.AddComponent<Eng::Button>();
        });
        // The level is restored before the switch to home, so the press on the start control
        // begins that level.
        world.Restore(level);
        world.Fire(SwitchingToHome{});
        // Waits for the home window for up to 120 frames. The frame after it lets the window start
        // before its control is pressed.
        world.harness.RunUntil([&] { return world.Open<HomeWindow>() != nullptr; }, 120);
        world.harness.RunFrames(1);
        world.Open<HomeWindow>()->startControl->Press();
        world.harness.RunFrames(1);
    }

    // Null when no revive window is open. One that is closing counts as not open, so tests can
    // check for null directly after a refusal.
    ReviveWindow* window() { return world.Open<ReviveWindow>(); }
    ITimeCounter& playTime() {
        return world.container->Resolve<ITimeCounterController>()->GamePlayTimeCounter();
    }
    // Runs `seconds` of game time frame by frame.
    void RunSeconds(double seconds) { world.harness.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Has to stay above world: members are built in order of declaration, and the callback given
    // to world binds this object.
    std::shared_ptr<ScriptedAdvertiser> advertiser = std::make_shared<ScriptedAdvertiser>();
    LevelWorld world;
};

}  // namespace Halvren::LevelBased::Testing
