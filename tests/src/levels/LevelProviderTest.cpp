// The current level: moved on, built, saved as "LevelSave" and restored from it.
#include "src/levels/LevelProvider.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "src/saves/SaveClock.h"
#include "tests/src/levels/LevelTestSupport.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::LevelBased {
namespace {

// Builds levels of any number from 1 to `last`; counts the builds.
class FakeBuilder : public ILevelBuilder {
public:
    // The attempt is counted before the range check, so a refused number raises `builds` too. With
    // `last` at 4, BuildLevel(9) throws "no level 9", which is the text the report test expects to
    // find in the log.
    std::shared_ptr<const Level> BuildLevel(std::int32_t n) override {
        ++builds;
        if (n < 1 || n > last) throw std::invalid_argument("no level " + std::to_string(n));
        auto config = std::make_shared<LevelConfig>(Testing::Record("level_" + std::to_string(n), "meadow"));
        return std::make_shared<const Level>(n, config, area.get(), std::make_shared<Mobrush::Player>(),
                                             std::make_shared<Mobrush::Bot>());
    }
    int last = 100;
    int builds = 0;
    Testing::TestArea area{"meadow"};
};

class LevelProviderTest : public ::testing::Test {
protected:
    // Member initializers run before this body, so the builder, scheduler and registry exist when
    // the provider is made. The fresh-install test relies on the provider having put itself in the
    // registry by the end of Initialize.
    LevelProviderTest() {
        provider = std::make_shared<LevelProvider>(builder, scheduler, registry);
        provider->Initialize();
    }
    LevelSave Saved(int level) {
        LevelSave save;
        save.Level = level;
        return save;
    }

    // Declared first, so destroyed last: the builder's TestArea still unregisters its template
    // while the harness exists.
    Eng::Testing::EngineHarness harness;
    std::shared_ptr<FakeBuilder> builder = std::make_shared<FakeBuilder>();
    std::shared_ptr<Testing::CountingScheduler> scheduler = std::make_shared<Testing::CountingScheduler>();
    std::shared_ptr<Vorn::Saves::SaveablesRegistry> registry = std::make_shared<Vorn::Saves::SaveablesRegistry>();
    std::shared_ptr<LevelProvider> provider;
};

TEST_F(LevelProviderTest, AFreshInstallStartsAtLevelOneWithoutSaving) {
    ASSERT_EQ(registry->Saveables().size(), 1u);
    // Goes through the registry entry, not the provider, to take the path of a start without a
    // save.
    registry->Saveables()[0]->PrepareInitial();
    EXPECT_EQ(provider->CurrentLevelNumber(), 1);
    ASSERT_NE(provider->CurrentLevel(), nullptr);
    EXPECT_EQ(provider->CurrentLevel()->LevelNumber(), 1);
    EXPECT_EQ(scheduler->scheduled, 0);
}

TEST_F(LevelProviderTest, MovingOnBuildsTheNextLevelAndSchedulesOneSave) {
    provider->Deserialize(Saved(7), Vorn::Saves::UtcNow());
    EXPECT_EQ(scheduler->scheduled, 0);  // restoring saves nothing
    provider->MoveToNext();
    EXPECT_EQ(provider->CurrentLevelNumber(), 8);
    EXPECT_EQ(provider->CurrentLevel()->LevelNumber(), 8);
    EXPECT_EQ(scheduler->scheduled, 1);
    EXPECT_EQ(provider->Serialize()->Level, 8);

    // GetLevelByNumber costs one build and hands the level over without making it current, so the
    // number stays 8 and the save count stays 1.
    const int before = builder->builds;
    EXPECT_EQ(provider->GetLevelByNumber(3)->LevelNumber(), 3);
    EXPECT_EQ(builder->builds, before + 1);
    EXPECT_EQ(provider->CurrentLevelNumber(), 8);
    EXPECT_EQ(provider->CurrentLevel()->LevelNumber(), 8);
    EXPECT_EQ(scheduler->scheduled, 1);
}

TEST_F(LevelProviderTest, AFailedBuildChangesNothingAndSavesNothing) {
    provider->Deserialize(Saved(100), Vorn::Saves::UtcNow());
    // Holding the pointer keeps the old level alive, so the comparison below can't match a new
    // level placed at the same address.
    auto level = provider->CurrentLevel();
    // Level 101 is past `last`, and the exception reaches the caller. The build therefore has to
    // succeed before the number, the level or the save schedule is touched.
    EXPECT_THROW(provider->MoveToNext(), std::invalid_argument);
    EXPECT_EQ(provider->CurrentLevelNumber(), 100);
    EXPECT_EQ(provider->CurrentLevel(), level);
    EXPECT_EQ(scheduler->scheduled, 0);
}

TEST_F(LevelProviderTest, ARestoredLevelThatCannotBeBuiltKeepsItsNumberAndIsReported) {
    // Lowered before the restore, so that 9 is out of range. Unlike MoveToNext, Deserialize lets
    // no exception out: it logs the builder's message and leaves the current level null, which
    // callers must expect.
    builder->last = 4;
    provider->Deserialize(Saved(9), Vorn::Saves::UtcNow());
    EXPECT_EQ(provider->CurrentLevelNumber(), 9);
    EXPECT_EQ(provider->CurrentLevel(), nullptr);
    EXPECT_TRUE(harness.capture().Contains("The saved level 9 can't be built: no level 9"));
    // Written back as it was, not lost.
    EXPECT_EQ(provider->Serialize()->Level, 9);
}

TEST(LevelSave, IsWrittenAsItsLevelMember) {
    LevelSave save;
    save.Level = 12;
    Vorn::Saves::SaveDocument document = save;
    // Compares the whole text, so a renamed or additional member in the save would fail here. An
    // empty object reads back as level 1, the same start as a fresh install.
    EXPECT_EQ(document.dump(), R"({"Level":12})");
    EXPECT_EQ(Vorn::Saves::SaveDocument::parse(R"({"Level":3})").get<LevelSave>().Level, 3);
    EXPECT_EQ(Vorn::Saves::SaveDocument::object().get<LevelSave>().Level, 1);
}

}  // namespace
}  // namespace Halvren::LevelBased
