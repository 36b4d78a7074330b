// Camera projection and conversions between world and screen points; the main camera.
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // Runs after the harness member is constructed, so this size is the one the cameras see. Its
    // centre is (270, 480).
    void SetUp() override { Screen::Set(540, 960, 160.0f); }
    // The position is set before LookAt, because the direction to the target depends on where the
    // camera stands. The object belongs to the scene, so callers get a reference and free nothing.
    Camera& MakeCamera(Vec3 position, Vec3 target, bool ortho = false) {
        GameObject& go = GameObject::Create("Camera");
        Camera& cam = go.AddComponent<Camera>();
        cam.SetOrthographic(ortho);
        go.transform().SetPosition(position);
        go.transform().LookAt(target);
        return cam;
    }
    Testing::EngineHarness harness;
};

TEST_F(CameraTest, TargetLandsInTheScreenCentreAtItsDistance) {
    Camera& cam = MakeCamera({0, 9, -9}, {0, 0, 0});
    const Vec3 s = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 270.0f, 1e-2f);
    EXPECT_NEAR(s.y, 480.0f, 1e-2f);
    // The z of a screen point is a distance in world units, not a normalised depth: from (0, 9,
    // -9) to the origin it is the root of 81 + 81, about 12.73.
    EXPECT_NEAR(s.z, std::sqrt(162.0f), 1e-3f);
}

TEST_F(CameraTest, RightIsRightAndUpIsUp) {
    // Looking along +Z, world +X is screen right and world +Y screen up.
    Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    const Vec3 centre = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 0}).x, centre.x);
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 0}).y, centre.y);
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -20}).z, 0.0f);  // behind the camera
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen) {
    for (bool ortho : {false, true}) {
        Camera& cam = MakeCamera({3, 7, -8}, {0, 0, 4}, ortho);
        // All four points lie in front of the camera, and they differ in depth, so the way back
        // has to use the z that WorldToScreenPoint returned.
        const Vec3 points[] = {{0, 0, 0}, {-2, 0.3f, 5}, {4, 2, 12}, {1, -1, 1}};
        for (const Vec3& p : points) {
            const Vec3 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p));
            EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f) << (ortho ? "ortho " : "perspective ") << p.x;
        }
        cam.gameObject().SetActive(false);
    }
}

TEST_F(CameraTest, RayThroughAScreenPointPassesThroughTheWorldPoint) {
    Camera& cam = MakeCamera({0, 9, -9}, {0, 0, 2});
    const Vec3 p{1.5f, 0.0f, 4.0f};
    const Vec3 s = cam.WorldToScreenPoint(p);
    const Ray ray = cam.ScreenPointToRay({s.x, s.y});
    const Vec3 toPoint = p - ray.origin;
    // The dot product is the distance along the ray to the point nearest p, which holds because
    // the direction has length 1, as checked below. If the ray missed p, the gap would show in the
    // next check.
    const Vec3 closest = ray.GetPoint(glm::dot(toPoint, ray.direction));
    EXPECT_NEAR(glm::length(closest - p), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainCameraIsTheMarkedOneOrTheFirstLive) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& a = MakeCamera({0, 0, -1}, {0, 0, 0});
    Camera& b = MakeCamera({0, 0, -2}, {0, 0, 0});
    // Neither camera is marked yet, so the one created first is chosen.
    EXPECT_EQ(Camera::main(), &a);
    b.SetMain(true);
    EXPECT_EQ(Camera::main(), &b);
    // Disabling b does not clear its mark, but a camera that is not live is passed over and the
    // choice falls back to a.
    b.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &a);
    a.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    b.SetEnabled(true);
    b.SetDepth(-1);
    a.gameObject().SetActive(true);
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &b);  // lower depth draws first
}

}  // namespace
}  // namespace Eng
