// The repeating timer.
#include "src/gameplay/makers/Timer.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Halvren::Mobrush::Makers {

void Timer::StartTimer() {
    StopTimer();
    const float spread = maxTime * randomPercent;
    maxTime = Eng::Random::Range(maxTime - spread, maxTime + spread);
    routine_ = Eng::StartRoutine(*this, Count(Eng::Ref<Timer>(this), epoch_));
}

void Timer::StopTimer() {
    ++epoch_;
    if (routine_) Eng::StopRoutine(routine_);
    routine_ = {};
}

Eng::FrameRoutine Timer::Count(Eng::Ref<Timer> self, std::uint64_t epoch) {
    // Hosted by the timer: never resumed once it is gone.
    double counter = 0.0;
    for (;;) {
        counter += Eng::Time::deltaTime();
        if (counter >= self->maxTime && Eng::Time::frameCount() != self->reachedFrame_) break;
        co_await Eng::Wait::NextFrame{};
    }
    self->reachedFrame_ = Eng::Time::frameCount();
    self->onTimeReached_();
    // A listener may have stopped the timer, started it again or destroyed it.
    if (!self || self->epoch_ != epoch) co_return;
    self->routine_ = Eng::StartRoutine(*self, Count(self, epoch));
}

}  // namespace Halvren::Mobrush::Makers
