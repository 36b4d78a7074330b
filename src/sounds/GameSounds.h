// The game's sound layer: its tap sound and haptic, its music, and the one-call entries that
// buttons, toggles and the gameplay use.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "src/sounds/ISounds.h"
#include "src/sounds/IVibrations.h"
#include "src/sounds/SoundSettings.h"

namespace Vorn::Sound {

// Abstract: each game derives its own (MobrushGameSounds) and binds it as one instance, as
// GameSounds, itself and initializable, in a module installed after "Vorn.Sound" so that the
// sound service and the settings asset are initialised first. Main thread.
class GameSounds : public Eng::IInitializable {
public:
    ~GameSounds() override = default;

    // Creates the stored switches with the current platform's defaults from the settings
    // asset. Throws std::runtime_error when the asset is missing (it cannot read them).
    void Initialize() override;

    // The tap of a button: `overrideSound` or, without one, the settings' tap sound; then the
    // settings' tap haptic.
    void Tap(const Audio* overrideSound = nullptr);
    // A clip at volume 1 and pitch 1.
    void Play(const AudioClipPtr& clip);
    // A sound effect at its volume and a random pitch between its two pitches.
    void Play(const Audio& sound);
    // Music: the game's one track, from the start.
    void Play(const Music& music);

    void Haptic(HapticType type);
    void Haptic(const Vibration& vibration);
    void Haptic(const ContinuousVibration& vibration);
    void Haptic(const AdvancedVibration& vibration);

    ISounds& sounds() const { return *sounds_; }
    IVibrations& vibrations() const { return *vibrations_; }

protected:
    explicit GameSounds(Eng::Injector& injector);

    // The loaded asset, or null when it is missing.
    const SoundSettingsData* settings() const;

private:
    std::shared_ptr<ISounds> sounds_;
    std::shared_ptr<IVibrations> vibrations_;
    std::shared_ptr<SoundSettings> soundSettings_;
};

}  // namespace Vorn::Sound
