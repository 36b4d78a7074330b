// A game scene's camera rig for the camera tests: a main camera with its brain, the
// controller, and a home, a game and an end camera (the home one on).
#pragma once

#include <memory>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/NoiseProfile.h"
#include "engine/camera/RigCamera.h"
#include "engine/camera/RigNoise.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "src/gameplay/cameras/GameCamerasController.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::Mobrush::Cameras::Testing {

// Builds a running engine with one camera for each of three roles, for tests to switch, aim and
// shake. The constructor starts the container, hooks it to object creation, registers the rig as a
// template and instantiates it; the accessors then find the parts in that instance by name. The
// harness is declared first and so destroyed last, but the destructor's body shuts it down while
// the container and the root handle still exist.
class CameraRigScene {
public:
    CameraRigScene() {
        container.Start();
        // Has to be set before the rig is instantiated, or its objects would not be injected. The
        // lambda keeps this, so the scene must stay at its address while the hook can run.
        harness.engine().SetObjectHook([this](Eng::GameObject& root) { container.InjectGameObject(root); });
        Eng::Templates::Register("Test/CameraRig", [](Eng::GameObject& root) {
            Eng::GameObject& main = root.CreateChild("Main Camera");
            main.AddComponent<Eng::Camera>().SetMain(true);
            main.AddComponent<Eng::CameraBrain>();
            auto& controller = root.CreateChild("Cameras").AddComponent<GameCamerasController>();
            const CameraType types[] = {CameraType::Home, CameraType::Game, CameraType::End};
            for (CameraType type : types) {
                Eng::GameObject& holder = controller.gameObject().CreateChild("Camera");
                auto& camera = holder.AddComponent<VirtualCamera>();
                camera.type = type;
                Eng::GameObject& rig = holder.CreateChild("CM");
                // x is ten times the role's enum value, so the rigs of different roles stand
                // apart.
                rig.transform().SetPosition({static_cast<float>(type) * 10.0f, 5.0f, -5.0f});
                camera.cm = rig.AddComponent<Eng::RigCamera>();
                rig.AddComponent<Eng::RigNoise>().SetAmplitudeGain(0.0f);
                rig.SetActive(type == CameraType::Home);
                controller.cameras.push_back(camera);
            }
            auto profile = std::make_shared<Eng::NoiseProfile>();
            profile->position[0] = {{8.0f, 0.2f}};
            // Light is the one shake there is, with gains of 2 for amplitude and 3 for frequency;
            // asking for another type finds nothing.
            controller.shakes.push_back(CameraShake{CameraShakeType::Light, CameraNoise{2.0f, 3.0f, profile}, 0.3f, 0.5f});
        });
        root = Eng::Instantiate("Test/CameraRig");
        harness.RunFrames(2);
    }
    ~CameraRigScene() { harness.Shutdown(); }

    // Game time passes frame by frame (a frame's step is capped, so one long frame would not do).
    void RunSeconds(double seconds) { harness.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // The names must match those given in the template, since the lookup results are dereferenced
    // without a check.
    GameCamerasController& controller() { return *root->Find("Cameras")->GetComponent<GameCamerasController>(); }
    Eng::CameraBrain& brain() { return *root->Find("Main Camera")->GetComponent<Eng::CameraBrain>(); }
    VirtualCamera& camera(CameraType type) { return controller().GetCamera(type); }
    // Relies on the noise sitting on the same object as the rig camera, as the template builds it.
    Eng::RigNoise& noise(CameraType type) { return *camera(type).Camera()->GetComponent<Eng::RigNoise>(); }

    Eng::Testing::EngineHarness harness;
    Eng::Container container;
    Eng::Ref<Eng::GameObject> root;
};

}  // namespace Halvren::Mobrush::Cameras::Testing
