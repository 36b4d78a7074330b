// Fighting units for the gameplay tests: the unit template gains its hit trigger (on a child,
// its collider off until it starts) and its death effects, made from small splash and stain
// templates.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "src/core/physics/TriggerSource.h"
#include "src/gameplay/fights/DeathSpot.h"
#include "src/gameplay/fights/HitTrigger.h"
#include "src/gameplay/fights/SplashEffect.h"
#include "src/gameplay/fights/UnitEffect.h"
#include "tests/src/gameplay/support/CrowdFixture.h"

namespace Halvren::Mobrush::Testing {

// These names tie the two halves together: BindFightingCrowds registers a builder under each, and
// AddFightParts looks the templates up by the same constants.
inline constexpr const char* kSplashTemplate = "Test/Gameplay/Splash";
inline constexpr const char* kStainTemplate = "Test/Gameplay/Stain";

inline void BuildSplash(Eng::GameObject& root) {
    Eng::ParticleSystem::Settings main;
    main.playOnAwake = false;
    main.duration = 0.2f;
    auto& mainEffect = root.AddComponent<Eng::ParticleSystem>(main);
    // A copy of main, so Trail and BigGore also stay silent on awake; only the duration differs,
    // 0.1 s against 0.2 s.
    Eng::ParticleSystem::Settings small = main;
    small.duration = 0.1f;
    auto& trail = root.CreateChild("Trail").AddComponent<Eng::ParticleSystem>(small);
    auto& gore = root.CreateChild("BigGore").AddComponent<Eng::ParticleSystem>(small);
    auto& splash = root.AddComponent<Fights::SplashEffect>();
    splash.mainEffect = mainEffect;
    splash.trail = trail;
    splash.bigGore = gore;
}

inline void BuildStain(Eng::GameObject& root) {
    auto& image = root.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Get(Eng::PrimitiveType::Plane));
    // A stain made from this template shows nothing until its renderer is enabled.
    image.SetEnabled(false);
    auto& spot = root.AddComponent<Fights::DeathSpot>();
    spot.spotImage = image;
    spot.spotSprites = {Eng::Primitives::Plane(0.6f, 0.6f), Eng::Primitives::Plane(0.5f, 0.7f)};
}

// AddFightParts takes only the root, so the probability reaches it through this variable. Being
// inline, it is one variable for the whole test program and keeps its last value until
// BindFightingCrowds sets it again.
inline float gRandomness = 1.0f;

inline void AddFightParts(Eng::GameObject& root) {
    // The root must already carry its Unit, because the trigger and the effect below both
    // dereference this pointer.
    auto* unit = root.GetComponent<Characters::Unit>();
    Eng::GameObject& hit = root.CreateChild("HitTrigger");
    auto& sphere = hit.AddComponent<Eng::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(0.25f);
    sphere.SetEnabled(false);
    auto& trigger = hit.AddComponent<Fights::HitTrigger>();
    trigger.unit = *unit;
    trigger.triggerSource = hit.AddComponent<Vorn::Core::TriggerSource>();
    trigger.trigger = sphere;
    auto& effect = root.AddComponent<Fights::UnitEffect>();
    effect.unit = *unit;
    // The lookup happens while a unit is being fitted, so both templates must be registered by
    // then.
    effect.deathSplash = Eng::Templates::Find(kSplashTemplate);
    effect.deathSpot = Eng::Templates::Find(kStainTemplate);
    effect.randomness = gRandomness;
}

// BindCrowds with fighting units whose effects show with probability `randomness`.
inline void BindFightingCrowds(GameplayWorld& world, float randomness = 1.0f) {
    // The probability and both templates are in place before BindCrowds receives AddFightParts,
    // which depends on all three. A call without the argument puts the value back to 1, even after
    // an earlier call with 0.
    gRandomness = randomness;
    Eng::Templates::Register(kSplashTemplate, BuildSplash);
    Eng::Templates::Register(kStainTemplate, BuildStain);
    BindCrowds(world, AddFightParts);
}

}  // namespace Halvren::Mobrush::Testing
