// The program's configuration classes: every auto-configurable class, in discovery order.
#include "src/startup/ConfigurableRoster.h"

#include "src/ads/InterstitialConfig.h"
#include "src/levels/LevelBasedConfigs.h"
#include "src/wallet/WalletConfig.h"

namespace Vorn::Core {

std::vector<Vorn::Configs::AutoConfigurableRegistration> ConfigurableRoster() {
    // In package order. To add a class: include its header above and list it with its package
    // and the interfaces it is bound as; add its module's target to DEPS in
    // src/startup/CMakeLists.txt.
    return {
        Vorn::Configs::AutoConfigurable<Halvren::LevelBased::LevelBasedConfigs, Vorn::Configs::IPostProcessable>(
            "Game.LevelBased"),
        Vorn::Configs::AutoConfigurable<Vorn::Wallet::WalletConfig>("Vorn.Wallet"),
        Vorn::Configs::AutoConfigurable<Halvren::Core::Advertising::InterstitialConfig>("Vorn.Advertising"),
    };
}

}  // namespace Vorn::Core
