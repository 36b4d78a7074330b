// The signal bus: typed records fired to the subscribers of their type.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/di/BindingId.h"
#include "engine/di/DiError.h"
#include "engine/di/TypeName.h"

namespace Eng {

// What Subscribe hands back; give it to Unsubscribe or TryUnsubscribe.
struct SignalToken {
    std::type_index signal = typeid(void);
    BindingId id;
    std::uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
};

class SignalBus;

// Unsubscribes (trying) when it goes away or is reset; it holds the bus weakly, so it may
// outlive the bus. Move-only.
class ScopedSignalSubscription {
public:
    ScopedSignalSubscription() = default;
    ScopedSignalSubscription(std::weak_ptr<SignalBus> bus, SignalToken token)
        : bus_(std::move(bus)), token_(std::move(token)) {}
    ScopedSignalSubscription(ScopedSignalSubscription&& other) noexcept { *this = std::move(other); }
    ScopedSignalSubscription& operator=(ScopedSignalSubscription&& other) noexcept;
    ScopedSignalSubscription(const ScopedSignalSubscription&) = delete;
    ScopedSignalSubscription& operator=(const ScopedSignalSubscription&) = delete;
    ~ScopedSignalSubscription() { Reset(); }

    void Reset();
    bool active() const { return static_cast<bool>(token_); }

private:
    std::weak_ptr<SignalBus> bus_;
    SignalToken token_;
};

// Rules:
// - A signal type must be declared (once) before it is subscribed to or fired; doing either
//   with an undeclared type throws DiError naming the type.
// - Fire calls the subscribers of (type, identifier) synchronously, in the order they
//   subscribed, over a copy of the list taken when Fire starts: a subscriber added during the
//   firing is not called by it. A subscriber removed during the firing (by an earlier handler,
//   or on another thread) is no longer called by it, nor by any firing after.
// - An exception thrown by a subscriber passes out of Fire at once; later subscribers of that
//   firing are not called.
// - Thread-safe; the subscribers run on the thread that fires.
class SignalBus : public std::enable_shared_from_this<SignalBus> {
public:
    template <class S>
    void DeclareSignal() {
        Declare(typeid(S), TypeName<S>());
    }
    template <class S>
    bool IsDeclared() const {
        return IsDeclared(typeid(S));
    }

    // `handler` takes `const S&` or nothing.
    template <class S, class F>
    SignalToken Subscribe(F&& handler, const BindingId& id = {}) {
        return SubscribeErased(typeid(S), TypeName<S>(), id, Erase<S>(std::forward<F>(handler)));
    }
    // The same, unsubscribed when the returned object goes away. The bus must be owned by a
    // shared_ptr (as the container owns it).
    template <class S, class F>
    ScopedSignalSubscription SubscribeScoped(F&& handler, const BindingId& id = {}) {
        auto self = weak_from_this();
        if (self.expired())
            throw DiError("Scoped subscriptions need a signal bus owned by a shared_ptr");
        return ScopedSignalSubscription(self, Subscribe<S>(std::forward<F>(handler), id));
    }

    // Throws DiError when the token is not subscribed (any more).
    void Unsubscribe(const SignalToken& token);
    // False when the token is not subscribed (any more).
    bool TryUnsubscribe(const SignalToken& token);

    template <class S>
    void Fire(const S& signal, const BindingId& id = {}) {
        FireErased(typeid(S), TypeName<S>(), id, &signal);
    }
    template <class S>
    void Fire() {
        Fire<S>(S{});
    }

    template <class S>
    std::size_t SubscriberCount(const BindingId& id = {}) const {
        return SubscriberCount(typeid(S), id);
    }

private:
    using Handler = std::function<void(const void*)>;
    // Shared by every copy of the list, so that a firing over an older copy sees a removal.
    struct Subscriber {
        explicit Subscriber(Handler h) : handler(std::move(h)) {}
        Handler handler;
        std::atomic<bool> removed{false};
    };
    struct Entry {
        std::uint64_t serial;
        std::shared_ptr<Subscriber> subscriber;
    };
    using List = std::vector<Entry>;
    struct Key {
        std::type_index type;
        BindingId id;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return k.type.hash_code() ^ (k.id.Hash() << 1); }
    };

    template <class S, class F>
    static Handler Erase(F&& handler) {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_invocable_v<Fn&, const S&>) {
            return [h = Fn(std::forward<F>(handler))](const void* s) mutable {
                h(*static_cast<const S*>(s));
            };
        } else {
            static_assert(std::is_invocable_v<Fn&>, "a signal handler takes `const S&` or nothing");
            return [h = Fn(std::forward<F>(handler))](const void*) mutable { h(); };
        }
    }

    void Declare(std::type_index type, const std::string& name);
    bool IsDeclared(std::type_index type) const;
    SignalToken SubscribeErased(std::type_index type, const std::string& name, const BindingId& id,
                                Handler handler);
    void FireErased(std::type_index type, const std::string& name, const BindingId& id,
                    const void* signal);
    std::size_t SubscriberCount(std::type_index type, const BindingId& id) const;

    // The list itself when no firing holds it (the caller holds the mutex), else null.
    static List* Unshared(const std::shared_ptr<List>& list);

    mutable std::mutex mutex_;
    std::unordered_set<std::type_index> declared_;
    // Copy-on-write while a firing holds a list (it keeps the one it started with); changed
    // in place otherwise, so that thousands of subscribers cost no copy per change.
    std::unordered_map<Key, std::shared_ptr<List>, KeyHash> subscribers_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace Eng
