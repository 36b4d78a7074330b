// Helpers for render tests: a headless GL context (or a skip when there is none) and the
// fixed scene the screenshot test draws.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace Eng::Testing {

// A current headless context of width x height, or null with the reason when no EGL display
// can be made.
inline std::unique_ptr<HeadlessContext> MakeGlContext(int width, int height, std::string& reason) {
    try {
        return std::make_unique<HeadlessContext>(width, height);
    } catch (const NoGraphicsError& e) {
        reason = e.what();
        return nullptr;
    }
}

// Skips the test (with the reason) when no EGL display can be created.
#define MOBRUSH_REQUIRE_GL(context, width, height)                                        \
    std::string glSkipReason_;                                                            \
    auto context = ::Eng::Testing::MakeGlContext(width, height, glSkipReason_);          \
    if (!context) GTEST_SKIP() << "No EGL display for headless drawing: " << glSkipReason_

inline Transform& Place(GameObject& go, Vec3 position, Vec3 scale = Vec3(1.0f)) {
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalScale(scale);
    return go.transform();
}

inline GameObject& MakeMesh(const std::string& name, MeshPtr mesh, Color color, Vec3 position,
                            Vec3 scale = Vec3(1.0f)) {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<MeshRenderer>(std::move(mesh), color);
    Place(go, position, scale);
    return go;
}

inline RectTransform& MakeUiRect(GameObject& parent, const std::string& name, Vec2 anchorMin,
                                 Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta) {
    GameObject& go = GameObject::Create(name, parent);
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetSizeDelta(sizeDelta);
    rt.SetAnchoredPosition(anchoredPosition);
    return rt;
}

constexpr int kFixedWidth = 270;
constexpr int kFixedHeight = 480;

// A small track with both crowds, a translucent gate with its label, a splash of particles
// and a canvas with a title bar, a label and a radial fill: every kind of thing the renderer
// draws. Everything in it is fixed, the particles included (seeded).
inline void BuildFixedScene() {
    Screen::Set(kFixedWidth, kFixedHeight, 160.0f);

    GameObject& cameraObject = GameObject::Create("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetMain(true);
    camera.SetBackgroundColor({0.53f, 0.78f, 0.96f, 1.0f});
    cameraObject.transform().SetPosition({0.0f, 6.0f, -7.0f});
    cameraObject.transform().LookAt({0.0f, 0.0f, 5.0f});

    GameObject& lightObject = GameObject::Create("Light");
    lightObject.AddComponent<Light>();
    lightObject.transform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});

    MakeMesh("Ground", Primitives::Plane(30.0f, 60.0f), {0.35f, 0.75f, 0.35f, 1.0f}, {0, 0, 15});
    MakeMesh("Track", Primitives::Box({7.6f, 0.04f, 60.0f}), {0.85f, 0.85f, 0.85f, 1.0f}, {0, 0.02f, 15});
    MakeMesh("Divider", Primitives::Box({0.12f, 0.06f, 60.0f}), Color::White(), {0, 0.03f, 15});

    const MeshPtr unit = Primitives::Capsule(0.2f, 0.6f);
    for (int i = 0; i < 6; ++i) {
        const float dx = static_cast<float>(i % 3) * 0.5f - 0.5f;
        const float dz = static_cast<float>(i / 3) * 0.5f;
        MakeMesh("PlayerUnit", unit, {0.20f, 0.45f, 1.00f, 1.0f}, {-2.0f + dx, 0.3f, 1.0f + dz});
        MakeMesh("BotUnit", unit, {0.95f, 0.25f, 0.25f, 1.0f}, {2.0f + dx, 0.3f, 1.0f + dz});
    }
    MakeMesh("Ball", Primitives::Sphere(0.5f), {1.0f, 0.85f, 0.2f, 1.0f}, {0.0f, 0.5f, 9.0f});
    MakeMesh("Gate", Primitives::Box({3.6f, 1.2f, 0.1f}), {0.2f, 0.9f, 0.3f, 0.5f}, {-2.0f, 0.6f, 5.0f});

    GameObject& label = GameObject::Create("GateLabel");
    WorldText& text = label.AddComponent<WorldText>();
    text.SetText("<b>+5</b>");
    text.SetFontSize(0.8f);
    label.transform().SetPosition({-2.0f, 0.7f, 4.9f});

    GameObject& splash = GameObject::Create("Splash");
    ParticleSystem::Settings settings;
    settings.startColor = {0.95f, 0.25f, 0.25f, 1.0f};
    settings.bursts = {{0.0f, 12}};
    settings.playOnAwake = false;
    ParticleSystem& particles = splash.AddComponent<ParticleSystem>(settings);
    splash.transform().SetPosition({2.0f, 0.4f, 3.5f});
    particles.SetSeed(7);
    particles.Play();
    particles.Simulate(0.0f);
    particles.Simulate(0.15f);

    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.UpdateLayout();
    RectTransform& bar = MakeUiRect(canvasObject, "TopBar", {0, 1}, {1, 1}, {0, -90}, {0, 180});
    bar.gameObject().AddComponent<Image>().SetColor({0.1f, 0.1f, 0.2f, 0.8f});
    RectTransform& title = MakeUiRect(bar.gameObject(), "Title", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Text& titleText = title.gameObject().AddComponent<Text>();
    titleText.SetText("<b>Level 1</b>  <color=#ffd040>x2</color>");
    titleText.SetFontSize(96.0f);
    RectTransform& ring = MakeUiRect(canvasObject, "Ring", {0.5f, 0}, {0.5f, 0}, {0, 220}, {240, 240});
    Image& fill = ring.gameObject().AddComponent<Image>();
    fill.SetColor({1.0f, 1.0f, 1.0f, 0.9f});
    fill.SetType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Radial360);
    fill.SetFillOrigin(2);
    fill.SetFillAmount(0.6f);
}

// Where the checked-in reference pictures live (found from this file's path at build time).
inline std::filesystem::path ReferenceFolder() {
    return std::filesystem::path(__FILE__).parent_path() / "reference";
}

}  // namespace Eng::Testing
