// A stopwatch ticked by the frame loop on unscaled time.
#include "src/levels/TimeCounter.h"

#include "engine/core/Time.h"

namespace Halvren::LevelBased {

TimeCounter::TimeCounter() {
    engine_ = Eng::Engine::TryCurrent();
    // NOTE: the hook is removed in the destructor, so it never runs on a dead counter.
    if (engine_) hook_ = engine_->AddHook(Eng::EnginePhase::Update, 0, [this] { Tick(); });
}

TimeCounter::~TimeCounter() {
    if (engine_ && Eng::Engine::TryCurrent() == engine_) engine_->RemoveHook(hook_);
}

void TimeCounter::Init() {
    time_ = 0.0f;
    paused_ = false;
}

void TimeCounter::Tick() {
    if (!paused_) time_ += static_cast<float>(Eng::Time::unscaledDeltaTime());
}

}  // namespace Halvren::LevelBased
