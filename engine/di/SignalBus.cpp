// The signal bus's declaration table and copy-on-write subscriber lists.
#include "engine/di/SignalBus.h"

#include <algorithm>

namespace Eng {

ScopedSignalSubscription& ScopedSignalSubscription::operator=(
    ScopedSignalSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        bus_ = std::move(other.bus_);
        token_ = std::move(other.token_);
        other.token_ = {};
    }
    return *this;
}

void ScopedSignalSubscription::Reset() {
    if (token_) {
        if (auto bus = bus_.lock()) bus->TryUnsubscribe(token_);
    }
    token_ = {};
    bus_.reset();
}

SignalBus::List* SignalBus::Unshared(const std::shared_ptr<List>& list) {
    // Every copy of a list is taken under the mutex, which the caller holds: a count of one
    // means no firing holds it now and none can start before the change is made. The
    // fence orders this thread's change after a firing that dropped its copy on another
    // thread (its release of the count is what the count shows).
    if (!list || list.use_count() != 1) return nullptr;
    std::atomic_thread_fence(std::memory_order_acquire);
    return list.get();
}

void SignalBus::Declare(std::type_index type, const std::string& name) {
    std::lock_guard lock(mutex_);
    if (!declared_.insert(type).second)
        throw DiError("Signal " + name + " is declared twice");
}

bool SignalBus::IsDeclared(std::type_index type) const {
    std::lock_guard lock(mutex_);
    return declared_.count(type) != 0;
}

SignalToken SignalBus::SubscribeErased(std::type_index type, const std::string& name,
                                       const BindingId& id, Handler handler) {
    std::lock_guard lock(mutex_);
    if (!declared_.count(type))
        throw DiError("Cannot subscribe to the undeclared signal " + name);
    Key key{type, id};
    auto& slot = subscribers_[key];
    SignalToken token{type, id, nextSerial_++};
    Entry entry{token.serial, std::make_shared<Subscriber>(std::move(handler))};
    if (List* list = Unshared(slot)) {
        list->push_back(std::move(entry));
        return token;
    }
    auto list = slot ? std::make_shared<List>(*slot) : std::make_shared<List>();
    list->push_back(std::move(entry));
    slot = std::move(list);
    return token;
}

bool SignalBus::TryUnsubscribe(const SignalToken& token) {
    std::lock_guard lock(mutex_);
    auto it = subscribers_.find(Key{token.signal, token.id});
    if (it == subscribers_.end() || !it->second) return false;
    const List& current = *it->second;
    // Serials grow with every subscription and a list keeps its order, so it is sorted by them.
    auto found = std::lower_bound(current.begin(), current.end(), token.serial,
                                  [](const Entry& e, std::uint64_t serial) { return e.serial < serial; });
    if (found == current.end() || found->serial != token.serial) return false;
    found->subscriber->removed.store(true, std::memory_order_release);
    if (List* list = Unshared(it->second)) {
        list->erase(list->begin() + (found - current.begin()));
        return true;
    }
    auto list = std::make_shared<List>();
    list->reserve(current.size() - 1);
    for (const auto& e : current)
        if (e.serial != token.serial) list->push_back(e);
    it->second = std::move(list);
    return true;
}

void SignalBus::Unsubscribe(const SignalToken& token) {
    if (!TryUnsubscribe(token))
        throw DiError("Cannot unsubscribe from " + TypeName(token.signal) +
                      ": the subscription does not exist");
}

void SignalBus::FireErased(std::type_index type, const std::string& name, const BindingId& id,
                           const void* signal) {
    std::shared_ptr<const List> list;
    {
        std::lock_guard lock(mutex_);
        if (!declared_.count(type)) throw DiError("Fired the undeclared signal " + name);
        auto it = subscribers_.find(Key{type, id});
        if (it != subscribers_.end()) list = it->second;
    }
    if (!list) return;
    for (const auto& entry : *list) {
        if (entry.subscriber->removed.load(std::memory_order_acquire)) continue;
        entry.subscriber->handler(signal);
    }
}

std::size_t SignalBus::SubscriberCount(std::type_index type, const BindingId& id) const {
    std::lock_guard lock(mutex_);
    auto it = subscribers_.find(Key{type, id});
    return it == subscribers_.end() || !it->second ? 0 : it->second->size();
}

}  // namespace Eng
