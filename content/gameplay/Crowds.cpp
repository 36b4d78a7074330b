// The crowd and unit templates and the units' death effects.
#include <cmath>
#include <numbers>
#include <vector>

#include "content/gameplay/CrowdFeel.h"
#include "content/gameplay/GameplayContent.h"
#include "content/gameplay/GameplayLook.h"
#include "content/ui/UiSkin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PanelPulse.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/UnitCrowd.h"
#include "engine/render/UnitRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/WorldText.h"
#include "src/core/physics/TriggerSource.h"
#include "src/gameplay/characters/CharacterCollider.h"
#include "src/gameplay/characters/CharacterMovement.h"
#include "src/gameplay/characters/CharacterTargetMovement.h"
#include "src/gameplay/characters/CharacterView.h"
#include "src/gameplay/characters/CrowdLayers.h"
#include "src/gameplay/characters/PlayerInput.h"
#include "src/gameplay/characters/Unit.h"
#include "src/gameplay/characters/UnitAnimator.h"
#include "src/gameplay/characters/UnitCounter.h"
#include "src/gameplay/characters/UnitView.h"
#include "src/gameplay/characters/UnitsForceApplier.h"
#include "src/gameplay/fights/DeathSpot.h"
#include "src/gameplay/fights/HitTrigger.h"
#include "src/gameplay/fights/SplashEffect.h"
#include "src/gameplay/fights/UnitEffect.h"

namespace Mobrush::Content::Gameplay {

using namespace Halvren::Mobrush;

namespace {

// The body is about 0.6 high (Primitives::UnitBody), standing on the ground.
constexpr float kUnitHeight = 0.6f;
// Calms the pull towards the crowd's centre without slowing the crowd's own run (the units
// move with their crowd's root).
constexpr float kUnitDrag = 6.0f;
// A little wider than the body: two opposing units touching overlap their hit triggers.
constexpr float kHitRadius = 0.25f;
// At this scale the group circle (circleCoefSize per unit) covers about the ground the crowd's
// units do, so a crowd of tens stays within its lane and meets a gate when its units do.
constexpr float kGroupColliderScale = 0.35f;

// How long a new unit takes to spring into sight.
constexpr float kUnitPopIn = 0.28f;
// The count label's pop when the count changes: a quick swell, no flash (it has no panel).
constexpr float kLabelPop = 0.5f;

// Irregular flat blobs for the stains, lying on the ground and facing up.
Eng::MeshPtr Blob(const char* name, float radius, float lobes, float phase) {
    constexpr int kRim = 24;
    std::vector<Eng::Vertex> vertices(1);
    vertices[0].position = {0.0f, 0.0f, 0.0f};
    vertices[0].uv = {0.5f, 0.5f};
    for (int i = 0; i < kRim; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kRim;
        const float r = radius * (1.0f + 0.22f * std::sin(lobes * a + phase) + 0.09f * std::sin(7.0f * a + 2.0f * phase));
        Eng::Vertex v;
        v.position = {r * std::cos(a), 0.0f, r * std::sin(a)};
        v.uv = {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)};
        vertices.push_back(v);
    }
    std::vector<std::uint32_t> indices;
    for (int i = 0; i < kRim; ++i) {
        const auto next = static_cast<std::uint32_t>(1 + (i + 1) % kRim);
        // Wound so that (b - a) x (c - a) points up.
        indices.insert(indices.end(), {0u, next, static_cast<std::uint32_t>(1 + i)});
    }
    return std::make_shared<Eng::Mesh>(name, std::move(vertices), std::move(indices));
}

const std::vector<Eng::MeshPtr>& StainShapes() {
    static const std::vector<Eng::MeshPtr> shapes{Blob("stain_a", 0.34f, 3.0f, 0.0f), Blob("stain_b", 0.3f, 4.0f, 1.3f),
                                                  Blob("stain_c", 0.37f, 5.0f, 2.1f)};
    return shapes;
}

void BuildUnit(Eng::GameObject& root) {
    root.SetLayer(Characters::CrowdLayers::kUnit);
    auto& body = root.AddComponent<Eng::Rigidbody>();
    body.SetDrag(kUnitDrag);
    auto& collider = root.AddComponent<Eng::SphereCollider>();
    // Nobody listens to units touching units, and a crowd touches itself thousands of times a step.
    collider.SetContactEvents(false);

    // Every unit draws the shared body (a squashed capsule with eyes on its front), so a
    // crowd is one instanced draw; its feet stand on the unit's position.
    Eng::GameObject& model = root.CreateChild("Model");
    auto& renderer = model.AddComponent<Eng::UnitRenderer>();
    renderer.SetMesh(Eng::Primitives::UnitBody());
    renderer.popIn = kUnitPopIn;
    auto& animator = model.AddComponent<Eng::Animator>();
    animator.SetEnabled(false);

    Eng::GameObject& hit = root.CreateChild("HitTrigger");
    auto& sensor = hit.AddComponent<Eng::SphereCollider>();
    sensor.SetIsTrigger(true);
    sensor.SetRadius(kHitRadius);
    sensor.SetEnabled(false);

    auto& unit = root.AddComponent<Characters::Unit>();
    unit.renderer = renderer;
    unit.rb = body;
    unit.sphereCollider = collider;
    unit.model = model.transform();
    unit.centerOfMass = {0.0f, kUnitHeight * 0.5f, 0.0f};
    auto& run = root.AddComponent<Characters::UnitAnimator>();
    run.animator = animator;
    run.runner = renderer;
    root.AddComponent<Characters::UnitView>().animationsController = run;

    auto& trigger = hit.AddComponent<Fights::HitTrigger>();
    trigger.unit = unit;
    trigger.triggerSource = hit.AddComponent<Vorn::Core::TriggerSource>();
    trigger.trigger = sensor;
    auto& effect = root.AddComponent<Fights::UnitEffect>();
    effect.unit = unit;
    effect.deathSplash = kSplash;
    effect.deathSpot = kStain;
    effect.randomness = 1.0f;
}

void BuildCrowd(Eng::GameObject& top, bool isPlayer) {
    Eng::GameObject& root = top.CreateChild("Root");
    root.SetLayer(Characters::CrowdLayers::kCrowd);
    // Kinematic, so that the group collider meets the track's triggers as the crowd moves.
    root.AddComponent<Eng::Rigidbody>().SetIsKinematic(true);
    Eng::GameObject& group = root.CreateChild("GroupCollider");
    group.SetLayer(Characters::CrowdLayers::kCrowd);
    group.transform().SetLocalScale(Eng::Vec3(kGroupColliderScale));
    auto& sphere = group.AddComponent<Eng::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(2.0f);

    // The units are drawn moved with the crowd's swell, squeeze and cheer.
    auto& crowd = root.AddComponent<Eng::UnitCrowd>();

    Eng::GameObject& labelObject = root.CreateChild("Counter");
    labelObject.transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    auto& label = labelObject.AddComponent<Eng::WorldText>();
    // The display face with its outline, in the crowd's colour's dark shade, reads over the
    // sky, the track and the crowd alike.
    Skin::StyleWorldLabel(label, 0.8f, Eng::Color::White(),
                          isPlayer ? Eng::Color{0.05f, 0.12f, 0.40f, 1.0f} : Eng::Color{0.40f, 0.05f, 0.06f, 1.0f});
    label.SetFaceCamera(false);  // the counter turns it to the main camera itself
    auto& labelPop = labelObject.AddComponent<Eng::PanelPulse>();
    labelPop.SetPulsing(false);
    labelPop.popAmount = kLabelPop;

    // One small particle system per crowd for its sparks and puffs, seeded by the crowd, so
    // that the game's own random draws stay the game's.
    Eng::ParticleSystem::Settings puffSettings;
    puffSettings.playOnAwake = false;
    puffSettings.bursts = {};
    puffSettings.startLifetimeMin = 0.35f;
    puffSettings.startLifetimeMax = 0.6f;
    puffSettings.startSpeedMin = 1.6f;
    puffSettings.startSpeedMax = 3.2f;
    puffSettings.startSizeMin = 0.14f;
    puffSettings.startSizeMax = 0.26f;
    puffSettings.direction = {0.0f, 1.0f, 0.0f};
    puffSettings.spreadAngle = 80.0f;
    puffSettings.gravityModifier = 0.25f;
    puffSettings.shrink = true;
    puffSettings.maxParticles = 60;
    Eng::GameObject& puffObject = root.CreateChild("Puff");
    puffObject.transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    auto& puff = puffObject.AddComponent<Eng::ParticleSystem>(puffSettings);
    puff.SetSeed(isPlayer ? 0x5EED01u : 0x5EED02u);

    auto& view = top.AddComponent<Characters::CharacterView>();
    auto& movement = top.AddComponent<Characters::CharacterMovement>();
    auto& rush = top.AddComponent<Characters::CharacterTargetMovement>();
    auto& collider = top.AddComponent<Characters::CharacterCollider>();
    auto& applier = top.AddComponent<Characters::UnitsForceApplier>();
    auto& counter = top.AddComponent<Characters::UnitCounter>();
    view.root = root.transform();
    view.characterMovement = movement;
    view.characterTargetMovement = rush;
    view.unitsForceApplier = applier;
    movement.groupRoot = root.transform();
    movement.characterView = view;
    movement.forwardSpeed = 2.0f;
    rush.root = root.transform();
    rush.speed = 3.0f;
    collider.sphereCollider = sphere;
    applier.characterView = view;
    applier.root = root.transform();
    counter.characterView = view;
    counter.counter = label;
    if (isPlayer) top.AddComponent<Characters::PlayerInput>().characterView = view;
    auto& feel = top.AddComponent<CrowdFeel>();
    feel.characterView = view;
    feel.crowd = crowd;
    feel.labelPop = labelPop;
    feel.puff = puff;
}

void BuildSplash(Eng::GameObject& root) {
    Eng::ParticleSystem::Settings main;
    main.playOnAwake = false;
    main.duration = 0.9f;  // outlives the other two: its end destroys the splash
    main.startLifetimeMin = 0.35f;
    main.startLifetimeMax = 0.6f;
    main.startSpeedMin = 1.8f;
    main.startSpeedMax = 3.6f;
    main.startSizeMin = 0.05f;
    main.startSizeMax = 0.1f;
    main.spreadAngle = 70.0f;
    main.bursts = {{0.0f, 18}};
    main.maxParticles = 40;
    auto& mainEffect = root.AddComponent<Eng::ParticleSystem>(main);

    Eng::ParticleSystem::Settings trail = main;
    trail.duration = 0.3f;
    trail.bursts = {};
    trail.emissionRate = 30.0f;
    trail.startSpeedMin = 0.4f;
    trail.startSpeedMax = 1.0f;
    trail.startSizeMin = 0.03f;
    trail.startSizeMax = 0.06f;
    trail.shrink = true;
    trail.maxParticles = 16;
    Eng::ParticleSystem::Settings gore = main;
    gore.duration = 0.3f;
    gore.bursts = {{0.0f, 5}};
    gore.startSpeedMin = 1.0f;
    gore.startSpeedMax = 2.2f;
    gore.startSizeMin = 0.14f;
    gore.startSizeMax = 0.22f;
    gore.maxParticles = 8;
    auto& trailEffect = root.CreateChild("Trail").AddComponent<Eng::ParticleSystem>(trail);
    auto& goreEffect = root.CreateChild("BigGore").AddComponent<Eng::ParticleSystem>(gore);

    auto& splash = root.AddComponent<Fights::SplashEffect>();
    splash.mainEffect = mainEffect;
    splash.trail = trailEffect;
    splash.bigGore = goreEffect;
}

void BuildStain(Eng::GameObject& root) {
    auto& image = root.AddComponent<Eng::MeshRenderer>(StainShapes().front());
    image.SetEnabled(false);  // shown when it is drawn
    auto& spot = root.AddComponent<Fights::DeathSpot>();
    spot.spotImage = image;
    spot.spotSprites = StainShapes();
}

}  // namespace

void RegisterCrowdTemplates() {
    Eng::Templates::Register(kSplash, BuildSplash);
    Eng::Templates::Register(kStain, BuildStain);
    Eng::Templates::Register(kPlayerUnit, BuildUnit);
    Eng::Templates::Register(kBotUnit, BuildUnit);
    Eng::Templates::Register(kPlayerCrowd, [](Eng::GameObject& root) { BuildCrowd(root, true); });
    Eng::Templates::Register(kBotCrowd, [](Eng::GameObject& root) { BuildCrowd(root, false); });
}

}  // namespace Mobrush::Content::Gameplay
