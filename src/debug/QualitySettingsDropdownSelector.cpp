// Switching the quality level from the debug panel.
#include "src/debug/QualitySettingsDropdownSelector.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"

namespace Halvren::Shared::Debug {

// Ties a drop-down to the renderer's quality level: Awake fills the list and attaches a listener,
// which sends each selection to OnSelected, and OnDestroy detaches it. The level is read before
// the check for a missing drop-down, so selectedLevel reports it even then.
void QualitySettingsDropdownSelector::Awake() {
    if (!dropdown.IsAlive()) dropdown = GetComponent<Eng::Dropdown>();
    Eng::Dropdown* list = dropdown.Get();
    current_ = Eng::QualitySettings::GetQualityLevel();
    if (!list) return;
    list->ClearOptions();
    list->AddOptions(Eng::QualitySettings::names());
    // Set silently and before the listener is attached, so showing the current level does not
    // count as a selection.
    list->SetValueWithoutNotify(current_);
    Eng::Ref<QualitySettingsDropdownSelector> self(this);
    listener_ = list->onValueChanged().AddListener([self](int index) {
        if (QualitySettingsDropdownSelector* selector = self.Get()) selector->OnSelected(index);
    });
}

void QualitySettingsDropdownSelector::OnSelected(int index) {
    const auto names = Eng::QualitySettings::names();
    const auto nameOf = [&](int i) {
        // An index outside the list gives an empty name, so the log line can be written for any
        // index.
        return i >= 0 && static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)] : std::string();
    };
    Eng::Log::Info("<color=green>Changing quality settings: </color>from: \"" + nameOf(current_) + "\"(" +
                   std::to_string(current_) + ") to: \"" + nameOf(index) + "\"(" + std::to_string(index) + ")");
    try {
        Eng::QualitySettings::SetQualityLevel(index, true);
        // Reached only when the switch did not throw; after a failure the previous level stays
        // recorded.
        current_ = index;
    } catch (const std::exception& error) {
        Eng::Log::Exception(error);
    }
}

void QualitySettingsDropdownSelector::OnDestroy() {
    if (Eng::Dropdown* list = dropdown.Get(); list && listener_) list->onValueChanged().RemoveListener(listener_);
}

}  // namespace Halvren::Shared::Debug
