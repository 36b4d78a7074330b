// Component lifecycle bookkeeping.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Eng {

Component::~Component() = default;

void Component::Update() { noUpdate_ = true; }
void Component::FixedUpdate() { noFixedUpdate_ = true; }
void Component::LateUpdate() { noLateUpdate_ = true; }

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    SyncLive();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

void Component::SyncLive() {
    if (destroyed_ || gameObject_ == nullptr) return;
    if (gameObject_->activeInHierarchy() && !awoken_) {
        awoken_ = true;
        Engine::Current().Register(*this);
        Awake();
        if (destroyed_) return;
    }
    const bool should = isActiveAndEnabled();
    if (should && !live_) {
        live_ = true;
        if (!started_) Engine::Current().QueueStart(*this);
        OnEnable();
    } else if (!should && live_) {
        live_ = false;
        OnDisable();
    }
}

}  // namespace Eng
