// The registry of live blob shadows.
#include "engine/render/BlobShadow.h"

namespace Eng {

BlobShadow::~BlobShadow() = default;

const std::vector<BlobShadow*>& BlobShadow::live() { return LiveList<BlobShadow>::All(); }

void BlobShadow::OnEnable() { liveEntry_.Join(this); }

void BlobShadow::OnDisable() { liveEntry_.Leave(); }

}  // namespace Eng
