// The loader scene: AppRoot, and the splash panel shown until the start sequence ends.
#include "content/scenes/Scenes.h"

#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/core/app/AppRoot.h"
#include "src/core/scenes/SimpleSplash.h"
#include "src/debug/DebugButton.h"

namespace Mobrush::Content {

namespace {

// Above every window of the game while it is shown.
constexpr int kSplashSortingOrder = 1000;
// The debug button and its panel lie above everything, the splash included.
constexpr int kDebugSortingOrder = 2000;
const Eng::Color kSplashColour{0.20f, 0.45f, 1.00f};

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
    panel.AddComponent<Halvren::Flow::SimpleSplash>();

    Eng::GameObject& title = panel.CreateChild("Title");
    title.AddComponent<Eng::RectTransform>().Stretch();
    Eng::Text& text = title.AddComponent<Eng::Text>();
    text.SetText("Mobrush");
    text.SetFontSize(160.0f);
    text.SetFontStyle(Eng::FontStyle::Bold);
    text.SetAlignment(Eng::TextAnchor::MiddleCenter);
    text.SetColor(Eng::Color::White());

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
}

}  // namespace Mobrush::Content
