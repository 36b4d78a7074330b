// The configuration module: its sources, fetchers, cache, applier, filler and objects.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "src/configs/AutoConfigurables.h"
#include "src/configs/IConfigServiceProvider.h"
#include "src/core/app/ModuleInstaller.h"

namespace Vorn::Configs {

// Objects bound as ready instances get their collaborators when the container starts, before
// any of them is initialized, so that they may need services bound by later modules.
class PendingConfigInjections : public Eng::IInitializable {
public:
    explicit PendingConfigInjections(Eng::Container& container)
        : container_(&container), alive_(container.aliveToken()) {}

    void Add(std::function<void(Eng::Container&)> inject) { pending_.push_back(std::move(inject)); }
    // Injects every queued object, in the order queued.
    void Initialize() override;

private:
    // Guarded by `alive_`; the container owns this object and outlives its start.
    Eng::Container* container_;
    std::weak_ptr<const bool> alive_;
    std::vector<std::function<void(Eng::Container&)>> pending_;
};

class ConfigsModuleInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.Configs"; }
    std::int32_t Priority() const override { return Vorn::Core::Priority::High; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }

    // Fails with "No service providers for Vorn.Configs. ..." when the program has no source kind.
    void InstallBindings() override;
    // Reports a missing "Settings/CacheSettings" asset.
    std::vector<Vorn::Core::ModuleVerificationResult> FindModuleErrors() override;

protected:
    // Every source kind of the program.
    virtual std::vector<ConfigServiceProviderFactory> ServiceProviderKinds() const;
    // Every auto-configurable class of the program.
    virtual std::vector<AutoConfigurableRegistration> Configurables() const;

private:
    Vorn::Core::EmptyModuleInitializer initializer_;
};

}  // namespace Vorn::Configs
