// The module of the UI framework: the UI builder.
#pragma once

#include <string>

#include "src/core/app/ModuleInstaller.h"

namespace Vorn::Ui {

// "Vorn.Ui", priority 100, any build type, no start step; binds UiBuilder as one instance
// (also answering for IWindowsChecker).
class UiInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.Ui"; }
    void InstallBindings() override;
};

}  // namespace Vorn::Ui
