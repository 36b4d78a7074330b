// A kind of configuration source, and the table of the kinds this program has.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/configs/IConfigServiceWrapper.h"

namespace Vorn::Configs {

class IConfigServiceProvider {
public:
    virtual ~IConfigServiceProvider() = default;
    virtual std::string Name() const = 0;
    // Higher means more authoritative.
    virtual std::int32_t Priority() const = 0;
    virtual std::unique_ptr<IConfigServiceWrapper> CreateWrapper() = 0;
};

using ConfigServiceProviderFactory = std::function<std::unique_ptr<IConfigServiceProvider>()>;

// Every source kind of the program, in a fixed order (kinds of equal priority keep it).
std::vector<ConfigServiceProviderFactory> ConfigServiceProviderKinds();

}  // namespace Vorn::Configs
