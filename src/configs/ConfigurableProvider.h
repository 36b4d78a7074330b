// The list of configuration objects to fill.
#pragma once

#include <memory>
#include <vector>

#include "src/configs/ConfigClass.h"

namespace Vorn::Configs {

class IConfigurableProvider {
public:
    virtual ~IConfigurableProvider() = default;
    // A new copy of the list, in insertion order.
    virtual std::vector<std::shared_ptr<Configurable>> Configurables() const = 0;
    // Appends `obj` unless an object of exactly the same class is already listed.
    virtual void AddObjectToConfigure(std::shared_ptr<Configurable> obj) = 0;
};

class ConfigurableProvider : public IConfigurableProvider {
public:
    std::vector<std::shared_ptr<Configurable>> Configurables() const override;
    void AddObjectToConfigure(std::shared_ptr<Configurable> obj) override;

private:
    std::vector<std::shared_ptr<Configurable>> configurables_;
};

}  // namespace Vorn::Configs
