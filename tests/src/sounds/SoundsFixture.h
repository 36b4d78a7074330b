// The sound module in a container of its own with the game's sound set, over a small
// "Sounds" template like the game's.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/sounds/MobrushGameSounds.h"
#include "src/sounds/SoundModule.h"
#include "src/sounds/SoundObject.h"
#include "src/sounds/Sounds.h"
#include "src/sounds/SoundsView.h"
#include "src/sounds/Vibrations.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Sound::Testing {

// Sets up the sound module for tests: a template with a small mixer, a looping music source and a
// nested template for effects, and a fixture that runs the module in its own container. Boot
// registers the template, creates the container and the bus, installs the bindings and calls Start
// last. Relaunch drops the container, restarts the harness and boots again over the same stored
// preferences. The accessors resolve on each call, so they follow a relaunch.
inline void RegisterTestSoundsTemplate() {
    Eng::Templates::Register(kSoundsTemplate, [](Eng::GameObject& root) {
        auto mixer = Eng::Audio::AudioMixer::FromJson("TestMixer", nlohmann::json::parse(R"({
            "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"},
                       {"name": "Sound", "parent": "Master"}],
            "exposed": {"music": "Music", "sound": "Sound"}})"));
        auto& view = root.AddComponent<SoundsView>();
        view.mixer = mixer;
        auto& music = root.CreateChild("Music").AddComponent<Eng::Audio::AudioSource>();
        music.SetLoop(true);
        music.SetOutputAudioMixerGroup(Eng::Audio::AudioMixerGroup::Of(mixer, "Music"));
        view.audioSource = music;
        // The inner lambda takes mixer by value because it runs later, when an effect object is
        // made. Sharing that mixer puts effects in the Sound group whose parameter the tests read
        // through the view.
        view.soundObject = std::make_shared<const Eng::Template>("SoundObject", [mixer](Eng::GameObject& o) {
            auto& source = o.AddComponent<Eng::Audio::AudioSource>();
            source.SetOutputAudioMixerGroup(Eng::Audio::AudioMixerGroup::Of(mixer, "Sound"));
            o.AddComponent<SoundObject>().source = source;
        });
    });
}

class SoundsFixture : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    // Resetting here, before any destructor runs, lets the services go while the harness and the
    // members of a derived fixture still exist.
    void TearDown() override { container.reset(); }

    // `withGameSounds`: bind the game's sound set, which creates the stored switches.
    void Boot(bool withGameSounds = true) {
        RegisterTemplate();
        container = std::make_unique<Eng::Container>();
        bus = std::make_shared<Eng::SignalBus>();
        container->Bind<Eng::SignalBus>().FromInstance(bus);
        // This signal comes from outside the sound module, so the fixture declares it before the
        // module is installed.
        bus->DeclareSignal<Halvren::Flow::GameSceneLoaded>();
        SoundModule module;
        container->Inject(static_cast<Eng::Installer&>(module));
        module.InstallBindings();
        if (withGameSounds)
            container->BindInterfacesAndSelfTo<Halvren::Mobrush::MobrushGameSounds, GameSounds>().AsSingle();
        container->Start();
    }
    // A second launch on the same stored preferences.
    void Relaunch() {
        // The container goes first, so that its services do not outlive the engine run they belong
        // to.
        container.reset();
        harness.Restart();
        Boot();
    }

    // The "Sounds" template the module makes its view from.
    virtual void RegisterTemplate() { RegisterTestSoundsTemplate(); }

    // Sounds has no binding of its own and is reached through its interface; the cast throws
    // std::bad_cast if another type is bound there.
    Sounds& sounds() { return dynamic_cast<Sounds&>(*container->Resolve<ISounds>()); }
    IVibrations& vibrations() { return *container->Resolve<IVibrations>(); }
    GameSounds& gameSounds() { return *container->Resolve<GameSounds>(); }
    Sdk::Haptics::RecordingHaptics& haptics() { return *container->Resolve<Sdk::Haptics::RecordingHaptics>(); }
    SoundsView& view() { return *container->Resolve<SoundsView>(); }
    // The result is dereferenced, so name must be a parameter the mixer exposes: "music" or
    // "sound" in the template above.
    float Parameter(const char* name) { return *view().mixer->GetFloat(name); }
    std::vector<SoundObject*> SoundObjects() { return view().gameObject().GetComponentsInChildren<SoundObject>(true); }
    static std::string Stored(const std::string& key) { return Eng::Preferences::GetString("local:" + key, "<none>"); }

    // Declared before bus and container, so it is built first and destroyed last.
    Eng::Testing::EngineHarness harness;
    std::shared_ptr<Eng::SignalBus> bus;
    std::unique_ptr<Eng::Container> container;
};

}  // namespace Vorn::Sound::Testing
