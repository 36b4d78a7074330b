// The game's "Sounds" template and the toggles of the home window's corner.
#include "content/sounds/SoundContent.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "src/sounds/SettingsToggle.h"
#include "src/sounds/TapSound.h"
#include "tests/src/sounds/SoundsFixture.h"

namespace Mobrush::Content {
namespace {

using Vorn::Sound::Testing::SoundsFixture;

// Runs the game's own "Sounds" template inside the shared sounds fixture, checking which mixer
// group music and effects play through and how the toggles change the settings. Overriding
// RegisterTemplate makes the fixture use this template, and the tests then look at the result
// through its view, services and list of sound objects. The toggles work in reverse: a toggle that
// is on means its setting is off.
class SoundContent : public SoundsFixture {
protected:
    void RegisterTemplate() override { RegisterSoundTemplates(); }
};

TEST_F(SoundContent, TheSoundsTemplateRoutesMusicAndEffectsThroughTheGameMixer) {
    Vorn::Sound::SoundsView& v = view();
    ASSERT_TRUE(v.mixer);
    EXPECT_EQ(v.mixer->name(), "GameMixer");
    EXPECT_EQ(v.mixer->exposedParameters(), (std::vector<std::string>{"music", "sound"}));
    ASSERT_TRUE(v.audioSource);
    EXPECT_TRUE(v.audioSource->loop());
    EXPECT_EQ(v.mixer->groupName(v.audioSource->outputAudioMixerGroup().index), "Music");

    gameSounds().Tap();
    ASSERT_EQ(SoundObjects().size(), 1u);
    const auto& output = SoundObjects()[0]->source->outputAudioMixerGroup();
    EXPECT_EQ(output.mixer, v.mixer);
    EXPECT_EQ(v.mixer->groupName(output.index), "Sound");
}

TEST_F(SoundContent, TheTogglesFillTheirParentAndSwitchTheirSettings) {
    auto canvas = Eng::GameObject::CreateDetached("Canvas");
    canvas->AddComponent<Eng::RectTransform>();
    canvas->AddComponent<Eng::Canvas>();
    Eng::GameObject& corner = canvas->CreateChild("Corner");
    corner.AddComponent<Eng::RectTransform>().SetSizeDelta({420.0f, 150.0f});  // the home window's corner
    BuildSoundToggles(corner);
    // The tree is injected while still detached, so the toggles have their services before
    // InstantiateTree brings them into the scene. The move hands over ownership only, so the
    // reference to the corner stays usable.
    container->InjectGameObject(*canvas);
    Eng::InstantiateTree(std::move(canvas), nullptr);
    Eng::GameObject& made = corner;
    harness.RunFrames(1);

    const char* names[] = {"SoundToggles/SoundToggle", "SoundToggles/MusicToggle", "SoundToggles/VibrationToggle"};
    for (const char* name : names) {
        Eng::GameObject* toggle = made.Find(name);
        ASSERT_NE(toggle, nullptr) << name;
        EXPECT_NE(toggle->GetComponent<Vorn::Sound::SettingsToggle>(), nullptr);
        EXPECT_NE(toggle->GetComponent<Vorn::Sound::TapSoundToggle>(), nullptr);
        EXPECT_FALSE(toggle->GetComponent<Eng::Toggle>()->isOn()) << name;  // every setting is on
        EXPECT_FALSE(toggle->GetComponent<Eng::Toggle>()->graphic()->enabled());
        const Eng::Vec2 size = toggle->GetComponent<Eng::RectTransform>()->size();
        // Three equal shares remain once 2 * 24 is taken off: (420 - 48) / 3 = 124.
        EXPECT_NEAR(size.x, (420.0f - 2 * 24.0f) / 3, 0.5f) << name;  // the row shares the corner's width
        EXPECT_NEAR(size.y, 150.0f, 0.5f) << name;
    }
    Eng::Toggle& music = *made.Find("SoundToggles/MusicToggle")->GetComponent<Eng::Toggle>();
    // Music goes first, while effects are still enabled, so this tap makes the one sound object.
    // With the sound toggle first, neither tap would be heard and the count would stay at 0.
    music.SetIsOn(true);
    EXPECT_FALSE(sounds().MusicEnabled());
    EXPECT_FLOAT_EQ(Parameter("music"), -80.0f);
    EXPECT_TRUE(music.graphic()->enabled());
    EXPECT_EQ(SoundObjects().size(), 1u);  // the tap

    Eng::Toggle& sound = *made.Find("SoundToggles/SoundToggle")->GetComponent<Eng::Toggle>();
    sound.SetIsOn(true);
    EXPECT_EQ(SoundObjects().size(), 1u);  // switched off before its own tap: silent
}

}  // namespace
}  // namespace Mobrush::Content
