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
    auto list = slot ? std::make_shared<List>(*slot) : std::make_shared<List>();
    SignalToken token{type, id, nextSerial_++};
    list->push_back({token.serial, std::make_shared<Subscriber>(std::move(handler))});
    slot = std::move(list);
    return token;
}

bool SignalBus::TryUnsubscribe(const SignalToken& token) {
    std::lock_guard lock(mutex_);
    auto it = subscribers_.find(Key{token.signal, token.id});
    if (it == subscribers_.end() || !it->second) return false;
    const List& current = *it->second;
    auto found = std::find_if(current.begin(), current.end(),
                              [&](const Entry& e) { return e.serial == token.serial; });
    if (found == current.end()) return false;
    found->subscriber->removed.store(true, std::memory_order_release);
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
