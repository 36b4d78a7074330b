// The wallet module's bindings.
#include "src/wallet/WalletInstaller.h"

#include "src/ui/Icons.h"
#include "src/wallet/Backpack.h"
#include "src/wallet/MoneyFactory.h"
#include "src/wallet/StrangeAccountFactory.h"
#include "src/wallet/Transaction.h"
#include "src/wallet/Wallet.h"
#include "src/wallet/WalletIcons.h"

namespace Vorn::Wallet {

// Binds the module's services in the container, fills the static money slot, and declares what the
// module signals and draws.
void WalletInstaller::InstallBindings() {
    Eng::Container& c = container();
    c.BindInterfacesTo<Wallet, IWallet>().AsSingle();
    c.Bind<IBackpack>().To<Backpack>().AsSingle();
    c.Bind<IAccountFactory>().To<StrangeAccountFactory>().AsSingle();
    auto factory = std::make_shared<MoneyFactory>();
    c.BindInstance(factory);
    // The slot shares the container's instance, so code using MoneyExt and code with an injected
    // factory work with the same one.
    MoneyExt::SetFactory(factory);
    DeclareSignal<TransactionCompleted>();
    Vorn::Ui::Icons::Register<WalletIcons>();
}

}  // namespace Vorn::Wallet
