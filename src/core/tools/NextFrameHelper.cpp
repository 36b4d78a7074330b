// The next-frame queue.
#include "src/core/tools/NextFrameHelper.h"

#include <memory>
#include <stdexcept>

#include "engine/async/MainThread.h"
#include "engine/async/UncaughtErrors.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Vorn::Core {

namespace {
// NOTE: a Ref, not a pointer: the helper dies with its engine (or a scene clean-up) and a
// later engine gets a new one.
Eng::Ref<NextFrameHelper>& Current() {
    static Eng::Ref<NextFrameHelper> helper;
    return helper;
}
}  // namespace

void NextFrameHelper::Initialize() {
    if (Current().IsAlive()) return;
    Eng::GameObject& object = Eng::GameObject::Create("NextFrameHelper");
    Eng::DontDestroyOnLoad(object);
    Current() = object.AddComponent<NextFrameHelper>();
}

namespace {
bool OffMainThread() {
    return Eng::MainThread::Id() != std::thread::id{} && !Eng::MainThread::IsCurrent();
}
}  // namespace

NextFrameHelper& NextFrameHelper::Instance() {
    Initialize();
    return *Current();
}

void NextFrameHelper::Enqueue(std::function<void()> action) {
    if (OffMainThread())
        throw std::logic_error("The next-frame queue is used on the main thread only");
    Enqueue(Eng::Job(std::move(action)));
}

// NOTE: never throws once it holds the job. An awaiter hands a suspended coroutine over
// here; throwing would free that frame on the way out and then rethrow into it.
void NextFrameHelper::Enqueue(Eng::Job job) {
    if (OffMainThread()) {
        // The queue belongs to the main thread: the job joins it from there, so it runs in
        // the frame after the one that takes it in.
        auto carried = std::make_shared<Eng::Job>(std::move(job));
        Eng::MainThread::Post(Eng::Job([carried] { Enqueue(std::move(*carried)); }));
        return;
    }
    if (Eng::Engine::TryCurrent() == nullptr) {
        Eng::Log::Warning("A next-frame job was dropped: no engine is running");
        return;  // a coroutine's frame goes with the job, unresumed
    }
    NextFrameHelper& helper = Instance();
    helper.queue_.push_back(Entry{Eng::Time::frameCount(), std::move(job)});
}

std::size_t NextFrameHelper::pendingCount() {
    if (!Current().IsAlive()) return 0;
    const NextFrameHelper& helper = *Current();
    return helper.queue_.size() - helper.head_;
}

void NextFrameHelper::Update() {
    const std::int64_t frame = Eng::Time::frameCount();
    const Eng::Ref<NextFrameHelper> self(*this);
    // By index: a job may queue more (they carry this frame's number and stop the loop).
    while (head_ < queue_.size() && queue_[head_].frame < frame) {
        Eng::Job job = std::move(queue_[head_].job);
        ++head_;
        try {
            job.Run();
        } catch (...) {
            Eng::UncaughtErrors::Report(std::current_exception());
        }
        if (!self.IsAlive()) return;  // a job destroyed the helper
    }
    if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
    } else if (head_ * 2 >= queue_.size()) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
}

}  // namespace Vorn::Core
