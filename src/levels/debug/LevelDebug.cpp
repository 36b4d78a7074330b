// Completing and failing the running level from the debug panel.
#include "src/levels/debug/LevelDebug.h"

#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased::Debug {

void LevelDebug::Complete() { bus_->Fire<LevelCompleting>(); }

void LevelDebug::Fail() { bus_->Fire<LevelFailing>(); }

}  // namespace Halvren::LevelBased::Debug
