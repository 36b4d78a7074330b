// The registry of live mesh renderers.
#include "engine/render/MeshRenderer.h"

namespace Eng {

namespace {
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::live() { return LiveList<MeshRenderer>::All(); }

void MeshRenderer::OnEnable() {
    liveEntry_.Join(this);
}

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::OnDisable() { liveEntry_.Leave(); }


}  // namespace Eng
