// Playing preset haptics from the debug panel.
#include "src/debug/VibrationsTesterComponent.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Halvren::Shared::Debug {

// Fills a drop-down with the haptic type names and plays the one selected. The list holds only
// text, so selectedPreset turns the chosen option's text back into a HapticType, and
// InvokeSelectedHaptic logs it before it tries to play it. The sounds are resolved as optional,
// which is why the null check comes at play time.
void VibrationsTesterComponent::Inject(Eng::Injector& injector) {
    gameSounds_ = injector.TryResolve<Vorn::Sound::GameSounds>();
}

void VibrationsTesterComponent::Awake() {
    if (!dropdown.IsAlive()) dropdown = GetComponent<Eng::Dropdown>();
    Eng::Dropdown* list = dropdown.Get();
    if (!list) return;
    std::vector<std::string> names;
    for (const auto& [type, name] : Eng::EnumNames<Vorn::Sound::HapticType>::kNames) names.emplace_back(name);
    list->ClearOptions();
    list->AddOptions(names);
    const auto none = std::find(names.begin(), names.end(), NonePreset);
    // The position in names equals the position in the list, since both have the same order;
    // without a "None" entry the first one is selected.
    list->SetValueWithoutNotify(none == names.end() ? 0 : static_cast<int>(none - names.begin()));
}

std::optional<Vorn::Sound::HapticType> VibrationsTesterComponent::selectedPreset() const {
    const Eng::Dropdown* list = dropdown.Get();
    if (!list || list->options().empty()) return std::nullopt;
    // Keeps the index inside the list: with 5 options a value of 7 gives 4 and -1 gives 0. The
    // empty check above must come first, as the upper bound would otherwise be -1, below the lower
    // one.
    const auto index = static_cast<std::size_t>(std::clamp(list->value(), 0, static_cast<int>(list->options().size()) - 1));
    return Eng::EnumFromName<Vorn::Sound::HapticType>(list->options()[index].text);
}

void VibrationsTesterComponent::InvokeSelectedHaptic() {
    const auto preset = selectedPreset();
    if (!preset) return;
    Eng::Log::Info("<color=green>Debug:</color> Invoking HapticType: " +
                   std::string(Eng::EnumToName(*preset).value_or("?")));
    if (!gameSounds_) {
        Eng::Log::Warning("<color=yellow>Debug:</color> no haptic played: the game's sounds are not installed");
        return;
    }
    try {
        gameSounds_->Haptic(*preset);
    } catch (const std::exception& error) {
        // A failure while playing is logged and ends here, so it does not reach the caller.
        Eng::Log::Exception(error);
    }
}

}  // namespace Halvren::Shared::Debug
