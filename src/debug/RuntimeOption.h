// A numeric debug option, remembered in the stored preferences under its name.
#pragma once

#include <functional>
#include <string>

namespace Vorn::Debug {

// Main thread (it reads and writes the running engine's stored preferences).
struct RuntimeOption {
    std::string Name;  // also its preference key, without any prefix
    std::function<void(float)> OnValueChanged;
    float Min = 0.0f;
    float Max = 1.0f;
    float Default = 0.0f;
    float Value = 0.0f;

    // Applies the stored value when there is one, else Default.
    void Init();
    // Clamps to [Min, Max], keeps it, tells OnValueChanged (when set) and stores it.
    void UpdateWith(float value);
};

}  // namespace Vorn::Debug
