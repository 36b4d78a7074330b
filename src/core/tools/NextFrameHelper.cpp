// The next-frame queue, as the game sees it.
#include "src/core/tools/NextFrameHelper.h"

#include <memory>
#include <stdexcept>

#include "engine/async/AsyncRuntime.h"
#include "engine/async/MainThread.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Vorn::Core {

void NextFrameHelper::Initialize() {
    if (Eng::Engine::TryCurrent() != nullptr) Eng::AsyncRuntime::Current();
}

void NextFrameHelper::Enqueue(std::function<void()> action) {
    if (Eng::Engine::TryCurrent() != nullptr && !Eng::MainThread::IsCurrent())
        throw std::logic_error("The next-frame queue is used on the main thread only");
    Enqueue(Eng::Job(std::move(action)));
}

// NOTE: never throws once it holds the job. An awaiter hands a suspended coroutine over
// here; throwing would free that frame on the way out and then rethrow into it.
void NextFrameHelper::Enqueue(Eng::Job job) {
    if (Eng::Engine::TryCurrent() == nullptr) {
        Eng::Log::Warning("A next-frame job was dropped: no engine is running");
        return;  // a coroutine's frame goes with the job, unresumed
    }
    if (!Eng::MainThread::IsCurrent()) {
        // The queue belongs to the main thread: the job joins it from there, so it runs in
        // the frame after the one that takes it in.
        auto carried = std::make_shared<Eng::Job>(std::move(job));
        Eng::MainThread::Post(Eng::Job([carried] { Enqueue(std::move(*carried)); }));
        return;
    }
    Eng::AsyncRuntime::Current().QueueNextFrame(std::move(job));
}

std::size_t NextFrameHelper::pendingCount() {
    auto* runtime = Eng::AsyncRuntime::TryCurrent();
    return runtime ? runtime->nextFrameCount() : 0;
}

}  // namespace Vorn::Core
