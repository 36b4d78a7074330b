// A shared pointer that threads may load, store and swap at once.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace Eng {

#if defined(__cpp_lib_atomic_shared_ptr)

// The standard library's own, where it has one (the desktop's).
template <typename T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;

#else

// NOTE: the web toolchain's C++ library (libc++ 13) has no std::atomic<std::shared_ptr>; this
// gives the members the tree uses, under a lock, as that library would do inside.
template <typename T>
class AtomicSharedPtr {
public:
    AtomicSharedPtr() = default;
    AtomicSharedPtr(std::shared_ptr<T> value) : value_(std::move(value)) {}
    AtomicSharedPtr(const AtomicSharedPtr&) = delete;
    AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

    std::shared_ptr<T> load(std::memory_order = std::memory_order_seq_cst) const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void store(std::shared_ptr<T> value, std::memory_order = std::memory_order_seq_cst) {
        std::shared_ptr<T> old;
        std::lock_guard lock(mutex_);
        old = std::exchange(value_, std::move(value));  // `old` dies after the lock is let go
    }
    std::shared_ptr<T> exchange(std::shared_ptr<T> value, std::memory_order = std::memory_order_seq_cst) {
        std::lock_guard lock(mutex_);
        return std::exchange(value_, std::move(value));
    }
    // Equal means the same object and the same owners, as the standard's.
    bool compare_exchange_strong(std::shared_ptr<T>& expected, std::shared_ptr<T> desired,
                                 std::memory_order = std::memory_order_seq_cst) {
        std::shared_ptr<T> old;
        std::lock_guard lock(mutex_);
        if (value_ == expected && !value_.owner_before(expected) && !expected.owner_before(value_)) {
            old = std::exchange(value_, std::move(desired));
            return true;
        }
        expected = value_;
        return false;
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired,
                               std::memory_order order = std::memory_order_seq_cst) {
        return compare_exchange_strong(expected, std::move(desired), order);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

#endif

}  // namespace Eng
