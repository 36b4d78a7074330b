// The calling thread's synchronisation context.
#include "engine/async/SynchronizationContext.h"

namespace Eng {

namespace {
thread_local SynchronizationContext* tCurrent = nullptr;
}  // namespace

SynchronizationContext* SynchronizationContext::Current() { return tCurrent; }
void SynchronizationContext::SetCurrent(SynchronizationContext* context) { tCurrent = context; }

}  // namespace Eng
