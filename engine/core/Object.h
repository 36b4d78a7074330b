// Base of every engine object that can die, and the weak reference that knows whether it did.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Eng {

// Told once, on the dying object's thread, when the object of a LifeToken dies. Installed by
// layers above the core (the async layer ends an object's coroutines through it).
class LifeWatcher {
public:
    virtual ~LifeWatcher() = default;
    virtual void ObjectDied() noexcept = 0;
};

// Shared between an object and every Ref to it; the object clears `alive` when it dies, so a
// Ref never dereferences freed memory. Objects are used on the main thread; `alive` is atomic
// so that code on another thread (a coroutine that belongs to the object) may ask.
// NOTE: an object that nobody watches pays one null pointer for the watcher.
struct LifeToken {
    LifeToken() = default;
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    ~LifeToken() { delete watcher.load(std::memory_order_acquire); }

    // Clears `alive`; the first call tells the watcher.
    void Die() noexcept {
        if (!alive.exchange(false, std::memory_order_acq_rel)) return;
        if (LifeWatcher* w = watcher.load(std::memory_order_acquire)) w->ObjectDied();
    }
    // Installs `candidate` unless a watcher is there already; answers the one in place (and
    // deletes `candidate` when it lost). The caller checks `alive` afterwards: an object that
    // died meanwhile may not have told the new watcher.
    LifeWatcher* Watch(std::unique_ptr<LifeWatcher> candidate) {
        LifeWatcher* expected = nullptr;
        if (watcher.compare_exchange_strong(expected, candidate.get(), std::memory_order_acq_rel))
            return candidate.release();
        return expected;
    }

    std::atomic<bool> alive{true};
    std::atomic<LifeWatcher*> watcher{nullptr};
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run; never reused.
    std::uint64_t instanceId() const { return instanceId_; }
    // False once the object was destroyed (or is being destroyed right now).
    bool IsAlive() const { return token_->alive.load(std::memory_order_acquire); }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

    // Engine use: called first thing when the object dies, before its destructor runs.
    void MarkDead() { token_->Die(); }

private:
    std::uint64_t instanceId_;
    std::shared_ptr<LifeToken> token_;
};

// A weak reference to an engine object (GameObject, Component). `Get()` answers null once the
// object died; holding a Ref never keeps an object alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            ptr_ = object;
            token_ = object->lifeToken();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.GetUnchecked()), token_(other.token()) {}

    bool IsAlive() const {
        return ptr_ != nullptr && token_ && token_->alive.load(std::memory_order_acquire);
    }
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    explicit operator bool() const { return IsAlive(); }
    // NOTE: dereferencing a dead Ref throws; check IsAlive() first where death is expected.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    // The pointer even when dead; only for identity comparisons and conversions.
    T* GetUnchecked() const { return ptr_; }
    const std::shared_ptr<LifeToken>& token() const { return token_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_; }
    friend bool operator==(const Ref& a, const T* b) { return a.ptr_ == b; }

private:
    T& Checked() const;

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

[[noreturn]] void ThrowDeadReference();

template <class T>
T& Ref<T>::Checked() const {
    if (!IsAlive()) ThrowDeadReference();
    return *ptr_;
}

}  // namespace Eng
