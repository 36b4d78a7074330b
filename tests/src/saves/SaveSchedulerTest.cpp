// At most one save per frame, and none while saving is blocked.
#include "src/saves/SaveScheduler.h"

#include <gtest/gtest.h>

#include "src/saves/SaveWorker.h"
#include "tests/src/saves/SaveTestSaveables.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Saves::Testing {
namespace {

// Drives a SaveScheduler by hand and looks at which saves reach the worker. ScheduleSave notes a
// request, and LateTick, standing for the end of a frame, collects the state through the Saver and
// passes it on. Saving starts out blocked by the Initial context, so a test that expects a write
// has to enable that context first. This worker stores what it is given and completes at once,
// which makes the number and content of saves directly visible.
class CountingWorker : public ISaveWorker {
public:
    Eng::Task<> Write(SaveData saveData) override {
        writes.push_back(std::move(saveData));
        return Eng::CompletedTask();
    }
    std::vector<SaveData> writes;
};

class SaveSchedulerTest : public ::testing::Test {
protected:
    // The records are declared before the injector registers saves from the same table. The log is
    // cleared last, so that tests can compare its entire content with their own messages.
    SaveSchedulerTest() {
        DeclareTestRecords(table_);
        injector_->AutoRegisterSaves();
        registry_->Register(level_);
        harness_.capture().Clear();
    }

    Eng::Testing::EngineHarness harness_;
    SaveComponentTable table_;
    std::shared_ptr<SaveInjector> injector_ = std::make_shared<SaveInjector>(table_);
    std::shared_ptr<SaveablesRegistry> registry_ = std::make_shared<SaveablesRegistry>();
    std::shared_ptr<RecordingSaveable<TestLevelSave>> level_ =
        std::make_shared<RecordingSaveable<TestLevelSave>>("level", std::make_shared<CallLog>());
    std::shared_ptr<SaveContext> context_ = std::make_shared<SaveContext>();
    std::shared_ptr<CountingWorker> worker_ = std::make_shared<CountingWorker>();
    // Declared last because its initializer uses the context, worker, registry and injector above,
    // and members are initialized in declaration order.
    SaveScheduler scheduler_{context_, worker_, std::make_shared<Saver>(registry_, injector_)};
};

// The level goes from 2 to 3 between requests, and 3 is what gets written: the state is read in
// LateTick, not when the save is requested.
TEST_F(SaveSchedulerTest, RequestsOfOneFrameGiveOneSaveWithTheStateAtItsEnd) {
    context_->ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Initial);
    level_->toSave.Level = 2;
    scheduler_.ScheduleSave();
    scheduler_.ScheduleSave();
    level_->toSave.Level = 3;
    scheduler_.ScheduleSave();
    EXPECT_TRUE(worker_->writes.empty());

    scheduler_.LateTick();
    // The second tick has no new request, so it must not write again.
    scheduler_.LateTick();
    ASSERT_EQ(worker_->writes.size(), 1u);
    EXPECT_EQ(dynamic_cast<TestLevelSave&>(*worker_->writes[0].Result->Components[0]).Level, 3);
}

TEST_F(SaveSchedulerTest, RequestWhileBlockedIsDroppedWithTheBlockersNamed) {
    scheduler_.ScheduleSave();
    scheduler_.LateTick();
    // Blocks add up by context, so the second message names both Initial and Debug. Each context
    // has to be enabled separately before saves pass.
    context_->ApplyBehaviour(SaveBehaviour::SaveDisabled, SaveBlockingContext::Debug);
    scheduler_.ScheduleSave();
    scheduler_.LateTick();
    EXPECT_TRUE(worker_->writes.empty());
    EXPECT_EQ(harness_.capture().texts(),
              (std::vector<std::string>{"Save was not performed - Initial", "Save was not performed - Initial,Debug"}));
    EXPECT_EQ(harness_.capture().lines()[0].level, Eng::LogLevel::Warning);

    // Lifting the blocks does not bring the dropped requests back.
    context_->ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Initial);
    context_->ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Debug);
    scheduler_.LateTick();
    EXPECT_TRUE(worker_->writes.empty());
    scheduler_.ScheduleSave();
    scheduler_.LateTick();
    EXPECT_EQ(worker_->writes.size(), 1u);
}

TEST_F(SaveSchedulerTest, SaveThatCannotBeMadeIsLoggedAndNotWritten) {
    context_->ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Initial);
    // Makes Serialize return null. The failure ends up in the log, and LateTick returns normally
    // instead of throwing into the frame loop.
    level_->returnNull = true;
    scheduler_.ScheduleSave();
    scheduler_.LateTick();
    EXPECT_TRUE(worker_->writes.empty());
    EXPECT_TRUE(harness_.capture().Contains("Null came from"));
}

}  // namespace
}  // namespace Vorn::Saves::Testing
