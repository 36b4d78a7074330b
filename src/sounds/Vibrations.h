// The vibration service: the player's switch in front of the haptics library.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "sdk/haptics/Haptics.h"
#include "src/sounds/IVibrations.h"
#include "src/sounds/StoredPreferenceValue.h"

namespace Vorn::Sound {

// Bound as IVibrations, one instance; the haptics library comes from the container
// (Sdk::Haptics::IHaptics). The calls it makes:
// - a preset: without falling back to a plain vibration and without gamepad rumble;
// - intensity and sharpness: a transient haptic;
// - with a duration: a continuous haptic, fallback preset None;
// - an advanced pattern: the iOS text, the Android waveform and the rumble, none repeated,
//   fallback preset LightImpact.
class Vibrations : public IVibrations {
public:
    static constexpr const char* kKey = "vibrations";

    explicit Vibrations(Eng::Injector& injector);

    bool Enabled() const override;
    void SetEnabled(bool value) override;

    void Impact(HapticType type) override;
    void Impact(float intensity, float sharpness) override;
    void Impact(float intensity, float sharpness, float duration) override;
    void Impact(const AdvancedVibration& vibration) override;

    void ApplySettings(bool enabled) override;

private:
    std::shared_ptr<Sdk::Haptics::IHaptics> haptics_;
    std::unique_ptr<StoredPreferenceValue<bool>> enabled_;
};

}  // namespace Vorn::Sound
