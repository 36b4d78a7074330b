// Level areas from their descriptions.
#include "content/levels/AreaTemplates.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/gameplay/GameplayContent.h"
#include "content/ui/UiSkin.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/GlowPanel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PanelPulse.h"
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

const Eng::Color kTrackColour{0.71f, 0.72f, 0.76f, 1.0f};
const Eng::Color kPostColour{0.97f, 0.97f, 0.99f, 1.0f};
const Eng::Color kStopLineColour{1.00f, 0.80f, 0.15f, 1.0f};
const Eng::Color kKerbRed{0.93f, 0.27f, 0.25f, 1.0f};
const Eng::Color kKerbWhite{0.98f, 0.98f, 0.98f, 1.0f};
const Eng::Color kDashColour{1.0f, 1.0f, 1.0f, 1.0f};
const Eng::Color kCheckerDark{0.13f, 0.14f, 0.18f, 1.0f};
const Eng::Color kTrunk{0.52f, 0.36f, 0.24f, 1.0f};
const Eng::Color kCrownLight{0.36f, 0.72f, 0.30f, 1.0f};
const Eng::Color kCrownDark{0.22f, 0.56f, 0.28f, 1.0f};
const Eng::Color kGroundShade{0.33f, 0.62f, 0.28f, 1.0f};

// Kerbs along both edges and the dashes of the divider: blocks short enough that their
// passing shows how fast the camera runs.
constexpr float kKerbLength = 1.0f;
constexpr float kKerbWidth = 0.34f;
constexpr float kDashLength = 1.3f;
constexpr float kDashGap = 1.1f;

// A gate slot's panel: a green or red pane with a bright rim, by the sign of its slot.
struct PanelLook {
    Eng::Color fill;
    Eng::Color rim;
};
const PanelLook kPositiveLook{{0.16f, 0.80f, 0.34f, 0.42f}, {0.70f, 1.00f, 0.72f, 0.95f}};
const PanelLook kNegativeLook{{0.95f, 0.22f, 0.22f, 0.42f}, {1.00f, 0.72f, 0.68f, 0.95f}};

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

// One mesh of many copies of `piece`, each at its place: a row of blocks costs one renderer.
void AddPieces(Eng::GameObject& parent, const char* name, const Eng::MeshPtr& piece,
               const std::vector<Eng::Vec3>& places, const Eng::Color& colour) {
    if (places.empty()) return;
    std::vector<std::pair<Eng::MeshPtr, Eng::Mat4>> parts;
    parts.reserve(places.size());
    for (const Eng::Vec3& p : places) parts.emplace_back(piece, glm::translate(Eng::Mat4(1.0f), p));
    parent.CreateChild(name).AddComponent<Eng::MeshRenderer>(Eng::Primitives::Merge(name, parts), colour);
}

// Red and white kerbs on both edges from `start` to `end`, alternating block by block.
void BuildKerbs(Eng::GameObject& root, float start, float end) {
    const Eng::MeshPtr block = Eng::Primitives::Box({kKerbWidth, 0.06f, kKerbLength});
    std::vector<Eng::Vec3> red, white;
    int i = 0;
    for (float z = start + kKerbLength / 2.0f; z < end; z += kKerbLength, ++i) {
        for (float side : {-1.0f, 1.0f}) {
            const Eng::Vec3 at{side * (kTrackWidth / 2.0f + kKerbWidth / 2.0f), 0.03f, z};
            (i % 2 == 0 ? red : white).push_back(at);
        }
    }
    AddPieces(root, "KerbsRed", block, red, kKerbRed);
    AddPieces(root, "KerbsWhite", block, white, kKerbWhite);
}

// The divider between the lanes, dashed, up to the finish.
void BuildDivider(Eng::GameObject& root, float start, float end) {
    const Eng::MeshPtr dash = Eng::Primitives::Plane(0.14f, kDashLength);
    std::vector<Eng::Vec3> dashes;
    for (float z = start + kDashLength / 2.0f; z + kDashLength / 2.0f < end; z += kDashLength + kDashGap)
        dashes.push_back({0.0f, 0.01f, z});
    AddPieces(root, "Divider", dash, dashes, kDashColour);
}

// A chequered band across the track, `rows` squares deep.
void BuildChequers(Eng::GameObject& parent, int rows) {
    constexpr int kAcross = 16;
    const float side = kTrackWidth / kAcross;
    const Eng::MeshPtr square = Eng::Primitives::Plane(side, side);
    std::vector<Eng::Vec3> dark, light;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kAcross; ++c) {
            const Eng::Vec3 at{-kTrackWidth / 2.0f + side * (static_cast<float>(c) + 0.5f), 0.015f,
                               side * (static_cast<float>(r) - static_cast<float>(rows - 1) / 2.0f)};
            ((r + c) % 2 == 0 ? dark : light).push_back(at);
        }
    }
    AddPieces(parent, "LineDark", square, dark, kCheckerDark);
    AddPieces(parent, "LineLight", square, light, kKerbWhite);
}

// Round trees on both sides of the track, in no pattern the eye picks out, each with a darker
// patch of grass under it: the world passing by the sides tells how fast the crowd runs. The
// same area always grows the same trees (the layout is seeded by its length).
void BuildScenery(Eng::GameObject& root, float start, float end) {
    const Eng::MeshPtr trunk = Eng::Primitives::Box({0.22f, 0.9f, 0.22f});
    const Eng::MeshPtr crown = Eng::Primitives::Sphere(0.85f, 8, 6);
    const Eng::MeshPtr patch = Eng::Primitives::Sphere(1.0f, 12, 3);
    std::uint32_t seed = 0x9E3779B9u ^ static_cast<std::uint32_t>(end * 16.0f);
    auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<std::pair<Eng::MeshPtr, Eng::Mat4>> trunks, light, dark, patches;
    for (float z = start; z < end; z += 2.2f + 2.5f * random()) {
        for (float side : {-1.0f, 1.0f}) {
            if (random() < 0.35f) continue;
            const float x = side * (kTrackWidth / 2.0f + 2.2f + 9.0f * random());
            const float size = 0.8f + 0.6f * random();
            const float zz = z + 1.5f * random();
            const Eng::Mat4 at = glm::scale(glm::translate(Eng::Mat4(1.0f), {x, 0.0f, zz}), Eng::Vec3(size));
            trunks.emplace_back(trunk, glm::translate(at, {0.0f, 0.45f, 0.0f}));
            (random() < 0.5f ? light : dark).emplace_back(crown, glm::translate(at, {0.0f, 1.45f, 0.0f}));
            patches.emplace_back(patch, glm::scale(glm::translate(at, {0.0f, -0.005f, 0.0f}), {1.1f, 0.01f, 1.1f}));
        }
    }
    Eng::GameObject& scenery = root.CreateChild("Scenery");
    auto add = [&](const char* name, const std::vector<std::pair<Eng::MeshPtr, Eng::Mat4>>& parts, const Eng::Color& c) {
        if (!parts.empty()) scenery.CreateChild(name).AddComponent<Eng::MeshRenderer>(Eng::Primitives::Merge(name, parts), c);
    };
    add("Trunks", trunks, kTrunk);
    add("CrownsLight", light, kCrownLight);
    add("CrownsDark", dark, kCrownDark);
    add("Shade", patches, kGroundShade);
}

// A slot: its "Panel" (a glowing pane) and "Label" (the slot's content in the display face)
// under the slot's object, which pulses until a choice is written into it and pops when one
// lands or a crowd runs through (PanelPulse), with a soft shadow under it.
void BuildSlot(Eng::GameObject& pair, const char* name, float x, const AreaSlot& slot, bool positive) {
    Eng::GameObject& place = Child(pair, name, {x, 0.0f, 0.0f});
    Eng::GameObject& panel = Child(place, "Panel", {0.0f, kPanelHeight / 2.0f + 0.05f, 0.0f});
    auto& pane = panel.AddComponent<Eng::GlowPanel>();
    const PanelLook& look = positive ? kPositiveLook : kNegativeLook;
    pane.SetSize({kSlotWidth, kPanelHeight});
    pane.SetFill(look.fill);
    pane.SetRim(look.rim);
    pane.SetRimWidth(0.07f);
    Eng::GameObject& label = Child(place, "Label", {0.0f, kPanelHeight * 0.55f, -0.05f});
    auto& text = label.AddComponent<Eng::WorldText>();
    text.SetText(SignOf(slot.operation) + std::to_string(slot.value));
    Skin::StyleWorldLabel(text, 0.85f, Eng::Color::White(),
                          positive ? Eng::Color{0.04f, 0.30f, 0.10f, 1.0f} : Eng::Color{0.42f, 0.05f, 0.05f, 1.0f});
    text.SetFaceCamera(true);
    place.AddComponent<Eng::PanelPulse>();
    auto& shadow = place.AddComponent<Eng::BlobShadow>();
    shadow.SetSize({kSlotWidth * 1.05f, 0.7f});
    shadow.SetOpacity(0.22f);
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
    // Rounded posts at both edges and on the divider hold the panels.
    static const Eng::MeshPtr postMesh = Eng::Primitives::Capsule(0.09f, kPanelHeight + 0.35f, 8, 2);
    const float posts[] = {-kTrackWidth / 2.0f, 0.0f, kTrackWidth / 2.0f};
    for (float x : posts) {
        Eng::GameObject& post = Child(gate, "Post", {x, (kPanelHeight + 0.35f) / 2.0f, 0.0f});
        post.AddComponent<Eng::MeshRenderer>(postMesh, kPostColour);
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
    BuildDivider(root, trackStart, area.finishZ);
    BuildKerbs(root, trackStart, trackEnd);
    BuildScenery(root, trackStart - 12.0f, trackEnd + 60.0f);

    Child(root, AreaLayout::kPlayerPlaceholder, {-kLaneX, 0.0f, 0.0f});
    Child(root, AreaLayout::kBotPlaceholder, {kLaneX, 0.0f, 0.0f});

    Eng::GameObject& gates = root.CreateChild(AreaLayout::kGates);
    for (std::size_t i = 0; i < area.gates.size(); ++i) BuildGate(gates, i, area.gates[i]);

    Eng::GameObject& finish = Child(root, AreaLayout::kFinish, {0.0f, 0.0f, area.finishZ});
    BuildChequers(finish, 3);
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
