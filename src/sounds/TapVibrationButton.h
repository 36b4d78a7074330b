// Buttons that play a haptic when clicked.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "src/sounds/GameSounds.h"

namespace Vorn::Sound {

// On an object with a Button; hooks the click to Vibrate when it wakes. Each kind carries
// its own vibration settings.
class TapVibrationButton : public Eng::Component, public Eng::IInjectable {
public:
    void Inject(Eng::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;

    // Plays this button's haptic through GameSounds.Haptic.
    virtual void Vibrate() = 0;

protected:
    GameSounds& gameSounds() const { return *gameSounds_; }

private:
    std::shared_ptr<GameSounds> gameSounds_;
    Eng::Ref<Eng::Button> button_;
    Eng::ListenerId listener_;
};

class PresetVibrationButton : public TapVibrationButton {
public:
    // Vibration settings
    HapticType type = HapticType::LightImpact;
    void Vibrate() override { gameSounds().Haptic(type); }
};

class ContinuousVibrationButton : public TapVibrationButton {
public:
    // Vibration settings
    ContinuousVibration vibration;
    void Vibrate() override { gameSounds().Haptic(vibration); }
};

class AdvancedVibrationButton : public TapVibrationButton {
public:
    // Vibration settings
    AdvancedVibration vibration;
    void Vibrate() override { gameSounds().Haptic(vibration); }
};

// The same for a pattern its owner sets up at run time (a tester, say) rather than in the
// template.
class ConfigurableVibrationButton : public AdvancedVibrationButton {};

}  // namespace Vorn::Sound
