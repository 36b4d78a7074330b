// The option sections: a view per option, the section's growth, reset, and the views' rows.
#include "src/debug/DebugOptionsPanel.h"

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/src/debug/DebugPanelFixture.h"

namespace Vorn::Debug {
namespace {

constexpr const char* kSliderView = "Test/SliderView";
constexpr const char* kSwitchView = "Test/SwitchView";

void RegisterViews() {
    Eng::Templates::Register(kSliderView, [](Eng::GameObject& root) {
        // This height is what a runtime section grows by for each option; the expected panel
        // height below depends on it.
        Eng::EnsureRectTransform(root).SetSizeDelta({0, 150});
        auto& view = root.AddComponent<RuntimeOptionView>();
        // Each pair ties a text field of the view to the name of the child that carries it, so one
        // loop can make all four and store their addresses.
        for (auto [field, name] : {std::pair{&view.nameText, "Name"}, std::pair{&view.minText, "Min"},
                                   std::pair{&view.maxText, "Max"}, std::pair{&view.valueText, "Value"}})
            *field = &root.CreateChild(name).AddComponent<Eng::Text>();
        view.slider = &root.CreateChild("Slider").AddComponent<Eng::Slider>();
    });
    Eng::Templates::Register(kSwitchView, [](Eng::GameObject& root) {
        Eng::EnsureRectTransform(root).SetSizeDelta({0, 100});
        auto& view = root.AddComponent<ToggleOptionView>();
        view.nameText = &root.CreateChild("Name").AddComponent<Eng::Text>();
        Eng::GameObject& sw = root.CreateChild("Switch");
        view.toggle = &sw.AddComponent<Eng::Toggle>();
        // The animator sits on the same object as the toggle and is where the test reads the Off
        // state and the trigger.
        view.animator = &sw.AddComponent<Eng::Animator>();
    });
}

class DebugOptionsPanelTest : public ::testing::Test, public Testing::DebugPanelFixture {
protected:
    DebugOptionsPanelTest() {
        RegisterViews();
        Start();
        // The lists are resolved from the started container, so they are the same objects the
        // injected sections read.
        runtime = container.Resolve<RuntimeOptions>();
        toggles = container.Resolve<ToggleOptions>();
    }
    // Templates are process-wide and the fixture's own clean-up does not know these two paths, so
    // they are taken out here. This runs before the base fixture is destroyed.
    ~DebugOptionsPanelTest() override {
        Eng::Templates::Unregister(kSliderView);
        Eng::Templates::Unregister(kSwitchView);
    }
    // The panel after its first frame (which may have removed it).
    template <class TPanel>
    Eng::Ref<TPanel> MakePanel(const char* viewTemplate) {
        Eng::GameObject& go = canvas->CreateChild("Options");
        // The view template and the footer have to be in place before the first frame, so the
        // object is only activated when both are set and injection is done.
        go.SetActive(false);
        // The starting height of 90 is the base to which the views' heights are added.
        Eng::EnsureRectTransform(go).SetSizeDelta({0, 90});
        auto& panel = go.AddComponent<TPanel>();
        panel.viewTemplate = viewTemplate;
        Eng::GameObject& footer = go.CreateChild("Footer");
        Eng::EnsureRectTransform(footer);
        panel.footer = &footer;
        container.InjectGameObject(go);
        go.SetActive(true);
        // Taken before the frame runs: with an empty list the section destroys its object in that
        // frame, and a plain pointer would dangle.
        Eng::Ref<TPanel> made(&panel);
        harness.RunFrames(1);
        return made;
    }
    std::shared_ptr<RuntimeOption> Slider(std::string name, float min, float max, float def) {
        auto option = std::make_shared<RuntimeOption>();
        option->Name = std::move(name);
        option->Min = min;
        option->Max = max;
        option->Default = def;
        // Records every value handed to the game side, including the one applied when the option
        // is added.
        option->OnValueChanged = [this](float v) { applied.push_back(v); };
        return option;
    }
    std::vector<float> applied;
    std::shared_ptr<RuntimeOptions> runtime;
    std::shared_ptr<ToggleOptions> toggles;
};

TEST_F(DebugOptionsPanelTest, AnEmptyListRemovesItsPanel) {
    EXPECT_FALSE(MakePanel<RuntimeOptionsPanel>(kSliderView).IsAlive());
    // Not just the component but the whole object has left the canvas.
    EXPECT_EQ(canvas->childCount(), 0u);
}

TEST_F(DebugOptionsPanelTest, MakesAViewPerOptionGrowsAndKeepsTheFooterLast) {
    runtime->AddOption(Slider("Time Scale", 0, 3, 1));
    runtime->AddOption(Slider("Panel alpha", 0.01f, 1, 1));
    auto& panel = *MakePanel<RuntimeOptionsPanel>(kSliderView);
    ASSERT_EQ(panel.views().size(), 2u);
    // Two options at 150 each on top of the starting 90 give 390.
    EXPECT_FLOAT_EQ(Eng::GetRectTransform(panel.gameObject())->rect().height, 90 + 2 * 150);
    // The footer was created before any view existed, so the section has to keep it behind the
    // views it adds.
    EXPECT_EQ(panel.gameObject().children().back()->name(), "Footer");

    RuntimeOptionView& view = *panel.views()[1];
    EXPECT_EQ(view.nameText->text(), "Panel alpha");
    // Numbers are shown with two decimals, so 0.01 stays readable and 1 becomes 1.00.
    EXPECT_EQ(view.minText->text(), "0.01");
    EXPECT_EQ(view.maxText->text(), "1.00");
    EXPECT_EQ(view.valueText->text(), "1.00");
    EXPECT_FLOAT_EQ(view.slider->minValue(), 0.01f);
}

TEST_F(DebugOptionsPanelTest, TheSliderUpdatesItsOptionAndResetGoesBackToTheDefault) {
    runtime->AddOption(Slider("Time Scale", 0, 3, 1));
    auto& panel = *MakePanel<RuntimeOptionsPanel>(kSliderView);
    RuntimeOptionView& view = *panel.views()[0];
    // Adding the option already applied its starting value, which would otherwise come before the
    // 2.5 checked below.
    applied.clear();
    view.slider->SetValue(2.5f);
    // Exactly one entry: the slider's change reaches the callback once, with no echo from the view
    // being refreshed.
    EXPECT_EQ(applied, std::vector<float>{2.5f});
    EXPECT_EQ(runtime->Options[0]->Value, 2.5f);
    EXPECT_EQ(view.valueText->text(), "2.50");
    EXPECT_EQ(Eng::Preferences::GetFloat("Time Scale"), 2.5f);

    // Reset has to bring the option, the text and the slider handle back to 1 together.
    panel.Reset();
    EXPECT_EQ(runtime->Options[0]->Value, 1.0f);
    EXPECT_EQ(view.valueText->text(), "1.00");
    EXPECT_EQ(view.slider->value(), 1.0f);
}

TEST_F(DebugOptionsPanelTest, TheSwitchShowsItsStateAtOnceAndAnimatesChanges) {
    // Stored before the option is added, since adding reads the preference. The 0 wins over the
    // default of true, so the switch starts off.
    Eng::Preferences::SetInt("Visible debug button", 0);
    // Hides the fixture's float list of the same name; switches hand over bools.
    std::vector<bool> applied;
    auto option = std::make_shared<ToggleOption>();
    option->Name = "Visible debug button";
    option->Default = true;
    option->OnValueChanged = [&applied](bool v) { applied.push_back(v); };
    toggles->AddOption(option);
    auto& panel = *MakePanel<ToggleOptionsPanel>(kSwitchView);
    ToggleOptionView& view = *panel.views()[0];
    EXPECT_EQ(view.nameText->text(), "Visible debug button");
    EXPECT_FALSE(view.toggle->isOn());
    // The starting state is set directly and not played as a change.
    EXPECT_EQ(view.animator->currentState(), "Off");
    EXPECT_EQ(applied, std::vector<bool>{false});

    view.toggle->SetIsOn(true);
    EXPECT_TRUE(option->Value);
    EXPECT_TRUE(view.animator->IsTriggerSet("Toggle"));
    EXPECT_EQ(Eng::Preferences::GetInt("Visible debug button"), 1);
    view.toggle->SetIsOn(false);
    panel.Reset();
    EXPECT_TRUE(option->Value);
    // In order: off when added, on and off from the switch, on from the reset. A second entry for
    // any step would mean the view and the option call each other back.
    EXPECT_EQ(applied, (std::vector<bool>{false, true, false, true}));
}

}  // namespace
}  // namespace Vorn::Debug
