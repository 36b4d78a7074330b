// Every section of the debug panel. To add one: write its components in its module's folder,
// then its builder here (its look: widgets of content/ui/Widgets.h wired to those components)
// and its RegisterDebugSection line in RegisterDebugSections below, with the tab id (one of
// assets/Resources/Settings/DebugTabSettingsData.json), its place in the tab and its height.
// The header shown above it is its name without "DebugComponent".
#include "content/debug/DebugTemplates.h"

#include "content/ui/Widgets.h"
#include "engine/core/Template.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/debug/DebugOptionsPanel.h"
#include "src/debug/DebugSection.h"
#include "src/debug/QualitySettingsDropdownSelector.h"
#include "src/debug/VibrationsTesterComponent.h"
#include "src/levels/debug/ChooseLevelDebug.h"
#include "src/levels/debug/LevelConfigDebug.h"
#include "src/levels/debug/LevelDebug.h"
#include "src/saves/ResetSavesDebugComponent.h"
#include "src/wallet/debug/CurrencyDebugLine.h"
#include "src/wallet/debug/DebugCurrencyIndicator.h"
#include "src/wallet/debug/WalletDebug.h"

namespace Mobrush::Content {

namespace W = Widgets;
using Eng::GameObject;
using Eng::TextAnchor;

namespace {

// Used twice: as the height of the footer row and as the registered height of both option
// sections, so a section that has no option views yet is exactly as tall as its footer.
constexpr float kFooterHeight = 90.0f;
constexpr float kRowHeight = 100.0f;
// Counts twice for the save section: as the spacing of its column and in its registered height.
// Both must use the same value or the buttons no longer fit the section.
constexpr float kGap = 12.0f;
constexpr float kLevelConfigLineHeight = 56.0f;

// A column that keeps its children's heights and fills its width. The sections that grow by
// a row's height per row use no spacing, so that their height stays the sum of their rows.
Eng::VerticalLayoutGroup& Column(GameObject& root, float spacing = 0.0f) {
    // The column sets the width of its children, which is why the rows placed in one give a width
    // of 0 and only a real height. Forced expansion is off because spare height would otherwise be
    // shared out among the rows and stretch them.
    auto& column = root.AddComponent<Eng::VerticalLayoutGroup>();
    column.spacing = spacing;
    column.childControlWidth = true;
    column.childForceExpandHeight = false;
    return column;
}

// The option sections: the views go above a footer row with the reset control.
template <class TPanel>
void BuildOptionsSection(GameObject& root, const char* viewTemplate) {
    Column(root);
    // TPanel can be any component with a viewTemplate, a footer and a Reset(); the two option
    // sections differ only in this type and in the template name.
    auto& panel = root.AddComponent<TPanel>();
    panel.viewTemplate = viewTemplate;
    GameObject& footer = W::Rect(root, "Footer", W::At({0.5f, 1}, {0, 0}, {0, kFooterHeight}));
    Eng::Button& reset = W::Button(footer, "Reset", W::At({1, 0.5f}, {-10, 0}, {300, 80}), "Reset", W::Palette::kControl);
    // The listener outlives this builder, so it copies a Ref instead of capturing the local
    // reference, and a click does nothing once Get() returns null. The other builders wire their
    // buttons the same way.
    Eng::Ref<TPanel> target(&panel);
    reset.onClick().AddListener([target] {
        if (auto* p = target.Get()) p->Reset();
    });
    // The footer is created here, ahead of any option view, so the panel has to know it to keep
    // the views above it.
    panel.footer = &footer;
}

void BuildQuality(GameObject& root) {
    W::Label(root, "Label", W::Columns(0.0f, 0.35f, 10.0f), "Level", 38.0f);
    Eng::Dropdown& dropdown = W::Dropdown(root, "Dropdown", W::Columns(0.35f, 1.0f, 10.0f));
    // The selector sits on the dropdown's own object, so the pointer it holds refers to a
    // component beside it.
    dropdown.gameObject().AddComponent<Halvren::Shared::Debug::QualitySettingsDropdownSelector>().dropdown = &dropdown;
}

void BuildVibrations(GameObject& root) {
    Eng::Dropdown& dropdown = W::Dropdown(root, "Preset", W::Columns(0.0f, 0.65f, 10.0f));
    auto& tester = root.AddComponent<Halvren::Shared::Debug::VibrationsTesterComponent>();
    // The button's listener passes no preset; the tester has to find the choice through this
    // pointer.
    tester.dropdown = &dropdown;
    Eng::Button& play = W::Button(root, "Play", W::Columns(0.65f, 1.0f, 10.0f), "Play");
    Eng::Ref<Halvren::Shared::Debug::VibrationsTesterComponent> target(&tester);
    play.onClick().AddListener([target] {
        if (auto* t = target.Get()) t->InvokeSelectedHaptic();
    });
}

void BuildChooseLevel(GameObject& root) {
    namespace L = Halvren::LevelBased::Debug;
    auto& chooser = root.AddComponent<L::ChooseLevelDebug>();
    W::Label(root, "Label", W::Columns(0.0f, 0.3f, 10.0f), "Level", 38.0f);
    // MoveTo() takes no argument, so this field is the chooser's link to what was typed. The three
    // widgets share the row by fractions of its width, each starting where the last one ends: 0 to
    // 0.3, 0.3 to 0.62, 0.62 to 1.
    chooser.field = &W::InputField(root, "Field", W::Columns(0.3f, 0.62f, 10.0f), Eng::InputContentType::IntegerNumber, "1");
    Eng::Ref<L::ChooseLevelDebug> target(&chooser);
    W::Button(root, "MoveTo", W::Columns(0.62f, 1.0f, 10.0f), "Move to").onClick().AddListener([target] {
        if (auto* c = target.Get()) c->MoveTo();
    });
}

void BuildLevelSteering(GameObject& root) {
    namespace L = Halvren::LevelBased::Debug;
    auto& steering = root.AddComponent<L::LevelDebug>();
    Eng::Ref<L::LevelDebug> target(&steering);
    W::Button(root, "Complete", W::Columns(0.0f, 0.5f, 10.0f), "Complete", W::Palette::kOn).onClick().AddListener([target] {
        if (auto* l = target.Get()) l->Complete();
    });
    W::Button(root, "Fail", W::Columns(0.5f, 1.0f, 10.0f), "Fail", W::Palette::kDanger).onClick().AddListener([target] {
        if (auto* l = target.Get()) l->Fail();
    });
}

void BuildLevelConfig(GameObject& root) {
    Column(root);
    auto& view = root.AddComponent<Halvren::LevelBased::Debug::LevelConfigDebug>();
    view.lineTemplate = kLevelConfigLineTemplate;
    // The view gets the section's own rectangle because the section is registered with height 0
    // and must grow with its lines: ten lines of 56 need 560.
    view.panelRect = Eng::GetRectTransform(root);
}

void BuildLevelConfigLine(GameObject& root) {
    // A template's root is made by the caller, so the builder can only place it, not create it.
    // The height set here is what each line adds to the section.
    W::Place(root, W::At({0.5f, 1}, {0, 0}, {0, kLevelConfigLineHeight}));
    W::Label(root, "Text", W::Columns(0.0f, 1.0f, 4.0f), "", 34.0f);
}

void BuildResetSaves(GameObject& root) {
    Column(root, kGap);
    auto& reset = root.AddComponent<Vorn::Saves::ResetSavesDebugComponent>();
    Eng::Ref<Vorn::Saves::ResetSavesDebugComponent> target(&reset);
    // Each clears and then quits: a game left running would write its state over what was cleared.
    const struct {
        const char* name;
        const char* caption;
        bool destructive;
        // A plain function pointer, so the entries must be lambdas that capture nothing. The
        // component comes in as an argument, which leaves the null check in one place, the
        // listener below.
        void (*act)(Vorn::Saves::ResetSavesDebugComponent&);
    } rows[] = {
        {"ResetAll", "Reset all saves and quit", true,
         [](Vorn::Saves::ResetSavesDebugComponent& r) { r.ResetAllSaves(true); }},
        {"ClearPreferences", "Clear stored preferences and quit", true,
         [](Vorn::Saves::ResetSavesDebugComponent& r) { r.ClearStoredPreferences(true); }},
        {"ClearSave", "Delete the save file and quit", true,
         [](Vorn::Saves::ResetSavesDebugComponent& r) { r.ClearPersistentSaves(true); }},
        {"Quit", "Quit", false, [](Vorn::Saves::ResetSavesDebugComponent& r) { r.QuitApplication(); }},
    };
    for (const auto& row : rows) {
        Eng::Button& button = W::Button(root, row.name, W::At({0.5f, 1}, {0, 0}, {0, 90}), row.caption,
                                        row.destructive ? W::Palette::kDanger : W::Palette::kControl);
        // Copies the function pointer out of the row, because the table is a local that is gone by
        // the time the button is clicked.
        button.onClick().AddListener([target, act = row.act] {
            if (auto* r = target.Get()) act(*r);
        });
    }
}

void BuildWallet(GameObject& root) {
    Column(root);
    root.AddComponent<Halvren::Wallet::Debug::WalletDebug>().lineTemplate = kCurrencyDebugLineTemplate;
}

void BuildCurrencyLine(GameObject& root) {
    W::Place(root, W::At({0.5f, 1}, {0, 0}, {0, 110}));
    auto& line = root.AddComponent<Halvren::Wallet::Debug::CurrencyDebugLine>();
    Eng::Text& balance = W::Label(root, "Balance", W::Columns(0.0f, 0.36f, 8.0f), "", 34.0f);
    // The indicator lives on the label it writes to, and the line reaches it by pointer: line to
    // indicator, indicator to text.
    auto& indicator = balance.gameObject().AddComponent<Halvren::Wallet::Debug::DebugCurrencyIndicator>();
    indicator.text = &balance;
    line.indicator = &indicator;
    // Add and Take share this one amount field, as neither listener passes a value.
    line.input = &W::InputField(root, "Amount", W::Columns(0.36f, 0.6f, 8.0f), Eng::InputContentType::IntegerNumber, "0");
    Eng::Ref<Halvren::Wallet::Debug::CurrencyDebugLine> target(&line);
    W::Button(root, "Add", W::Columns(0.6f, 0.8f, 8.0f), "Add", W::Palette::kOn).onClick().AddListener([target] {
        if (auto* l = target.Get()) l->Add();
    });
    W::Button(root, "Retrieve", W::Columns(0.8f, 1.0f, 8.0f), "Take", W::Palette::kDanger).onClick().AddListener([target] {
        if (auto* l = target.Get()) l->Retrieve();
    });
}

}  // namespace

void RegisterDebugSections() {
    using Vorn::Debug::RegisterDebugSection;
    // The option builder needs a template name besides the root, so it is wrapped in a lambda; the
    // other builders already have the expected signature and are passed directly.
    RegisterDebugSection("SlidersDebugComponent", {"Main", 0}, kFooterHeight, [](GameObject& root) {
        BuildOptionsSection<Vorn::Debug::RuntimeOptionsPanel>(root, kRuntimeOptionViewTemplate);
    });
    RegisterDebugSection("SwitchesDebugComponent", {"Main", 1}, kFooterHeight, [](GameObject& root) {
        BuildOptionsSection<Vorn::Debug::ToggleOptionsPanel>(root, kToggleOptionViewTemplate);
    });
    RegisterDebugSection("QualityDebugComponent", {"Main", 2}, kRowHeight, BuildQuality);
    RegisterDebugSection("VibrationsDebugComponent", {"Main", 3}, kRowHeight, BuildVibrations);
    RegisterDebugSection("ChooseLevelDebugComponent", {"Level", 0}, kRowHeight, BuildChooseLevel);
    RegisterDebugSection("LevelDebugComponent", {"Level", 1}, kRowHeight, BuildLevelSteering);
    // Height 0 because the section has no fixed rows; the wallet section below starts empty for
    // the same reason.
    RegisterDebugSection("LevelConfigDebugComponent", {"Level", 2}, 0.0f, BuildLevelConfig);
    // Must use the same constant that BuildLevelConfig hands to its view, since the line is looked
    // up by that name.
    Eng::Templates::Register(kLevelConfigLineTemplate, BuildLevelConfigLine);
    // Four buttons of 90 and the three gaps between them: 360 + 36 = 396. A fifth row in
    // BuildResetSaves would need 5 * 90 + 4 * 12 = 498 here.
    RegisterDebugSection("ResetSavesDebugComponent", {"Saves", 0}, 4 * 90.0f + 3 * kGap, BuildResetSaves);
    RegisterDebugSection("WalletDebugComponent", {"Wallet", 0}, 0.0f, BuildWallet);
    Eng::Templates::Register(kCurrencyDebugLineTemplate, BuildCurrencyLine);
}

}  // namespace Mobrush::Content
