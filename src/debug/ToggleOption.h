// An on/off debug option, remembered in the stored preferences under its name.
#pragma once

#include <functional>
#include <string>

namespace Vorn::Debug {

// Main thread (it reads and writes the running engine's stored preferences).
struct ToggleOption {
    std::string Name;  // also its preference key, without any prefix
    bool Default = false;
    bool Value = false;
    std::function<void(bool)> OnValueChanged;

    // Applies the stored value when there is one (on exactly when it is 1), else Default.
    void Init();
    // Keeps it, tells OnValueChanged (when set) and stores 1 or 0.
    void UpdateWith(bool value);
};

}  // namespace Vorn::Debug
