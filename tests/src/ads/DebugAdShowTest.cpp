// A tester's show on request: what MOBRUSH_SHOW_AD asks for, and the show once the game scene
// is in and an ad is there.
#include "src/ads/DebugAdShow.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "src/core/scenes/GameSceneLoaded.h"
#include "tests/src/ads/AdsTestDoubles.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::Core::Advertising {
namespace {

// Checks both halves of a tester's show: reading a request out of the environment, and carrying it
// out. The parameterised cases pass one string each through RequestFromEnvironment. The second
// test starts a container with the helper bound next to a scripted provider and steps the frames
// by hand. There the provider's log is the witness: it must stay empty until both the game scene
// signal and a ready ad have come, and gain no second entry later.
struct RequestCase {
    const char* name;
    const char* value;
    bool expected;
    bool rewarded;
    const char* placement;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

class DebugAdRequests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(DebugAdRequests, AreReadFromTheEnvironment) {
    Eng::Testing::EngineHarness harness;
    setenv(DebugAdShow::ShowVariable, GetParam().value, 1);
    const auto request = DebugAdShow::RequestFromEnvironment();
    // Cleared before the assertions, because a failing ASSERT_EQ returns from the test and would
    // leave the variable set for later tests in this process.
    unsetenv(DebugAdShow::ShowVariable);
    ASSERT_EQ(request.has_value(), GetParam().expected);
    // No request was the expected outcome here, so there is nothing to dereference, and the
    // rewarded and placement columns of such a case are not compared.
    if (!request) return;
    EXPECT_EQ(request->rewarded, GetParam().rewarded);
    EXPECT_EQ(request->placement, GetParam().placement);
}

// The text before the colon picks the kind, the text after it the placement.
// "interstitial:LevelCompleted" gives rewarded false at LevelCompleted, while "interstitial:" and
// a plain "rewarded" fall back to DebugInterstitial and DebugRewarded. An unknown kind gives no
// request at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugAdRequests,
    ::testing::Values(
        RequestCase{"Rewarded", "rewarded", true, true, "DebugRewarded"},
        RequestCase{"WithPlacement", "interstitial:LevelCompleted", true, false, "LevelCompleted"},
        RequestCase{"EmptyPlacement", "interstitial:", true, false, "DebugInterstitial"},
        RequestCase{"Unknown", "banner", false, false, ""},
        RequestCase{"Empty", "", false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The service as the helper sees it: the scripted provider behind the real rules.
class AdvertiserOverProvider : public AvailabilityNotifications<IAdvertiser> {
public:
    explicit AdvertiserOverProvider(std::shared_ptr<Testing::ScriptedAdProvider> provider)
        : p(std::move(provider)) {}
    bool HasRewardedVideos() const override { return p->HasRewardedVideos(); }
    bool HasInterstitialVideos() const override { return p->HasInterstitialVideos(); }
    bool HasRewardedVideoAndNotCapped(const std::string& s) const override {
        return p->HasRewardedVideoAndNotCapped(s);
    }
    bool HasInterstitialAndNotCapped(const std::string& s) const override {
        return p->HasInterstitialAndNotCapped(s);
    }
    // Drops the level number and so answers the same as the overload without one.
    bool HasInterstitialAndNotCapped(const std::string& s, std::int32_t) const override {
        return p->HasInterstitialAndNotCapped(s);
    }
    Eng::Task<AdWatchResult> ShowInterstitialAd(Placement s) override {
        return p->ShowInterstitialAd(s);
    }
    Eng::Task<AdWatchResult> ShowRewardedAd(Placement s) override { return p->ShowRewardedAd(s); }
    void HideBanner() override {}

private:
    std::shared_ptr<Testing::ScriptedAdProvider> p;
};

TEST(DebugAdShow, ShowsOnceTheGameSceneIsInAndAnAdIsThere) {
    Eng::Testing::EngineHarness harness;
    auto log = std::make_shared<std::vector<std::string>>();
    auto provider = std::make_shared<Testing::ScriptedAdProvider>(log);
    provider->rewardedReady = false;
    auto bus = std::make_shared<Eng::SignalBus>();
    // Done before the container starts, so the signal exists by the time anything subscribes to it
    // or the test fires it.
    bus->DeclareSignal<Flow::GameSceneLoaded>();
    Eng::Container container;
    container.Bind<Eng::SignalBus>().FromInstance(bus);
    container.Bind<IAdvertiser>().FromInstance<AdvertiserOverProvider>(
        std::make_shared<AdvertiserOverProvider>(provider));
    container.Bind<Vorn::Core::FrameRoutineRunner>().FromNewComponentOnNewGameObject().AsSingle();
    container.BindInterfacesTo<DebugAdShow>().AsSingle();
    // Set before Start and cleared right after it, so the request has to be picked up while the
    // container starts; the frames below run without the variable.
    setenv(DebugAdShow::ShowVariable, "rewarded:Revive", 1);
    container.Start();
    unsetenv(DebugAdShow::ShowVariable);

    harness.RunFrames(30);
    EXPECT_TRUE(log->empty());
    bus->Fire<Flow::GameSceneLoaded>();
    harness.RunFrames(30);
    EXPECT_TRUE(log->empty());  // no ad yet
    // No second signal is fired here, so the helper must still be waiting for an ad after the
    // first one; readiness alone now brings the show.
    provider->rewardedReady = true;
    harness.RunFrames(30);
    EXPECT_EQ(*log, std::vector<std::string>{"provider shows rewarded Revive"});
    // The show stays pending until this answer; the two frames after it let the helper resume and
    // write its result line.
    provider->Answer(AdWatchResult::Watched);
    harness.RunFrames(2);
    EXPECT_TRUE(harness.capture().Contains("Debug: the ad at Revive ended Watched"));
    bus->Fire<Flow::GameSceneLoaded>();
    harness.RunFrames(30);
    EXPECT_EQ(log->size(), 1u);  // once per run
}

}  // namespace
}  // namespace Halvren::Core::Advertising
