// The debug panel: which tab shows which section, in which order, under which header.
#include "src/debug/DebugPanel.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/src/debug/DebugPanelFixture.h"

namespace Vorn::Debug {
namespace {

using Testing::DebugPanelFixture;

// Makes itself known and takes a collaborator from the container.
struct Greeting {
    // Opens debug panels over sections registered by each test and compares tabs and page with
    // what the registrations ask for. Sections are templates found by folder when the panel
    // starts, so they must be registered before OpenPanel. The panel sorts them into tabs, shows
    // the first tab and makes each section through the container with a header before it and a
    // line after it. The tests read this back through Components and PageNames, and the fixture's
    // destructor removes the templates again.
    std::string text = "hello";
};
class GreetingSection : public Eng::Component, public Eng::IInjectable {
public:
    // The field stays null unless the section is made through the container, which is what the
    // test looks for.
    void Inject(Eng::Injector& injector) override { greeting = injector.Resolve<Greeting>(); }
    std::shared_ptr<Greeting> greeting;
};
class NeedsMissing : public Eng::Component, public Eng::IInjectable {
public:
    struct Missing {};
    // Missing is bound nowhere, so resolving it fails and the section can not be made.
    void Inject(Eng::Injector& injector) override { injector.Resolve<Missing>(); }
};

// Registers a section with an empty build step, enough for tests that only look at placement and
// order.
void Section(const std::string& name, const std::string& tab, int priority, bool needToShow = true) {
    RegisterDebugSection(name, {tab, priority, needToShow}, 100.0f, {});
}

class DebugPanelTest : public ::testing::Test, public DebugPanelFixture {
protected:
    DebugPanelTest() {
        Testing::RegisterPanelTemplate();
        // Bound before the container starts and before any panel is opened, so GreetingSection can
        // resolve it.
        container.BindInstance(std::make_shared<Greeting>());
        Start();
    }
};

TEST_F(DebugPanelTest, SectionsGoToTheirTabsByPriorityAndUnknownTabsToTheLast) {
    // For Main this leaves B and E with priority 1 in the order found, then A with 5; C asks not
    // to be shown and drops out.
    Section("ADebugComponent", "Main", 5);
    Section("BDebugComponent", "Main", 1);
    Section("CDebugComponent", "Main", 1, false);  // hidden from its own tab
    Section("DDebugComponent", "Nowhere", 0, false);  // shown on the last tab anyway
    Section("EDebugComponent", "Main", 1);  // ties keep the order the sections were found in
    Section("FDebugComponent", "Saves", 0);
    // With -3 it comes before D's 0 on the last tab, although D is registered first.
    Section("GDebugComponent", "Elsewhere", -3);
    // Lies in the sections' folder but carries no section data, so it must not turn up on any tab,
    // not even the last.
    Eng::Templates::Register("DebugPanel/NotASection", [](Eng::GameObject&) {});

    DebugPanel& panel = OpenPanel();
    ASSERT_EQ(panel.tabs().size(), 4u);
    EXPECT_EQ(panel.tabIds(), (std::vector<std::string>{"Main", "Level", "Saves", "Wallet"}));
    EXPECT_EQ(panel.tabs()[0]->label->text(), "Main");
    EXPECT_EQ(panel.tabs()[3]->label->text(), "Wallet");
    EXPECT_EQ(Components(*panel.tabs()[0]), (std::vector<std::string>{"BDebugComponent", "EDebugComponent", "ADebugComponent"}));
    EXPECT_TRUE(panel.tabs()[1]->components.empty());
    EXPECT_EQ(Components(*panel.tabs()[2]), std::vector<std::string>{"FDebugComponent"});
    EXPECT_EQ(Components(*panel.tabs()[3]), (std::vector<std::string>{"GDebugComponent", "DDebugComponent"}));
}

TEST_F(DebugPanelTest, TheFirstTabShowsAHeaderTheSectionAndALineForEachOfItsSections) {
    Section("WalletDebugComponent", "Main", 2);
    RegisterDebugSection("GreetingDebugComponent", {"Main", 1}, 100.0f,
                         [](Eng::GameObject& root) { root.AddComponent<GreetingSection>(); });
    DebugPanel& panel = OpenPanel();
    EXPECT_EQ(panel.currentTab(), panel.tabs()[0].Get());
    // Greeting has priority 1 and comes before Wallet with 2, although it is registered second.
    // Made objects carry the last part of their template's path as their name, hence "DebugLine".
    EXPECT_EQ(PageNames(panel), (std::vector<std::string>{"header:Greeting", "GreetingDebugComponent", "DebugLine",
                                                          "header:Wallet", "WalletDebugComponent", "DebugLine"}));
    // Made through the container: the section got its collaborator.
    auto* greeting = panel.page()->content->GetComponentInChildren<GreetingSection>();
    ASSERT_NE(greeting, nullptr);
    ASSERT_NE(greeting->greeting, nullptr);
    EXPECT_EQ(greeting->greeting->text, "hello");
}

TEST_F(DebugPanelTest, ClickingATabShowsItsSectionsInsteadAndSwapsTheLooks) {
    Section("ADebugComponent", "Main", 0);
    Section("BDebugComponent", "Saves", 0);
    DebugPanel& panel = OpenPanel();
    DebugTab& main = *panel.tabs()[0];
    DebugTab& saves = *panel.tabs()[2];
    EXPECT_EQ(main.background->color(), main.activeColor);
    // The label uses the two colours the other way round from the background, so it stays readable
    // in both states.
    EXPECT_EQ(main.label->color(), main.disabledColor);
    EXPECT_EQ(saves.background->color(), saves.disabledColor);
    EXPECT_EQ(saves.label->color(), saves.activeColor);

    saves.button->Press();
    // Off the page at once, gone at the end of the frame.
    EXPECT_EQ(PageNames(panel), (std::vector<std::string>{"header:B", "BDebugComponent", "DebugLine"}));
    // The old elements are only inactive until the frame ends; after it just the header, the
    // section and the line of the new tab are left.
    harness.RunFrames(1);
    EXPECT_EQ(panel.page()->content->childCount(), 3u);
    EXPECT_EQ(panel.currentTab(), &saves);
    EXPECT_EQ(main.background->color(), main.disabledColor);
    EXPECT_EQ(saves.background->color(), saves.activeColor);
    EXPECT_EQ(saves.label->color(), saves.disabledColor);

    // An empty tab shows an empty page.
    panel.tabs()[1]->button->Press();
    harness.RunFrames(1);
    EXPECT_EQ(panel.page()->content->childCount(), 0u);
}

TEST_F(DebugPanelTest, ASectionThatCanNotBeMadeIsLeftOutAndTheOthersShow) {
    // Priority 0 puts the broken section first, so its failure has to be survived before the fine
    // one is reached.
    RegisterDebugSection("BrokenDebugComponent", {"Main", 0}, 100.0f,
                         [](Eng::GameObject& root) { root.AddComponent<NeedsMissing>(); });
    Section("FineDebugComponent", "Main", 1);
    DebugPanel& panel = OpenPanel();
    // No header or line is left over from the section that failed.
    EXPECT_EQ(PageNames(panel), (std::vector<std::string>{"header:Fine", "FineDebugComponent", "DebugLine"}));
    EXPECT_TRUE(harness.capture().Contains("The debug section DebugPanel/BrokenDebugComponent can not be shown"));
}

TEST(DebugPanelHeader, IsTheTemplatesNameWithoutEveryDebugComponent) {
    const std::pair<const char*, const char*> cases[] = {
        {"WalletDebugComponent", "Wallet"},
        {"DebugComponentLevelDebugComponent", "Level"},
        {"ChooseLevelDebug", "ChooseLevelDebug"},
        {"DebugComponent", ""},
    };
    // Every occurrence is cut, not just the ending, so a name that is nothing else gives an empty
    // header. "Debug" alone is kept.
    for (const auto& [name, header] : cases) EXPECT_EQ(DebugPanel::HeaderText(name), header) << name;
}

TEST(DebugPanelSetUp, MoreTabIdsThanTabsCanNotBeSetUp) {
    // A fixture of its own instead of DebugPanelTest, whose constructor would register the
    // template with four tabs.
    DebugPanelFixture fixture;
    Testing::RegisterPanelTemplate(3);
    Section("ADebugComponent", "Main", 0);
    fixture.Start();
    DebugPanel& panel = fixture.OpenPanel();
    EXPECT_TRUE(fixture.harness.capture().Contains("The debug panel has 3 tabs for 4 tab ids; it can not be set up"));
    // The panel object still exists, but no tab is chosen and no section made, although one is
    // registered for Main.
    EXPECT_EQ(panel.currentTab(), nullptr);
    EXPECT_EQ(panel.page()->content->childCount(), 0u);
}

TEST_F(DebugPanelTest, TakesItsAlphaFromTheControllerAndCloses) {
    auto alpha = container.Resolve<DebugPanelAlphaController>();
    // Set while no panel exists: the controller keeps the value and hands it over when the panel
    // registers.
    alpha->SetNewAlpha(0.3f);
    DebugPanel& panel = OpenPanel();
    Eng::CanvasGroup& group = *panel.GetComponent<Eng::CanvasGroup>();
    EXPECT_FLOAT_EQ(group.alpha(), 0.3f);
    alpha->SetNewAlpha(0.8f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.8f);

    // The panel is destroyed within the next frame, so its end is watched through a Ref.
    Eng::Ref<Eng::GameObject> object(&panel.gameObject());
    panel.gameObject().Find("Close")->GetComponent<Eng::Button>()->Press();
    harness.RunFrames(1);
    EXPECT_FALSE(object.IsAlive());
    // The controller must not hold on to the destroyed panel, or the next value would be applied
    // to a dead object.
    EXPECT_EQ(alpha->instance(), nullptr);
    alpha->SetNewAlpha(0.5f);  // nothing to apply it to, and no harm done
}

}  // namespace
}  // namespace Vorn::Debug
