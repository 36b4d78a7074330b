// The run observer: a simulator's run ends at the level's outcome or at the stall limit in
// game time, and its report says what the level signals and the count store said.
#include <gtest/gtest.h>

#include <map>

#include "app/sim/RunObserver.h"
#include "engine/di/ProjectContext.h"
#include "src/gameplay/characters/IUnitCountProvider.h"
#include "src/levels/LevelSignals.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush::Sim {
namespace {

namespace LB = Halvren::LevelBased;
using Halvren::Mobrush::CharacterType;

// Stands for the gameplay's store: counts set by the test.
class Counts final : public Halvren::Mobrush::Characters::IUnitCountProvider {
public:
    Halvren::Mobrush::Characters::AmountChangedEvent& OnAmountChanged() override { return changed_; }
    void Take(const Halvren::Mobrush::Characters::CharacterPtr&, std::int32_t) override {}
    void Add(const Halvren::Mobrush::Characters::CharacterPtr&, std::int32_t) override {}
    void TakeAllFor(const Halvren::Mobrush::Characters::CharacterPtr&) override {}
    std::int32_t GetByType(CharacterType type) const override { return counts.at(type); }
    void CleanUp() override {}
    std::map<CharacterType, std::int32_t> counts{{CharacterType::Player, 0}, {CharacterType::Bot, 0}};

private:
    Halvren::Mobrush::Characters::AmountChangedEvent changed_;
};

class RunObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus = std::make_shared<Eng::SignalBus>();
        for (auto declare : {&Eng::SignalBus::DeclareSignal<LB::LevelStarted>, &Eng::SignalBus::DeclareSignal<LB::LevelCompleting>,
                             &Eng::SignalBus::DeclareSignal<LB::LevelFailing>})
            (bus.get()->*declare)();
        counts = std::make_shared<Counts>();
    }
    void TearDown() override {
        Eng::ProjectContext::Reset();
        Eng::ProjectContext::SetInstaller(nullptr);
    }
    // The game's container, built as the start-up builds it (with or without the gameplay).
    void BuildContainer(bool withCounts) {
        Eng::ProjectContext::SetInstaller([this, withCounts](Eng::Container& c) {
            c.BindInstance(bus);
            if (withCounts) c.Bind<Halvren::Mobrush::Characters::IUnitCountProvider>().FromInstance(counts);
        });
        Eng::ProjectContext::Get();
    }
    RunResult Report() { return ReadRunReport(harness.dataDir() / "report.json"); }

    Eng::Testing::EngineHarness harness;
    std::shared_ptr<Eng::SignalBus> bus;
    std::shared_ptr<Counts> counts;
};

TEST_F(RunObserverTest, CompletingEndsTheRunAsWonWithTheGameTimeSinceTheStartAndTheCounts) {
    RunObserver observer(harness.engine(), harness.dataDir() / "report.json", 300);
    harness.RunFrames(3);  // the container comes later, with the first scene
    BuildContainer(true);
    harness.RunFrames(1);
    // A debug signal at home is no outcome of a level.
    bus->Fire(LB::LevelCompleting{});
    EXPECT_FALSE(observer.result());
    bus->Fire(LB::LevelStarted{});
    harness.RunFrames(120);
    counts->counts[CharacterType::Player] = 17;
    bus->Fire(LB::LevelCompleting{});
    bus->Fire(LB::LevelFailing{});  // the first outcome stands
    EXPECT_TRUE(harness.engine().quitRequested());
    ASSERT_TRUE(observer.reported());
    const RunResult report = Report();
    EXPECT_EQ(report.outcome, RunOutcome::Won);
    EXPECT_NEAR(report.duration, 2.0, 1e-9);  // 120 frames of the virtual clock
    EXPECT_EQ(report.frames, 124);
    EXPECT_EQ(report.finalPlayer, 17);
    EXPECT_EQ(report.finalBot, 0);
    EXPECT_FALSE(report.gatesFilled);
}

TEST_F(RunObserverTest, FailingIsLostAndWithoutTheGameplayTheCountsAreNull) {
    RunObserver observer(harness.engine(), harness.dataDir() / "report.json", 300);
    BuildContainer(false);
    harness.RunFrames(1);
    bus->Fire(LB::LevelStarted{});
    harness.RunFrames(6);
    bus->Fire(LB::LevelFailing{});
    const RunResult report = Report();
    EXPECT_EQ(report.outcome, RunOutcome::Lost);
    EXPECT_NEAR(report.duration, 0.1, 1e-9);
    EXPECT_FALSE(report.finalPlayer);
    EXPECT_FALSE(report.finalBot);
}

TEST_F(RunObserverTest, RunWithoutAnOutcomeStallsAtTheLimitInGameTime) {
    RunObserver observer(harness.engine(), harness.dataDir() / "report.json", 10);
    BuildContainer(true);
    harness.RunFrames(599);
    EXPECT_FALSE(observer.result());
    harness.RunFrames(1);  // 600 frames: 10 s of game time, however long they took
    ASSERT_TRUE(observer.result());
    EXPECT_EQ(Report().outcome, RunOutcome::Stalled);
    EXPECT_EQ(Report().duration, 0.0);  // the level never started
    EXPECT_TRUE(harness.engine().quitRequested());
}

}  // namespace
}  // namespace Mobrush::Sim
