// The settings toggles, the tap on buttons and toggles, and the vibration buttons.
#include "src/sounds/SettingsToggle.h"

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "src/sounds/TapSound.h"
#include "src/sounds/TapVibrationButton.h"
#include "tests/src/sounds/SoundsFixture.h"

namespace Vorn::Sound {
namespace {

using Sdk::Haptics::HapticKind;
using Testing::SoundsFixture;

// Checks components that sit beside a button or toggle: settings toggles that write a switch and
// announce the change on the signal bus, tap components that play a sound with a haptic, and
// buttons that play a haptic alone. Make builds a widget with its components, has the container
// inject it and runs a frame so that it starts, while Watch collects the announced changes. The
// tests then press or switch the widget and read the services, the mixer and the recorded haptic
// calls.
class WidgetsFixture : public SoundsFixture {
protected:
    // An object with a widget W and the components Cs, injected before it wakes.
    template <class W, class... Cs>
    Eng::GameObject& Make(const char* name) {
        auto root = Eng::GameObject::CreateDetached(name);
        // The widget goes on first and the fold adds the components in the order listed, so each
        // of them finds W already on its object.
        root->AddComponent<W>();
        (root->AddComponent<Cs>(), ...);
        container->InjectGameObject(*root);
        Eng::GameObject& made = Eng::InstantiateTree(std::move(root), nullptr);
        harness.RunFrames(1);  // Start
        return made;
    }
    std::vector<SettingsChanged> changes;
    void Watch() {
        bus->Subscribe<SettingsChanged>([this](const SettingsChanged& s) { changes.push_back(s); });
    }
};

TEST_F(WidgetsFixture, TheDefaultToggleIsOnWhileSoundIsOffAndSwitchingItOnTurnsSoundOff) {
    Watch();
    Eng::GameObject& object = Make<Eng::Toggle, SoundSettingsToggle>("SoundToggle");
    Eng::Toggle& toggle = *object.GetComponent<Eng::Toggle>();
    EXPECT_FALSE(toggle.isOn());  // sound is on
    EXPECT_TRUE(changes.empty());  // showing the state announces nothing

    // An inverted toggle writes the opposite of its own state: switching it on sets sound to false
    // and drops the mixer parameter to -80. The signal carries the new value of the setting, not
    // that of the toggle.
    toggle.SetIsOn(true);
    EXPECT_FALSE(sounds().SoundsEnabled());
    EXPECT_FLOAT_EQ(Parameter("sound"), -80.0f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].type, SettingsType::Sound);
    EXPECT_FALSE(changes[0].state);

    toggle.SetIsOn(false);
    EXPECT_TRUE(sounds().SoundsEnabled());
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[1].state);
}

TEST_F(WidgetsFixture, ATogglesStartShowsTheStoredChoice) {
    // Both switches are written before the toggles exist, so the toggles can only show what they
    // read at their start: music and vibration are off and show on, sound is on and shows off.
    sounds().SetMusicEnabled(false);
    vibrations().SetEnabled(false);
    Eng::GameObject& music = Make<Eng::Toggle, MusicSettingsToggle>("Music");
    Eng::GameObject& vibro = Make<Eng::Toggle, VibroSettingsToggle>("Vibro");
    Eng::GameObject& sound = Make<Eng::Toggle, SoundSettingsToggle>("Sound");
    EXPECT_TRUE(music.GetComponent<Eng::Toggle>()->isOn());
    EXPECT_TRUE(vibro.GetComponent<Eng::Toggle>()->isOn());
    EXPECT_FALSE(sound.GetComponent<Eng::Toggle>()->isOn());
}

TEST_F(WidgetsFixture, ANonInvertedToggleFollowsTheSettingAndEachKindWritesItsOwnService) {
    Watch();
    auto root = Eng::GameObject::CreateDetached("Plain");
    root->AddComponent<Eng::Toggle>();
    // Make would instantiate the object at once, so this one is built by hand to set inverted
    // before the component wakes.
    root->AddComponent<VibroSettingsToggle>().inverted = false;
    container->InjectGameObject(*root);
    Eng::Toggle& vibro = *Eng::InstantiateTree(std::move(root), nullptr).GetComponent<Eng::Toggle>();
    harness.RunFrames(1);
    EXPECT_TRUE(vibro.isOn());
    vibro.SetIsOn(false);
    EXPECT_FALSE(vibrations().Enabled());
    EXPECT_EQ(Stored("vibrations"), "False");

    Eng::GameObject& music = Make<Eng::Toggle, MusicSettingsToggle>("Music");
    music.GetComponent<Eng::Toggle>()->SetIsOn(true);
    EXPECT_FALSE(sounds().MusicEnabled());
    EXPECT_TRUE(sounds().SoundsEnabled());
    // Each write sent one signal, in the order of the writes, so index 0 belongs to the vibration
    // toggle and index 1 to the music toggle.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].type, SettingsType::Vibration);
    EXPECT_EQ(changes[1].type, SettingsType::Music);
}

TEST_F(WidgetsFixture, TapSoundsPlayOnEveryClickAndEveryToggleChange) {
    Eng::GameObject& button = Make<Eng::Button, TapSoundButton>("Button");
    button.GetComponent<Eng::Button>()->Press();
    EXPECT_EQ(SoundObjects().size(), 1u);
    Eng::GameObject& tapToggle = Make<Eng::Toggle, TapSoundToggle>("Toggle");
    Eng::Toggle& toggle = *tapToggle.GetComponent<Eng::Toggle>();
    toggle.SetIsOn(true);
    toggle.SetIsOn(false);
    // One press plus a change to on and a change to off makes three sounds, and each tap adds one
    // haptic call as well.
    EXPECT_EQ(SoundObjects().size(), 3u);
    EXPECT_EQ(haptics().callCount(), 3u);
}

TEST_F(WidgetsFixture, VibrationButtonsPlayTheirHapticOnClick) {
    auto& preset = Make<Eng::Button, PresetVibrationButton>("Preset");
    // The component has already started inside Make, so the press has to use the value the field
    // holds by then.
    preset.GetComponent<PresetVibrationButton>()->type = HapticType::Warning;
    preset.GetComponent<Eng::Button>()->Press();
    auto& held = Make<Eng::Button, ContinuousVibrationButton>("Held");
    held.GetComponent<ContinuousVibrationButton>()->vibration.duration = 0.3f;
    held.GetComponent<Eng::Button>()->Press();
    Eng::GameObject& advanced = Make<Eng::Button, AdvancedVibrationButton>("Advanced");
    advanced.GetComponent<Eng::Button>()->Press();
    Eng::GameObject& configurable = Make<Eng::Button, ConfigurableVibrationButton>("Configurable");
    configurable.GetComponent<Eng::Button>()->Press();

    // The calls are recorded in the order of the presses: preset, held, advanced, configurable.
    auto calls = haptics().calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].preset, HapticType::Warning);
    EXPECT_EQ(calls[1].kind, HapticKind::Continuous);
    EXPECT_FLOAT_EQ(calls[1].duration, 0.3f);
    EXPECT_EQ(calls[2].kind, HapticKind::Advanced);
    EXPECT_EQ(calls[3].kind, HapticKind::Advanced);
    // Unlike the tap components, these buttons make no sound object.
    EXPECT_TRUE(SoundObjects().empty());
}

}  // namespace
}  // namespace Vorn::Sound
