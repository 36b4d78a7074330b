// Glowing panels' drawing records and their registry.
#include "engine/render/GlowPanel.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Eng {

GlowPanel::~GlowPanel() = default;

const std::vector<GlowPanel*>& GlowPanel::live() { return LiveList<GlowPanel>::All(); }

void GlowPanel::OnEnable() { liveEntry_.Join(this); }

void GlowPanel::OnDisable() { liveEntry_.Leave(); }

void GlowPanel::SetGlow(float value) { glow_ = std::clamp(value, 0.0f, 1.0f); }

void GlowPanel::SetFlash(float value) { flash_ = std::clamp(value, 0.0f, 1.0f); }

PanelInstance GlowPanel::Instance() const {
    PanelInstance out;
    out.model = transform().localToWorldMatrix() * glm::scale(Mat4(1.0f), Vec3(size_.x, size_.y, 1.0f));
    out.fill = {fill_.r, fill_.g, fill_.b, fill_.a};
    out.rim = {rim_.r, rim_.g, rim_.b, rim_.a};
    // The rim is measured in the panel's own units; the shader gets it as a fraction of each
    // side so that a scaled panel keeps the proportions it was designed with.
    out.params = {rimWidth_ / std::max(size_.x, 1e-4f), glow_, flash_, rimWidth_ / std::max(size_.y, 1e-4f)};
    return out;
}

}  // namespace Eng
