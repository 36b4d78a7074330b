// The game scene: the objects that live while the game runs.
#include "content/scenes/Scenes.h"

#include "content/gameplay/GameplayContent.h"
#include "content/ui/LevelWindows.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/NoiseProfile.h"
#include "engine/camera/RigCamera.h"
#include "engine/camera/RigDrift.h"
#include "engine/camera/RigNoise.h"
#include "engine/core/Scene.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/ads/FakeBannerPanel.h"
#include "src/analytics/game/FPSCounter.h"
#include "src/core/app/StartSceneLoader.h"
#include "src/core/scenes/GameSceneChecker.h"
#include "src/gameplay/cameras/GameCamerasController.h"
#include "src/levels/TemplateLevelParent.h"
#include "src/ui/UiRoot.h"

namespace Mobrush::Content {

namespace {

using Halvren::Mobrush::Cameras::CameraShake;
using Halvren::Mobrush::Cameras::CameraShakeType;
using Halvren::Mobrush::Cameras::CameraType;
using Halvren::Mobrush::Cameras::GameCamerasController;
using Halvren::Mobrush::Cameras::VirtualCamera;

// The sky fades from this at the horizon (where the fog takes the ground) to kZenith above.
constexpr Eng::Color kHorizon{0.80f, 0.91f, 0.99f, 1.0f};
constexpr Eng::Color kZenith{0.27f, 0.58f, 0.96f, 1.0f};

// One virtual camera: its role on the object that switches it, its rig camera (with a noise
// for shakes) on the child. Poses are for the player's crowd at (-2, 0, 0); followed, the rig
// keeps the same offset from the crowd and looks the same way.
struct CameraPose {
    Eng::Vec3 offset;      // from the crowd
    Eng::Vec3 lookAhead;   // the point looked at, from the crowd
    float damping;
};

VirtualCamera& AddVirtualCamera(Eng::GameObject& parent, const char* name, CameraType type, const CameraPose& pose,
                                bool live) {
    const Eng::Vec3 crowd{-2.0f, 0.0f, 0.0f};
    Eng::GameObject& holder = parent.CreateChild(name);
    auto& camera = holder.AddComponent<VirtualCamera>();
    camera.type = type;
    Eng::GameObject& rigObject = holder.CreateChild(std::string("CM ") + name);
    rigObject.transform().SetPosition(crowd + pose.offset);
    rigObject.transform().LookAt(crowd + pose.lookAhead);
    auto& rig = rigObject.AddComponent<Eng::RigCamera>();
    rig.SetFollowOffset(pose.offset);
    rig.SetLookAtOffset(pose.lookAhead);
    rig.SetFollowDamping(pose.damping);
    rig.SetLookAtDamping(pose.damping);
    auto& noise = rigObject.AddComponent<Eng::RigNoise>();
    noise.SetAmplitudeGain(0.0f);
    noise.SetFrequencyGain(0.0f);
    rigObject.SetActive(live);
    camera.cm = rig;
    return camera;
}

void BuildCameras(Eng::Scene& scene) {
    Eng::GameObject& rig = scene.CreateRoot("GameCameras");
    auto& controller = rig.AddComponent<GameCamerasController>();
    // The home screen looks down the track from high behind the middle of both crowds, so
    // both stand in view between the title and the hint, and sways gently while it waits;
    // play follows the crowd closer; the end looks down on the finish.
    VirtualCamera& home =
        AddVirtualCamera(rig, "Home Camera", CameraType::Home, {{2.0f, 10.0f, -10.5f}, {2.0f, 0.0f, 7.0f}, 0.0f}, true);
    auto& drift = home.cm.Get()->gameObject().AddComponent<Eng::RigDrift>();
    drift.positionAmplitude = {0.5f, 0.25f, 0.35f};
    drift.rotationAmplitude = {0.6f, 1.0f, 0.3f};
    drift.period = 9.0f;
    controller.cameras.push_back(home);
    controller.cameras.push_back(
        AddVirtualCamera(rig, "Game Camera", CameraType::Game, {{0.0f, 9.0f, -9.0f}, {0.0f, 0.0f, 5.0f}, 0.2f}, false));
    controller.cameras.push_back(
        AddVirtualCamera(rig, "End Camera", CameraType::End, {{2.0f, 16.0f, 58.0f}, {2.0f, 0.0f, 76.0f}, 0.4f}, false));
    auto noise = Eng::NoiseProfile::Load("Settings/CameraShakeNoise");
    controller.shakes.push_back(CameraShake{CameraShakeType::Light, {{0.6f, 1.0f, noise}}, 0.3f, 0.5f});
    controller.shakes.push_back(CameraShake{CameraShakeType::Heavy, {{1.5f, 1.4f, noise}}, 0.3f, 0.5f});

    // The main camera starts where the home camera looks from; its brain blends it between
    // the live rig cameras in 1 s, easing in and out.
    Eng::GameObject& cameraObject = scene.CreateRoot("Main Camera");
    cameraObject.transform().SetPosition({0.0f, 10.0f, -10.5f});
    cameraObject.transform().LookAt({0.0f, 0.0f, 7.0f});
    auto& camera = cameraObject.AddComponent<Eng::Camera>();
    camera.SetMain(true);
    camera.SetFieldOfView(60.0f);
    camera.SetBackgroundColor(kHorizon);
    auto& brain = cameraObject.AddComponent<Eng::CameraBrain>();
    brain.SetDefaultBlend({Eng::BlendCurve::EaseInOut, 1.0f});
}

// The local UI root: a screen canvas on the 1080 x 1920 reference with its windows and
// pop-ups parents and the background windows may ask for.
void BuildUi(Eng::Scene& scene) {
    Eng::GameObject& canvasObject = scene.CreateRoot("UI");
    canvasObject.AddComponent<Eng::RectTransform>();
    auto& canvas = canvasObject.AddComponent<Eng::Canvas>();
    canvas.SetScaleMode(Eng::CanvasScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution({1080.0f, 1920.0f});
    canvas.SetMatchWidthOrHeight(0.5f);
    auto& root = canvasObject.AddComponent<Vorn::Ui::UiRoot>();
    Eng::GameObject& windows = canvasObject.CreateChild("Windows");
    Eng::EnsureRectTransform(windows).Stretch();
    Eng::GameObject& popUps = canvasObject.CreateChild("PopUps");
    Eng::EnsureRectTransform(popUps).Stretch();
    root.type = Vorn::Ui::UiRootType::Local;
    root.windowsParent = windows;
    root.popUpsParent = popUps;
    root.back = kWindowBackground;

    // The placeholder banner at the foot of the screen (it removes its own picture).
    Eng::GameObject& banner = canvasObject.CreateChild("FakeBannerPanel");
    Eng::RectTransform& bannerRect = Eng::EnsureRectTransform(banner);
    bannerRect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    bannerRect.SetPivot({0.5f, 0.0f});
    Eng::GameObject& picture = banner.CreateChild("Picture");
    Eng::EnsureRectTransform(picture).Stretch();
    picture.AddComponent<Eng::Image>().SetColor({0.9f, 0.9f, 0.9f, 1.0f});
    banner.AddComponent<Halvren::Core::Advertising::FakeBannerPanel>();
}

}  // namespace

void BuildGameScene(Eng::Scene& scene) {
    // To add an object to the game scene: create it here as a root (or a child of one) and
    // add its components; the container injects them when the scene loads. Keep the checker
    // first: the scene announces itself one frame after it started.
    scene.CreateRoot("GameSceneChecker").AddComponent<Halvren::Flow::GameSceneChecker>();
    // Opened directly during development, the scene sends the game through the splash first.
    scene.CreateRoot("StartSceneLoader").AddComponent<Vorn::Core::StartSceneLoader>();
    // Reports the frame times of the whole game for as long as the scene is open.
    scene.CreateRoot("FPSCounter").AddComponent<Halvren::Analytics::FPSCounter>();

    // The world every level area is placed into: ground, light, sky and fog (the track comes
    // with the area). The fog swallows the ground's far edge into the sky's horizon.
    Eng::GameObject& environment = scene.CreateRoot("Environment");
    Eng::GameObject& ground = environment.CreateChild("Ground");
    ground.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Plane(900.0f, 900.0f),
                                           Eng::Color{0.44f, 0.78f, 0.36f, 1.0f});
    ground.transform().SetLocalPosition({0.0f, -0.02f, 300.0f});
    Eng::GameObject& sun = environment.CreateChild("Directional Light");
    sun.transform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = sun.AddComponent<Eng::Light>();
    light.SetIntensity(0.72f);
    light.SetAmbient({0.46f, 0.49f, 0.56f, 1.0f});
    auto& sky = environment.AddComponent<Eng::Atmosphere>();
    sky.SetHorizon(kHorizon);
    sky.SetZenith(kZenith);
    sky.SetFog(45.0f, 170.0f);

    // The current level's area is placed under it.
    scene.CreateRoot("Level").AddComponent<Halvren::LevelBased::TemplateLevelParent>();
    // The bot's picks: it starts with the scene, long before the first level starts.
    Gameplay::AddBotDecisionTimer(scene.CreateRoot("Gameplay"));

    BuildCameras(scene);
    BuildUi(scene);
}

}  // namespace Mobrush::Content
