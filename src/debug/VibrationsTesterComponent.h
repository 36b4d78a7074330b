// The debug tester that plays any preset haptic.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/Dropdown.h"
#include "src/debug/IDebugHaptics.h"

namespace Halvren::Shared::Debug {

// On a drop-down (its own object's, unless the template sets one). When created it lists the
// preset haptic types and selects "None"; InvokeSelectedHaptic (bound to a button) logs the
// selected preset and plays it. Without the sound module's haptics the list stays empty and a
// play only logs a warning. Main thread.
class VibrationsTesterComponent : public Eng::Component, public Eng::IInjectable {
public:
    static constexpr const char* NonePreset = "None";

    Eng::Ref<Eng::Dropdown> dropdown;

    void Inject(Eng::Injector& injector) override;
    void Awake() override;

    void InvokeSelectedHaptic();
    // The selected preset's name, or empty when the list is empty.
    std::string selectedPreset() const;

private:
    std::shared_ptr<IDebugHaptics> haptics_;
};

}  // namespace Halvren::Shared::Debug
