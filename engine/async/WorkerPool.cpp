// The worker pool.
#include "engine/async/WorkerPool.h"

#include <algorithm>

#include "engine/async/UncaughtErrors.h"

namespace Eng {

namespace {
// Runs posted jobs on threads that sleep on one condition variable; one mutex guards both the
// queue and the stop flag, and the flag wins over queued work.
thread_local bool tIsWorker = false;
}  // namespace

WorkerPool::WorkerPool(std::size_t threadCount) {
    threadCount = std::max<std::size_t>(threadCount, 1);
    threads_.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Swapped out under the lock but destroyed only after the join, so the jobs' destructors
        // run without the mutex and may even call Post, which then drops the new job.
        dropped.swap(queue_);
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
    dropped.clear();
}

void WorkerPool::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;  // dropped on return, outside the lock
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::WorkerLoop() {
    tIsWorker = true;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            job.Run();
        } catch (...) {
            UncaughtErrors::Report(std::current_exception());
        }
    }
}

WorkerPool& WorkerPool::Shared() {
    // hardware_concurrency may answer 0 when the count is unknown, which the clamp turns into 2;
    // 16 becomes 8.
    static WorkerPool pool(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8));
    return pool;
}

bool WorkerPool::IsWorkerThread() { return tIsWorker; }

}  // namespace Eng
