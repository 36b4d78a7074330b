// The vibration service's contract: the player's vibration switch and haptic feedback.
#pragma once

#include "src/sounds/SoundData.h"

namespace Vorn::Sound {

// Main thread. The switch exists once ApplySettings ran (GameSounds.Initialize calls it);
// reading or writing it, or an Impact, before throws std::logic_error.
class IVibrations {
public:
    virtual ~IVibrations() = default;

    // The player's choice, stored. While it is off every Impact does nothing.
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool value) = 0;

    virtual void Impact(HapticType type) = 0;
    virtual void Impact(float intensity, float sharpness) = 0;
    virtual void Impact(float intensity, float sharpness, float duration) = 0;
    virtual void Impact(const AdvancedVibration& vibration) = 0;

    // Creates the stored switch ("vibrations") with this default; a stored value wins.
    virtual void ApplySettings(bool enabled) = 0;
};

}  // namespace Vorn::Sound
