// Playing preset haptics from the debug panel.
#include "src/debug/VibrationsTesterComponent.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Halvren::Shared::Debug {

void VibrationsTesterComponent::Inject(Eng::Injector& injector) { haptics_ = injector.TryResolve<IDebugHaptics>(); }

void VibrationsTesterComponent::Awake() {
    if (!dropdown.IsAlive()) dropdown = GetComponent<Eng::Dropdown>();
    Eng::Dropdown* list = dropdown.Get();
    if (!list) return;
    list->ClearOptions();
    // Nothing to choose from: shown switched off rather than as an empty list.
    list->SetInteractable(haptics_ != nullptr);
    if (!haptics_) return;
    const auto names = haptics_->PresetNames();
    list->AddOptions(names);
    const auto none = std::find(names.begin(), names.end(), NonePreset);
    list->SetValueWithoutNotify(none == names.end() ? 0 : static_cast<int>(none - names.begin()));
}

std::string VibrationsTesterComponent::selectedPreset() const {
    const Eng::Dropdown* list = dropdown.Get();
    if (!list || list->options().empty()) return {};
    const auto index = static_cast<std::size_t>(std::clamp(list->value(), 0, static_cast<int>(list->options().size()) - 1));
    return list->options()[index].text;
}

void VibrationsTesterComponent::InvokeSelectedHaptic() {
    const std::string preset = selectedPreset();
    if (!haptics_ || preset.empty()) {
        Eng::Log::Warning("<color=yellow>Debug:</color> no preset haptics to play: the sound module's haptics are not installed");
        return;
    }
    Eng::Log::Info("<color=green>Debug:</color> Invoking HapticType: " + preset);
    try {
        haptics_->PlayPreset(preset);
    } catch (const std::exception& error) {
        Eng::Log::Exception(error);
    }
}

}  // namespace Halvren::Shared::Debug
