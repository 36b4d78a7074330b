// Tests of module discovery, ordering, the flavour filter, verification and installation.
#include "src/core/app/AppContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/di/SignalBus.h"
#include "src/core/app/ContextInstallersHolder.h"
#include "src/core/app/ModuleInstaller.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

// A binding per module, so that the tests can see which modules were installed.
template <int N>
struct ServiceOf {};

// A module whose name, priority and build flavour are fixed by its template arguments. N also
// picks the ServiceOf<N> it binds, so a test can find out from the container whether this very
// module was installed. By default it fits any build, so tests of other matters are not touched by
// the flavour filter.
template <int N, std::int32_t P = Priority::Simple, BuildType B = BuildType::Any>
class TestModule : public ModuleInstaller {
public:
    std::string Name() const override { return "Test.M" + std::to_string(N); }
    std::int32_t Priority() const override { return P; }
    BuildType SupportedBuildType() const override { return B; }
    void InstallBindings() override { container().template Bind<ServiceOf<N>>().AsSingle(); }
};

class CheckedModule : public TestModule<20> {
public:
    std::vector<ModuleVerificationResult> FindModuleErrors() override {
        // The NoErrors result between the two problems must be passed over: it gets no line in the
        // log.
        return {ModuleVerificationResult::HasError("first problem"), ModuleVerificationResult::NoErrors(),
                ModuleVerificationResult::HasError("second problem")};
    }
};

// Fails halfway through its bindings. Its name still comes from TestModule<30>, so the log speaks
// of Test.M30.
class BrokenModule : public TestModule<30> {
public:
    void InstallBindings() override {
        container().Bind<ServiceOf<31>>().AsSingle();  // made before the failure: must not stay
        throw std::runtime_error("bind step broke");
    }
};

class NoInstallerModule : public TestModule<40> {
public:
    // A missing installer must be logged like a thrown error, not stop the modules after it.
    Eng::Installer* ContextInstaller() override { return nullptr; }
};

// Template arguments must be known at compile time, so a number known only at run time is mapped
// to its type here. A number without a case gives false, so a test that uses a new module number
// needs a case as well.
bool Installed(Eng::Container& c, int n) {
    switch (n) {
        case 1: return c.HasBinding<ServiceOf<1>>();
        case 2: return c.HasBinding<ServiceOf<2>>();
        case 3: return c.HasBinding<ServiceOf<3>>();
        case 4: return c.HasBinding<ServiceOf<4>>();
        default: return false;
    }
}

// Keeps the order of the modules, since that order is what the tests compare.
std::vector<std::string> Names(const std::vector<std::shared_ptr<IModuleInstaller>>& modules) {
    std::vector<std::string> names;
    for (const auto& m : modules) names.push_back(m->Name());
    return names;
}

TEST(AppContext, SortsByPriorityKeepingRosterOrderOnTiesAndLogsTheNames) {
    Eng::Testing::EngineHarness h;
    // The roster is deliberately out of order. M2 and M6 share High, and M1 and M3 share Simple,
    // so only a stable sort gives M4, M2, M6, M1, M3, M5.
    AppContext context({AutoInstalledModule<TestModule<1, Priority::Simple>>("Vorn.One"),
                        AutoInstalledModule<TestModule<2, Priority::High>>("Vorn.Two"),
                        AutoInstalledModule<TestModule<3, Priority::Simple>>("Halvren.Three"),
                        AutoInstalledModule<TestModule<4, Priority::Highest>>("Game.Four"),
                        AutoInstalledModule<TestModule<5, Priority::Low>>("Game.Five"),
                        AutoInstalledModule<TestModule<6, Priority::High>>("Vorn.Six")},
                       BuildType::Release);
    EXPECT_EQ(Names(context.FindModules()),
              (std::vector<std::string>{"Test.M4", "Test.M2", "Test.M6", "Test.M1", "Test.M3", "Test.M5"}));
    EXPECT_TRUE(h.capture().Contains(
        "<color=green>Active modules ordered by priority: Test.M4, Test.M2, Test.M6, Test.M1, Test.M3, "
        "Test.M5</color>"));
}

TEST(AppContext, OnlyTheFrameworkAndGamePackagesAreLookedAt) {
    struct Case {
        const char* package;
        bool kept;
    };
    // "MyGame.Extras" is kept although it does not begin with "Game", while "Gamekit" lacks the
    // dot and is not. The lowercase case shows that letter case counts.
    for (const Case& c : {Case{"Vorn.Core", true}, Case{"Halvren.Input", true}, Case{"Game.Flow", true},
                          Case{"MyGame.Extras", true}, Case{"ThirdParty.Ads", false}, Case{"Gamekit", false},
                          Case{"vorn.lowercase", false}}) {
        EXPECT_EQ(AppContext::IsOwnPackage(c.package), c.kept) << c.package;
    }
}

// A build flavour and the names of the modules that should remain in it, in order.
struct FlavourCase {
    BuildType build;
    std::vector<std::string> expected;
};

// Each FlavourCase given at INSTANTIATE_TEST_SUITE_P below runs the TEST_P body once, with a fresh
// fixture.
class FlavourFilter : public ::testing::TestWithParam<FlavourCase> {};

TEST_P(FlavourFilter, KeepsModulesSharingABitWithTheBuild) {
    Eng::Testing::EngineHarness h;
    // One module for any build, one for debug and one for release. Their priorities are equal, so
    // the expected names follow the roster order.
    AppContext context({AutoInstalledModule<TestModule<1, Priority::Simple, BuildType::Any>>("Vorn.A"),
                        AutoInstalledModule<TestModule<2, Priority::Simple, BuildType::Debug>>("Vorn.D"),
                        AutoInstalledModule<TestModule<3, Priority::Simple, BuildType::Release>>("Vorn.R")},
                       GetParam().build);
    Eng::Container container;
    context.Install(container);
    std::vector<std::string> installed;
    // Asks the container instead of the context, so the filter is seen to act on what gets
    // installed and not only on the list that FindModules returns.
    for (int n = 1; n <= 3; ++n)
        if (Installed(container, n)) installed.push_back("Test.M" + std::to_string(n));
    EXPECT_EQ(installed, GetParam().expected);
    EXPECT_EQ(Names(context.FindModules()), GetParam().expected);
}

// M1 shows up in both cases because Any shares a bit with either build; M2 and M3 each fit just
// one of them.
INSTANTIATE_TEST_SUITE_P(Builds, FlavourFilter,
                         ::testing::Values(FlavourCase{BuildType::Release, {"Test.M1", "Test.M3"}},
                                           FlavourCase{BuildType::Debug, {"Test.M1", "Test.M2"}}));

TEST(AppContext, VerificationLogsOneHeadlineAndARedLinePerErrorAndStillInstalls) {
    Eng::Testing::EngineHarness h;
    AppContext context({AutoInstalledModule<CheckedModule>("Vorn.Checked"),
                        AutoInstalledModule<TestModule<1>>("Vorn.Plain")},
                       BuildType::Release);
    Eng::Container container;
    context.Install(container);
    auto lines = h.capture().lines();
    int headline = h.capture().IndexOf("<color=red>Some modules wasn't set up correctly, fix following errors:</color>");
    // The position is used as an index below, so the test must stop here if the headline was not
    // found.
    ASSERT_GE(headline, 0);
    EXPECT_EQ(lines[headline].level, Eng::LogLevel::Error);
    // The headline and its two detail lines need headline + 3 entries; with fewer, the reads below
    // would go past the end.
    ASSERT_GE(lines.size(), static_cast<std::size_t>(headline + 3));
    EXPECT_EQ(lines[headline + 1].text, "<color=red>first problem</color>");
    // Only the headline has the level Error. The details are plain Info lines that are merely
    // coloured red.
    EXPECT_EQ(lines[headline + 1].level, Eng::LogLevel::Info);
    EXPECT_EQ(lines[headline + 2].text, "<color=red>second problem</color>");
    // Two problems, but one headline: it is written once for the whole check, not once per error.
    EXPECT_EQ(h.capture().Count("Some modules wasn't set up correctly"), 1u);
    // Verification only reports. The module with problems is installed all the same.
    EXPECT_TRUE(container.HasBinding<ServiceOf<20>>());
}

TEST(AppContext, NoVerificationLinesWhenEveryModuleIsFine) {
    Eng::Testing::EngineHarness h;
    Eng::Container container;
    // TestModule does not override FindModuleErrors, so this covers what a module inherits for it.
    AppContext({AutoInstalledModule<TestModule<1>>("Vorn.Plain")}, BuildType::Release).Install(container);
    EXPECT_FALSE(h.capture().Contains("Some modules wasn't set up correctly"));
}

TEST(AppContext, FailingModulesAreLoggedLeaveNothingBehindAndTheNextIsInstalled) {
    Eng::Testing::EngineHarness h;
    // The two failing modules come first and the priorities are equal, so M1 is reached only if
    // neither failure ends the installation.
    AppContext context({AutoInstalledModule<BrokenModule>("Vorn.Broken"),
                        AutoInstalledModule<NoInstallerModule>("Vorn.NoInstaller"),
                        AutoInstalledModule<TestModule<1>>("Vorn.Fine")},
                       BuildType::Release);
    Eng::Container container;
    context.Install(container);
    // The text must match exactly, including the \r\n before the message of the exception.
    EXPECT_TRUE(h.capture().Contains("Error installing Test.M30 module. Exception details:\r\nbind step broke"));
    EXPECT_TRUE(h.capture().Contains(
        "Error installing Test.M40 module. Exception details:\r\nContext installer in Test.M40 is null, not installing"));
    // This binding was made before the throw, so its absence shows that a failed module is undone
    // as a whole.
    EXPECT_FALSE(container.HasBinding<ServiceOf<31>>());
    EXPECT_TRUE(container.HasBinding<ServiceOf<1>>());
}

TEST(AppContext, InstallRegistersTheSignalBusAndTheOrderedHolder) {
    Eng::Testing::EngineHarness h;
    // The later module is listed first, so a holder that merely kept the roster order would give
    // M1, M2 and fail.
    AppContext context({AutoInstalledModule<TestModule<1, Priority::Low>>("Vorn.Late"),
                        AutoInstalledModule<TestModule<2, Priority::High>>("Vorn.Early")},
                       BuildType::Release);
    Eng::Container container;
    context.Install(container);
    EXPECT_NE(container.Resolve<Eng::SignalBus>(), nullptr);
    auto holder = container.Resolve<ContextInstallersHolder>();
    // The order in the holder matters beyond this test: StartModulesCommand prepares the modules
    // in the order the holder gives.
    EXPECT_EQ(Names(holder->Modules()), (std::vector<std::string>{"Test.M2", "Test.M1"}));
}

}  // namespace
}  // namespace Vorn::Core
