// The crowd unit's self-driven gait and its drawing record.
#include "engine/render/UnitRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitives.h"

namespace Eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

// The shortest signed turn from a to b.
float AngleDelta(float a, float b) {
    float d = std::fmod(b - a + kPi, kTwoPi);
    if (d < 0.0f) d += kTwoPi;
    return d - kPi;
}

float Approach(float current, float target, float rate, float dt) {
    return current + (target - current) * (1.0f - std::exp(-rate * dt));
}

}  // namespace

UnitRenderer::~UnitRenderer() = default;

const MeshPtr& UnitRenderer::mesh() const { return mesh_ ? mesh_ : Primitives::UnitBody(); }

const std::vector<UnitRenderer*>& UnitRenderer::live() { return LiveList<UnitRenderer>::All(); }

void UnitRenderer::SetBob(float value) { bob_ = std::clamp(value, 0.0f, 1.0f); }

void UnitRenderer::SetLean(float radians) { lean_ = std::clamp(radians, -maxLean, maxLean); }

void UnitRenderer::OnEnable() {
    liveEntry_.Join(this);
    tracking_ = false;
    crowdLooked_ = false;
    enabledAt_ = Time::time();
    // A golden-ratio walk over the object ids spreads the breathing evenly over a crowd.
    breathPhase_ = std::fmod(static_cast<float>(gameObject().instanceId() % 1000) * 0.618034f, 1.0f);
    const Vec3 f = transform().forward();
    if (f.x * f.x + f.z * f.z > 1e-6f) heading_ = std::atan2(f.x, f.z);
}

void UnitRenderer::OnDisable() { liveEntry_.Leave(); }

void UnitRenderer::LateUpdate() {
    if (!crowdLooked_) {
        // Once per enabling: by its first late update a unit hangs where its crowd put it.
        crowd_ = gameObject().GetComponentInParent<UnitCrowd>();
        crowdLooked_ = true;
    }
    const Vec3 p = transform().position();
    if (!autoAnimate_) {
        lastPosition_ = p;
        tracking_ = true;
        return;
    }
    const float dt = static_cast<float>(Time::deltaTime());
    if (!tracking_ || dt <= 0.0f) {
        lastPosition_ = p;
        tracking_ = true;
        return;
    }
    const Vec2 moved(p.x - lastPosition_.x, p.z - lastPosition_.z);
    lastPosition_ = p;
    const float distance = glm::length(moved);
    if (distance > teleportDistance) return;

    const float speed = distance / dt;
    bob_ = Approach(bob_, std::clamp(speed / std::max(runSpeed, 1e-3f), 0.0f, 1.0f), 8.0f, dt);
    runPhase_ = std::fmod(runPhase_ + distance / std::max(strideLength, 1e-3f), 1024.0f);

    float turnRate = 0.0f;
    // Below a crawl the direction of motion is jitter (a crowd pressing together), not a turn.
    if (speed > 0.25f) {
        const float target = std::atan2(moved.x, moved.y);
        const float step = AngleDelta(heading_, target) * (1.0f - std::exp(-turnResponsiveness * dt));
        heading_ = std::fmod(heading_ + step, kTwoPi);
        turnRate = step / dt;
    }
    lean_ = Approach(lean_, std::clamp(turnRate * leanPerTurnRate, -maxLean, maxLean), 8.0f, dt);
}

Vec3 UnitRenderer::DrawnPosition(float* cheerHop) const {
    Vec3 p = transform().position();
    if (cheerHop) *cheerHop = 0.0f;
    const UnitCrowd* crowd = crowd_.Get();
    if (!crowd) return p;
    if (const float s = crowd->spread(); s != 1.0f) {
        const Vec3& c = crowd->centre();
        p.x = c.x + (p.x - c.x) * s;
        p.z = c.z + (p.z - c.z) * s;
    }
    if (cheerHop && crowd->cheer() > 0.0f) {
        const float beat = static_cast<float>(Time::time()) / std::max(crowd->cheerPeriod, 1e-3f) + breathPhase_;
        *cheerHop = crowd->cheerHeight * crowd->cheer() * std::abs(std::sin(kPi * beat));
    }
    return p;
}

float UnitRenderer::Growth() const {
    if (popIn <= 0.0f) return 1.0f;
    const float t = static_cast<float>(Time::time() - enabledAt_) / popIn;
    if (t >= 1.0f) return 1.0f;
    if (t <= 0.0f) return 0.0f;
    // An ease-out with a little overshoot: it springs up past its size and settles.
    constexpr float kBack = 1.7f;
    const float u = t - 1.0f;
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}

UnitInstance UnitRenderer::Instance() const {
    UnitInstance out;
    Describe(&out, nullptr);
    return out;
}

BlobShadowInstance UnitRenderer::Shadow() const {
    BlobShadowInstance s;
    Describe(nullptr, &s);
    return s;
}

void UnitRenderer::Describe(UnitInstance* instance, BlobShadowInstance* shadow) const {
    // The drawn position and the growth are shared by the body and its shadow.
    float cheerHop = 0.0f;
    const Vec3 p = DrawnPosition(&cheerHop);
    const float growth = Growth();
    if (instance) *instance = BodyInstance(p, cheerHop, growth);
    if (shadow) {
        // Just wider than the body: in a packed crowd the shadows overlap, and every pixel of
        // them is blended, so a wider blob costs a software rasteriser dearly for little look.
        // A hopping unit's shadow pales and shrinks a little under it.
        const float lifted = 1.0f - 1.2f * cheerHop;
        const float radius = 0.24f * size_ * growth * (0.8f + 0.2f * lifted);
        shadow->centreOpacity = {p.x, 0.0f, p.z, 0.45f * std::clamp(lifted, 0.3f, 1.0f)};
        shadow->sizeYaw = {radius, radius, 1.0f, 0.0f};
    }
}

UnitInstance UnitRenderer::BodyInstance(const Vec3& p, float cheerHop, float growth) const {
    const float step = runPhase_ * 2.0f - std::floor(runPhase_ * 2.0f);
    const float air = std::sin(kPi * step);  // 0 at each footfall, 1 in mid-air
    const float breath = 0.025f * (1.0f - bob_) *
                         std::sin(kTwoPi * (static_cast<float>(Time::time()) * 0.7f + breathPhase_));
    const float sy = 1.0f + bob_ * 0.10f * (air - 0.6f) + breath;
    const float sxz = 1.0f / std::sqrt(std::max(sy, 0.1f));  // the body keeps its volume
    const float hop = bobHeight * bob_ * air + cheerHop;
    const float grown = size_ * growth;
    const float roll = lean_ + bob_ * 0.07f * std::sin(kTwoPi * runPhase_);
    const float pitch = bob_ * 0.12f;  // a runner leans into the run

    const float ch = std::cos(heading_), sh = std::sin(heading_);
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    const float cr = std::cos(roll), sr = std::sin(roll);
    // R = yaw(heading) * pitch(about x, top forward) * roll(about z, top to the right).
    const glm::mat3 yaw(ch, 0.0f, -sh, 0.0f, 1.0f, 0.0f, sh, 0.0f, ch);
    const glm::mat3 pitchM(1.0f, 0.0f, 0.0f, 0.0f, cp, sp, 0.0f, -sp, cp);
    const glm::mat3 rollM(cr, -sr, 0.0f, sr, cr, 0.0f, 0.0f, 0.0f, 1.0f);
    glm::mat3 m = yaw * pitchM * rollM;
    m[0] *= sxz * grown;
    m[1] *= sy * grown;
    m[2] *= sxz * grown;
    UnitInstance out;
    const Vec3 t(p.x, p.y + hop, p.z);
    for (int r = 0; r < 3; ++r) out.rows[r] = Vec4(m[0][r], m[1][r], m[2][r], t[r]);
    out.color = {color_.r, color_.g, color_.b, color_.a};
    return out;
}


}  // namespace Eng
