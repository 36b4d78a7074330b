// The ad service's module "Vorn.Advertising".
#pragma once

#include "src/core/app/ModuleInstaller.h"

namespace Halvren::Core::Advertising {

// Binds the ad service and its rules; the provider comes from a provider module, the
// interstitial configuration from the configuration module, the sound service from the sound
// module. Priority Simple, any build type, an initializer that does nothing.
class AdvertisingInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.Advertising"; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;

private:
    Vorn::Core::EmptyModuleInitializer initializer_;
};

}  // namespace Halvren::Core::Advertising
