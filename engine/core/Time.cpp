// Time as the running engine sees it.
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace Eng {

namespace {
// Forwards each static call to whichever engine is current at that moment, so Time holds no state
// of its own: frame values come from that engine's TimeState, while real time and UTC come from
// its clock and ignore the time scale.
TimeState& State() { return Engine::Current().timeState(); }
}  // namespace

std::int64_t Time::frameCount() { return State().frameCount; }
double Time::time() { return State().time; }
double Time::unscaledTime() { return State().unscaledTime; }
double Time::deltaTime() { return State().deltaTime; }
double Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::fixedDeltaTime() { return State().fixedDeltaTime; }
// A zero or negative step is ignored and the previous one stays in force.
void Time::SetFixedDeltaTime(double seconds) {
    if (seconds > 0.0) State().fixedDeltaTime = seconds;
}
double Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(double scale) { State().timeScale = scale < 0.0 ? 0.0 : scale; }
double Time::realtimeSinceStartup() { return Engine::Current().clock().Now(); }
UtcTime Time::UtcNow() { return Engine::Current().clock().UtcNow(); }

}  // namespace Eng
