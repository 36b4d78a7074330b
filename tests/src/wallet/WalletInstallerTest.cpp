// The wallet module: its bindings, the static slot, the signal and the icon set.
#include "src/wallet/WalletInstaller.h"

#include <gtest/gtest.h>

#include "engine/di/SignalBus.h"
#include "src/saves/SaveScheduler.h"
#include "src/saves/SaveablesRegistry.h"
#include "src/ui/Icons.h"
#include "src/wallet/Backpack.h"
#include "src/wallet/IAccountFactory.h"
#include "src/wallet/MoneyFactory.h"
#include "src/wallet/WalletConfig.h"
#include "src/wallet/WalletIcons.h"
#include "tests/src/wallet/WalletFixture.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Wallet {
namespace {

TEST(WalletInstaller, BindsTheWalletItsHelpersAndTheFactoryOfTheSlot) {
    Eng::Testing::EngineHarness harness;
    // The icon registry is static, so it is cleared here and again at the end to keep this test
    // and the others apart.
    Vorn::Ui::Icons::Clear();
    Eng::Container container;
    auto bus = std::make_shared<Eng::SignalBus>();
    // From here to the configuration, the test binds what the module is given from outside: the
    // bus, the scheduler, the saveables registry and the wallet's settings.
    container.BindInstance(bus);
    container.Bind<Vorn::Saves::ISaveScheduler>().FromInstance<Testing::CountingScheduler>(std::make_shared<Testing::CountingScheduler>());
    container.Bind<Vorn::Saves::ISaveablesRegistry>().To<Vorn::Saves::SaveablesRegistry>().AsSingle();
    container.BindInstance(std::make_shared<WalletConfig>());
    WalletInstaller installer;
    // The order is inject, install, start: the installer gets its dependencies first, and its
    // bindings are in place before the container starts.
    container.Inject(installer);
    installer.InstallBindings();
    container.Start();

    EXPECT_EQ(installer.Name(), "Vorn.Wallet");
    EXPECT_NE(installer.ModuleInitializer(), nullptr);
    auto factory = container.Resolve<MoneyFactory>();
    // The slot and the container must share one factory, or a currency registered in one would be
    // unknown to the other.
    EXPECT_EQ(MoneyExt::Factory(), factory);
    EXPECT_TRUE(bus->IsDeclared<TransactionCompleted>());
    EXPECT_NE(container.Resolve<IAccountFactory>(), nullptr);
    EXPECT_NE(container.Resolve<IBackpack>(), nullptr);
    // The shipped icon set names no currency.
    ASSERT_NE(Vorn::Ui::Icons::Get<WalletIcons>(), nullptr);
    EXPECT_TRUE(Vorn::Ui::Icons::Get<WalletIcons>()->icons.empty());

    // Registered on the container's factory, yet MoneyExt::Of finds it below, because the slot
    // holds the same object.
    factory->Register<UnknownCurrency>();
    auto wallet = container.Resolve<IWallet>();
    wallet->Add(MoneyExt::Of(3, UnknownCurrency::Instance()), "test");
    EXPECT_EQ(wallet->GetAmountOf(UnknownCurrency::Instance()), 3);
    // The wallet is the one entry: it put itself into the registry.
    EXPECT_EQ(container.Resolve<Vorn::Saves::ISaveablesRegistry>()->Saveables().size(), 1u);
    Vorn::Ui::Icons::Clear();
}

}  // namespace
}  // namespace Vorn::Wallet
