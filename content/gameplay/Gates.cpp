// The gate parts, the level view of an area and the finish.
#include "content/gameplay/GameplayContent.h"
#include "content/gameplay/GameplayLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/WorldText.h"
#include "src/core/physics/TriggerSource.h"
#include "src/gameplay/assembly/FinishScene.h"
#include "src/gameplay/assembly/MobrushLevel.h"
#include "src/gameplay/choices/UiOperationSetter.h"
#include "src/gameplay/gates/BoosterPair.h"
#include "src/gameplay/gates/BoosterUI.h"
#include "src/gameplay/gates/BoosterView.h"
#include "src/gameplay/gates/GateContainer.h"
#include "src/gameplay/gates/GateView.h"
#include "src/gameplay/gates/TutorialDisabledBooster.h"
#include "src/sounds/Bump.h"

namespace Mobrush::Content::Gameplay {

using namespace Halvren::Mobrush;

namespace {

// A lane is 3.6 wide; each slot takes half of it.
constexpr float kLaneWidth = 3.6f;
constexpr float kLaneCentre = 2.0f;
constexpr float kPanelHeight = 1.3f;
// Thin in z: the crowds cross it, and the physics sweeps their moves against it.
constexpr float kTriggerDepth = 0.3f;
constexpr float kFinishWidth = 7.6f;

const Eng::MeshPtr& PanelMesh() {
    static const Eng::MeshPtr mesh = Eng::Primitives::Box({kLaneWidth * 0.5f - 0.1f, kPanelHeight, 0.06f});
    return mesh;
}

Eng::GameObject& Panel(Eng::GameObject& slot, const char* name, const Eng::Color& color) {
    Eng::GameObject& panel = slot.CreateChild(name);
    panel.transform().SetLocalPosition({0.0f, kPanelHeight * 0.5f, 0.0f});
    panel.AddComponent<Eng::MeshRenderer>(PanelMesh(), color);
    return panel;
}

Gates::BoosterView& BuildSlot(Eng::GameObject& slot, const SlotContent& content) {
    Gates::BoosterView& view = content.tutorialDisabled ? slot.AddComponent<Gates::TutorialDisabledBooster>()
                                                        : slot.AddComponent<Gates::BoosterView>();
    view.SetTemplateContent(content.operation, content.value);
    auto& ui = slot.AddComponent<Gates::BoosterUI>();
    ui.positive = Panel(slot, "Positive", kPositivePanel);
    ui.negative = Panel(slot, "Negative", kNegativePanel);
    Eng::GameObject& labelObject = slot.CreateChild("Label");
    labelObject.transform().SetLocalPosition({0.0f, kPanelHeight * 0.6f, -0.06f});
    auto& label = labelObject.AddComponent<Eng::WorldText>();
    label.SetText(Choices::UiOperationSetter::ValueText(content.operation, content.value));
    label.SetFontSize(0.6f);
    label.SetFontStyle(Eng::FontStyle::Bold);
    label.SetColor(Eng::Color::White());
    ui.value = label;
    auto& pulse = slot.AddComponent<Vorn::Sound::Bump>();
    pulse.scaleValue = 1.06f;
    pulse.scaleTime = 0.6f;
    ui.scaleAnimation = pulse;
    view.boosterUI = ui;
    return view;
}

Gates::BoosterPair& BuildPair(Eng::GameObject& root, const SlotContent& positive, const SlotContent& negative) {
    auto& pair = root.AddComponent<Gates::BoosterPair>();
    Eng::GameObject& trigger = root.CreateChild("Trigger");
    auto& box = trigger.AddComponent<Eng::BoxCollider>();
    box.SetSize({kLaneWidth, 1.0f, kTriggerDepth});
    box.SetIsTrigger(true);
    pair.triggerSource = trigger.AddComponent<Vorn::Core::TriggerSource>();
    Eng::GameObject& left = root.CreateChild("PositiveSlot");
    left.transform().SetLocalPosition({-kLaneWidth * 0.25f, 0.0f, 0.0f});
    pair.positiveBooster = BuildSlot(left, positive);
    Eng::GameObject& right = root.CreateChild("NegativeSlot");
    right.transform().SetLocalPosition({kLaneWidth * 0.25f, 0.0f, 0.0f});
    pair.negativeBooster = BuildSlot(right, negative);
    return pair;
}

void BuildFinish(Eng::GameObject& root, float beyond) {
    auto& finish = root.AddComponent<Assembly::FinishScene>();
    auto& box = root.AddComponent<Eng::BoxCollider>();
    box.SetSize({kFinishWidth, 1.0f, 0.4f});
    box.SetIsTrigger(true);
    finish.triggerSource = root.AddComponent<Vorn::Core::TriggerSource>();
    Eng::GameObject& line = root.CreateChild("Line");
    line.transform().SetLocalPosition({0.0f, 0.015f, 0.0f});
    line.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Plane(kFinishWidth, 0.6f), Eng::Color::White());
    Eng::GameObject& player = root.CreateChild("PlayerTarget");
    player.transform().SetLocalPosition({-1.0f, 0.0f, beyond});
    Eng::GameObject& bot = root.CreateChild("BotTarget");
    bot.transform().SetLocalPosition({1.0f, 0.0f, beyond});
    finish.playerTarget = player.transform();
    finish.botTarget = bot.transform();
}

Eng::GameObject& ChildNamed(Eng::GameObject& parent, const std::string& name, const Eng::Vec3& at) {
    if (Eng::GameObject* found = parent.Find(name)) return *found;
    Eng::GameObject& made = parent.CreateChild(name);
    made.transform().SetLocalPosition(at);
    return made;
}

}  // namespace

Gates::GateView& BuildGate(Eng::GameObject& root, const GateContent& content) {
    auto& view = root.AddComponent<Gates::GateView>();
    Eng::GameObject& player = root.CreateChild("PlayerPair");
    player.transform().SetLocalPosition({-kLaneCentre, 0.0f, 0.0f});
    view.playerBoosterPair = BuildPair(player, content.playerPositive, content.playerNegative);
    Eng::GameObject& bot = root.CreateChild("BotPair");
    bot.transform().SetLocalPosition({kLaneCentre, 0.0f, 0.0f});
    view.botBoosterPair = BuildPair(bot, content.botPositive, content.botNegative);
    return view;
}

Gates::GateView& AddGate(Eng::GameObject& placeholder, const GateContent& content) {
    return BuildGate(placeholder.CreateChild("Gate"), content);
}

Assembly::MobrushLevel& AddLevelView(Eng::GameObject& areaRoot) {
    auto& level = areaRoot.AddComponent<Assembly::MobrushLevel>();
    level.playerPlaceholder = ChildNamed(areaRoot, "PlayerPlaceholder", {-kLaneCentre, 0.0f, 0.0f}).transform();
    level.botPlaceholder = ChildNamed(areaRoot, "BotPlaceholder", {kLaneCentre, 0.0f, 0.0f}).transform();
    Eng::GameObject& gates = ChildNamed(areaRoot, "Gates", {0.0f, 0.0f, 0.0f});
    level.GateContainer = gates.GetComponent<Gates::GateContainer>() ? *gates.GetComponent<Gates::GateContainer>()
                                                                       : gates.AddComponent<Gates::GateContainer>();
    return level;
}

void AddFinish(Eng::GameObject& areaRoot, float z, float beyond) {
    Eng::GameObject& finish = areaRoot.CreateChild("Finish");
    finish.transform().SetLocalPosition({0.0f, 0.0f, z});
    BuildFinish(finish, beyond);
}

void RegisterGateTemplates() {
    Eng::Templates::Register(kBoosterSlot, [](Eng::GameObject& root) { BuildSlot(root, SlotContent{}); });
    Eng::Templates::Register(kBoosterPair, [](Eng::GameObject& root) {
        const GateContent defaults;
        BuildPair(root, defaults.playerPositive, defaults.playerNegative);
    });
    Eng::Templates::Register(kGate, [](Eng::GameObject& root) { BuildGate(root, GateContent{}); });
    Eng::Templates::Register(kFinish, [](Eng::GameObject& root) { BuildFinish(root, 3.0f); });
}

}  // namespace Mobrush::Content::Gameplay
