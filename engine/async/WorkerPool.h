// WorkerPool: a fixed set of worker threads taking jobs from one locked queue.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/async/Job.h"

namespace Eng {

// Jobs run in the order posted, each on whichever worker is free. Workers have no
// synchronisation context. A job's exception goes to UncaughtErrors.
// Destruction waits for the running jobs and drops the queued ones (coroutine frames are
// freed without resuming).
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Thread-safe.
    void Post(Job job);
    std::size_t threadCount() const { return threads_.size(); }

    // The process-wide pool (between 2 and 8 threads, by the hardware), made on first use.
    static WorkerPool& Shared();
    // True on a thread of any pool.
    static bool IsWorkerThread();

private:
    void WorkerLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace Eng
