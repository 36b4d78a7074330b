// The game's own sound set: its settings asset, and its music from the game scene on.
#pragma once

#include <memory>

#include "engine/di/SignalBus.h"
#include "src/sounds/GameSounds.h"

namespace Halvren::Mobrush {

// Bound by the game module as one instance under GameSounds, MobrushGameSounds and the
// initializable role. After the base's start it keeps its settings asset and starts the
// asset's music when the game scene announces itself (GameSceneLoaded, fired once per run).
class MobrushGameSounds : public Vorn::Sound::GameSounds {
public:
    explicit MobrushGameSounds(Eng::Injector& injector);

    void Initialize() override;

    const Vorn::Sound::SoundSettingsData* gameSettings() const { return settings_.get(); }

private:
    void OnGameSceneLoaded();

    std::shared_ptr<Vorn::Sound::SoundSettings> holder_;
    std::shared_ptr<Eng::SignalBus> bus_;
    std::shared_ptr<const Vorn::Sound::SoundSettingsData> settings_;
    Eng::ScopedSignalSubscription gameSceneLoaded_;
};

}  // namespace Halvren::Mobrush
