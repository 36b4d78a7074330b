// SynchronizationContext: where a thread's continuations go when they must come back to it.
#pragma once

#include "engine/async/Job.h"

namespace Eng {

// A place that runs posted jobs later, on its own terms (the main thread's frame loop is the
// one the engine provides). Each thread has a current context; worker threads have none.
// A context must outlive every wait that captured it (the main thread's lives for the whole
// process).
class SynchronizationContext {
public:
    virtual ~SynchronizationContext() = default;
    // Thread-safe. Never runs the job inline.
    virtual void Post(Job job) = 0;

    // The calling thread's context, or null.
    static SynchronizationContext* Current();
    static void SetCurrent(SynchronizationContext* context);
};

}  // namespace Eng
