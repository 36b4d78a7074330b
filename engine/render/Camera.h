// The camera component: how the world is projected onto the screen, and the conversions
// between world and screen points.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace Eng {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { SolidColor, DepthOnly };

// Looks along its transform's forward (+Z) with its up (+Y); the transform's scale is ignored.
// Screen points are pixels of the screen (Screen::Width x Screen::Height) with the origin at
// the lower-left corner and y up, the same space as pointer positions and screen-space
// canvases; a screen point's z is the distance in front of the camera, in world units.
//
// Cameras draw in ascending `depth`, ties in the order they were enabled; the first one
// drawn always clears.
class Camera : public Component {
public:
    // The main camera: the first active and enabled camera marked main, else the first
    // active and enabled camera; null when there is none.
    static Camera* main();
    // Every active and enabled camera in drawing order.
    static std::vector<Camera*> allCameras();

    bool isMain() const { return isMain_; }
    void SetMain(bool value) { isMain_ = value; }

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float value) { near_ = value; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float value) { far_ = value; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool value) { orthographic_ = value; }
    float orthographicSize() const { return orthographicSize_; }  // half the view's height
    void SetOrthographicSize(float value) { orthographicSize_ = value; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& value) { background_ = value; }
    CameraClear clearFlags() const { return clear_; }
    void SetClearFlags(CameraClear value) { clear_ = value; }
    float depth() const { return depth_; }
    void SetDepth(float value) { depth_ = value; }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // The GL view matrix (camera looking down -Z), converted from the left-handed world.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // Viewport points run 0..1 over the screen; z as for screen points.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vec2& screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool isMain_ = false;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    Color background_{0.53f, 0.78f, 0.96f, 1.0f};
    CameraClear clear_ = CameraClear::SolidColor;
    float depth_ = 0.0f;
    std::uint64_t enableOrder_ = 0;
};

}  // namespace Eng
