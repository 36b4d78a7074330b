// The sound module's declaration and bindings.
#include "src/sounds/SoundModule.h"

#include "src/sounds/SettingsType.h"
#include "src/sounds/SoundSettings.h"
#include "tests/src/sounds/SoundsFixture.h"

namespace Vorn::Sound {
namespace {

using Testing::SoundsFixture;

// Checks what the sound module offers: its identity, one shared instance of each service, its
// signal and a view made from a registered template. The first test resolves from the container
// the fixture has already installed and started, and asks the local module for its properties and
// its initializer. The second uses a bare container to show how a missing template is reported.
TEST_F(SoundsFixture, TheModuleBindsOneOfEachServiceAndDeclaresItsSignal) {
    SoundModule module;
    EXPECT_EQ(module.Name(), "Vorn.Sound");
    EXPECT_EQ(module.Priority(), Vorn::Core::Priority::Simple);
    EXPECT_EQ(module.SupportedBuildType(), Vorn::Core::BuildType::Any);
    ASSERT_NE(module.ModuleInitializer(), nullptr);
    module.ModuleInitializer()->Prepare();

    EXPECT_EQ(container->Resolve<ISounds>(), container->Resolve<ISounds>());
    EXPECT_EQ(container->Resolve<IVibrations>(), container->Resolve<IVibrations>());
    // Both lookups must reach the same object, or calls made through the interface would not show
    // up in the recorder that the tests read.
    EXPECT_EQ(container->Resolve<Sdk::Haptics::IHaptics>().get(),
              static_cast<Sdk::Haptics::IHaptics*>(container->Resolve<Sdk::Haptics::RecordingHaptics>().get()));
    EXPECT_FALSE(container->HasBinding<Sounds>());
    ASSERT_TRUE(container->Resolve<SoundSettings>()->Data());
    EXPECT_TRUE(bus->IsDeclared<SettingsChanged>());
    // One view, made from the template the first time it is asked for.
    EXPECT_EQ(harness.engine().scenes().FindObjectsOfType<SoundsView>(true).size(), 1u);
}

TEST(SoundModuleTemplate, AMissingTemplateFailsTheViewsLookupWithItsName) {
    Eng::Testing::EngineHarness harness;
    Eng::Templates::Unregister(kSoundsTemplate);
    Eng::Container container;
    container.Bind<SoundsView>().To<SoundsView>().FromComponentInNewTemplate(kSoundsTemplate);
    try {
        // Binding works without the template; the error comes when the view is resolved.
        container.Resolve<SoundsView>();
        FAIL();
    } catch (const Eng::DiError& e) {
        EXPECT_NE(std::string(e.what()).find("The template 'Sounds'"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Vorn::Sound
