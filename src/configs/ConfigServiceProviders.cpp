// The table of configuration source kinds of this program.
#include "src/configs/FirebaseConfigsServiceProvider.h"
#include "src/configs/IConfigServiceProvider.h"
#include "src/configs/ResourcesConfigs.h"

namespace Vorn::Configs {

std::vector<ConfigServiceProviderFactory> ConfigServiceProviderKinds() {
    return {
        [] { return std::make_unique<ResourcesConfigs>(); },
        [] { return std::make_unique<FirebaseConfigsServiceProvider>(); },
    };
}

}  // namespace Vorn::Configs
