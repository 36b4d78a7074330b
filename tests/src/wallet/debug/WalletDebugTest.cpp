// The wallet's debug section: one row per currency, or nothing at all without currencies.
#include "src/wallet/debug/WalletDebug.h"

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/core/Template.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/src/wallet/WalletFixture.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::Wallet::Debug {
namespace {

using Vorn::Wallet::Testing::Gems;
using Vorn::Wallet::Testing::Gold;

// Drives the wallet's debug section inside an engine harness. WalletDebugPage registers a row
// template, lays out a header, the section and a line, injects the section while it is inactive
// and then activates it. The tests run one frame, then look at what is left on the page and at the
// rows and their labels. The last test follows a row's amount between its input field, the
// preferences and the wallet's transactions. Rows are picked by position: 1 is Gold and 2 is Gems.
constexpr const char* kLine = "Test/CurrencyDebugLine";

// A page of header, section and line, as the debug panel makes it.
class WalletDebugPage {
public:
    explicit WalletDebugPage(bool withCurrencies) : fixture(withCurrencies) {
        fixture.Start();
        Eng::Templates::Register(kLine, [](Eng::GameObject& root) {
            Eng::EnsureRectTransform(root).SetSizeDelta({0, 120});
            auto& line = root.AddComponent<CurrencyDebugLine>();
            Eng::GameObject& label = root.CreateChild("Balance");
            auto& indicator = label.AddComponent<DebugCurrencyIndicator>();
            indicator.text = &label.AddComponent<Eng::Text>();
            line.indicator = &indicator;
            line.input = &root.CreateChild("Amount").AddComponent<Eng::InputField>();
        });
        page = &Eng::GameObject::Create("Content");
        Eng::EnsureRectTransform(*page);
        page->CreateChild("Header");
        Eng::GameObject& made = page->CreateChild("WalletDebugComponent");
        // The object stays inactive while its template path is set and its dependencies are
        // injected, so the section never becomes active without them.
        made.SetActive(false);
        Eng::EnsureRectTransform(made).SetSizeDelta({0, 10});
        section = &made.AddComponent<WalletDebug>();
        section->lineTemplate = kLine;
        page->CreateChild("Line");
        fixture.container.InjectGameObject(made);
        made.SetActive(true);
    }
    // The body runs before the members are destroyed, so the template is unregistered while the
    // engine still exists.
    ~WalletDebugPage() { Eng::Templates::Unregister(kLine); }

    std::vector<std::string> PageNames() const {
        std::vector<std::string> names;
        for (const auto& child : page->children()) names.push_back(child->name());
        return names;
    }

    // Declared before the fixture, because members are built in this order and destroyed in
    // reverse: the engine is there for the fixture's whole life.
    Eng::Testing::EngineHarness harness;
    Vorn::Wallet::Testing::WalletFixture fixture;
    Eng::GameObject* page = nullptr;
    // Without currencies the section removes itself, so it is held by a reference that can tell
    // whether its target is still alive.
    Eng::Ref<WalletDebug> section;
};

TEST(WalletDebug, WithoutCurrenciesItRemovesItselfWithItsHeaderAndLine) {
    WalletDebugPage p(false);
    // A sibling after the section's line. It has to survive, which shows that the removal stops at
    // the section's own header and line.
    p.page->CreateChild("NextSection");
    p.harness.RunFrames(1);
    EXPECT_EQ(p.PageNames(), std::vector<std::string>{"NextSection"});
}

TEST(WalletDebug, MakesOneRowPerCurrencyAndGrowsByTheirHeight) {
    WalletDebugPage p(true);
    p.harness.RunFrames(1);
    ASSERT_TRUE(p.section.IsAlive());
    ASSERT_EQ(p.section->lines().size(), 3u);
    // The section's own 10 and three rows of 120, as set on the page and in the template, make
    // 370.
    EXPECT_FLOAT_EQ(Eng::GetRectTransform(p.section->gameObject())->rect().height, 10 + 3 * 120);
    EXPECT_EQ(p.PageNames(), (std::vector<std::string>{"Header", "WalletDebugComponent", "Line"}));
    EXPECT_EQ(p.section->lines()[1]->indicator->text->text(), "Gold : 0");
}

TEST(CurrencyDebugLine, KeepsItsAmountPerCurrencyAndMovesMoneyWithItsKeyAsInfo) {
    WalletDebugPage p(true);
    p.harness.RunFrames(1);
    CurrencyDebugLine& gold = *p.section->lines()[1];
    EXPECT_EQ(gold.key(), "DebugCurrencyGold");
    EXPECT_EQ(gold.amount(), CurrencyDebugLine::StartDefaultValue);
    EXPECT_EQ(gold.input->text(), "5000");

    gold.Add();
    EXPECT_EQ(p.fixture.wallet->GetAmountOf(Gold::Instance()), 5000);
    EXPECT_EQ(p.fixture.transactions.back().Transaction.Info, "DebugCurrencyGold");
    EXPECT_EQ(gold.indicator->text->text(), "Gold : 5.00k");

    struct Edit {
        const char* typed;
        std::int32_t kept;
    };
    // A negative number and a word both become 0, and "+45" loses its sign. Amount, field and
    // preference have to agree after each edit.
    for (const Edit& e : {Edit{"1200", 1200}, Edit{"-30", 0}, Edit{"seven", 0}, Edit{"+45", 45}}) {
        gold.input->SetText(e.typed);
        gold.input->onEndEdit().Invoke(gold.input->text());
        EXPECT_EQ(gold.amount(), e.kept) << e.typed;
        EXPECT_EQ(gold.input->text(), std::to_string(e.kept)) << e.typed;
        EXPECT_EQ(Eng::Preferences::GetInt("DebugCurrencyGold"), e.kept) << e.typed;
    }

    // The last edit left 45, so 5000 - 45 = 4955 remains.
    gold.Retrieve();
    EXPECT_EQ(p.fixture.wallet->GetAmountOf(Gold::Instance()), 4955);
    EXPECT_EQ(p.fixture.transactions.back().Transaction.Type, Vorn::Wallet::TransactionType::Spend);
    // Other currencies' labels ignore it.
    EXPECT_EQ(p.section->lines()[2]->indicator->text->text(), "Gems : 0");

    // A row made later (the section opened again) starts from the stored amount.
    auto& later = Eng::GameObject::Create("Later").AddComponent<CurrencyDebugLine>();
    p.fixture.container.Inject(later);
    later.Init(Gold::Instance());
    // The value comes from the preference stored under Gold's key, not from the default of 5000.
    EXPECT_EQ(later.amount(), 45);
}

}  // namespace
}  // namespace Halvren::Wallet::Debug
