// The price label: the price's text and its colour by what the wallet holds.
#include "src/wallet/PriceIndicator.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/src/wallet/WalletFixture.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Wallet {
namespace {

using Testing::Gold;

// Offers a price in Gold from a component on the same object as the indicator. Money is built
// directly here, without the factory's registration check.
class PricedItem : public Eng::Component, public IHasPrice {
public:
    Money Price() const override { return Money(price, Gold::Instance()); }
    double price = 1200;
};

TEST(PriceIndicator, IsGreenFromTheExactPriceOnAndRedBelowIt) {
    Eng::Testing::EngineHarness harness;
    Testing::WalletFixture fixture;
    fixture.Start();
    Eng::GameObject& go = Eng::GameObject::Create("Offer");
    // Kept inactive until the item, the label and the injected services are in place.
    go.SetActive(false);
    go.AddComponent<PricedItem>();
    Eng::Text& text = go.AddComponent<Eng::Text>();
    go.AddComponent<PriceIndicator>().text = &text;
    fixture.container.InjectGameObject(go);
    go.SetActive(true);

    // One short of the price of 1200. The label shows the price, not this balance.
    fixture.wallet->Add(fixture.GoldOf(1199), "start");
    harness.RunFrames(1);
    EXPECT_EQ(text.text(), "1.20k$");
    EXPECT_EQ(text.color(), PriceIndicator::kTooDear);
    // Brings the balance to exactly 1200, which already counts as affordable.
    fixture.wallet->Add(fixture.GoldOf(1), "start");
    harness.RunFrames(1);
    EXPECT_EQ(text.color(), PriceIndicator::kAffordable);
}

}  // namespace
}  // namespace Vorn::Wallet
