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

void Component::Update() { MarkIdle(noUpdate_, Engine::kUpdateLoop); }
void Component::FixedUpdate() { MarkIdle(noFixedUpdate_, Engine::kFixedLoop); }
void Component::LateUpdate() { MarkIdle(noLateUpdate_, Engine::kLateLoop); }

void Component::MarkIdle(bool& flag, int loop) {
    flag = true;
    if (Engine* engine = Engine::TryCurrent()) engine->NoteIdle(*this, loop);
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
        Engine::Current().NoteRunnable(*this);
        if (!started_) Engine::Current().QueueStart(*this);
        Call(&Component::OnEnable);
    } else if (!should && live_) {
        live_ = false;
        if (Engine* engine = Engine::TryCurrent()) engine->NoteRunnable(*this);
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
