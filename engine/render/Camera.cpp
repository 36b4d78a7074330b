// Camera matrices, the registry of live cameras and point conversions.
#include "engine/render/Camera.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Eng {

namespace {

// Keeps a list of the enabled cameras and converts points between world, viewport and screen.
// Screen conversions go through the viewport ones, which rest on the view matrix and the lens
// settings, and a ray is built from two screen conversions. The registry's counter stamps a camera
// at each enabling, which settles the drawing order among equal depths.
struct Registry {
    std::vector<Ref<Camera>> cameras;
    std::uint64_t nextOrder = 1;
};

Registry& Cameras() {
    static Registry registry;
    return registry;
}

// The engine's world is left-handed (+Z forward); GL's eye space looks down -Z.
const Mat4 kFlipZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));

}  // namespace

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    auto& list = Cameras().cameras;
    // Dead references are erased first, so Get() in the loop below needs no null test.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Camera>& c) { return !c.IsAlive(); }),
               list.end());
    for (const auto& ref : list) {
        Camera* c = ref.Get();
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    // Depths 1, 0, 0 enabled in that order are drawn as second, third, first.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->enableOrder_ < b->enableOrder_;
    });
    return out;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (const auto& ref : Cameras().cameras) {
        Camera* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->isMain_) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::OnEnable() {
    // A fresh number at each enabling, so a camera switched off and on again draws after the
    // others of its depth.
    enableOrder_ = Cameras().nextOrder++;
    Cameras().cameras.emplace_back(this);
}

void Camera::OnDisable() {
    auto& list = Cameras().cameras;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<Camera>& c) { return !c.IsAlive() || c.GetUnchecked() == this; }),
               list.end());
}

// At least 1, so that aspect() and ScreenToWorldPoint never divide by zero.
int Camera::pixelWidth() const { return std::max(1, Screen::Width()); }
int Camera::pixelHeight() const { return std::max(1, Screen::Height()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Mat4 pose = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The inverse pose puts the camera at the origin with +Z ahead; the flip then turns a point 5
    // units ahead into z = -5.
    return kFlipZ * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic_) {
        const float h = orthographicSize_, w = h * aspect();
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect(), near_, far_);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 eye = viewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * eye;
    const float depth = -eye.z;
    // In perspective, w is the distance ahead, so a point in the camera's own plane would divide
    // by zero; it is given the middle of the view.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depth};
    const Vec3 ndc = Vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    Vec3 eye;
    if (orthographic_) {
        eye = {nx * orthographicSize_ * aspect(), ny * orthographicSize_, -viewport.z};
    } else {
        // Half the view's height at that distance: 60 degrees at distance 10 gives tan(30) * 10,
        // about 5.77.
        const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f) * viewport.z;
        eye = {nx * halfHeight * aspect(), ny * halfHeight, -viewport.z};
    }
    return Vec3(glm::inverse(viewMatrix()) * Vec4(eye, 1.0f));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    // Two points on one pixel, a unit apart in depth, give the direction: spreading from the eye
    // in perspective, straight ahead when orthographic.
    const Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, near_});
    const Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, near_ + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace Eng
