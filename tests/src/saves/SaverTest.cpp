// Saveables, the injectors that route their records, and the saver that loads and makes saves.
#include "src/saves/Saver.h"

#include <gtest/gtest.h>

#include "tests/src/saves/SaveTestSaveables.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Saves::Testing {
namespace {

using namespace std::chrono_literals;

// Loads and makes saves through a saver and checks which calls reach each saveable and in what
// order. The fixture registers three recording saveables that write their calls into one shared
// log, so a test can compare the whole sequence at once. On load the saver hands each saveable its
// record or has it prepare initial values; on save it gathers one record from each in registry
// order. Later tests use the injectors, the blocking context and the registry on their own,
// without the fixture.
class SaverTest : public ::testing::Test {
protected:
    SaverTest() {
        // The injector was built while the table was still empty, so the records have to be
        // declared before AutoRegisterSaves goes through the table.
        DeclareTestRecords(table_);
        injector_->AutoRegisterSaves();
        // The order level, wallet, ads is the order the expected call logs and the component
        // indexes below rely on.
        registry_->Register(level_);
        registry_->Register(wallet_);
        registry_->Register(ads_);
        // LoadedSave dates its header SomeTime(), so a load in these tests sees a save that is
        // exactly 90 seconds old.
        harness_.clock().SetUtcNow(SomeTime() + 90s);
        // Registration writes log lines of its own. Dropping them lets a test take lines()[0] as
        // the first line of the load it runs.
        harness_.capture().Clear();
    }

    SaveData LoadedSave(SaveComponents records) {
        return RemoteSaveData(SaveModel{SerializationHeader{SomeTime(), 8}, std::move(records), nullptr});
    }

    Eng::Testing::EngineHarness harness_;
    // Members are built from top to bottom: the injector needs the table, the saveables need the
    // log, and the saver needs the registry and the injector. Moving one above what it uses would
    // hand over an unbuilt member.
    SaveComponentTable table_;
    std::shared_ptr<SaveInjector> injector_ = std::make_shared<SaveInjector>(table_);
    std::shared_ptr<SaveablesRegistry> registry_ = std::make_shared<SaveablesRegistry>();
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    std::shared_ptr<RecordingSaveable<TestLevelSave>> level_ = std::make_shared<RecordingSaveable<TestLevelSave>>("level", log_);
    std::shared_ptr<RecordingSaveable<TestWalletSave>> wallet_ = std::make_shared<RecordingSaveable<TestWalletSave>>("wallet", log_);
    std::shared_ptr<RecordingSaveable<TestAdsSave>> ads_ = std::make_shared<RecordingSaveable<TestAdsSave>>("ads", log_);
    Saver saver_{registry_, injector_};
};

TEST_F(SaverTest, MissingRecordStartsInitialWhileOthersGetTheirs) {
    // No level record is given, which has to make level start from initial values without
    // disturbing the other two.
    saver_.LoadFromSave(LoadedSave({Wallet("Coins", 5, 1), Ads(true)}));

    // The load makes two passes: first every saveable gets a record or PrepareInitial, and only
    // then does OnPostLoad run for all of them. Level gets OnPostLoad as well, although it had no
    // record.
    EXPECT_EQ(*log_, (CallLog{"level.PrepareInitial", "wallet.Deserialize", "ads.Deserialize", "level.OnPostLoad",
                              "wallet.OnPostLoad", "ads.OnPostLoad"}));
    EXPECT_EQ(wallet_->received->accounts[0].currency, "Coins");
    EXPECT_EQ(wallet_->receivedSaveTime, SomeTime());
    EXPECT_TRUE(ads_->received->ShouldDisable);
    // The clock stands at SomeTime() + 90s and the header says SomeTime(), so the difference is
    // 90s.
    EXPECT_EQ(level_->timeSinceSave, 90s);
    EXPECT_EQ(level_->postLoadNow, SomeTime() + 90s);
}

TEST_F(SaverTest, SaveDatedBeyondTheSpanOfADurationGivesTheLongestSpan) {
    // Both dates read from a header; their distance to now does not fit the span type.
    const Eng::UtcTime past = SaveDateTime::FromUnixMilliseconds(*SaveDateTime::ParseIso8601("1700-01-01T00:00:00Z"));
    // The save lies too far in the past, so the elapsed time is clamped to the largest span and
    // does not wrap round to a wrong sign.
    saver_.LoadFromSave(RemoteSaveData(SaveModel{SerializationHeader{past, 8}, {Level(2)}, nullptr}));
    EXPECT_EQ(level_->timeSinceSave, SaveTimeSpan::max());
    // Only the span is clamped; the current time is still passed on exactly.
    EXPECT_EQ(level_->postLoadNow, SomeTime() + 90s);

    // With the clock in 1700 and the save dated 2250, the elapsed time is about minus 550 years,
    // which is clamped at the negative end.
    harness_.clock().SetUtcNow(past);
    const Eng::UtcTime future = SaveDateTime::FromUnixMilliseconds(*SaveDateTime::ParseIso8601("2250-01-01T00:00:00Z"));
    saver_.LoadFromSave(RemoteSaveData(SaveModel{SerializationHeader{future, 8}, {Level(2)}, nullptr}));
    EXPECT_EQ(level_->timeSinceSave, SaveTimeSpan::min());
}

TEST_F(SaverTest, InitialSaveOnlyPreparesInitialValues) {
    saver_.LoadFromSave(InitialSaveData());
    // An initial save has no date to measure from, and unlike a load with a missing record it ends
    // without any OnPostLoad.
    EXPECT_EQ(*log_, (CallLog{"level.PrepareInitial", "wallet.PrepareInitial", "ads.PrepareInitial"}));
}

TEST_F(SaverTest, RecordThatCannotBeTakenOverStopsTheLoad) {
    // The flag makes the wallet refuse its record after it has logged the call, so the attempt
    // still shows in the log.
    wallet_->failDeserialize = true;
    try {
        saver_.LoadFromSave(LoadedSave({Level(3), Wallet("Coins", 5, 1), Ads(true)}));
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // The saver's error names the saveable that failed; the cause, "record refused", is found
        // only in the log.
        EXPECT_EQ(std::string(error.what()), "Could not insert into Vorn.Saves.Testing.RecordingSaveable<Vorn.Saves.Testing.TestWalletSave>");
    }
    // Level keeps the record it already took, ads is never reached, and no OnPostLoad runs, so a
    // failed load leaves the saveables half applied.
    EXPECT_EQ(*log_, (CallLog{"level.Deserialize", "wallet.Deserialize"}));
    EXPECT_TRUE(harness_.capture().Contains("Error during deserializing: record refused"));
    EXPECT_EQ(harness_.capture().lines()[0].level, Eng::LogLevel::Error);
}

TEST_F(SaverTest, SaveableWithoutInjectorFailsLoadingAndSaving) {
    // A saveable whose record type was never declared in the table, so no injector was made for
    // it.
    struct Stranger : ISaveableOf<UndeclaredSave> {
        void PrepareInitial() override {}
        void OnPostLoad(SaveTimeSpan, Eng::UtcTime) override {}
        std::shared_ptr<UndeclaredSave> Serialize() override { return std::make_shared<UndeclaredSave>(); }
        void Deserialize(const UndeclaredSave&, Eng::UtcTime) override {}
    };
    auto stranger = std::make_shared<Stranger>();
    registry_->Register(stranger);
    // Both directions must fail the same way. The load has no records at all and still throws, so
    // a missing injector is not treated like a missing record.
    for (auto action : {std::function<void()>([&] { saver_.LoadFromSave(LoadedSave({})); }),
                        std::function<void()>([&] { saver_.CreateSave(); })}) {
        try {
            action();
            FAIL() << "no error";
        } catch (const std::runtime_error& error) {
            // Only the start and the end of the message are compared, which leaves open how the
            // name of a local class is written.
            EXPECT_NE(std::string(error.what()).find("No save injector found for type "), std::string::npos);
            EXPECT_NE(std::string(error.what()).find("Stranger - probably, you forget to register type"), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(SaverTest, CreateSaveHoldsEveryRecordInRegistryOrderWithNowAndCurrentVersion) {
    // Values that differ from the defaults show that the records come from the saveables and are
    // not freshly made.
    level_->toSave.Level = 12;
    ads_->toSave.ShouldDisable = true;
    SaveData save = saver_.CreateSave();
    EXPECT_TRUE(save.IsLocalSave);
    EXPECT_FALSE(save.IsInitial);
    ASSERT_TRUE(save.Result.has_value());
    // The date comes from the harness clock at the time of saving, not from an earlier load.
    EXPECT_EQ(save.Result->Header.SaveTimestamp, SomeTime() + 90s);
    EXPECT_EQ(save.Result->Header.Version, 8);
    ASSERT_EQ(save.Result->Components.size(), 3u);
    // The cast to a reference throws if another record type stands at this index, so this checks
    // the order as well as the value.
    EXPECT_EQ(dynamic_cast<TestLevelSave&>(*save.Result->Components[0]).Level, 12);
    EXPECT_NE(dynamic_cast<TestWalletSave*>(save.Result->Components[1].get()), nullptr);
    EXPECT_TRUE(dynamic_cast<TestAdsSave&>(*save.Result->Components[2]).ShouldDisable);
}

TEST_F(SaverTest, NullRecordFailsTheSave) {
    // A null record is an error for the whole save. It is not skipped, since a save without the
    // wallet would later load as an initial wallet.
    wallet_->returnNull = true;
    try {
        saver_.CreateSave();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Null came from Vorn.Saves.Testing.RecordingSaveable<Vorn.Saves.Testing.TestWalletSave>");
    }
}

TEST(SaveInjector, RegistersOneInjectorPerClassAndLogsThem) {
    Eng::Testing::EngineHarness harness;
    SaveComponentTable table;
    table.Declare<TestLevelSave>({"LevelSave"});
    table.Declare<TestAdsSave>({"Ads"});
    // The same class is declared again under a second name. Three declarations therefore give two
    // injectors, and the repeat is logged and ignored.
    table.Declare<TestLevelSave>({"Level2"});
    SaveInjector injector(table);
    injector.AutoRegisterSaves();
    EXPECT_EQ(injector.injectorCount(), 2u);
    EXPECT_TRUE(harness.capture().Contains(
        "trying to add duplicate injector: Vorn.Saves.Testing.TestLevelSave, ignoring"));
    // The summary lists each class once, in the order of its first declaration.
    EXPECT_TRUE(harness.capture().Contains(
        "Register saves:\nVorn.Saves.Testing.TestLevelSave save are successfully registed\n"
        "Vorn.Saves.Testing.TestAdsSave save are successfully registed\n"));
}

TEST(SaveComponentInjector, ChecksTheClassesOnBothSides) {
    SaveComponentInjector<TestLevelSave> injector;
    auto log = std::make_shared<CallLog>();
    RecordingSaveable<TestAdsSave> ads("ads", log);
    RecordingSaveable<TestLevelSave> level("level", log);
    EXPECT_FALSE(injector.CanWorkWith(ads));
    EXPECT_TRUE(injector.CanWorkWith(level));
    // First the record has the wrong class, then the saveable does. Both give false and no
    // exception, and only the matching pair below injects.
    EXPECT_FALSE(injector.TryInject(*Ads(true), level, SomeTime()));
    EXPECT_FALSE(injector.TryInject(*Level(2), ads, SomeTime()));
    EXPECT_TRUE(injector.TryInject(*Level(2), level, SomeTime()));
    EXPECT_EQ(level.received->Level, 2);
    EXPECT_EQ(injector.GetSaveToInject({Ads(false), Level(4), Level(5)}).get() != nullptr, true);
    // When several records match, the first one wins: out of levels 4 and 5 it is 4.
    EXPECT_EQ(dynamic_cast<TestLevelSave&>(*injector.GetSaveToInject({Ads(false), Level(4), Level(5)})).Level, 4);
    try {
        // Extracting has no false to return, so a saveable of the wrong class is reported by an
        // exception.
        injector.ExtractSave(ads);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Vorn.Saves.Testing.RecordingSaveable<Vorn.Saves.Testing.TestAdsSave> is not "
                  "IPersistent<Vorn.Saves.Testing.TestLevelSave>");
    }
}

TEST(SaveContext, BlocksCountAndLiftingWhatDoesNotBlockIsLogged) {
    Eng::Testing::EngineHarness harness;
    SaveContext context;
    // A new context is already blocked, by Initial, so nothing can be saved before that block is
    // lifted.
    EXPECT_TRUE(context.IsBlocked());
    context.ApplyBehaviour(SaveBehaviour::SaveDisabled, SaveBlockingContext::Debug);
    // Blocks are counted per reason. Two Debug blocks need two lifts, so the single lift below
    // leaves the context blocked.
    context.ApplyBehaviour(SaveBehaviour::SaveDisabled, SaveBlockingContext::Debug);
    context.ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Initial);
    context.ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Debug);
    EXPECT_TRUE(context.IsBlocked());
    // The list names a reason once, however often it was applied.
    EXPECT_EQ(context.SaveBlockers(), std::vector<SaveBlockingContext>{SaveBlockingContext::Debug});
    EXPECT_TRUE(harness.capture().lines().empty());

    // The second lift brings the Debug count from 1 to 0, and no other reason is left.
    context.ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Debug);
    EXPECT_FALSE(context.IsBlocked());
    // Lifting a reason that does not block is logged as an error and changes nothing, so the count
    // cannot fall below zero.
    context.ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Tutorial);
    EXPECT_FALSE(context.IsBlocked());
    ASSERT_EQ(harness.capture().lines().size(), 1u);
    EXPECT_EQ(harness.capture().lines()[0].text, "trying to remove Tutorial blocking context when it wasn't blocking!");
    EXPECT_EQ(harness.capture().lines()[0].level, Eng::LogLevel::Error);
    // A value outside the enum neither blocks nor lifts.
    context.ApplyBehaviour(static_cast<SaveBehaviour>(7), SaveBlockingContext::Debug);
    EXPECT_FALSE(context.IsBlocked());
}

TEST(SaveablesRegistry, KeepsOrderAndForgetsSaveablesThatDied) {
    SaveablesRegistry registry;
    auto log = std::make_shared<CallLog>();
    auto first = std::make_shared<RecordingSaveable<TestLevelSave>>("a", log);
    auto second = std::make_shared<RecordingSaveable<TestAdsSave>>("b", log);
    registry.Register(first);
    registry.Register(second);
    // Registering the same saveable again is not filtered out: the list becomes a, b, a.
    registry.Register(first);
    ASSERT_EQ(registry.Saveables().size(), 3u);
    EXPECT_EQ(registry.Saveables()[1], second);
    // This was the last owner, so the registry does not keep its saveables alive, and both entries
    // of the first one disappear together.
    first.reset();
    EXPECT_EQ(registry.Saveables(), (std::vector<std::shared_ptr<ISaveable>>{second}));
}

}  // namespace
}  // namespace Vorn::Saves::Testing
