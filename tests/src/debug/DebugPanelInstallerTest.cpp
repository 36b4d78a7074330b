// The debug module: its bindings and the built-in options.
#include "src/debug/DebugPanelInstaller.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "src/debug/DebugButton.h"
#include "src/debug/DebugTabSettings.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Debug {
namespace {

// Runs the debug module's installer the way a start-up would and then looks at what it left in the
// container. Install goes through injection, bindings, container start and the module
// initializer's Prepare, in that order, and keeps the two option lists for the tests. A preference
// that should influence the options has to be stored before Install, because the options read it
// while they are added.
class DebugPanelInstallerTest : public ::testing::Test {
protected:
    void Install() {
        installer.Inject(*std::make_unique<Eng::Injector>(container));
        installer.InstallBindings();
        container.Start();
        auto* initializer = installer.ModuleInitializer();
        // ASSERT macros return from the function they stand in, so Install has to stay a void
        // method and can not move into the constructor.
        ASSERT_NE(initializer, nullptr);
        // A named injector, alive until Install ends, so it outlasts both Inject and Prepare.
        Eng::Injector injector(container);
        initializer->Inject(injector);
        initializer->Prepare();
        runtime = container.Resolve<RuntimeOptions>();
        toggles = container.Resolve<ToggleOptions>();
    }
    Eng::Testing::EngineHarness harness;
    Eng::Container container;
    DebugPanelInstaller installer;
    std::shared_ptr<RuntimeOptions> runtime;
    std::shared_ptr<ToggleOptions> toggles;
};

TEST_F(DebugPanelInstallerTest, IsInstalledInEveryFlavourAndLoadsTheTabSettings) {
    Install();
    EXPECT_EQ(installer.Name(), "Vorn.DebugPanel");
    EXPECT_EQ(installer.Priority(), Vorn::Core::Priority::Simple);
    EXPECT_EQ(installer.SupportedBuildType(), Vorn::Core::BuildType::Any);
    ASSERT_NE(container.Resolve<DebugTabSettings>()->Data(), nullptr);
    // The asset's four ids are there without the test calling Initialize itself.
    EXPECT_EQ(container.Resolve<DebugTabSettings>()->Data()->ids.size(), 4u);
    EXPECT_NE(container.Resolve<DebugPanelAlphaController>(), nullptr);
    EXPECT_NE(container.Resolve<DebugButtonVisibilityController>(), nullptr);
}

TEST_F(DebugPanelInstallerTest, TheBuiltInOptionsSteerTheGameInTheDebugFlavour) {
    if (!Eng::Application::IsDebugFlavour()) GTEST_SKIP() << "Debug flavour only";
    Eng::Preferences::SetFloat("Time Scale", 5.0f);
    Install();
    // The order in the lists matters to the checks below, which address the options by index: time
    // scale first, panel alpha second.
    ASSERT_EQ(runtime->Options.size(), 2u);
    ASSERT_EQ(toggles->Options.size(), 1u);
    const RuntimeOption& timeScale = *runtime->Options[0];
    EXPECT_EQ(timeScale.Name, "Time Scale");
    EXPECT_EQ(timeScale.Min, 0.0f);
    EXPECT_EQ(timeScale.Max, 3.0f);
    EXPECT_EQ(timeScale.Default, 1.0f);
    // The stored 5 was clamped, applied and written back.
    EXPECT_EQ(timeScale.Value, 3.0f);
    EXPECT_EQ(Eng::Time::timeScale(), 3.0);
    EXPECT_EQ(Eng::Preferences::GetFloat("Time Scale"), 3.0f);
    runtime->Options[0]->UpdateWith(0.5f);
    // A change after start-up reaches the engine's clock at once. 0.5 is exact in float and
    // double, so comparing for equality works.
    EXPECT_EQ(Eng::Time::timeScale(), 0.5);

    const RuntimeOption& alpha = *runtime->Options[1];
    EXPECT_EQ(alpha.Name, "Panel alpha");
    EXPECT_EQ(alpha.Min, 0.01f);
    // Zero is raised to the minimum of 0.01, so this option can not make the panel fully
    // transparent.
    runtime->Options[1]->UpdateWith(0.0f);
    EXPECT_EQ(container.Resolve<DebugPanelAlphaController>()->value(), 0.01f);

    EXPECT_EQ(toggles->Options[0]->Name, "Visible debug button");
    // Nothing is stored for this key here, so the value is the default.
    EXPECT_TRUE(toggles->Options[0]->Value);
    toggles->Options[0]->UpdateWith(false);
    EXPECT_FALSE(container.Resolve<DebugButtonVisibilityController>()->value());
}

TEST_F(DebugPanelInstallerTest, TheReleaseFlavourAddsNoOption) {
    if (Eng::Application::IsDebugFlavour()) GTEST_SKIP() << "Release flavour only";
    // A stored value that would double the speed if the option were added; the time scale staying
    // at 1 shows that it is not.
    Eng::Preferences::SetFloat("Time Scale", 2.0f);
    Install();
    EXPECT_TRUE(runtime->Options.empty());
    EXPECT_TRUE(toggles->Options.empty());
    EXPECT_EQ(Eng::Time::timeScale(), 1.0);
}

}  // namespace
}  // namespace Vorn::Debug
