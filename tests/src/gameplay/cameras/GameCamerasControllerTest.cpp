// Switching the virtual cameras by role, waiting for blends, shaking.
#include "src/gameplay/cameras/GameCamerasController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/src/gameplay/cameras/CameraRigScene.h"

namespace Halvren::Mobrush::Cameras {
namespace {

// Checks the controller's switching, its waits for blends and its shakes, by stepping frames and
// reading the cameras, the brain and the noise gains. A switch turns the cameras on and off at
// once, while the blend, the waiting callbacks and the shake's gains move on with the frames after
// it. Each test has its own scene, in which the home camera is on but no role is current until the
// first switch.
class GameCamerasControllerTest : public ::testing::Test {
protected:
    Testing::CameraRigScene scene;
    GameCamerasController& controller() { return scene.controller(); }
};

TEST_F(GameCamerasControllerTest, MakesItselfAvailableAndStartsWithNoCurrentCamera) {
    EXPECT_EQ(scene.container.Resolve<GameCamerasController>().Get(), &controller());
    EXPECT_EQ(controller().CurrentCameraType(), CameraType::None);
    EXPECT_EQ(controller().CurrentCamera(), nullptr);
    EXPECT_EQ(controller().MainCamera(), Eng::Camera::main());
    EXPECT_EQ(controller().Brain(), &scene.brain());
}

TEST_F(GameCamerasControllerTest, SwitchingTurnsOnTheRolesCameraAndBlendsToItInASecond) {
    controller().SwitchCameraTo(CameraType::Game);
    EXPECT_EQ(controller().CurrentCameraType(), CameraType::Game);
    EXPECT_EQ(controller().CurrentCamera(), &scene.camera(CameraType::Game));
    EXPECT_TRUE(scene.camera(CameraType::Game).IsActive());
    EXPECT_FALSE(scene.camera(CameraType::Home).IsActive());
    EXPECT_FALSE(scene.camera(CameraType::End).IsActive());
    scene.harness.RunFrames(1);
    EXPECT_TRUE(scene.brain().IsBlending());
    EXPECT_EQ(scene.brain().activeCamera(), scene.camera(CameraType::Game).Camera());
    // 1.05 seconds are 63 frames at 60 per second, a little more than the one second of the blend.
    scene.RunSeconds(1.05);
    EXPECT_FALSE(scene.brain().IsBlending());
}

TEST_F(GameCamerasControllerTest, ATypeNoCameraHasSwitchesAllOffAndKeepsTheCurrentCamera) {
    controller().SwitchCameraTo(CameraType::Home);
    VirtualCamera* home = controller().CurrentCamera();
    controller().SwitchCameraTo(static_cast<CameraType>(7));
    // The requested type is stored even though nothing matches it, while the camera pointer stays
    // at the last match. After such a switch the two disagree, and the current camera is one that
    // is off.
    EXPECT_EQ(controller().CurrentCamera(), home);
    EXPECT_EQ(controller().CurrentCameraType(), static_cast<CameraType>(7));
    for (CameraType type : {CameraType::Home, CameraType::Game, CameraType::End})
        EXPECT_FALSE(scene.camera(type).IsActive());
    try {
        // Asking for a camera directly is stricter than switching: no match throws. FAIL leaves
        // the test by returning, so the catch below does not take it for the expected exception.
        controller().GetCamera(CameraType::None);
        FAIL() << "no camera of that type";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Sequence contains no matching element");
    }
}

TEST_F(GameCamerasControllerTest, AfterBlendWaitsTwoFramesAtLeastAndForTheBlendsEnd) {
    int ran = 0;
    // Nothing was switched, so there is no blend to wait for, yet the callback still holds back
    // for the first frame and has run by the third.
    controller().ExecuteAfterBlend([&] { ++ran; });
    scene.harness.RunFrames(1);
    EXPECT_EQ(ran, 0);
    scene.harness.RunFrames(2);
    EXPECT_EQ(ran, 1);

    controller().SwitchCameraTo(CameraType::End);
    controller().ExecuteAfterBlend([&] { ++ran; });
    // Half of the one-second blend, so the callback must still be waiting. The next 0.6 seconds
    // make 1.1, which is past the end.
    scene.RunSeconds(0.5);
    EXPECT_EQ(ran, 1);
    scene.RunSeconds(0.6);
    scene.harness.RunFrames(2);
    EXPECT_EQ(ran, 2);
}

TEST_F(GameCamerasControllerTest, AShakeRisesFallsAndHoldsTheCameraShakingUntilItsEnd) {
    controller().SwitchCameraTo(CameraType::Home);
    controller().ShakeCamera(CameraShakeType::Heavy);  // no such asset
    EXPECT_FALSE(scene.camera(CameraType::Home).IsShaking());

    controller().ShakeCamera(CameraShakeType::Light);
    VirtualCamera& home = scene.camera(CameraType::Home);
    EXPECT_TRUE(home.IsShaking());
    EXPECT_FALSE(scene.camera(CameraType::Game).IsShaking());  // only the cameras that are on
    // Up towards the shake's gains over half the transition time, down to 0 over the other.
    float peakAmplitude = 0.0f;
    float peakFrequency = 0.0f;
    // 24 frames are 0.4 seconds, enough for the whole rise and fall. That is why the peaks are
    // gathered inside the loop, while the gain read after it is near 0 again.
    for (int frame = 0; frame < 24; ++frame) {
        scene.harness.RunFrames(1);
        peakAmplitude = std::max(peakAmplitude, scene.noise(CameraType::Home).amplitudeGain());
        peakFrequency = std::max(peakFrequency, scene.noise(CameraType::Home).frequencyGain());
    }
    // The gain is read once a frame, so the highest reading may fall short of the true top. The
    // bounds allow 1.5 to 2 for a gain of 2, and 2.2 to 3 for a gain of 3, but nothing above.
    EXPECT_GT(peakAmplitude, 1.5f);
    EXPECT_LE(peakAmplitude, 2.0f);
    EXPECT_GT(peakFrequency, 2.2f);
    EXPECT_LE(peakFrequency, 3.0f);
    EXPECT_NEAR(scene.noise(CameraType::Home).amplitudeGain(), 0.0f, 1e-3f);
    // A camera that shakes is not shaken again until the shake's end.
    controller().ShakeCamera(CameraShakeType::Light);
    // The gains are back at 0 but the camera still counts as shaking. A new shake would have
    // raised the amplitude within these six frames.
    scene.harness.RunFrames(6);
    EXPECT_NEAR(scene.noise(CameraType::Home).amplitudeGain(), 0.0f, 1e-3f);
    EXPECT_TRUE(home.IsShaking());
    scene.RunSeconds(0.6);
    EXPECT_FALSE(home.IsShaking());
}

TEST_F(GameCamerasControllerTest, SwitchingAShakingCameraOffStopsItsShake) {
    controller().SwitchCameraTo(CameraType::Home);
    controller().ShakeCamera(CameraShakeType::Light);
    // 0.1 seconds are 6 frames, so the switch comes while the shake is under way.
    scene.RunSeconds(0.1);
    controller().SwitchCameraTo(CameraType::Game);
    VirtualCamera& home = scene.camera(CameraType::Home);
    EXPECT_FALSE(home.IsShaking());
    EXPECT_EQ(scene.noise(CameraType::Home).amplitudeGain(), 0.0f);
    EXPECT_EQ(scene.noise(CameraType::Home).frequencyGain(), 0.0f);
    // Later frames show that no leftover step of the shake writes to the gain again.
    scene.RunSeconds(0.3);
    EXPECT_EQ(scene.noise(CameraType::Home).amplitudeGain(), 0.0f);
}

}  // namespace
}  // namespace Halvren::Mobrush::Cameras
