// The game's analytics events' module "Game.Analytics".
#pragma once

#include "src/core/app/ModuleInstaller.h"

namespace Halvren::Analytics {

// Priority High, any build type, a start step that does nothing. Binds the two routers as
// single instances under all their interfaces (so the container initialises them and they
// subscribe) and declares FPSAnalyzed.
class GameAnalyticsInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Game.Analytics"; }
    std::int32_t Priority() const override { return Vorn::Core::Priority::High; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;

private:
    Vorn::Core::EmptyModuleInitializer initializer_;
};

}  // namespace Halvren::Analytics
