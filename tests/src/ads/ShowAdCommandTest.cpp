// The game's interstitial commands: a show only when the service allows one.
#include "src/ads/ShowAdCommand.h"

#include <gtest/gtest.h>

#include "tests/src/ads/AdsTestDoubles.h"

namespace Halvren::Core::Advertising {
namespace {

// Runs the interstitial commands against an advertiser that writes the questions asked with a
// level, and the interstitial shows, into one list, while the level provider stays at level 4. The
// order of the list proves that a command asks about its placement and level before it shows. The
// show's task is completed by hand, so a test can see whether the command is waiting for it. With
// allow switched off, the question must be the only entry.
class FixedLevel : public LevelBased::ILevelProvider {
public:
    std::int32_t CurrentLevelNumber() const override { return 4; }
    std::shared_ptr<const LevelBased::Level> CurrentLevel() const override { return nullptr; }
    void MoveToNext() override {}
    void MoveTo(std::int32_t) override {}
    std::shared_ptr<const LevelBased::Level> GetLevelByNumber(std::int32_t) override {
        return nullptr;
    }
};

class CheckingAdvertiser : public AvailabilityNotifications<IAdvertiser> {
public:
    bool allow = true;
    std::vector<std::string> asked;
    Eng::TaskCompletionSource<AdWatchResult> show;
    bool HasRewardedVideos() const override { return false; }
    bool HasInterstitialVideos() const override { return true; }
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return false; }
    // Not recorded, so a command that asked without the level would leave its question out of the
    // list and fail the comparison.
    bool HasInterstitialAndNotCapped(const std::string&) const override { return allow; }
    bool HasInterstitialAndNotCapped(const std::string& placement,
                                     std::int32_t level) const override {
        // The interface makes this query const, so the cast is needed to record it; the fixture's
        // object is not const itself, which keeps the write well defined. An entry reads
        // placement@level, for example LevelCompleted@4.
        const_cast<CheckingAdvertiser*>(this)->asked.push_back(placement + "@" +
                                                               std::to_string(level));
        return allow;
    }
    Eng::Task<AdWatchResult> ShowInterstitialAd(Placement placement) override {
        asked.push_back("show " + placement.value_or(""));
        // Stays pending until the test sets a result on the source.
        return show.GetTask();
    }
    Eng::Task<AdWatchResult> ShowRewardedAd(Placement) override { return show.GetTask(); }
    void HideBanner() override {}
};

class ShowAdCommandTest : public ::testing::Test {
protected:
    ShowAdCommandTest() {
        container.Bind<IAdvertiser>().FromInstance<CheckingAdvertiser>(advertiser);
        container.Bind<LevelBased::ILevelProvider>().FromInstance<FixedLevel>(
            std::make_shared<FixedLevel>());
    }
    Eng::Container container;
    // Default member initialisers run before the constructor body, so the advertiser exists by the
    // time the body binds it.
    std::shared_ptr<CheckingAdvertiser> advertiser = std::make_shared<CheckingAdvertiser>();
};

TEST_F(ShowAdCommandTest, ShowsAtItsPlacementOnTheCurrentLevelAndWaitsForTheShow) {
    auto command = container.Instantiate<ShowLevelCompletedAdCommand>();
    Eng::Task<> run = command->Execute();
    // Both entries are there as soon as Execute returns: it runs through the check and begins the
    // show in the same call, then waits on the show's task.
    EXPECT_EQ(advertiser->asked,
              (std::vector<std::string>{"LevelCompleted@4", "show LevelCompleted"}));
    EXPECT_FALSE(run.IsCompleted());
    // Resumes the command within this call. A closed ad is still a successful end for the command.
    advertiser->show.SetResult(AdWatchResult::Closed);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(ShowAdCommandTest, CompletesAtOnceWhenNoInterstitialMayBeShown) {
    advertiser->allow = false;
    auto command = container.Instantiate<ShowLevelFailedAdCommand>();
    Eng::Task<> run = command->Execute();
    // Nothing sets a result in this test, so a command that had begun a show would still be
    // pending here.
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(advertiser->asked, std::vector<std::string>{"LevelFailed@4"});
}

}  // namespace
}  // namespace Halvren::Core::Advertising
