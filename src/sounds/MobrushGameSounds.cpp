// The game's sound set.
#include "src/sounds/MobrushGameSounds.h"

#include "src/core/scenes/GameSceneLoaded.h"

namespace Halvren::Mobrush {

// Adds the game's music to the base sound layer by playing it on a scene signal.
MobrushGameSounds::MobrushGameSounds(Eng::Injector& injector)
    : GameSounds(injector),
      holder_(injector.Resolve<Vorn::Sound::SoundSettings>()),
      bus_(injector.Resolve<Eng::SignalBus>()) {}

void MobrushGameSounds::Initialize() {
    // The base throws when the asset is missing, so in that case no subscription is made.
    GameSounds::Initialize();
    settings_ = holder_->Data();
    gameSceneLoaded_ = bus_->SubscribeScoped<Halvren::Flow::GameSceneLoaded>([this] { OnGameSceneLoaded(); });
}

void MobrushGameSounds::OnGameSceneLoaded() {
    if (settings_) Play(settings_->music);
}

}  // namespace Halvren::Mobrush
