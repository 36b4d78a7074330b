// Component lifecycle bookkeeping.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Eng {

Component::~Component() {
    // Whatever way it died, the engine's per-frame loops must not keep it.
    if (registered_)
        if (Engine* engine = Engine::TryCurrent()) engine->Unregister(*this);
}

void Component::Update() { MarkIdle(noUpdate_); }
void Component::FixedUpdate() { MarkIdle(noFixedUpdate_); }
void Component::LateUpdate() { MarkIdle(noLateUpdate_); }

void Component::MarkIdle(bool& flag) {
    flag = true;
    // The engine drops idle components at its next compaction, which only runs when told.
    if (Engine* engine = Engine::TryCurrent()) engine->registryDirty_ = true;
}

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
    // A callback may destroy this component (or its object) at once: check the token, never
    // a member, after each one.
    const std::shared_ptr<LifeToken> self = lifeToken();
    if (gameObject_->activeInHierarchy() && !awoken_) {
        awoken_ = true;
        Engine::Current().Register(*this);
        Call(&Component::Awake);
        if (!self->alive || destroyed_) return;
    }
    const bool should = isActiveAndEnabled();
    if (should && !live_) {
        live_ = true;
        if (!started_) Engine::Current().QueueStart(*this);
        Call(&Component::OnEnable);
    } else if (!should && live_) {
        live_ = false;
        Call(&Component::OnDisable);
    }
}

void Component::Call(void (Component::*callback)()) {
    // Like every other lifecycle call, a failure is logged and the engine carries on, so that
    // one broken component does not leave the rest of its object or scene asleep.
    try {
        (this->*callback)();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

}  // namespace Eng
