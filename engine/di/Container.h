// The dependency-injection container: bindings by contract and identifier, resolution,
// injection of objects and scene trees, and the start / tick / dispose lifecycle.
#pragma once

#include <any>
#include <tuple>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/di/BindingId.h"
#include "engine/di/DiError.h"
#include "engine/di/Lifecycle.h"
#include "engine/di/TypeName.h"

namespace Eng {

class Container;
class Engine;
class GameObject;
template <class T>
class Lazy;

template <class T>
inline constexpr bool kIsEngineObject = std::is_base_of_v<Object, T>;

// What the container hands out for T: a weak Ref for engine objects (components, which their
// GameObject owns), a shared pointer for everything else (services, which the container and
// their users share).
template <class T>
using Injected = std::conditional_t<kIsEngineObject<T>, Ref<T>, std::shared_ptr<T>>;

// Values offered to one creation besides the container's bindings, matched by exact type
// (the first value of a type wins). `Add(std::shared_ptr<X>)` and `Add(Ref<X>)` offer an X;
// any other value is copied and offered as its own type.
class ExtraArgs {
public:
    template <class V>
    void Add(V value);

    template <class T>
    const Injected<T>* Find() const {
        for (const auto& arg : args_)
            if (arg.type == typeid(T)) return std::any_cast<Injected<T>>(&arg.value);
        return nullptr;
    }
    std::size_t size() const { return args_.size(); }
    bool empty() const { return args_.empty(); }

private:
    struct Arg {
        std::type_index type;
        std::any value;
    };
    std::vector<Arg> args_;
};

// The view of the container an object gets while it is being created or injected: lookups go
// to the extra arguments first (when no identifier is asked for), then to the container.
class Injector {
public:
    explicit Injector(Container& container, const ExtraArgs* extras = nullptr)
        : container_(container), extras_(extras) {}

    Container& container() const { return container_; }
    const ExtraArgs* extras() const { return extras_; }

    // Throws DiError naming T (and the identifier) when nothing is bound.
    template <class T>
    Injected<T> Resolve(const BindingId& id = {}) const;
    // Null (an empty pointer or a dead Ref) when nothing is bound.
    template <class T>
    Injected<T> TryResolve(const BindingId& id = {}) const;
    // Every binding of T under `id`, in binding order.
    template <class T>
    std::vector<Injected<T>> ResolveAll(const BindingId& id = {}) const;
    // Resolved on first use.
    template <class T>
    Lazy<T> ResolveLazy(const BindingId& id = {}) const;

private:
    Container& container_;
    const ExtraArgs* extras_;
};

namespace detail {

using SharedCaster = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);
using ObjectCaster = void* (*)(void*);

template <class C, class I>
std::shared_ptr<void> CastShared(const std::shared_ptr<void>& concrete) {
    return std::static_pointer_cast<void>(std::shared_ptr<I>(std::static_pointer_cast<C>(concrete)));
}
template <class C, class I>
void* CastObject(void* concrete) {
    return static_cast<void*>(static_cast<I*>(static_cast<C*>(concrete)));
}

enum class Lifetime { Single, Transient };
enum class Source { Unset, New, Instance, Method, Component, NewComponentOnNewObject };

struct Contract {
    std::type_index type;
    std::string name;
    SharedCaster shared = nullptr;  // services
    ObjectCaster object = nullptr;  // components
};

struct Record {
    std::uint64_t serial = 0;
    std::vector<Contract> contracts;
    BindingId id;
    std::string concreteName;
    bool engineObject = false;
    Lifetime lifetime = Lifetime::Single;
    Source source = Source::Unset;
    bool nonLazy = false;
    bool removed = false;
    bool creating = false;
    // New and Method: makes the concrete object.
    std::function<std::shared_ptr<void>(Injector&)> create;
    // NewComponentOnNewObject: makes the object and its component, returns the component.
    std::function<void*(Container&, Ref<Object>&, Ref<GameObject>&)> createComponent;
    std::shared_ptr<void> instance;  // single and ready instances
    Ref<Object> component;           // component bindings: liveness of `componentPtr`
    void* componentPtr = nullptr;    // the concrete component; read only while `component` lives
    Ref<GameObject> ownedObject;     // made by the container, destroyed with it

    const Contract* Find(std::type_index type) const {
        for (const auto& c : contracts)
            if (c.type == type) return &c;
        return nullptr;
    }
};

template <class V>
struct IsSharedPtr : std::false_type {};
template <class X>
struct IsSharedPtr<std::shared_ptr<X>> : std::true_type {};
template <class V>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {
    using Type = X;
};

template <class C>
concept Constructible = !std::is_abstract_v<C> &&
                        (std::is_constructible_v<C, Injector&> || std::is_default_constructible_v<C>);

template <class T>
concept HasInjectMember = requires(T& t, Injector& in) { t.Inject(in); };

}  // namespace detail

template <class C>
class ConcreteBinder;

// Returned by BindComponent: withdraws the binding when it goes away (a scene component that
// made itself available keeps it as a member, so the binding ends with the component). It
// holds the container weakly and may outlive it. Move-only.
class BindingHandle {
public:
    BindingHandle() = default;
    BindingHandle(Container& container, std::uint64_t serial);
    BindingHandle(BindingHandle&& other) noexcept { *this = std::move(other); }
    BindingHandle& operator=(BindingHandle&& other) noexcept;
    BindingHandle(const BindingHandle&) = delete;
    BindingHandle& operator=(const BindingHandle&) = delete;
    ~BindingHandle() { Reset(); }
    void Reset();
    bool active() const { return serial_ != 0; }

private:
    // Guarded by `alive_`: read only while the container lives.
    Container* container_ = nullptr;
    std::weak_ptr<const bool> alive_;
    std::uint64_t serial_ = 0;
};

// Starts a binding of the contracts Cs...; the concrete type and its source follow. The
// binding exists (as unfinished) from the moment Bind returns.
template <class... Cs>
class ContractBinder {
    using First = std::tuple_element_t<0, std::tuple<Cs...>>;

public:
    ContractBinder(Container& container, detail::Record& record) : container_(container), record_(record) {}

    ContractBinder& WithId(const BindingId& id) {
        record_.id = id;
        return *this;
    }
    // Created by the container (a service), or, for a component type, from a source given next
    // (FromNewComponentOnNewGameObject, FromComponent).
    template <class C = First>
    ConcreteBinder<C> To();
    template <class C = First>
    ConcreteBinder<C> FromInstance(std::shared_ptr<C> instance);
    template <class C = First>
    ConcreteBinder<C> FromMethod(std::function<std::shared_ptr<C>(Injector&)> make);
    template <class C = First>
    ConcreteBinder<C> FromComponent(C& component);
    template <class C = First>
    ConcreteBinder<C> FromNewComponentOnNewGameObject(std::string objectName = {});

    // Self bindings: Bind<Foo>().AsSingle() means Bind<Foo>().To<Foo>().AsSingle().
    auto AsSingle()
        requires(sizeof...(Cs) == 1)
    {
        return To<Cs...>().AsSingle();
    }
    auto AsTransient()
        requires(sizeof...(Cs) == 1)
    {
        return To<Cs...>().AsTransient();
    }
    auto NonLazy()
        requires(sizeof...(Cs) == 1)
    {
        return To<Cs...>().NonLazy();
    }

private:
    Container& container_;
    detail::Record& record_;
};

// Finishes a binding whose concrete type is C. Defaults: one instance (AsSingle), created
// by the container when first asked for (not NonLazy).
template <class C>
class ConcreteBinder {
public:
    ConcreteBinder(Container& container, detail::Record& record) : container_(container), record_(record) {}

    ConcreteBinder& WithId(const BindingId& id) {
        record_.id = id;
        return *this;
    }
    ConcreteBinder& AsSingle() {
        record_.lifetime = detail::Lifetime::Single;
        return *this;
    }
    // A new instance for every lookup and injection; the asker owns it.
    ConcreteBinder& AsTransient() {
        static_assert(!kIsEngineObject<C>, "components cannot be bound per injection");
        record_.lifetime = detail::Lifetime::Transient;
        return *this;
    }
    // Created when the container starts, in binding order, before initializables run.
    ConcreteBinder& NonLazy() {
        record_.nonLazy = true;
        return *this;
    }
    // A ready instance instead of a created one.
    ConcreteBinder& FromInstance(std::shared_ptr<C> instance);
    ConcreteBinder& FromMethod(std::function<std::shared_ptr<C>(Injector&)> make);
    // An existing component (a scene object); the binding answers while it lives.
    ConcreteBinder& FromComponent(C& component);
    // A component on a new GameObject kept across scene loads, made on first use (or when the
    // container starts, with NonLazy) and destroyed with the container.
    ConcreteBinder& FromNewComponentOnNewGameObject(std::string objectName = {});
    // The C on a new instance of the template registered at `templatePath`, kept across
    // scene loads, made on first use (or when the container starts, with NonLazy) and
    // destroyed with the container. The tree is injected by this container before anything
    // in it wakes. Throws DiError when the template is not registered or has no C.
    ConcreteBinder& FromComponentInNewTemplate(std::string templatePath);

private:
    Container& container_;
    detail::Record& record_;
};

// Rules:
// - Bindings answer lookups by (contract type, identifier); a binding without identifier
//   answers only lookups without one. Two bindings answering the same lookup make Resolve
//   throw; ResolveAll returns both, in binding order.
// - A created class receives collaborators in one place: a constructor taking `Injector&`, or
//   a default constructor followed by an `Inject(Injector&)` member (plain or IInjectable).
// - Roles (IInitializable, ITickable, ILateTickable, IDisposable) are played by single or
//   ready bindings that list the role among their contracts; BindInterfacesTo and
//   BindInterfacesAndSelfTo add every role the concrete class has. A plain
//   Bind<IFoo>().To<Foo>() plays no role even when Foo is initializable.
// - Start() creates the NonLazy and role-playing bindings in binding order, then initializes
//   the initializables in binding order. Bindings made after Start are resolvable but play no
//   role and are not created eagerly.
// - The container owns single and ready instances (shared with those who asked for them) and
//   disposes the disposables in reverse binding order when it goes away.
// - Main thread in practice; lookups are serialised by a lock all the same.
class Container {
public:
    Container();
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // --- binding ---------------------------------------------------------------------------
    template <class... Cs>
    ContractBinder<Cs...> Bind() {
        static_assert(sizeof...(Cs) > 0, "Bind needs at least one contract");
        detail::Record& r = NewRecord();
        (r.contracts.push_back({typeid(Cs), TypeName<Cs>()}), ...);
        return ContractBinder<Cs...>(*this, r);
    }
    // Bound as the listed interfaces and every role C plays, not as C itself.
    template <class C, class... Is>
    ConcreteBinder<C> BindInterfacesTo() {
        return BindWithRoles<C, Is...>();
    }
    // Bound as C, the listed interfaces and every role C plays.
    template <class C, class... Is>
    ConcreteBinder<C> BindInterfacesAndSelfTo() {
        return BindWithRoles<C, C, Is...>();
    }
    // A ready instance bound as itself.
    template <class C>
    ConcreteBinder<C> BindInstance(std::shared_ptr<C> instance) {
        return Bind<C>().template FromInstance<C>(std::move(instance));
    }
    // A scene component making itself available as C and Is...; the binding ends when the
    // returned handle goes away.
    template <class C, class... Is>
    BindingHandle BindComponent(C& component, const BindingId& id = {}) {
        static_assert(kIsEngineObject<C>, "BindComponent takes a component");
        auto binder = Bind<C, Is...>();
        binder.WithId(id);
        binder.template FromComponent<C>(component);
        return BindingHandle(*this, lastSerial_);
    }
    // True when a lookup of T under `id` would find a binding.
    template <class T>
    bool HasBinding(const BindingId& id = {}) const {
        return CountBindings(typeid(T), id) > 0;
    }

    // --- lookups ---------------------------------------------------------------------------
    template <class T>
    Injected<T> Resolve(const BindingId& id = {}) {
        return ResolveTyped<T>(id, false);
    }
    template <class T>
    Injected<T> TryResolve(const BindingId& id = {}) {
        return ResolveTyped<T>(id, true);
    }
    template <class T>
    std::vector<Injected<T>> ResolveAll(const BindingId& id = {});

    // --- creation and injection of unbound objects ------------------------------------------
    // A new T, constructed and injected with `extras` offered by type; the caller owns it.
    template <class T>
    std::unique_ptr<T> Instantiate(const ExtraArgs* extras = nullptr) {
        static_assert(!kIsEngineObject<T>, "components are made with AddComponent or templates");
        Injector injector(*this, extras);
        std::unique_ptr<T> object;
        if constexpr (std::is_constructible_v<T, Injector&>)
            object = std::make_unique<T>(injector);
        else
            object = std::make_unique<T>();
        InjectWith(*object, injector);
        return object;
    }
    // Gives an existing object its collaborators (its Inject member, if any).
    template <class T>
    void Inject(T& object, const ExtraArgs* extras = nullptr) {
        Injector injector(*this, extras);
        InjectWith(object, injector);
    }
    // Injects every IInjectable component of the tree (inactive ones too), parents first.
    // NOTE: an injection error is rethrown with the component and object named, because a
    // half-injected component would fail later in a far less readable way.
    void InjectGameObject(GameObject& root);
    // Adds a new T to `object` while the game runs (units, effects) and injects it before any
    // lifecycle call reaches it: its Inject member (or IInjectable) runs first, with `extras`
    // offered by type; then, on an active object, Awake and OnEnable run at once, and Start
    // before its first Update, as for any added component. A plain GameObject::AddComponent
    // injects nothing. An injection error removes the component again, without any lifecycle
    // call, and is rethrown as a DiError naming the component and the object.
    template <class T>
    T& AddComponent(GameObject& object, const ExtraArgs* extras = nullptr) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent adds a component");
        return object.AddComponentPrepared<T>([&](T& component) {
            try {
                Inject(component, extras);
            } catch (const std::exception&) {
                std::throw_with_nested(DiError("Error injecting " + TypeName<T>() + " on the object '" +
                                               object.name() + "'"));
            }
        });
    }

    // --- lifecycle -------------------------------------------------------------------------
    // Creates eager objects and initializes initializables (see the rules above). Creation and
    // initialization errors are logged per object; the others go on. Throws when called twice.
    void Start();
    bool started() const { return started_; }
    void Tick();
    void LateTick();
    // Ticks the tickables among the engine's update hooks and the late tickables among its
    // late-update hooks (order 0) until the container or the engine goes away.
    void AttachToEngine(Engine& engine);

    // A weak token that expires when the container is destroyed.
    std::weak_ptr<const bool> aliveToken() const { return alive_; }

    // Marks the bindings made so far; RemoveBindingsSince withdraws every later one (an
    // installer that failed halfway leaves nothing behind).
    std::size_t BindingMark() const;
    void RemoveBindingsSince(std::size_t mark);

    // Internal to binders and handles.
    detail::Record& NewRecord();
    void Unbind(std::uint64_t serial);

private:
    template <class C>
    friend class ConcreteBinder;
    template <class... Cs>
    friend class ContractBinder;

    template <class C, class... Is>
    ConcreteBinder<C> BindWithRoles();
    template <class T>
    Injected<T> ResolveTyped(const BindingId& id, bool optional);
    template <class T>
    void InjectWith(T& object, Injector& injector) {
        if constexpr (detail::HasInjectMember<T>) {
            object.Inject(injector);
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* injectable = dynamic_cast<IInjectable*>(&object)) injectable->Inject(injector);
        }
    }
    template <class C>
    static std::shared_ptr<void> Construct(Injector& injector) {
        std::shared_ptr<C> object;
        if constexpr (std::is_constructible_v<C, Injector&>) {
            object = std::make_shared<C>(injector);
        } else {
            static_assert(std::is_default_constructible_v<C>,
                          "a bound class needs a default constructor or one taking Injector&");
            object = std::make_shared<C>();
        }
        injector.container().InjectWith(*object, injector);
        return object;
    }

    std::vector<detail::Record*> Matching(std::type_index type, const BindingId& id) const;
    std::size_t CountBindings(std::type_index type, const BindingId& id) const;
    detail::Record* FindOne(std::type_index type, const std::string& name, const BindingId& id,
                            bool optional);
    std::shared_ptr<void> SharedFrom(detail::Record& record, std::type_index type,
                                     const std::string& name);
    void* ObjectFrom(detail::Record& record, std::type_index type, const std::string& name);
    // The concrete instance of a single/ready binding, creating it when needed.
    std::shared_ptr<void> InstanceOf(detail::Record& record);
    void* ComponentOf(detail::Record& record);
    // Runs `make` with the record marked as being created; a record met again while it is
    // being created is a circular dependency (the error names the whole chain).
    template <class Make>
    auto Creating(detail::Record& record, Make&& make) -> decltype(make());
    std::string LookupText(const std::string& name, const BindingId& id) const;
    template <class Role>
    std::vector<std::shared_ptr<Role>> Roles();

    mutable std::recursive_mutex mutex_;
    std::vector<std::unique_ptr<detail::Record>> records_;
    std::vector<std::string> creating_;  // names of the objects being created, outermost first
    std::uint64_t lastSerial_ = 0;
    bool started_ = false;
    std::vector<std::shared_ptr<ITickable>> tickables_;
    std::vector<std::shared_ptr<ILateTickable>> lateTickables_;
    std::vector<std::shared_ptr<IDisposable>> disposables_;
    Engine* engine_ = nullptr;  // cleared by the engine's shutdown action
    std::uint64_t tickHook_ = 0;
    std::uint64_t lateTickHook_ = 0;
    std::shared_ptr<const bool> alive_;
};

// A weak hold on a container for what may outlive it (a scene component that makes objects
// through the container it was injected from): Get() answers null once the container is gone.
class ContainerRef {
public:
    ContainerRef() = default;
    explicit ContainerRef(Container& container) : container_(&container), alive_(container.aliveToken()) {}

    Container* Get() const { return alive_.expired() ? nullptr : container_; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    // Guarded by `alive_`: handed out only while the container lives.
    Container* container_ = nullptr;
    std::weak_ptr<const bool> alive_;
};

// A lookup made on first use and then kept. For a component type, a kept Ref that died is
// looked up again on the next use. Throws DiError when used after the container is gone.
template <class T>
class Lazy {
public:
    Lazy() = default;
    Lazy(Container& container, BindingId id)
        : container_(&container), alive_(container.aliveToken()), id_(std::move(id)) {}

    Injected<T> Get() const {
        if constexpr (kIsEngineObject<T>) {
            if (!value_.IsAlive()) value_ = Lookup();
        } else {
            if (!value_) value_ = Lookup();
        }
        return value_;
    }
    T* operator->() const {
        if constexpr (kIsEngineObject<T>)
            return Get().operator->();
        else
            return Get().get();
    }
    T& operator*() const { return *operator->(); }
    bool bound() const { return container_ != nullptr; }

private:
    Injected<T> Lookup() const {
        if (!container_ || alive_.expired())
            throw DiError("Lazy " + TypeName<T>() + " used without a living container");
        return container_->template Resolve<T>(id_);
    }

    // Guarded by `alive_`: dereferenced only while the container lives.
    Container* container_ = nullptr;
    std::weak_ptr<const bool> alive_;
    BindingId id_;
    mutable Injected<T> value_{};
};

// --- template definitions --------------------------------------------------------------------

template <class V>
void ExtraArgs::Add(V value) {
    if constexpr (detail::IsSharedPtr<V>::value) {
        using X = typename V::element_type;
        static_assert(!kIsEngineObject<X>, "offer engine objects as Ref");
        static_assert(!std::is_const_v<X>, "offer std::shared_ptr<X>: lookups ask for X, not const X");
        args_.push_back({typeid(X), std::any(std::move(value))});
    } else if constexpr (detail::IsRef<V>::value) {
        using X = typename detail::IsRef<V>::Type;
        args_.push_back({typeid(X), std::any(std::move(value))});
    } else if constexpr (std::is_pointer_v<V>) {
        using X = std::remove_pointer_t<V>;
        static_assert(kIsEngineObject<X>, "offer a shared_ptr or a value, not a raw pointer");
        args_.push_back({typeid(X), std::any(Ref<X>(value))});
    } else {
        static_assert(!kIsEngineObject<V>, "offer engine objects as Ref");
        args_.push_back({typeid(V), std::any(std::make_shared<V>(std::move(value)))});
    }
}

template <class T>
Injected<T> Injector::Resolve(const BindingId& id) const {
    if (id.empty() && extras_)
        if (const auto* extra = extras_->Find<T>()) return *extra;
    return container_.Resolve<T>(id);
}
template <class T>
Injected<T> Injector::TryResolve(const BindingId& id) const {
    if (id.empty() && extras_)
        if (const auto* extra = extras_->Find<T>()) return *extra;
    return container_.TryResolve<T>(id);
}
template <class T>
std::vector<Injected<T>> Injector::ResolveAll(const BindingId& id) const {
    return container_.ResolveAll<T>(id);
}
template <class T>
Lazy<T> Injector::ResolveLazy(const BindingId& id) const {
    return Lazy<T>(container_, id);
}

template <class... Cs>
template <class C>
ConcreteBinder<C> ContractBinder<Cs...>::To() {
    static_assert((std::is_base_of_v<Cs, C> && ...), "the concrete type must derive from every contract");
    record_.concreteName = TypeName<C>();
    record_.engineObject = kIsEngineObject<C>;
    for (auto& contract : record_.contracts) contract.shared = nullptr;
    std::size_t i = 0;
    if constexpr (kIsEngineObject<C>) {
        ((record_.contracts[i++].object = &detail::CastObject<C, Cs>), ...);
        record_.source = detail::Source::Unset;
    } else {
        ((record_.contracts[i++].shared = &detail::CastShared<C, Cs>), ...);
        // A class the container cannot make needs a source next (FromInstance, FromMethod).
        record_.source = detail::Source::Unset;
        record_.create = nullptr;
        if constexpr (detail::Constructible<C>) {
            record_.source = detail::Source::New;
            record_.create = [](Injector& injector) { return Container::Construct<C>(injector); };
        }
    }
    return ConcreteBinder<C>(container_, record_);
}
template <class... Cs>
template <class C>
ConcreteBinder<C> ContractBinder<Cs...>::FromInstance(std::shared_ptr<C> instance) {
    auto binder = To<C>();
    binder.FromInstance(std::move(instance));
    return binder;
}
template <class... Cs>
template <class C>
ConcreteBinder<C> ContractBinder<Cs...>::FromMethod(std::function<std::shared_ptr<C>(Injector&)> make) {
    auto binder = To<C>();
    binder.FromMethod(std::move(make));
    return binder;
}
template <class... Cs>
template <class C>
ConcreteBinder<C> ContractBinder<Cs...>::FromComponent(C& component) {
    auto binder = To<C>();
    binder.FromComponent(component);
    return binder;
}
template <class... Cs>
template <class C>
ConcreteBinder<C> ContractBinder<Cs...>::FromNewComponentOnNewGameObject(std::string objectName) {
    auto binder = To<C>();
    binder.FromNewComponentOnNewGameObject(std::move(objectName));
    return binder;
}

template <class C>
ConcreteBinder<C>& ConcreteBinder<C>::FromInstance(std::shared_ptr<C> instance) {
    static_assert(!kIsEngineObject<C>, "bind components with FromComponent");
    if (!instance) throw DiError("Bound a null instance of " + TypeName<C>());
    record_.source = detail::Source::Instance;
    record_.create = nullptr;
    record_.instance = std::static_pointer_cast<void>(std::move(instance));
    return *this;
}
template <class C>
ConcreteBinder<C>& ConcreteBinder<C>::FromMethod(std::function<std::shared_ptr<C>(Injector&)> make) {
    static_assert(!kIsEngineObject<C>, "components are not made by methods");
    record_.source = detail::Source::Method;
    record_.create = [make = std::move(make)](Injector& injector) -> std::shared_ptr<void> {
        auto made = make(injector);
        if (!made) throw DiError("The method bound for " + TypeName<C>() + " returned null");
        return made;
    };
    return *this;
}
template <class C>
ConcreteBinder<C>& ConcreteBinder<C>::FromComponent(C& component) {
    static_assert(kIsEngineObject<C>, "FromComponent takes a component");
    record_.source = detail::Source::Component;
    record_.component = Ref<Object>(static_cast<Object*>(&component));
    record_.componentPtr = static_cast<void*>(&component);
    return *this;
}

template <class C>
ConcreteBinder<C>& ConcreteBinder<C>::FromNewComponentOnNewGameObject(std::string objectName) {
    static_assert(std::is_base_of_v<Component, C>, "FromNewComponentOnNewGameObject takes a component");
    if (objectName.empty()) objectName = ShortTypeName<C>();
    record_.source = detail::Source::NewComponentOnNewObject;
    record_.createComponent = [name = std::move(objectName)](Container& container, Ref<Object>& component,
                                                             Ref<GameObject>& object) -> void* {
        // Built inactive so that the component has its collaborators before its Awake.
        GameObject& go = GameObject::Create(name);
        go.SetActive(false);
        DontDestroyOnLoad(go);
        C& made = go.AddComponent<C>();
        object = Ref<GameObject>(go);
        component = Ref<Object>(static_cast<Object*>(&made));
        container.Inject(made);
        go.SetActive(true);
        return static_cast<void*>(&made);
    };
    return *this;
}

template <class C>
ConcreteBinder<C>& ConcreteBinder<C>::FromComponentInNewTemplate(std::string templatePath) {
    static_assert(std::is_base_of_v<Component, C>, "FromComponentInNewTemplate takes a component");
    record_.source = detail::Source::NewComponentOnNewObject;
    record_.createComponent = [path = std::move(templatePath)](Container& container, Ref<Object>& component,
                                                               Ref<GameObject>& object) -> void* {
        const Template* tpl = Templates::Find(path);
        if (!tpl) throw DiError("The template '" + path + "' for " + TypeName<C>() + " is not registered");
        // Built on an inactive root of its own, as FromNewComponentOnNewGameObject does, so
        // that every component has its collaborators before its Awake.
        GameObject& go = GameObject::Create(tpl->name());
        go.SetActive(false);
        DontDestroyOnLoad(go);
        try {
            tpl->BuildInto(go);
            C* made = go.GetComponentInChildren<C>(true);
            if (!made) throw DiError("The template '" + path + "' has no " + TypeName<C>());
            container.InjectGameObject(go);
            object = Ref<GameObject>(go);
            component = Ref<Object>(static_cast<Object*>(made));
            go.SetActive(true);
            return static_cast<void*>(made);
        } catch (...) {
            DestroyImmediate(go);
            throw;
        }
    };
    return *this;
}

template <class C, class... Is>
ConcreteBinder<C> Container::BindWithRoles() {
    if constexpr (kIsEngineObject<C>) {
        return Bind<Is...>().template To<C>();
    } else {
        using Roles = std::tuple<
            std::conditional_t<std::is_base_of_v<IInitializable, C>, IInitializable, void>,
            std::conditional_t<std::is_base_of_v<ITickable, C>, ITickable, void>,
            std::conditional_t<std::is_base_of_v<ILateTickable, C>, ILateTickable, void>,
            std::conditional_t<std::is_base_of_v<IDisposable, C>, IDisposable, void>>;
        detail::Record& r = NewRecord();
        (r.contracts.push_back({typeid(Is), TypeName<Is>(), &detail::CastShared<C, Is>}), ...);
        auto addRole = [&r]<class R>() {
            if constexpr (!std::is_void_v<R>)
                if (!r.Find(typeid(R))) r.contracts.push_back({typeid(R), TypeName<R>(), &detail::CastShared<C, R>});
        };
        addRole.template operator()<std::tuple_element_t<0, Roles>>();
        addRole.template operator()<std::tuple_element_t<1, Roles>>();
        addRole.template operator()<std::tuple_element_t<2, Roles>>();
        addRole.template operator()<std::tuple_element_t<3, Roles>>();
        static_assert((std::is_base_of_v<Is, C> && ...), "the concrete type must derive from every interface");
        r.concreteName = TypeName<C>();
        if constexpr (detail::Constructible<C>) {
            r.source = detail::Source::New;
            r.create = [](Injector& injector) { return Container::Construct<C>(injector); };
        }
        return ConcreteBinder<C>(*this, r);
    }
}

template <class T>
Injected<T> Container::ResolveTyped(const BindingId& id, bool optional) {
    std::lock_guard lock(mutex_);
    detail::Record* record = FindOne(typeid(T), TypeName<T>(), id, optional);
    if (!record) return Injected<T>{};
    if constexpr (kIsEngineObject<T>) {
        void* p = ObjectFrom(*record, typeid(T), TypeName<T>());
        if (!p) {
            if (optional) return Injected<T>{};
            throw DiError("Unable to resolve " + LookupText(TypeName<T>(), id) +
                          ": its component was destroyed");
        }
        return Ref<T>(static_cast<T*>(p));
    } else {
        return std::static_pointer_cast<T>(SharedFrom(*record, typeid(T), TypeName<T>()));
    }
}

template <class T>
std::vector<Injected<T>> Container::ResolveAll(const BindingId& id) {
    std::lock_guard lock(mutex_);
    std::vector<Injected<T>> out;
    for (detail::Record* record : Matching(typeid(T), id)) {
        if constexpr (kIsEngineObject<T>) {
            if (void* p = ObjectFrom(*record, typeid(T), TypeName<T>())) out.push_back(Ref<T>(static_cast<T*>(p)));
        } else {
            out.push_back(std::static_pointer_cast<T>(SharedFrom(*record, typeid(T), TypeName<T>())));
        }
    }
    return out;
}

}  // namespace Eng
