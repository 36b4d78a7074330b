// The camera-switch commands.
#include "src/gameplay/cameras/SwitchCamera.h"

#include <gtest/gtest.h>

#include "tests/src/gameplay/cameras/CameraRigScene.h"

namespace Halvren::Mobrush::Cameras {
namespace {

// Aims the game camera at a target and waits for the blend.
class BlockingSwitch : public SwitchToGameCamera {
public:
    // Keeps the task returned by Execute open until the blend is over. SwitchToEndCamera, used as
    // it is at the end of the test, completes at once.
    bool ShouldBlock() const override { return true; }
    Eng::Transform* Target() const override { return target; }
    // Not owned. The test sets it before Execute, and the object behind it has to live as long as
    // a camera is aimed at it.
    Eng::Transform* target = nullptr;
};

TEST(SwitchCamera, ClearsTheOldTargetsAndAimsTheNewCamera) {
    Testing::CameraRigScene scene;
    Eng::GameObject& crowd = Eng::GameObject::Create("Crowd");
    scene.controller().SwitchCameraTo(CameraType::Home);
    // Gives the home camera a target first, so that the null checks after Execute show it being
    // cleared.
    scene.camera(CameraType::Home).LookAt(&crowd.transform());

    auto command = scene.container.Instantiate<BlockingSwitch>();
    command->target = &crowd.transform();
    auto task = command->Execute();
    // No frame has run since Execute, so clearing, switching and aiming all happen inside the
    // call; only the task's completion waits.
    EXPECT_EQ(scene.camera(CameraType::Home).Camera()->follow(), nullptr);
    EXPECT_EQ(scene.camera(CameraType::Home).Camera()->lookAt(), nullptr);
    EXPECT_EQ(scene.controller().CurrentCameraType(), CameraType::Game);
    EXPECT_EQ(scene.camera(CameraType::Game).Camera()->follow(), &crowd.transform());
    EXPECT_EQ(scene.camera(CameraType::Game).Camera()->lookAt(), &crowd.transform());

    scene.RunSeconds(0.5);
    EXPECT_FALSE(task.IsCompleted());
    // 0.5 + 0.6 = 1.1 seconds, past the one-second blend.
    scene.RunSeconds(0.6);
    scene.harness.RunFrames(2);
    EXPECT_TRUE(task.IsCompleted());

    auto plain = scene.container.Instantiate<SwitchToEndCamera>();
    EXPECT_TRUE(plain->Execute().IsCompleted());
    EXPECT_EQ(scene.controller().CurrentCameraType(), CameraType::End);
    EXPECT_EQ(scene.camera(CameraType::End).Camera()->follow(), nullptr);
}

}  // namespace
}  // namespace Halvren::Mobrush::Cameras
