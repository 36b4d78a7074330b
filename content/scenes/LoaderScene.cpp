// The loader scene: AppRoot, the splash panel shown until the game is ready, and the outline
// of a simulated device's cut-outs.
#include "content/scenes/Scenes.h"

#include "content/scenes/FadingSplash.h"
#include "content/ui/UiSkin.h"
#include "content/ui/Widgets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/core/app/AppRoot.h"
#include "src/debug/DebugButton.h"
#include "src/sounds/Bump.h"

namespace Mobrush::Content {

namespace {

// Above every window of the game while it is shown.
constexpr int kSplashSortingOrder = 1000;
// The debug button and its panel lie above everything, the splash included.
constexpr int kDebugSortingOrder = 2000;
// Above everything: the cut-outs of a simulated device hide what a real one would.
constexpr int kDeviceSortingOrder = 30000;
const Eng::Color kSplashColour{0.20f, 0.45f, 1.00f};

Eng::RectTransform& Anchored(Eng::GameObject& object, Eng::Vec2 anchor, Eng::Vec2 pivot, Eng::Vec2 size,
                             Eng::Vec2 offset) {
    Eng::RectTransform& rect = Eng::EnsureRectTransform(object);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return rect;
}

// A black notch at the top and a home bar at the bottom, drawn over everything in the insets
// that --safe-area simulates, so a picture shows what a phone would hide. Sizes in pixels.
void BuildSimulatedDevice(Eng::Scene& scene) {
    const Eng::ScreenInsets insets = Eng::Screen::SimulatedInsets();
    if (!insets.any()) return;
    const float w = static_cast<float>(Eng::Screen::Width()), h = static_cast<float>(Eng::Screen::Height());
    Eng::GameObject& canvasObject = scene.CreateRoot("SimulatedDevice");
    canvasObject.AddComponent<Eng::RectTransform>();
    Eng::Canvas& canvas = canvasObject.AddComponent<Eng::Canvas>();
    canvas.SetSortingOrder(kDeviceSortingOrder);
    canvas.SetScaleMode(Eng::CanvasScaleMode::ConstantPixelSize);
    canvas.SetConstantScaleFactor(1.0f);
    if (insets.top > 0.0f) {
        const float depth = insets.top * h;
        Eng::GameObject& notch = canvasObject.CreateChild("Notch");
        // Half a pill taller than the inset, so only its rounded lower end shows.
        Anchored(notch, {0.5f, 1.0f}, {0.5f, 0.0f}, {w * 0.5f, depth * 2.0f}, {0.0f, -depth});
        Eng::Image& image = notch.AddComponent<Eng::Image>();
        image.SetSprite(Skin::PillSprite());
        image.SetType(Eng::ImageType::Sliced);
        image.SetBorderScale(depth / 47.0f);
        image.SetColor(Eng::Color::Black());
        image.SetRaycastTarget(false);
    }
    if (insets.bottom > 0.0f) {
        const float depth = insets.bottom * h;
        Eng::GameObject& bar = canvasObject.CreateChild("HomeBar");
        Anchored(bar, {0.5f, 0.0f}, {0.5f, 0.5f}, {w * 0.36f, std::max(4.0f, depth * 0.16f)}, {0.0f, depth * 0.5f});
        Eng::Image& image = bar.AddComponent<Eng::Image>();
        image.SetSprite(Skin::PillSprite());
        image.SetType(Eng::ImageType::Sliced);
        image.SetBorderScale(std::max(4.0f, depth * 0.16f) / 94.0f);
        image.SetColor({0.05f, 0.05f, 0.08f, 0.85f});
        image.SetRaycastTarget(false);
    }
}

}  // namespace

void BuildLoaderScene(Eng::Scene& scene) {
    scene.CreateRoot("AppRoot").AddComponent<Vorn::Core::AppRoot>();

    Eng::GameObject& canvasObject = scene.CreateRoot("SplashCanvas");
    canvasObject.AddComponent<Eng::RectTransform>();
    Eng::Canvas& canvas = canvasObject.AddComponent<Eng::Canvas>();
    canvas.SetSortingOrder(kSplashSortingOrder);

    Eng::GameObject& panel = canvasObject.CreateChild("Splash");
    panel.AddComponent<Eng::RectTransform>().Stretch();
    panel.AddComponent<Eng::Image>().SetColor(kSplashColour);
    panel.AddComponent<FadingSplash>();

    Eng::GameObject& title = panel.CreateChild("Title");
    title.AddComponent<Eng::RectTransform>().Stretch();
    Eng::Text& text = title.AddComponent<Eng::Text>();
    text.SetText("Mobrush");
    text.SetAlignment(Eng::TextAnchor::MiddleCenter);
    Skin::StyleLabel(text, 230.0f, Eng::Color::White(), 0.1f, {0.06f, 0.16f, 0.50f, 1.0f});
    auto& pulse = title.AddComponent<Vorn::Sound::Bump>();
    pulse.scaleValue = 1.05f;
    pulse.scaleTime = 0.5f;

    // The debug button: it removes itself in the Release flavour. It opens the panel on its
    // own canvas, so the panel lives as long as the loader scene, over every game scene.
    Eng::GameObject& debugCanvasObject = scene.CreateRoot("DebugCanvas");
    debugCanvasObject.AddComponent<Eng::RectTransform>();
    debugCanvasObject.AddComponent<Eng::Canvas>().SetSortingOrder(kDebugSortingOrder);
    Eng::Button& debugButton = Widgets::Button(debugCanvasObject, "DebugButton",
                                               Widgets::At({0, 1}, {24, -24}, {120, 120}), "DBG",
                                               {0.15f, 0.16f, 0.22f, 0.85f}, 34.0f);
    debugButton.gameObject().AddComponent<Eng::CanvasGroup>();
    debugButton.gameObject().AddComponent<Vorn::Debug::DebugButton>();

    BuildSimulatedDevice(scene);
}

}  // namespace Mobrush::Content
