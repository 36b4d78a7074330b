// The input module's bindings and the embedded action asset.
#include "src/input/InputInstaller.h"

#include <gtest/gtest.h>

#include "src/input/HotKeyDebug.h"
#include "src/input/InputActions.h"
#include "src/input/InputProvider.h"
#include "src/input/Joystick.h"
#include "tests/engine/input/InputHarness.h"

namespace Halvren::Input {
namespace {

// Checks that the installer's bindings resolve to working objects and that the action asset yields
// the expected actions, bindings and control schemes. The first test takes an installer through
// injection, InstallBindings and container Start in that order, then sends a mouse click through
// the harness to show that the resolved provider raises a tap with no separate enabling call. The
// other tests use InputActions alone, once with the embedded text and once with edited copies in
// which an action or a scheme can no longer be found.
TEST(InputInstaller, BindsTheProviderHotKeysAndJoystickAndStartsWithInputOn) {
    Eng::Testing::InputHarness harness;
    Eng::Container container;
    InputInstaller installer;
    EXPECT_EQ(installer.Name(), "Halvren.Input");
    EXPECT_EQ(installer.Priority(), Vorn::Core::Priority::Simple);
    EXPECT_NE(installer.ModuleInitializer(), nullptr);
    container.Inject(static_cast<Eng::Installer&>(installer));
    installer.InstallBindings();
    container.Start();

    auto provider = container.Resolve<IInputProvider>();
    // Resolving twice must give the same object, so listeners added through one resolve hear the
    // events of the provider others hold.
    EXPECT_EQ(provider, container.Resolve<IInputProvider>());
    EXPECT_NE(container.Resolve<IHotKeyDebug>(), nullptr);
    // These counts cover whatever is bound under the two interfaces, so a new binding that exposes
    // either one changes them.
    EXPECT_EQ(container.ResolveAll<Eng::ITickable>().size(), 1u);
    EXPECT_EQ(container.ResolveAll<Eng::IInitializable>().size(), 3u);
    EXPECT_FALSE(container.HasBinding<Joystick>());
    EXPECT_FALSE(container.HasBinding<InputProvider>());

    int taps = 0;
    provider->OnTap().Add([&](Eng::Vec2) { ++taps; });
    harness.mouse().FeedClick({1, 1});
    harness.RunFrames(1);
    EXPECT_EQ(taps, 1);
    installer.ModuleInitializer()->Prepare();
}

TEST(InputActions, EmbeddedAssetHasTheGameplayMapAndBothSchemes) {
    Eng::Testing::InputHarness harness;
    InputActions actions;
    EXPECT_EQ(actions.asset().name(), "InputActions");
    EXPECT_EQ(actions.PointerMove().type(), Eng::Input::InputActionType::Value);
    EXPECT_EQ(actions.PointerMove().expectedControlType(), "Vector2");
    EXPECT_EQ(actions.Tap().type(), Eng::Input::InputActionType::Button);
    // An ASSERT, because the lines below index both entries; a wrong count has to end the test
    // before that.
    ASSERT_EQ(actions.Tap().bindings().size(), 2u);
    EXPECT_EQ(actions.Tap().bindings()[0].path, "<Touchscreen>/press");
    EXPECT_EQ(actions.Tap().bindings()[0].interactions, "Tap");
    EXPECT_EQ(actions.Tap().bindings()[0].groups, "Touchscreen");
    EXPECT_EQ(actions.Tap().bindings()[1].path, "<Mouse>/leftButton");
    EXPECT_EQ(actions.Tap().bindings()[1].interactions, "Press");
    EXPECT_EQ(actions.Hold().bindings()[0].path, "<Pointer>/press");
    // Two groups sit in one string, separated by a semicolon.
    EXPECT_EQ(actions.Hold().bindings()[0].groups, "Touchscreen;Keyboard&mouse");
    EXPECT_EQ(actions.TouchscreenSchemeIndex(), 0);
    EXPECT_EQ(actions.KeyboardMouseSchemeIndex(), 1);
    const auto& schemes = actions.asset().controlSchemes();
    ASSERT_EQ(schemes[1].devices.size(), 2u);
    EXPECT_EQ(schemes[1].devices[0].devicePath, "<Keyboard>");
    EXPECT_FALSE(schemes[1].devices[1].isOptional);
    // Building the actions does not switch them on; enabling is a separate step.
    EXPECT_FALSE(actions.enabled());
}

// The two gaps show at different times: a missing action throws in the constructor, a missing
// scheme only when its index is asked for.
TEST(InputActions, AnAssetMissingAnActionOrASchemeIsRefused) {
    Eng::Testing::InputHarness harness;
    std::string text(InputActions::EmbeddedText());
    const std::string withoutHold = [&] {
        std::string t = text;
        // The 6 covers four letters and two quotes. If the quoted word were absent, find would
        // return npos and replace would throw, failing the test here.
        t.replace(t.find("\"Hold\""), 6, "\"Grip\"");  // the action, not yet the binding
        return t;
    }();
    EXPECT_THROW(InputActions{withoutHold}, Eng::Input::InputError);

    std::string noScheme = text;
    // The 21 is the length of the whole searched text, quotes and space included, so the asset's
    // spacing must match it.
    noScheme.replace(noScheme.find("\"name\": \"Touchscreen\""), 21, "\"name\": \"Touch\"");
    InputActions actions(noScheme);
    try {
        actions.TouchscreenSchemeIndex();
        FAIL() << "no error";
    } catch (const Eng::Input::InputError& error) {
        EXPECT_STREQ(error.what(), "input action asset 'InputActions' has no control scheme 'Touchscreen'");
    }
}

}  // namespace
}  // namespace Halvren::Input
