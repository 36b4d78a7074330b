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
    auto corner = Eng::GameObject::CreateDetached("Corner");
    corner->AddComponent<Eng::RectTransform>();
    corner->AddComponent<Eng::Canvas>();
    BuildSoundToggles(*corner);
    container->InjectGameObject(*corner);
    Eng::GameObject& made = Eng::InstantiateTree(std::move(corner), nullptr);
    harness.RunFrames(1);

    const char* names[] = {"SoundToggles/SoundToggle", "SoundToggles/MusicToggle", "SoundToggles/VibrationToggle"};
    for (const char* name : names) {
        Eng::GameObject* toggle = made.Find(name);
        ASSERT_NE(toggle, nullptr) << name;
        EXPECT_NE(toggle->GetComponent<Vorn::Sound::SettingsToggle>(), nullptr);
        EXPECT_NE(toggle->GetComponent<Vorn::Sound::TapSoundToggle>(), nullptr);
        EXPECT_FALSE(toggle->GetComponent<Eng::Toggle>()->isOn()) << name;  // every setting is on
        EXPECT_FALSE(toggle->GetComponent<Eng::Toggle>()->graphic()->enabled());
    }
    Eng::Toggle& music = *made.Find("SoundToggles/MusicToggle")->GetComponent<Eng::Toggle>();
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
