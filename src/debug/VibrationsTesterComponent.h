// The debug tester that plays any preset haptic.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/Dropdown.h"
#include "src/sounds/GameSounds.h"

namespace Halvren::Shared::Debug {

// On a drop-down (its own object's, unless the template sets one). When created it lists every
// preset haptic type of the haptics library, in the library's order, and selects "None";
// InvokeSelectedHaptic (bound to a button) logs the selected preset and plays it through
// GameSounds.Haptic, which keeps to the player's vibration switch. Without the game's sounds
// (GameSounds not bound) a play only logs a warning. Main thread.
class VibrationsTesterComponent : public Eng::Component, public Eng::IInjectable {
public:
    static constexpr const char* NonePreset = "None";

    Eng::Ref<Eng::Dropdown> dropdown;

    void Inject(Eng::Injector& injector) override;
    void Awake() override;

    void InvokeSelectedHaptic();
    // The selected preset, or none when the list is empty.
    std::optional<Vorn::Sound::HapticType> selectedPreset() const;

private:
    std::shared_ptr<Vorn::Sound::GameSounds> gameSounds_;
};

}  // namespace Halvren::Shared::Debug
