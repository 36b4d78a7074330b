// Numeric debug options.
#include "src/debug/RuntimeOption.h"

#include <algorithm>

#include "engine/core/Preferences.h"

namespace Vorn::Debug {

// Restores and changes an option through one path, UpdateWith, so stored values are clamped too: a
// remembered 5 with a maximum of 3 is applied and stored again as 3.
void RuntimeOption::Init() {
    UpdateWith(Eng::Preferences::HasKey(Name) ? Eng::Preferences::GetFloat(Name, Default) : Default);
}

void RuntimeOption::UpdateWith(float value) {
    Value = std::clamp(value, Min, Max);
    if (OnValueChanged) OnValueChanged(Value);
    Eng::Preferences::SetFloat(Name, Value);
}

}  // namespace Vorn::Debug
