// The ad service: interstitial rules, the order of a show, the disable switch, availability.
#include "src/ads/Advertiser.h"

#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/ads/AdsSignals.h"
#include "src/ads/AdvertisingInstaller.h"
#include "src/saves/SaveScheduler.h"
#include "src/saves/SaveablesRegistry.h"
#include "tests/src/ads/AdsTestDoubles.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::Core::Advertising {
namespace {

using namespace Testing;

// The name lookup is dereferenced without a check, so the value has to be one that has a name.
std::string Text(AdWatchResult result) {
    return std::string(*Eng::EnumToName(result));
}

// The constructor wires a real Advertiser and real AdCapping to the test doubles and writes each
// signal into the shared log. A test sets the doubles' flags, calls Start, drives the service and
// settles shows through the provider. Comparing the log then checks the order across signals,
// mutes and provider calls in one step.
class AdvertiserTest : public ::testing::Test {
protected:
    AdvertiserTest() {
        // Gives the provider the same sound object the service will mute, so mutedAtShow reports
        // the real state at the time of a show.
        provider->sounds = sounds;
        container.Bind<Eng::SignalBus>().FromInstance(bus);
        // The interface is bound to the very object the fixture holds, here and for the other
        // instances below, so a change made by a test is what the service sees.
        container.Bind<IAdDisabler>().FromInstance<SwitchableAdDisabler>(disabler);
        container.Bind<IAdProvider>().FromInstance<ScriptedAdProvider>(provider);
        container.Bind<ITimeProvider>().FromInstance<ManualTime>(time);
        container.Bind<IAdsInfoProvider>().FromInstance<AdsInfoProvider>(history);
        // The service's periodic checks run on this component, so they progress only while the
        // harness runs frames.
        container.Bind<Vorn::Core::FrameRoutineRunner>()
            .FromNewComponentOnNewGameObject()
            .AsSingle();
        container.Bind<Vorn::Sound::ISounds>().FromInstance<RecordingSounds>(sounds);
        container.Bind<InterstitialConfig>().FromInstance(config);
        container.Bind<IAdCapping>().To<AdCapping>().AsSingle();
        // One Advertiser object serves both interfaces, so what is asked through IAdvertiser and
        // what is tracked through IAdEventTracker share the same state.
        container.BindInterfacesTo<Advertiser, IAdvertiser, IAdEventTracker>().AsSingle();

        bus->DeclareSignal<InterstitialAdRequested>();
        bus->DeclareSignal<InterstitialAdStarted>();
        bus->DeclareSignal<InterstitialAdWatched>();
        bus->DeclareSignal<RewardedAdRequested>();
        bus->DeclareSignal<RewardedAdStarted>();
        bus->DeclareSignal<RewardedAdWatched>();
        // The handlers turn each signal into one line of text with its placement and its
        // availability or result. They capture the fixture, which owns both the bus and the log.
        bus->Subscribe<InterstitialAdRequested>([this](const InterstitialAdRequested& s) {
            log->push_back("InterstitialAdRequested " + s.placement +
                           (s.isAdAvailable ? " available" : " missing"));
        });
        bus->Subscribe<InterstitialAdStarted>([this](const InterstitialAdStarted& s) {
            log->push_back("InterstitialAdStarted " + s.placement);
        });
        bus->Subscribe<InterstitialAdWatched>([this](const InterstitialAdWatched& s) {
            log->push_back("InterstitialAdWatched " + s.placement + " " + Text(s.result));
        });
        bus->Subscribe<RewardedAdRequested>([this](const RewardedAdRequested& s) {
            log->push_back("RewardedAdRequested " + s.placement +
                           (s.isAdAvailable ? " available" : " missing"));
        });
        bus->Subscribe<RewardedAdStarted>([this](const RewardedAdStarted& s) {
            log->push_back("RewardedAdStarted " + s.placement);
        });
        bus->Subscribe<RewardedAdWatched>([this](const RewardedAdWatched& s) {
            log->push_back("RewardedAdWatched " + s.placement + " " + Text(s.result));
        });
    }

    // The rules are set before the container starts, so they are in force from the service's first
    // action. The returned reference stays usable after the temporary pointer is gone because the
    // container keeps the single instance.
    IAdvertiser& Start(GeneralInterstitialConfig general = {}) {
        config->SetGeneral(general);
        container.Start();
        return *container.Resolve<IAdvertiser>();
    }

    // Members are built in this order and destroyed in reverse. The harness comes first, so the
    // engine is up before anything else and outlives the container, which is destroyed first.
    Eng::Testing::EngineHarness harness;
    // Has to stand above the provider and the sounds, whose initialisers receive it; in the same
    // way `time` stands above `history`.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Eng::SignalBus> bus = std::make_shared<Eng::SignalBus>();
    std::shared_ptr<ScriptedAdProvider> provider = std::make_shared<ScriptedAdProvider>(log);
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>(log);
    std::shared_ptr<SwitchableAdDisabler> disabler = std::make_shared<SwitchableAdDisabler>();
    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    std::shared_ptr<AdsInfoProvider> history = std::make_shared<AdsInfoProvider>(time);
    std::shared_ptr<InterstitialConfig> config = std::make_shared<InterstitialConfig>();
    Eng::Container container;
};

TEST_F(AdvertiserTest, StartsTheProviderWhenInitialised) {
    // No frame runs between this call and the check, so the provider's start cannot depend on a
    // later frame.
    Start();
    EXPECT_TRUE(provider->started);
}

TEST_F(AdvertiserTest, RefusesInterstitialsBelowTheFirstLevelWithoutAskingFurther) {
    GeneralInterstitialConfig general;
    general.LevelToShowAd = 3;
    IAdvertiser& ads = Start(general);
    // Level 2 is under the threshold of 3 and is refused; level 3 itself passes. The empty log
    // shows that the level rule decides before the provider is asked.
    EXPECT_FALSE(ads.HasInterstitialAndNotCapped("LevelCompleted", 2));
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(ads.HasInterstitialAndNotCapped("LevelCompleted", 3));
    EXPECT_EQ(*log, std::vector<std::string>{"provider asked LevelCompleted"});
    // With the level rule met, the provider's own readiness still has the last word.
    provider->interstitialReady = false;
    EXPECT_FALSE(ads.HasInterstitialAndNotCapped("LevelCompleted", 3));
}

TEST_F(AdvertiserTest, InterstitialsSwitchedOffAreRefusedAtAnyLevelWhileRewardedAdsWork) {
    GeneralInterstitialConfig general;
    general.InterstitialsEnabled = false;
    IAdvertiser& ads = Start(general);
    // A level of 100 does not get round the switch, and neither does a question without a level.
    // Rewarded ads take a separate path, shown by the pending show at the end.
    EXPECT_FALSE(ads.HasInterstitialAndNotCapped("LevelCompleted", 100));
    EXPECT_FALSE(ads.HasInterstitialAndNotCapped("LevelFailed"));
    EXPECT_TRUE(ads.HasRewardedVideoAndNotCapped("Revive"));
    ads.ShowRewardedAd("Revive");
    EXPECT_EQ(provider->pending.size(), 1u);
}

TEST_F(AdvertiserTest, CappedInterstitialsAreRefusedAfterAnyShow) {
    GeneralInterstitialConfig general;
    general.GlobalTimeCapping = 30.0f;
    IAdvertiser& ads = Start(general);
    EXPECT_TRUE(ads.HasInterstitialAndNotCapped("LevelCompleted"));
    auto shown = ads.ShowRewardedAd("Revive");
    // The cool-down starts from the history entry, which is written when the provider answers, so
    // the answer has to come before the clock moves. The show was a rewarded one, yet it holds
    // back interstitials.
    provider->Answer(AdWatchResult::Watched);
    // 29 seconds is still inside the 30 second cool-down. One more second reaches exactly 30,
    // where the interstitial is allowed again.
    time->Advance(29.0);
    EXPECT_FALSE(ads.HasInterstitialAndNotCapped("LevelCompleted"));
    time->Advance(1.0);
    EXPECT_TRUE(ads.HasInterstitialAndNotCapped("LevelCompleted"));
}

TEST_F(AdvertiserTest, AnInterstitialIsAnnouncedMutedShownRecordedAndAnswered) {
    IAdvertiser& ads = Start();
    // Everything up to InterstitialAdStarted happens inside this call, before the provider has
    // answered. The sound is muted before the provider is reached, and the started signal follows
    // once the provider has accepted the show.
    Eng::Task<AdWatchResult> shown = ads.ShowInterstitialAd("LevelCompleted");
    EXPECT_EQ(*log, (std::vector<std::string>{"InterstitialAdRequested LevelCompleted available",
                                              "Mute", "provider shows interstitial LevelCompleted",
                                              "InterstitialAdStarted LevelCompleted"}));
    EXPECT_EQ(provider->mutedAtShow, std::vector<bool>{true});
    EXPECT_FALSE(shown.IsCompleted());
    // Nothing is recorded while the show is pending, so an unfinished show has not yet started a
    // cool-down.
    EXPECT_TRUE(history->History().empty());

    // Moving the clock between start and answer separates the two moments. The recorded WatchTime
    // below equals the later one, so cool-downs count from the end of a show.
    time->Advance(5.0);
    provider->Answer(AdWatchResult::Closed);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), AdWatchResult::Closed);
    // The sound is back before the watched signal goes out, so its subscribers already run with
    // sound on.
    EXPECT_EQ(std::vector<std::string>(log->end() - 2, log->end()),
              (std::vector<std::string>{"Unmute", "InterstitialAdWatched LevelCompleted Closed"}));
    ASSERT_EQ(history->History().size(), 1u);
    EXPECT_EQ(history->History()[0].Placement(), "LevelCompleted");
    EXPECT_EQ(history->History()[0].WatchResult(), AdWatchResult::Closed);
    EXPECT_EQ(history->History()[0].WatchTime(), time->now);
}

TEST_F(AdvertiserTest, ARewardedAdTellsWhetherOneWasReadyAndAnswersWhatTheProviderSaid) {
    // A missing rewarded ad does not stop the request. The signal says "missing", the provider is
    // still asked to show, and its NotAvailable is passed on to the caller.
    provider->rewardedReady = false;
    IAdvertiser& ads = Start();
    Eng::Task<AdWatchResult> shown = ads.ShowRewardedAd("Revive");
    provider->Answer(AdWatchResult::NotAvailable);
    EXPECT_EQ(shown.Result(), AdWatchResult::NotAvailable);
    EXPECT_EQ(*log,
              (std::vector<std::string>{
                  "RewardedAdRequested Revive missing", "Mute", "provider shows rewarded Revive",
                  "RewardedAdStarted Revive", "Unmute", "RewardedAdWatched Revive NotAvailable"}));
    // The failed attempt is recorded like a real show, so it counts towards the global cool-down
    // too.
    EXPECT_EQ(history->History().at(0).WatchResult(), AdWatchResult::NotAvailable);
}

TEST_F(AdvertiserTest, TheDisableSwitchStopsInterstitialsAndTheBannerButNotRewardedAds) {
    disabler->disabled = true;
    IAdvertiser& ads = Start();
    Eng::Task<AdWatchResult> shown = ads.ShowInterstitialAd("LevelFailed");
    // The task is complete on return, with no frame run and no provider involved. No signal, mute
    // or history entry is made either, so a disabled show cannot start a cool-down.
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), AdWatchResult::Disabled);
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(history->History().empty());
    EXPECT_TRUE(provider->pending.empty());

    // The banner goes within one cycle of the check routine.
    EXPECT_TRUE(harness.RunUntil([&] { return provider->bannerHides > 0; }, 70));

    // Run with the switch still on: the rewarded show reaches the provider and its answer comes
    // back unchanged.
    Eng::Task<AdWatchResult> rewarded = ads.ShowRewardedAd("Revive");
    provider->Answer(AdWatchResult::Watched);
    EXPECT_EQ(rewarded.Result(), AdWatchResult::Watched);
}

TEST_F(AdvertiserTest, AMissingPlacementIsReplacedByTheGenericOne) {
    IAdvertiser& ads = Start();
    ads.ShowInterstitialAd(std::nullopt);
    ads.ShowRewardedAd(std::nullopt);
    // One warning for each of the two calls. The first show is still pending when the second is
    // made, and both reach the provider.
    EXPECT_EQ(harness.capture().Count("Placement was not set, using generic"), 2u);
    // Each format has its own generic name, so shows without a placement can still be told apart
    // by format.
    EXPECT_NE(std::find(log->begin(), log->end(), "provider shows interstitial GenericInt"),
              log->end());
    EXPECT_NE(std::find(log->begin(), log->end(), "provider shows rewarded GenericRewarded"),
              log->end());
}

TEST_F(AdvertiserTest, AFailedProviderAnswerFailsTheShowAndLeavesTheSoundMuted) {
    IAdvertiser& ads = Start();
    Eng::Task<AdWatchResult> shown = ads.ShowRewardedAd("Revive");
    provider->Fail(std::make_exception_ptr(std::runtime_error("network gone")));
    ASSERT_TRUE(shown.IsFaulted());
    // Reading the result rethrows the provider's own exception with its type kept, so a caller can
    // catch it as a runtime_error.
    EXPECT_THROW(shown.Result(), std::runtime_error);
    EXPECT_TRUE(sounds->muted);
    EXPECT_TRUE(history->History().empty());
    // The started signal is the last entry, which means no watched signal follows a failed show.
    // The history is empty as well, so the failure starts no cool-down.
    EXPECT_EQ(log->back(), "RewardedAdStarted Revive");
}

TEST_F(AdvertiserTest, ListenersHearAvailabilityFromTheProviderAndFromThePoll) {
    IAdvertiser& ads = Start();
    std::vector<std::string> heard;
    ads.AddRewardedAdAvailabilityChanged(
        [&](bool v) { heard.push_back(std::string("rewarded ") + (v ? "1" : "0")); });
    ads.AddInterstitialAdAvailabilityChanged(
        [&](bool v) { heard.push_back(std::string("interstitial ") + (v ? "1" : "0")); });
    // The provider announces a change while interstitialReady stays true, so the poll has nothing
    // new to report for interstitials. For rewarded ads the flag is changed too, and the poll will
    // find that.
    provider->interstitialChanged(false);
    provider->rewardedReady = false;
    provider->rewardedChanged(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial 0", "rewarded 0"}));
    // The poll notices the change too, once a second of game time.
    ASSERT_TRUE(harness.RunUntil([&] { return heard.size() == 3; }, 70));
    // The poll compares against its own last reading, not against what the provider announced. The
    // rewarded listener therefore hears the same 0 twice, once from each source, and has to cope
    // with repeats.
    EXPECT_EQ(heard.back(), "rewarded 0");
    // At 60 frames a second this covers two more polls. They see no change, so nothing further is
    // sent.
    harness.RunFrames(130);
    EXPECT_EQ(heard.size(), 3u);
}

// The module binds the service, its rules and the saved switch, which restores from its record.
TEST(AdvertisingInstaller, BindsTheServiceAndTheSavedSwitch) {
    Eng::Testing::EngineHarness harness;
    // Satisfies the scheduler dependency without saving anything, because the test drives the
    // saved switch by hand.
    class NoScheduler : public Vorn::Saves::ISaveScheduler {
    public:
        void ScheduleSave() override {}
    };
    auto log = std::make_shared<std::vector<std::string>>();
    Eng::Container container;
    container.Bind<Eng::SignalBus>().FromInstance(std::make_shared<Eng::SignalBus>());
    container.Bind<Vorn::Saves::ISaveScheduler>().FromInstance<NoScheduler>(
        std::make_shared<NoScheduler>());
    // Kept in a variable so the test can look at what registered itself once the container has
    // started.
    auto registry = std::make_shared<Vorn::Saves::SaveablesRegistry>();
    container.Bind<Vorn::Saves::ISaveablesRegistry>().FromInstance<Vorn::Saves::SaveablesRegistry>(
        registry);
    container.Bind<Vorn::Core::FrameRoutineRunner>().FromNewComponentOnNewGameObject().AsSingle();
    // From here on the test binds what the module needs from outside. No IAdDisabler, clock,
    // history or capping is bound here, unlike in the fixture above, so these have to come from
    // the installer.
    container.Bind<InterstitialConfig>().FromInstance(std::make_shared<InterstitialConfig>());
    container.Bind<IAdProvider>().FromInstance<ScriptedAdProvider>(
        std::make_shared<ScriptedAdProvider>(log));
    container.Bind<Vorn::Sound::ISounds>().FromInstance<RecordingSounds>(
        std::make_shared<RecordingSounds>(log));
    AdvertisingInstaller installer;
    // The installer needs its own dependencies filled before InstallBindings uses them, and the
    // container may start only after the bindings are in place.
    container.Inject(installer);
    installer.InstallBindings();
    container.Start();

    // The test itself never declares this signal, so the declaration must come from the installer.
    EXPECT_TRUE(container.Resolve<Eng::SignalBus>()->IsDeclared<BannerWatched>());
    // Comparing the raw pointers proves that both interfaces lead to one object and not to two
    // services with separate state.
    EXPECT_EQ(container.Resolve<IAdvertiser>().get(), container.Resolve<IAdEventTracker>().get());
    ASSERT_EQ(registry->Saveables().size(), 1u);

    // The switch and its saved form are resolved separately but share one state: restoring a
    // record through `saveable` changes what `disabler` answers.
    auto disabler = container.Resolve<IAdDisabler>();
    auto saveable = container.Resolve<Vorn::Saves::ISaveableOf<AdDisableSaveData>>();
    EXPECT_FALSE(disabler->ShouldDisableAds());
    AdDisableSaveData saved;
    saved.ShouldDisable = true;
    saveable->Deserialize(saved, Eng::UtcTime{});
    EXPECT_TRUE(disabler->ShouldDisableAds());
    EXPECT_TRUE(saveable->Serialize()->ShouldDisable);
    // The field name is part of the save format. Renaming it would leave existing records without
    // a match.
    EXPECT_EQ(Vorn::Saves::SaveDocument(saved).dump(), R"({"ShouldDisable":true})");
    // A record without the field loads as false, so ads stay enabled for a save that never stored
    // the switch.
    AdDisableSaveData restored = Vorn::Saves::SaveDocument::object().get<AdDisableSaveData>();
    EXPECT_FALSE(restored.ShouldDisable);
}

}  // namespace
}  // namespace Halvren::Core::Advertising
