// The registry of live mesh renderers.
#include "engine/render/MeshRenderer.h"

namespace Eng {

namespace {
// Every entry is removed in OnDisable, which the engine delivers before a component dies,
// and again in the destructor, so no entry outlives its renderer. Swap-removal keeps
// enabling and disabling O(1) for crowds of thousands.
std::vector<MeshRenderer*>& Live() {
    static std::vector<MeshRenderer*> live;
    return live;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::live() { return Live(); }

void MeshRenderer::OnEnable() {
    liveIndex_ = Live().size();
    Live().push_back(this);
}

// Also here, so that no entry can outlive its component whatever path destroyed it.
MeshRenderer::~MeshRenderer() { Unregister(); }

void MeshRenderer::OnDisable() { Unregister(); }

void MeshRenderer::Unregister() {
    auto& live = Live();
    if (liveIndex_ < live.size() && live[liveIndex_] == this) {
        live[liveIndex_] = live.back();
        live[liveIndex_]->liveIndex_ = liveIndex_;
        live.pop_back();
    }
    liveIndex_ = static_cast<std::size_t>(-1);
}

}  // namespace Eng
