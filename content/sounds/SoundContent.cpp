// The sound service's template and the settings toggles.
#include "content/sounds/SoundContent.h"

#include <memory>

#include "content/ui/UiSkin.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/sounds/SettingsToggle.h"
#include "src/sounds/SoundModule.h"
#include "src/sounds/SoundObject.h"
#include "src/sounds/SoundsView.h"
#include "src/sounds/TapSound.h"

namespace Mobrush::Content {

namespace {

using Eng::Audio::AudioMixerGroup;

void BuildSoundObject(Eng::GameObject& root, std::shared_ptr<const Eng::Audio::AudioMixer> mixer) {
    auto& source = root.AddComponent<Eng::Audio::AudioSource>();
    source.SetOutputAudioMixerGroup(AudioMixerGroup::Of(std::move(mixer), "Sound"));
    root.AddComponent<Vorn::Sound::SoundObject>().source = source;
}

void BuildSounds(Eng::GameObject& root) {
    auto mixer = Eng::Audio::AudioSystem::Current().LoadMixer(kGameMixer);
    auto& view = root.AddComponent<Vorn::Sound::SoundsView>();
    view.mixer = mixer;
    Eng::GameObject& musicObject = root.CreateChild("Music");
    auto& music = musicObject.AddComponent<Eng::Audio::AudioSource>();
    music.SetLoop(true);
    music.SetOutputAudioMixerGroup(AudioMixerGroup::Of(mixer, "Music"));
    view.audioSource = music;
    view.soundObject = std::make_shared<const Eng::Template>(
        "Sounds/SoundObject", [mixer](Eng::GameObject& object) { BuildSoundObject(object, mixer); });
}

// Portrait, 1080 x 1920 reference: the row shares its parent's width among the three, so
// a corner of 420 x 150 gives buttons of about 124 x 150, big enough for a thumb.
constexpr float kSpacing = 24.0f;
const Eng::Color kFace{1.0f, 1.0f, 1.0f, 0.92f};
const Eng::Color kLabel{0.20f, 0.45f, 1.00f, 1.0f};
// The skin's button drawn at half its pixels: rounded corners that suit a thumb-sized key.
constexpr float kBorderScale = 0.5f;
const Eng::Color kMuted{0.90f, 0.20f, 0.20f, 1.0f};

template <class SettingToggle>
void BuildToggle(Eng::GameObject& row, const char* name, const char* label) {
    Eng::GameObject& object = row.CreateChild(std::string(name) + "Toggle");
    object.AddComponent<Eng::RectTransform>();
    auto& face = object.AddComponent<Eng::Image>();
    face.SetColor(kFace);
    face.SetSprite(Skin::ButtonSprite());
    face.SetType(Eng::ImageType::Sliced);
    face.SetBorderScale(kBorderScale);
    auto& toggle = object.AddComponent<Eng::Toggle>();
    toggle.SetPressedScale(0.92f);

    Eng::GameObject& labelObject = object.CreateChild("Label");
    auto& labelRect = labelObject.AddComponent<Eng::RectTransform>();
    labelRect.SetAnchors({0.0f, 0.4f}, {1.0f, 1.0f});
    labelRect.SetSizeDelta({0.0f, 0.0f});
    auto& text = labelObject.AddComponent<Eng::Text>();
    text.SetText(label);
    text.SetAlignment(Eng::TextAnchor::MiddleCenter);
    Skin::StyleLabel(text, 30.0f, kLabel, 0.0f);

    // The toggle's graphic: a red "OFF" under the label, shown while the toggle is on, which
    // is while the setting is off.
    Eng::GameObject& mark = object.CreateChild("Off");
    auto& markRect = mark.AddComponent<Eng::RectTransform>();
    markRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.45f});
    markRect.SetSizeDelta({0.0f, 0.0f});
    auto& markText = mark.AddComponent<Eng::Text>();
    markText.SetText("OFF");
    markText.SetAlignment(Eng::TextAnchor::MiddleCenter);
    Skin::StyleLabel(markText, 30.0f, kMuted, 0.0f);
    toggle.SetGraphic(&markText);

    // The setting is written before the tap is played, so switching sound on is heard.
    object.AddComponent<SettingToggle>();
    object.AddComponent<Vorn::Sound::TapSoundToggle>();
}

}  // namespace

void RegisterSoundTemplates() { Eng::Templates::Register(Vorn::Sound::kSoundsTemplate, BuildSounds); }

void BuildSoundToggles(Eng::GameObject& parent) {
    Eng::GameObject& row = parent.CreateChild("SoundToggles");
    row.AddComponent<Eng::RectTransform>().Stretch();
    auto& layout = row.AddComponent<Eng::HorizontalLayoutGroup>();
    layout.spacing = kSpacing;
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    BuildToggle<Vorn::Sound::SoundSettingsToggle>(row, "Sound", "SOUND");
    BuildToggle<Vorn::Sound::MusicSettingsToggle>(row, "Music", "MUSIC");
    BuildToggle<Vorn::Sound::VibroSettingsToggle>(row, "Vibration", "VIBRO");
}

}  // namespace Mobrush::Content
