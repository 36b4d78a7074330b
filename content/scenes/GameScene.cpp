// The game scene: the objects that live while the game runs.
#include "content/scenes/Scenes.h"

#include "content/ui/Templates.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/ads/FakeBannerPanel.h"
#include "src/core/app/StartSceneLoader.h"
#include "src/core/scenes/GameSceneChecker.h"
#include "src/ui/UiRoot.h"

namespace Mobrush::Content {

void BuildGameScene(Eng::Scene& scene) {
    // To add an object to the game scene: create it here as a root (or a child of one) and
    // add its components; the container injects them when the scene loads. Keep the checker
    // first: the scene announces itself one frame after it started.
    scene.CreateRoot("GameSceneChecker").AddComponent<Halvren::Flow::GameSceneChecker>();
    // Opened directly during development, the scene sends the game through the splash first.
    scene.CreateRoot("StartSceneLoader").AddComponent<Vorn::Core::StartSceneLoader>();

    // The world every level area is placed into: sky, ground and light.
    Eng::GameObject& environment = scene.CreateRoot("Environment");
    Eng::GameObject& ground = environment.CreateChild("Ground");
    ground.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Plane(80.0f, 400.0f),
                                           Eng::Color{0.42f, 0.74f, 0.33f, 1.0f});
    ground.transform().SetLocalPosition({0.0f, -0.01f, 150.0f});
    // Both lanes (3.6 wide, centred at x = -2 and x = +2) and the divider between them.
    Eng::GameObject& track = environment.CreateChild("Track");
    track.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Plane(7.6f, 160.0f),
                                          Eng::Color{0.83f, 0.84f, 0.86f, 1.0f});
    track.transform().SetLocalPosition({0.0f, 0.0f, 70.0f});
    Eng::GameObject& divider = environment.CreateChild("Divider");
    divider.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Plane(0.12f, 160.0f),
                                            Eng::Color::White());
    divider.transform().SetLocalPosition({0.0f, 0.01f, 70.0f});
    Eng::GameObject& sun = environment.CreateChild("Directional Light");
    sun.transform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<Eng::Light>();

    // The main camera starts where the home camera looks from: high and behind the player's
    // lane, down the track. The brain blends it between the virtual cameras of a level.
    Eng::GameObject& cameraObject = scene.CreateRoot("Main Camera");
    cameraObject.transform().SetPosition({-2.0f, 9.0f, -9.0f});
    cameraObject.transform().LookAt({-2.0f, 0.0f, 6.0f});
    auto& camera = cameraObject.AddComponent<Eng::Camera>();
    camera.SetMain(true);
    camera.SetFieldOfView(60.0f);
    camera.SetBackgroundColor({0.53f, 0.81f, 0.98f, 1.0f});
    cameraObject.AddComponent<Eng::CameraBrain>();

    // The Local UI root every window of the game opens under, at the design's reference size.
    Eng::GameObject& uiRootObject = scene.CreateRoot("UiRoot");
    uiRootObject.AddComponent<Eng::RectTransform>();
    Eng::Canvas& canvas = uiRootObject.AddComponent<Eng::Canvas>();
    canvas.SetReferenceResolution({1080.0f, 1920.0f});
    canvas.SetMatchWidthOrHeight(0.5f);
    Vorn::Ui::UiRoot& uiRoot = uiRootObject.AddComponent<Vorn::Ui::UiRoot>();
    Eng::GameObject& windows = uiRootObject.CreateChild("Windows");
    Eng::EnsureRectTransform(windows).Stretch();
    Eng::GameObject& popUps = uiRootObject.CreateChild("PopUps");
    Eng::EnsureRectTransform(popUps).Stretch();
    uiRoot.type = Vorn::Ui::UiRootType::Local;
    uiRoot.windowsParent = windows;
    uiRoot.popUpsParent = popUps;
    uiRoot.back = kWindowBackgroundTemplate;

    // The placeholder banner at the foot of the screen (it removes its own picture).
    Eng::GameObject& banner = uiRootObject.CreateChild("FakeBannerPanel");
    Eng::RectTransform& bannerRect = Eng::EnsureRectTransform(banner);
    bannerRect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    bannerRect.SetPivot({0.5f, 0.0f});
    Eng::GameObject& picture = banner.CreateChild("Picture");
    Eng::EnsureRectTransform(picture).Stretch();
    picture.AddComponent<Eng::Image>().SetColor({0.9f, 0.9f, 0.9f, 1.0f});
    banner.AddComponent<Halvren::Core::Advertising::FakeBannerPanel>();
}

}  // namespace Mobrush::Content
