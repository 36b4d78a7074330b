// The currency registry: lookups by name, the single-instance check, the static slot.
#include "src/wallet/MoneyFactory.h"

#include <gtest/gtest.h>

#include "tests/src/wallet/WalletFixture.h"

namespace Vorn::Wallet {
namespace {

using Testing::Gems;
using Testing::Gold;

// Name returns a reference, so the string is a function static that outlives the call.
// CurrencyType takes the class itself as its argument and supplies the single Instance.
class CurrencyA : public CurrencyType<CurrencyA> {
public:
    const std::string& Name() const override {
        static const std::string name = "A";
        return name;
    }
};
class CurrencyB : public CurrencyType<CurrencyB> {
public:
    const std::string& Name() const override {
        static const std::string name = "B";
        return name;
    }
};

// Returns the text of the lookup's exception. A lookup that succeeds gives "found", so a missing
// exception shows up as a plain text mismatch.
std::string NotFoundMessage(const MoneyFactory& factory, const std::string& name) {
    try {
        factory.TypeOf(name);
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "found";
}

TEST(MoneyFactory, TheNotFoundMessageListsTheRegisteredNames) {
    MoneyFactory factory;
    // Each name is written in quotes and followed by a comma and a space, so an empty registry
    // leaves nothing between the colon and the comma.
    EXPECT_EQ(NotFoundMessage(factory, "A"), "No such currency found. Try these: , or add new currency using Register method.");
    factory.Register<CurrencyA>();
    factory.Register<CurrencyB>();
    EXPECT_EQ(NotFoundMessage(factory, "C"),
              "No such currency found. Try these: \"A\", \"B\", or add new currency using Register method.");
    EXPECT_EQ(&factory.TypeOf("B"), &CurrencyB::Instance());
    EXPECT_EQ(UnknownCurrency::Instance().Name(), "Unknown");
}

TEST(MoneyFactory, MoneyIsMadeOnlyOfTheRegisteredSingleInstance) {
    MoneyFactory factory;
    factory.Register<Gold>();
    const Money money = factory.Create(Gold::Instance(), 12);
    EXPECT_EQ(&money.Type(), &Gold::Instance());
    EXPECT_EQ(money.Amount(), 12);

    // Same class and same name, but another address: the factory checks the identity of the
    // object, not its type alone.
    const Gold impostor;
    try {
        factory.Create(impostor, 1);
        FAIL() << "another instance of a registered class";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "You should only use the reference to ICurrencyType provided by SingleInstance property.");
    }
    // A class that was never registered fails differently, with out_of_range instead of
    // invalid_argument.
    EXPECT_THROW(factory.Create(Gems::Instance(), 1), std::out_of_range);
}

TEST(MoneyFactory, RegisteringAgainReplacesTheClassAndItsName) {
    MoneyFactory factory;
    // Static because the factory refers to this very object, as the address check below shows, so
    // it must outlive the factory.
    static const Gold other;
    factory.Register<Gold>();
    factory.Register(other);
    // The second registration takes the place of the first, so the name is still listed once and
    // now leads to the new instance.
    ASSERT_EQ(factory.NamedTypes().size(), 1u);
    EXPECT_EQ(&factory.TypeOf("Gold"), &other);
    EXPECT_NO_THROW(factory.Create(other, 1));
}

TEST(MoneyExt, MakesMoneyOnTheFactoryInTheSlot) {
    // The slot is shared by the whole process, so its content is kept here and put back at the end
    // for the tests that follow.
    auto saved = MoneyExt::Factory();
    MoneyExt::SetFactory(nullptr);
    // With an empty slot there is no factory to ask, which is a logic_error and not a failed
    // lookup.
    EXPECT_THROW(MoneyExt::Of(1, Gold::Instance()), std::logic_error);
    auto factory = std::make_shared<MoneyFactory>();
    factory->Register<Gold>();
    MoneyExt::SetFactory(factory);
    EXPECT_EQ(MoneyExt::Of(3, Gold::Instance()).Amount(), 3);
    MoneyExt::SetFactory(saved);
}

}  // namespace
}  // namespace Vorn::Wallet
