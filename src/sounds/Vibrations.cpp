// Haptic feedback behind the player's switch.
#include "src/sounds/Vibrations.h"

#include <stdexcept>

namespace Vorn::Sound {

// Passes haptic requests to the library only while the player's switch is on. Every Impact
// overload asks Enabled first, which throws until ApplySettings has created the switch, so that
// call must come before any haptic.
Vibrations::Vibrations(Eng::Injector& injector) : haptics_(injector.Resolve<Sdk::Haptics::IHaptics>()) {}

bool Vibrations::Enabled() const {
    if (!enabled_)
        throw std::logic_error("The \"vibrations\" setting does not exist yet: GameSounds creates it when it initialises");
    return enabled_->Value();
}

void Vibrations::SetEnabled(bool value) {
    // The result is ignored; the call makes a write before ApplySettings throw rather than
    // dereference null.
    Enabled();
    enabled_->SetValue(value);
}

void Vibrations::ApplySettings(bool enabled) {
    // `enabled` counts only when nothing is stored yet. No change action is needed, as each Impact
    // reads the switch afresh.
    enabled_ = std::make_unique<StoredPreferenceValue<bool>>(kKey, enabled);
}

void Vibrations::Impact(HapticType type) {
    if (!Enabled()) return;
    haptics_->PlayPreset(type, false, false);
}

void Vibrations::Impact(float intensity, float sharpness) {
    if (!Enabled()) return;
    haptics_->PlayTransient(intensity, sharpness);
}

void Vibrations::Impact(float intensity, float sharpness, float duration) {
    if (!Enabled()) return;
    haptics_->PlayContinuous(intensity, sharpness, duration, HapticType::None);
}

void Vibrations::Impact(const AdvancedVibration& vibration) {
    if (!Enabled()) return;
    haptics_->PlayAdvanced(vibration.AHAPFile, vibration.waveFormAsset, -1, vibration.rumbleWaveFormAsset, -1,
                           HapticType::LightImpact);
}

}  // namespace Vorn::Sound
