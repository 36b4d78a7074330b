// On/off debug options.
#include "src/debug/ToggleOption.h"

#include "engine/core/Preferences.h"

namespace Vorn::Debug {

// Restores the flag from the stored preferences, or from Default, and sends it through UpdateWith,
// so loading also notifies the listener and writes the value back.
void ToggleOption::Init() {
    UpdateWith(Eng::Preferences::HasKey(Name) ? Eng::Preferences::GetInt(Name, 0) == 1 : Default);
}

void ToggleOption::UpdateWith(bool value) {
    Value = value;
    if (OnValueChanged) OnValueChanged(Value);
    Eng::Preferences::SetInt(Name, Value ? 1 : 0);
}

}  // namespace Vorn::Debug
