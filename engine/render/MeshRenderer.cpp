// The registry of live mesh renderers.
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <numbers>

namespace Eng {

// Enters and removes renderers in the shared live list as they are enabled and disabled, and
// computes the hop's lift.
const std::vector<MeshRenderer*>& MeshRenderer::live() { return LiveList<MeshRenderer>::All(); }

void MeshRenderer::OnEnable() {
    liveEntry_.Join(this);
}

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::OnDisable() { liveEntry_.Leave(); }

float MeshRenderer::BobOffset(double time) const {
    // The negated test also turns away a NaN period, before the division below.
    if (bob_.height == 0.0f || !(bob_.period > 0.0f)) return 0.0f;
    // With height 0.2, period 0.5 and phase 0, time 0.25 gives 0.5 turns and the full lift of 0.2.
    const double turns = time / bob_.period + bob_.phase;
    return bob_.height * static_cast<float>(std::abs(std::sin(std::numbers::pi * turns)));
}


}  // namespace Eng
