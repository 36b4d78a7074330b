// The wallet module "Vorn.Wallet".
#pragma once

#include "src/core/app/ModuleInstaller.h"

namespace Vorn::Wallet {

// Priority Simple (100), any build type, an empty start step. Binds as one instance each: the
// Wallet under its interfaces (IWallet, and the saveable roles: its container start registers
// it with the saveables registry), Backpack as IBackpack, StrangeAccountFactory as
// IAccountFactory, and one MoneyFactory made here, which also goes into MoneyExt's slot.
// Declares TransactionCompleted and registers the WalletIcons icon set. The configuration
// module binds WalletConfig.
class WalletInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.Wallet"; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;

private:
    Vorn::Core::EmptyModuleInitializer initializer_;
};

}  // namespace Vorn::Wallet
