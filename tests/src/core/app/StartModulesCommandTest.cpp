// Tests of module preparation: module order, injection before Prepare, the first failure.
#include "src/core/app/StartModulesCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/app/ModuleInstaller.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

// Checks StartModulesCommand, which goes through the modules of a ContextInstallersHolder and,
// where a module has an initializer, injects it and then prepares it. The initializers here write
// both steps into this shared journal, and the tests compare the whole journal with the expected
// order. The journal outlives a single test, so SetUp clears it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

struct Dependency {};

class RecordingInitializer : public IModuleInitializer {
public:
    RecordingInitializer(std::string name, bool fails) : name_(std::move(name)), fails_(fails) {}
    void Inject(Eng::Injector& in) override {
        // The result is not used: the call only shows that app bindings can be resolved at this
        // point, before Prepare runs.
        in.Resolve<Dependency>();
        Journal().push_back("inject " + name_);
    }
    void Prepare() override {
        // Written before the throw, so a failed preparation still appears in the journal.
        Journal().push_back("prepare " + name_);
        if (fails_) throw std::runtime_error(name_ + " failed to prepare");
    }

private:
    std::string name_;
    bool fails_;
};

class ModuleWithInitializer : public ModuleInstaller {
public:
    // The name is copied into both members, so it must not be moved into the first: the
    // initializer would get an emptied text.
    ModuleWithInitializer(std::string name, bool fails) : name_(name), initializer_(name, fails) {}
    std::string Name() const override { return name_; }
    // The module owns its initializer, so the pointer is valid only as long as the module lives.
    IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override {}

private:
    std::string name_;
    RecordingInitializer initializer_;
};

// Does not override ModuleInitializer, so the command must step over it without a journal entry.
class ModuleWithout : public ModuleInstaller {
public:
    std::string Name() const override { return "Without"; }
    void InstallBindings() override {}
};

class StartModulesTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }

    Eng::Task<> Run(std::vector<std::shared_ptr<IModuleInstaller>> modules) {
        // Both bindings have to exist before Instantiate builds the command from this container.
        container.Bind<Dependency>().AsSingle();
        container.Bind<ContextInstallersHolder>().FromInstance(std::make_shared<ContextInstallersHolder>(modules));
        auto command = container.Instantiate<StartModulesCommand>();
        return command->Execute();
    }

    Eng::Testing::EngineHarness harness;
    Eng::Container container;
};

TEST_F(StartModulesTest, PreparesInModuleOrderInjectingEachFirstAndSkipsModulesWithout) {
    auto task = Run({std::make_shared<ModuleWithInitializer>("first", false), std::make_shared<ModuleWithout>(),
                     std::make_shared<ModuleWithInitializer>("second", false)});
    // No frame is run in between, so with these initializers the whole command must be finished
    // when Execute returns.
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"inject first", "prepare first", "inject second", "prepare second"}));
    // Success is silent.
    EXPECT_TRUE(harness.capture().lines().empty());
}

TEST_F(StartModulesTest, SecondOfThreeFailingLogsAndLeavesTheThirdUnprepared) {
    auto task = Run({std::make_shared<ModuleWithInitializer>("one", false),
                     std::make_shared<ModuleWithInitializer>("two", true),
                     std::make_shared<ModuleWithInitializer>("three", false)});
    ASSERT_TRUE(task.IsFaulted());
    // The original exception must reach the caller; the log line alone is not enough.
    EXPECT_THROW(task.Result(), std::runtime_error);
    // Not even "inject three" appears: the command stops at the first failure, before it touches
    // the next module.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"inject one", "prepare one", "inject two", "prepare two"}));
    auto lines = harness.capture().lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text,
              "<color=red>Error occured while starting game modules :( See the next error log for details</color>");
    EXPECT_EQ(lines[0].level, Eng::LogLevel::Error);
}

}  // namespace
}  // namespace Vorn::Core
