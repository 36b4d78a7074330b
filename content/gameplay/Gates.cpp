// The gate parts, the level view of an area and the finish.
#include <stdexcept>
#include <string>

#include "content/gameplay/GameplayContent.h"
#include "content/gameplay/GameplayLook.h"
#include "content/ui/UiSkin.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/GlowPanel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PanelPulse.h"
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
#include "src/levels/AreaTemplate.h"

namespace Mobrush::Content::Gameplay {

using namespace Halvren::Mobrush;

namespace {

using Halvren::LevelBased::AreaLayout;

// A lane is 3.6 wide; each slot takes half of it.
constexpr float kLaneWidth = 3.6f;
// Distance of each lane's centre from x = 0. With the lane width it gives lanes from 0.2 to 3.8 on
// either side, so a 0.4 wide gap stays between them.
constexpr float kLaneCentre = 2.0f;
// The pane and the label both take their heights from this, so they move together when it changes.
constexpr float kPanelHeight = 1.5f;
// Thin in z: the crowds cross it, and the physics sweeps their moves against it.
constexpr float kTriggerDepth = 0.3f;
// Reaches the outer edges of both lanes: 2 x (2.0 + 3.6 / 2) = 7.6. It is written out, not
// derived, so it has to follow a change of lane width or centre.
constexpr float kFinishWidth = 7.6f;
constexpr float kEndPointsBeyond = 3.0f;

// The child of that name, made at `at` when there is none yet (an area built from its
// description has its places; a gate of its own does not).
Eng::GameObject& Place(Eng::GameObject& parent, const std::string& name, const Eng::Vec3& at, bool* made = nullptr) {
    // Written on both paths, so a caller's flag is valid whatever it held before.
    if (made) *made = false;
    // Looks at direct children only and takes the first match. A child found this way keeps its
    // own position; `at` counts only for a new one.
    for (const auto& child : parent.children())
        if (child->name() == name) return *child;
    if (made) *made = true;
    Eng::GameObject& child = parent.CreateChild(name);
    child.transform().SetLocalPosition(at);
    return child;
}

// A glowing pane of the slot's size, standing on the ground.
Eng::GameObject& Panel(Eng::GameObject& slot, const char* name, const SlotLook& look) {
    bool made = false;
    // Half the height plus 0.05 puts the origin at 0.8, which leaves a pane centred on it 0.05
    // clear of the ground.
    Eng::GameObject& panel = Place(slot, name, {0.0f, kPanelHeight * 0.5f + 0.05f, 0.0f}, &made);
    // A panel that was already there keeps its components and colours; `look` dresses only a new
    // one.
    if (made) {
        auto& pane = panel.AddComponent<Eng::GlowPanel>();
        // 1.8 - 0.08 = 1.72 wide, so the panes of neighbouring slots do not touch.
        pane.SetSize({kLaneWidth * 0.5f - 0.08f, kPanelHeight});
        pane.SetFill(look.fill);
        pane.SetRim(look.rim);
        pane.SetRimWidth(0.07f);
    }
    return panel;
}

// Finds or makes the slot's text. A text that is already on the "Label" child is returned
// untouched, so `content` and `look` shape only one added here.
Eng::WorldText& Label(Eng::GameObject& slot, const SlotContent& content, const SlotLook& look) {
    Eng::GameObject& label = Place(slot, "Label", {0.0f, kPanelHeight * 0.55f, -0.05f});
    if (auto* text = label.GetComponent<Eng::WorldText>()) return *text;
    auto& text = label.AddComponent<Eng::WorldText>();
    text.SetText(Choices::UiOperationSetter::ValueText(content.operation, content.value));
    Skin::StyleWorldLabel(text, 0.85f, Eng::Color::White(), look.labelOutline);
    text.SetFaceCamera(true);
    return text;
}

// A slot's own look is its "Panel" (green on a positive slot, red on a negative one); the
// other look is made beside it, off, for a slot whose content is of the other sign. The slot's
// object pulses until a choice is written into it and flashes and pops when one lands or a
// crowd runs through (its PanelPulse, the area's own where the area made one).
Gates::BoosterView& FitSlot(Eng::GameObject& slot, const SlotContent& content, bool positiveSlot) {
    // The tutorial flag is not stored anywhere: it only picks the component's class, and the rest
    // of the slot is wired through the base reference either way.
    Gates::BoosterView& view = content.tutorialDisabled ? slot.AddComponent<Gates::TutorialDisabledBooster>()
                                                        : slot.AddComponent<Gates::BoosterView>();
    view.SetTemplateContent(content.operation, content.value);
    auto& ui = slot.AddComponent<Gates::BoosterUI>();
    const SlotLook& ownLook = positiveSlot ? kPositiveSlotLook : kNegativeSlotLook;
    Eng::GameObject& own = Panel(slot, "Panel", ownLook);
    Eng::GameObject& other = Panel(slot, "OtherPanel", positiveSlot ? kNegativeSlotLook : kPositiveSlotLook);
    // Switched off whether it was just made or found, so a slot starts with its own look alone.
    other.SetActive(false);
    // These go by sign, not by which panel is the slot's own: on a negative slot `ui.positive` is
    // the "OtherPanel".
    ui.positive = positiveSlot ? own : other;
    ui.negative = positiveSlot ? other : own;
    ui.value = Label(slot, content, ownLook);
    auto* pulse = slot.GetComponent<Eng::PanelPulse>();
    if (!pulse) pulse = &slot.AddComponent<Eng::PanelPulse>();
    ui.scaleAnimation = *pulse;
    if (!slot.GetComponent<Eng::BlobShadow>()) {
        auto& shadow = slot.AddComponent<Eng::BlobShadow>();
        shadow.SetSize({kLaneWidth * 0.5f, 0.7f});
        shadow.SetOpacity(0.22f);
    }
    view.boosterUI = ui;
    return view;
}

// Adds its pair and a new "Trigger" child without looking for earlier ones, so it is meant to run
// once per lane. Only the slots are looked up by name.
Gates::BoosterPair& FitPair(Eng::GameObject& lane, const SlotContent& positive, const SlotContent& negative) {
    auto& pair = lane.AddComponent<Gates::BoosterPair>();
    Eng::GameObject& trigger = lane.CreateChild("Trigger");
    auto& box = trigger.AddComponent<Eng::BoxCollider>();
    // One box spans both slots, so the trigger marks the crossing of the lane and not which half
    // was crossed.
    box.SetSize({kLaneWidth, 1.0f, kTriggerDepth});
    box.SetIsTrigger(true);
    pair.triggerSource = trigger.AddComponent<Vorn::Core::TriggerSource>();
    // A quarter of the lane is 0.9, the middle of each half. In the player's lane, centred at -2,
    // the slots stand at x = -2.9 and -1.1.
    pair.positiveBooster = FitSlot(Place(lane, AreaLayout::kPositiveSlot, {-kLaneWidth * 0.25f, 0.0f, 0.0f}), positive, true);
    pair.negativeBooster = FitSlot(Place(lane, AreaLayout::kNegativeSlot, {kLaneWidth * 0.25f, 0.0f, 0.0f}), negative, false);
    return pair;
}

}  // namespace

Gates::GateView& FitGate(Eng::GameObject& gate, const GateContent& content) {
    auto& view = gate.AddComponent<Gates::GateView>();
    view.playerBoosterPair = FitPair(Place(gate, AreaLayout::kPlayerBoosterPair, {-kLaneCentre, 0.0f, 0.0f}),
                                     content.playerPositive, content.playerNegative);
    view.botBoosterPair = FitPair(Place(gate, AreaLayout::kBotBoosterPair, {kLaneCentre, 0.0f, 0.0f}),
                                  content.botPositive, content.botNegative);
    return view;
}

Assembly::MobrushLevel& AddLevelView(Eng::GameObject& areaRoot) {
    auto& level = areaRoot.AddComponent<Assembly::MobrushLevel>();
    level.playerPlaceholder = Place(areaRoot, AreaLayout::kPlayerPlaceholder, {-kLaneCentre, 0.0f, 0.0f}).transform();
    level.botPlaceholder = Place(areaRoot, AreaLayout::kBotPlaceholder, {kLaneCentre, 0.0f, 0.0f}).transform();
    Eng::GameObject& gates = Place(areaRoot, AreaLayout::kGates, {0.0f, 0.0f, 0.0f});
    // An area may bring its own container. Reusing it keeps a single one on the place, and the
    // level view points at that one.
    auto* container = gates.GetComponent<Gates::GateContainer>();
    level.GateContainer = container ? *container : gates.AddComponent<Gates::GateContainer>();
    return level;
}

Assembly::FinishScene& FitFinish(Eng::GameObject& finishPlace) {
    auto& finish = finishPlace.AddComponent<Assembly::FinishScene>();
    auto& box = finishPlace.AddComponent<Eng::BoxCollider>();
    box.SetSize({kFinishWidth, 1.0f, 0.4f});
    box.SetIsTrigger(true);
    finish.triggerSource = finishPlace.AddComponent<Vorn::Core::TriggerSource>();
    // A finish the area already marks (its chequered band) gets no line of ours: two flat
    // markings at one height flicker through each other.
    if (finishPlace.GetComponentsInChildren<Eng::MeshRenderer>(true).empty()) {
        bool made = false;
        // Raised slightly so that the line does not share the height of the ground.
        Eng::GameObject& line = Place(finishPlace, "Line", {0.0f, 0.015f, 0.0f}, &made);
        if (made) line.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Plane(kFinishWidth, 0.6f), Eng::Color::White());
    }
    // Local to the finish place, so the end points move with it and stay 3 beyond it wherever it
    // stands.
    finish.playerTarget = Place(finishPlace, AreaLayout::kPlayerEndPoint, {-1.0f, 0.0f, kEndPointsBeyond}).transform();
    finish.botTarget = Place(finishPlace, AreaLayout::kBotEndPoint, {1.0f, 0.0f, kEndPointsBeyond}).transform();
    return finish;
}

// `z` is used only when the place is missing; a "Finish" that exists stays where it is.
Assembly::FinishScene& AddFinish(Eng::GameObject& areaRoot, float z) {
    Eng::GameObject& finish = Place(areaRoot, AreaLayout::kFinish, {0.0f, 0.0f, z});
    return FitFinish(finish);
}

Assembly::MobrushLevel& FitLevelArea(Eng::GameObject& areaRoot) {
    const auto* layout = areaRoot.GetComponent<AreaLayout>();
    // Checked before anything is added, so a root refused here is left unchanged. An unknown
    // operation throws later, from `slot`, when the level view and perhaps some gates are already
    // on the root.
    if (!layout || !layout->description)
        throw std::invalid_argument("The level area '" + areaRoot.name() + "' has no description to fit the gameplay to");
    const auto& description = *layout->description;
    auto slot = [&](const Halvren::LevelBased::AreaSlot& given) {
        const auto operation = Eng::EnumFromName<Choices::Operation>(given.operation);
        if (!operation)
            throw std::invalid_argument("The level area '" + description.areaId + "' names an unknown operation \"" +
                                        given.operation + "\"");
        return SlotContent{*operation, given.value, given.tutorialDisabled};
    };
    Assembly::MobrushLevel& level = AddLevelView(areaRoot);
    const auto places = layout->Gates();
    // Stops at the shorter list: with four places and three described gates, the fourth place is
    // left unfitted.
    for (std::size_t i = 0; i < places.size() && i < description.gates.size(); ++i) {
        const auto& gate = description.gates[i];
        // The order must match the members of GateContent. All four have the same type, so a
        // swapped pair would still compile.
        FitGate(*places[i], {slot(gate.player.positive), slot(gate.player.negative), slot(gate.bot.positive),
                             slot(gate.bot.negative)});
    }
    // Has to follow the loop, so that the list is gathered once the places carry their GateView.
    level.GateContainer->UpdateGatesList();
    if (Eng::GameObject* finish = layout->Finish())
        FitFinish(*finish);
    else
        AddFinish(areaRoot, description.finishZ);
    // Tests whether a stop line is given, not its value, so one at z = 0 still makes a tutorial
    // area.
    if (description.stopLineZ) AddTutorialLevel(areaRoot, level, *description.stopLineZ);
    return level;
}

void RegisterGateTemplates() {
    // The default content is Plus 1, shown with the positive look.
    Eng::Templates::Register(kBoosterSlot, [](Eng::GameObject& root) { FitSlot(root, SlotContent{}, true); });
    Eng::Templates::Register(kBoosterPair, [](Eng::GameObject& root) {
        const GateContent defaults;
        FitPair(root, defaults.playerPositive, defaults.playerNegative);
    });
    // An empty root has no places, so Place makes both lanes and their slots, with plus 5 and
    // minus 5 in each lane.
    Eng::Templates::Register(kGate, [](Eng::GameObject& root) { FitGate(root, GateContent{}); });
    Eng::Templates::Register(kFinish, [](Eng::GameObject& root) { FitFinish(root); });
}

}  // namespace Mobrush::Content::Gameplay
