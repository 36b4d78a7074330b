// The wallet's icon set: reading it and finding a currency's icon.
#include "src/wallet/WalletIcons.h"

#include <gtest/gtest.h>

#include "tests/src/wallet/WalletFixture.h"

namespace Vorn::Wallet {
namespace {

TEST(WalletIcons, AnswersTheFirstIconOfTheCurrencysNameAndFailsWithoutOne) {
    WalletIcons icons;
    icons.Read(nlohmann::json::parse(R"({"icons": [{"type": "Gold"}, {"type": "Gold", "icon": "Ui/Icons/none"}]})"));
    ASSERT_EQ(icons.icons.size(), 2u);
    EXPECT_EQ(icons.IconByType(Testing::Gold::Instance()), nullptr);
    EXPECT_THROW(icons.IconByType(Testing::Gems::Instance()), std::out_of_range);
    EXPECT_THROW(icons.Read(nlohmann::json::parse(R"({"icons": {"type": "Gold"}})")), std::runtime_error);
}

}  // namespace
}  // namespace Vorn::Wallet
