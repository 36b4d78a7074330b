// Level areas from their descriptions.
#include "content/levels/AreaTemplates.h"

#include "content/gameplay/GameplayContent.h"

#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/WorldText.h"
#include "src/levels/AreaTemplate.h"

namespace Mobrush::Content {

namespace {

using Halvren::LevelBased::AreaBoosterPair;
using Halvren::LevelBased::AreaDescription;
using Halvren::LevelBased::AreaDescriptionError;
using Halvren::LevelBased::AreaLayout;
using Halvren::LevelBased::AreaSlot;
using Halvren::LevelBased::AreaTemplate;

// The track: two lanes of 3.6 centred at x = -2 and x = 2, a divider at x = 0.
constexpr float kLaneX = 2.0f;
constexpr float kLaneWidth = 3.6f;
constexpr float kTrackWidth = 2.0f * kLaneX + kLaneWidth;
// Each lane's pair puts its positive slot on the lane's left half, its negative on the right.
constexpr float kSlotX = kLaneWidth / 4.0f;
constexpr float kSlotWidth = kLaneWidth / 2.0f - 0.08f;
constexpr float kPanelHeight = 1.5f;

const Eng::Color kTrackColour{0.83f, 0.84f, 0.86f, 1.0f};
const Eng::Color kPositiveColour{0.20f, 0.78f, 0.32f, 0.55f};
const Eng::Color kNegativeColour{0.92f, 0.22f, 0.22f, 0.55f};
const Eng::Color kPostColour{0.96f, 0.96f, 0.97f, 1.0f};
const Eng::Color kFinishColour{0.12f, 0.12f, 0.14f, 1.0f};
const Eng::Color kStopLineColour{1.00f, 0.80f, 0.15f, 1.0f};

// The sign written before a slot's value, as the gates show it ("+5", "X2", "-7", "÷3").
std::string SignOf(const std::string& operation) {
    if (operation == "Plus") return "+";
    if (operation == "Multiply") return "X";
    if (operation == "Subtract") return "-";
    return "\u00F7";
}

Eng::GameObject& Child(Eng::GameObject& parent, const char* name, const Eng::Vec3& position) {
    Eng::GameObject& child = parent.CreateChild(name);
    child.transform().SetLocalPosition(position);
    return child;
}

void AddStripe(Eng::GameObject& parent, const char* name, float z, float depth, const Eng::Color& colour) {
    Eng::GameObject& stripe = Child(parent, name, {0.0f, 0.015f, z});
    stripe.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Plane(kTrackWidth, depth), colour);
}

void BuildSlot(Eng::GameObject& pair, const char* name, float x, const AreaSlot& slot, bool positive) {
    Eng::GameObject& place = Child(pair, name, {x, 0.0f, 0.0f});
    Eng::GameObject& panel = Child(place, "Panel", {0.0f, kPanelHeight / 2.0f, 0.0f});
    panel.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Box({kSlotWidth, kPanelHeight, 0.06f}),
                                          positive ? kPositiveColour : kNegativeColour);
    Eng::GameObject& label = Child(place, "Label", {0.0f, kPanelHeight * 0.55f, -0.05f});
    auto& text = label.AddComponent<Eng::WorldText>();
    text.SetText(SignOf(slot.operation) + std::to_string(slot.value));
    text.SetFontSize(0.75f);
    text.SetFontStyle(Eng::FontStyle::Bold);
    text.SetColor(Eng::Color::White());
    text.SetFaceCamera(true);
}

void BuildPair(Eng::GameObject& gate, const char* name, float laneX, const AreaBoosterPair& pair) {
    Eng::GameObject& lane = Child(gate, name, {laneX, 0.0f, 0.0f});
    BuildSlot(lane, AreaLayout::kPositiveSlot, -kSlotX, pair.positive, true);
    BuildSlot(lane, AreaLayout::kNegativeSlot, kSlotX, pair.negative, false);
}

void BuildGate(Eng::GameObject& gates, std::size_t index, const Halvren::LevelBased::AreaGate& description) {
    Eng::GameObject& gate = gates.CreateChild(AreaLayout::GateName(index));
    gate.transform().SetLocalPosition({0.0f, 0.0f, description.z});
    BuildPair(gate, AreaLayout::kPlayerBoosterPair, -kLaneX, description.player);
    BuildPair(gate, AreaLayout::kBotBoosterPair, kLaneX, description.bot);
    // Posts at both edges and on the divider hold the panels.
    const float posts[] = {-kTrackWidth / 2.0f, 0.0f, kTrackWidth / 2.0f};
    for (float x : posts) {
        Eng::GameObject& post = Child(gate, "Post", {x, kPanelHeight / 2.0f + 0.1f, 0.0f});
        post.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Box({0.12f, kPanelHeight + 0.2f, 0.12f}), kPostColour);
    }
}

}  // namespace

void BuildArea(Eng::GameObject& root, std::shared_ptr<const AreaDescription> description) {
    const AreaDescription& area = *description;
    root.SetName(area.areaId);
    root.AddComponent<AreaTemplate>().areaId = area.areaId;
    root.AddComponent<AreaLayout>().description = description;

    // The track runs a little before the start and past its end.
    const float trackStart = -6.0f;
    const float trackEnd = area.trackLength + 6.0f;
    Eng::GameObject& track = Child(root, "Track", {0.0f, 0.0f, (trackStart + trackEnd) / 2.0f});
    track.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Plane(kTrackWidth, trackEnd - trackStart), kTrackColour);
    Eng::GameObject& divider = Child(root, "Divider", {0.0f, 0.01f, (trackStart + area.finishZ) / 2.0f});
    divider.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Plane(0.12f, area.finishZ - trackStart),
                                            Eng::Color::White());

    Child(root, AreaLayout::kPlayerPlaceholder, {-kLaneX, 0.0f, 0.0f});
    Child(root, AreaLayout::kBotPlaceholder, {kLaneX, 0.0f, 0.0f});

    Eng::GameObject& gates = root.CreateChild(AreaLayout::kGates);
    for (std::size_t i = 0; i < area.gates.size(); ++i) BuildGate(gates, i, area.gates[i]);

    Eng::GameObject& finish = Child(root, AreaLayout::kFinish, {0.0f, 0.0f, area.finishZ});
    AddStripe(finish, "Line", 0.0f, 0.6f, kFinishColour);
    Child(finish, AreaLayout::kPlayerEndPoint,
          {area.playerEndPoint.x, 0.0f, area.playerEndPoint.z - area.finishZ});
    Child(finish, AreaLayout::kBotEndPoint, {area.botEndPoint.x, 0.0f, area.botEndPoint.z - area.finishZ});

    if (area.stopLineZ) {
        Eng::GameObject& stopLine = Child(root, AreaLayout::kStopLine, {0.0f, 0.0f, *area.stopLineZ});
        AddStripe(stopLine, "Line", 0.0f, 0.3f, kStopLineColour);
    }
}

void RegisterAreas() {
    const std::string folder(AreaTemplate::kFolder);
    for (const std::string& path : Eng::Resources::List(folder)) {
        const std::string areaId = path.substr(folder.size() + 1);
        Eng::Templates::Register(path, [path, areaId](Eng::GameObject& root) {
            const std::string file = path + ".json";
            const auto text = Eng::Resources::LoadText(path);
            if (!text) throw AreaDescriptionError(file + ": can't be read");
            BuildArea(root, std::make_shared<const AreaDescription>(AreaDescription::Parse(*text, file, areaId)));
            Gameplay::FitLevelArea(root);
        });
    }
}

}  // namespace Mobrush::Content
