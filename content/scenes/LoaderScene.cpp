// The loader scene: AppRoot, and the splash panel shown until the start sequence ends.
#include "content/scenes/Scenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/core/app/AppRoot.h"
#include "src/core/scenes/SimpleSplash.h"

namespace Mobrush::Content {

namespace {

// Above every window of the game while it is shown.
constexpr int kSplashSortingOrder = 1000;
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
}

}  // namespace Mobrush::Content
