// A wallet over a real container for the wallet's tests: two test currencies, a save
// scheduler that counts requests, and every transaction recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/saves/SaveScheduler.h"
#include "src/saves/SaveablesRegistry.h"
#include "src/wallet/Backpack.h"
#include "src/wallet/MoneyFactory.h"
#include "src/wallet/StrangeAccountFactory.h"
#include "src/wallet/Transaction.h"
#include "src/wallet/Wallet.h"
#include "src/wallet/WalletConfig.h"

namespace Vorn::Wallet::Testing {

// The name is the key for lookups and for the wallet's save records, and the tests compare against
// it literally.
class Gold : public CurrencyType<Gold> {
public:
    const std::string& Name() const override {
        static const std::string name = "Gold";
        return name;
    }
};

class Gems : public CurrencyType<Gems> {
public:
    const std::string& Name() const override {
        static const std::string name = "Gems";
        return name;
    }
};

// Performs no save; it only counts the requests, so tests can tell which wallet changes asked for
// one.
class CountingScheduler : public Vorn::Saves::ISaveScheduler {
public:
    void ScheduleSave() override { ++requests; }
    int requests = 0;
};

// Build with the currencies to register and the configured defaults, then Start().
class WalletFixture {
public:
    // Without `withCurrencies` the factory knows no currency, as in this game.
    explicit WalletFixture(bool withCurrencies = true) {
        if (withCurrencies) {
            // The order matters to the tests: the factory's not-found message lists the names as
            // they were registered, "Unknown", "Gold", "Gems".
            factory->Register<UnknownCurrency>();
            factory->Register<Gold>();
            factory->Register<Gems>();
        }
        // As the wallet module does, so that Money can be made anywhere.
        MoneyExt::SetFactory(factory);
        // Declared before the subscription below and before the container starts.
        bus->DeclareSignal<TransactionCompleted>();
        container.BindInstance(bus);
        // Binds the fixture's own object, so the requests the wallet makes can be read from the
        // scheduler member.
        container.Bind<Vorn::Saves::ISaveScheduler>().FromInstance<CountingScheduler>(scheduler);
        container.Bind<Vorn::Saves::ISaveablesRegistry>().FromInstance<Vorn::Saves::SaveablesRegistry>(registry);
        container.BindInstance(factory);
        container.BindInstance(config);
        container.Bind<IAccountFactory>().To<StrangeAccountFactory>().AsSingle();
        container.BindInterfacesTo<Wallet, IWallet>().AsSingle();
        container.Bind<IBackpack>().To<Backpack>().AsSingle();
        // Subscribed before Start, so no later transaction is missed. The handler captures this,
        // so the fixture must stay at its address while the bus is in use.
        bus->Subscribe<TransactionCompleted>([this](const TransactionCompleted& t) { transactions.push_back(t); });
    }

    // Fills wallet and walletImpl, which are null until then. Extra bindings, as the indicator
    // tests add, have to be made before this call.
    void Start() {
        container.Start();
        wallet = container.Resolve<IWallet>();
        // The same object seen as its concrete class, through which the tests call Serialize,
        // Deserialize and PrepareInitial.
        walletImpl = std::dynamic_pointer_cast<Wallet>(wallet);
    }
    // Replaces the defaults as a whole. The entries are a list of pairs, so their order is kept.
    // Call it before PrepareInitial.
    void SetDefaults(std::vector<std::pair<std::string, std::int32_t>> entries) {
        WalletDefaults defaults;
        defaults.currencies.entries = std::move(entries);
        config->SetDefaults(std::move(defaults));
    }

    // Throws out_of_range when the fixture was built without currencies, since Create accepts
    // registered ones only.
    Money GoldOf(double amount) const { return factory->Create(Gold::Instance(), amount); }
    Money GemsOf(double amount) const { return factory->Create(Gems::Instance(), amount); }

    Eng::Container container;
    // The default initialisers of these members run before the constructor body, which binds the
    // objects they create.
    std::shared_ptr<Eng::SignalBus> bus = std::make_shared<Eng::SignalBus>();
    std::shared_ptr<CountingScheduler> scheduler = std::make_shared<CountingScheduler>();
    std::shared_ptr<Vorn::Saves::SaveablesRegistry> registry = std::make_shared<Vorn::Saves::SaveablesRegistry>();
    std::shared_ptr<MoneyFactory> factory = std::make_shared<MoneyFactory>();
    std::shared_ptr<WalletConfig> config = std::make_shared<WalletConfig>();
    std::shared_ptr<IWallet> wallet;
    std::shared_ptr<Wallet> walletImpl;
    std::vector<TransactionCompleted> transactions;
};

}  // namespace Vorn::Wallet::Testing
