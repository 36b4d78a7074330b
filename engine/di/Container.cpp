// The container's lookups, creation, injection of scene trees and lifecycle.
#include "engine/di/Container.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Eng {

namespace {

// Keeps one record per binding and turns lookups by type and identifier into objects. Matching and
// FindOne select the record; SharedFrom and InstanceOf then serve plain objects, while ObjectFrom
// and ComponentOf serve engine components. New objects are made inside Creating, which detects
// dependency cycles. Start creates the eager and role-playing bindings, initializes them and
// collects the tick lists that the engine hooks run through, and the destructor disposes and
// releases in reverse order. Records are marked as removed rather than erased, so pointers and
// indexes to them stay valid for the container's life.
bool PlaysRole(const detail::Record& r) {
    return r.Find(typeid(IInitializable)) || r.Find(typeid(ITickable)) ||
           r.Find(typeid(ILateTickable)) || r.Find(typeid(IDisposable));
}

void LogFailure(const std::string& what, const std::exception& error) {
    Log::Error(what);
    Log::Exception(error);
}

}  // namespace

// --- BindingHandle ---------------------------------------------------------------------------

BindingHandle::BindingHandle(Container& container, std::uint64_t serial)
    : container_(&container), alive_(container.aliveToken()), serial_(serial) {}

BindingHandle& BindingHandle::operator=(BindingHandle&& other) noexcept {
    // Without this test, moving a handle onto itself would unbind its own binding.
    if (this != &other) {
        Reset();
        container_ = other.container_;
        alive_ = std::move(other.alive_);
        serial_ = other.serial_;
        other.container_ = nullptr;
        other.serial_ = 0;
    }
    return *this;
}

void BindingHandle::Reset() {
    // A handle may outlive its container, so the weak token is tested before container_ is
    // dereferenced.
    if (serial_ != 0 && container_ && !alive_.expired()) container_->Unbind(serial_);
    container_ = nullptr;
    alive_.reset();
    serial_ = 0;
}

// --- Container -------------------------------------------------------------------------------

Container::Container() : alive_(std::make_shared<const bool>(true)) {}

// Works in three steps: dispose the shared instances, cut the links to handles and engine, then
// release the objects. Both passes over the records run backwards, so what was bound last goes
// first. A failing Dispose is logged and the remaining ones still run.
Container::~Container() {
    // Disposal sees a complete container; lookups made from Dispose still work.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        detail::Record& r = **it;
        const detail::Contract* role = r.Find(typeid(IDisposable));
        if (r.removed || !role || !r.instance || !role->shared) continue;
        try {
            std::static_pointer_cast<IDisposable>(role->shared(r.instance))->Dispose();
        } catch (const std::exception& error) {
            LogFailure("Error while disposing " + r.concreteName, error);
        }
    }
    // From here on, surviving handles and the engine's shutdown action see the token as expired
    // and leave this container alone.
    alive_.reset();
    if (engine_) {
        engine_->RemoveHook(HookHandle{tickHook_});
        engine_->RemoveHook(HookHandle{lateTickHook_});
    }
    // These lists share ownership of the instances; left filled, they would keep objects alive
    // beyond the ordered release below.
    tickables_.clear();
    lateTickables_.clear();
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        detail::Record& r = **it;
        // The handle gives null when the object is already gone, for instance with its scene, so
        // it is not destroyed twice.
        if (GameObject* go = r.ownedObject.Get()) DestroyImmediate(*go);
        r.instance.reset();
    }
}

// The vector holds pointers, so the returned reference stays valid when later bindings make it
// grow.
detail::Record& Container::NewRecord() {
    std::lock_guard lock(mutex_);
    auto record = std::make_unique<detail::Record>();
    record->serial = ++lastSerial_;
    records_.push_back(std::move(record));
    return *records_.back();
}

// The record stays in place as a marked entry and only lets go of its instance and component. An
// unknown or already removed serial does nothing.
void Container::Unbind(std::uint64_t serial) {
    std::lock_guard lock(mutex_);
    for (auto& r : records_) {
        if (r->serial != serial || r->removed) continue;
        r->removed = true;
        r->component.Reset();
        r->componentPtr = nullptr;
        r->instance.reset();
        return;
    }
}

// The mark is an index into records_: with 5 records it is 5, and RemoveBindingsSince(5) later
// unbinds whatever was added from index 5 on. Removal does not shrink the list, so an older mark
// remains usable.
std::size_t Container::BindingMark() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

void Container::RemoveBindingsSince(std::size_t mark) {
    std::lock_guard lock(mutex_);
    // Unbind locks mutex_ again on this thread, so the mutex has to be a recursive one.
    for (std::size_t i = mark; i < records_.size(); ++i) Unbind(records_[i]->serial);
}

// Identifiers must be equal, including the empty one: a lookup without an identifier does not find
// a binding that carries one, nor the other way round.
std::vector<detail::Record*> Container::Matching(std::type_index type, const BindingId& id) const {
    std::lock_guard lock(mutex_);
    std::vector<detail::Record*> out;
    for (const auto& r : records_)
        if (!r->removed && r->id == id && r->Find(type)) out.push_back(r.get());
    return out;
}

std::size_t Container::CountBindings(std::type_index type, const BindingId& id) const {
    return Matching(type, id).size();
}

// The last entry of creating_ is the innermost object under construction, the one whose dependency
// is being looked up.
std::string Container::LookupText(const std::string& name, const BindingId& id) const {
    std::string text = name;
    if (!id.empty()) text += " with identifier " + id.ToString();
    if (!creating_.empty()) text += " (while creating " + creating_.back() + ")";
    return text;
}

// The optional flag forgives only a missing binding; two or more matches throw even then, because
// choosing one would depend on binding order.
detail::Record* Container::FindOne(std::type_index type, const std::string& name,
                                   const BindingId& id, bool optional) {
    auto found = Matching(type, id);
    if (found.size() > 1)
        throw DiError("More than one binding answers " + LookupText(name, id));
    if (found.empty()) {
        if (optional) return nullptr;
        throw DiError("Unable to resolve " + LookupText(name, id));
    }
    return found.front();
}

template <class Make>
auto Container::Creating(detail::Record& record, Make&& make) -> decltype(make()) {
    // If A needs B and B needs A, creating_ holds A and B when A is requested again, and the
    // message reads "A -> B -> A".
    if (record.creating) {
        std::string chain;
        for (const auto& n : creating_) chain += n + " -> ";
        throw DiError("Circular dependency: " + chain + record.concreteName);
    }
    record.creating = true;
    creating_.push_back(record.concreteName);
    // Undone however `make` ends, so a failed creation can be tried again.
    struct Undo {
        detail::Record& record;
        std::vector<std::string>& names;
        ~Undo() {
            record.creating = false;
            names.pop_back();
        }
    } undo{record, creating_};
    return make();
}

// Makes a new object per call for a transient binding with a constructor or method source; other
// bindings go through InstanceOf and share one. The record must answer the given type, as those
// from Matching do, since its contract is used without a null test.
std::shared_ptr<void> Container::SharedFrom(detail::Record& record, std::type_index type,
                                            const std::string& name) {
    if (record.engineObject)
        throw DiError(name + " is bound to the component " + record.concreteName +
                      "; ask for the component type");
    const detail::Contract* contract = record.Find(type);
    std::shared_ptr<void> concrete;
    if (record.lifetime == detail::Lifetime::Transient &&
        (record.source == detail::Source::New || record.source == detail::Source::Method)) {
        concrete = Creating(record, [&] {
            Injector injector(*this);
            return record.create(injector);
        });
    } else {
        concrete = InstanceOf(record);
    }
    // A shared_ptr<void> has lost its type, so the contract's own function turns the concrete
    // object into a pointer to the requested type, which may lie at another address within it.
    return contract->shared(concrete);
}

// Creates on first request and then returns the stored object. If creation throws, the instance
// stays empty and the next request tries again.
std::shared_ptr<void> Container::InstanceOf(detail::Record& record) {
    if (record.instance) return record.instance;
    // An instance supplied in advance has already been returned above, so reaching this point with
    // another source means there is nothing to create from.
    if (record.source != detail::Source::New && record.source != detail::Source::Method) {
        std::string names;
        for (const auto& c : record.contracts) names += (names.empty() ? "" : ", ") + c.name;
        throw DiError("The binding of " + names + " has no concrete type or source");
    }
    record.instance = Creating(record, [&] {
        Injector injector(*this);
        return record.create(injector);
    });
    return record.instance;
}

// A destroyed component is treated by source: one that was bound directly gives null, while one
// the container makes on a new object is created again. The raw componentPtr may be used only
// after the IsAlive test.
void* Container::ComponentOf(detail::Record& record) {
    if (record.source == detail::Source::Component) {
        return record.component.IsAlive() ? record.componentPtr : nullptr;
    }
    if (record.source == detail::Source::NewComponentOnNewObject) {
        if (record.component.IsAlive()) return record.componentPtr;
        record.componentPtr = Creating(record, [&] {
            return record.createComponent(*this, record.component, record.ownedObject);
        });
        return record.componentPtr;
    }
    throw DiError("The binding of " + record.concreteName + " has no component source");
}

void* Container::ObjectFrom(detail::Record& record, std::type_index type, const std::string& name) {
    void* concrete = ComponentOf(record);
    // Null is passed on for a destroyed component, so callers have to expect it.
    if (!concrete) return nullptr;
    const detail::Contract* contract = record.Find(type);
    if (!contract || !contract->object)
        throw DiError(name + " is not bound to a component");
    return contract->object(concrete);
}

// Injects the components in the order the tree lists them and stops at the first failure. The
// components before it have then been injected already, so the caller has to give up the whole
// tree, as InstantiateTree does when its hook throws.
void Container::InjectGameObject(GameObject& root) {
    for (Component* component : root.GetComponentsInChildren<Component>(true)) {
        auto* injectable = dynamic_cast<IInjectable*>(component);
        if (!injectable) continue;
        try {
            Injector injector(*this);
            injectable->Inject(injector);
        } catch (const std::exception&) {
            // Nesting keeps the original error inside the new one, which adds the component type
            // and object name.
            std::throw_with_nested(DiError("Error injecting " + TypeName(typeid(*component)) +
                                           " on the object '" + component->gameObject().name() + "'"));
        }
    }
}

// Collects only instances that exist already and never creates one, so a binding whose creation
// failed is left out. It takes no lock itself; Start calls it while holding the mutex.
template <class Role>
std::vector<std::shared_ptr<Role>> Container::Roles() {
    std::vector<std::shared_ptr<Role>> out;
    for (const auto& r : records_) {
        const detail::Contract* role = r->Find(typeid(Role));
        if (r->removed || !role || !role->shared || !r->instance) continue;
        out.push_back(std::static_pointer_cast<Role>(role->shared(r->instance)));
    }
    return out;
}

void Container::Start() {
    std::lock_guard lock(mutex_);
    if (started_) throw DiError("The container was started twice");
    started_ = true;
    // Creating an object may add bindings and make records_ reallocate, so the loops below run
    // over a copy of the pointers.
    std::vector<detail::Record*> snapshot;
    for (const auto& r : records_) snapshot.push_back(r.get());

    for (detail::Record* r : snapshot) {
        if (r->removed) continue;
        try {
            if (r->engineObject) {
                if (r->nonLazy && r->source == detail::Source::NewComponentOnNewObject) ComponentOf(*r);
            } else if (r->nonLazy || PlaysRole(*r)) {
                // A transient object is not stored in its record, so there would be no instance to
                // initialize or tick later.
                if (r->lifetime == detail::Lifetime::Transient) {
                    Log::Error(r->concreteName + " is bound per injection; it is neither created "
                               "eagerly nor given a role");
                    continue;
                }
                InstanceOf(*r);
            }
        } catch (const std::exception& error) {
            LogFailure("Error while creating " + r->concreteName, error);
        }
    }
    // A separate loop, so that eager creation is finished for all records before the first
    // Initialize runs. Records without an instance, such as those that failed above, are skipped.
    for (detail::Record* r : snapshot) {
        const detail::Contract* role = r->Find(typeid(IInitializable));
        if (r->removed || !role || !role->shared || !r->instance) continue;
        try {
            std::static_pointer_cast<IInitializable>(role->shared(r->instance))->Initialize();
        } catch (const std::exception& error) {
            LogFailure("Error while initializing " + r->concreteName, error);
        }
    }
    // Filled last, so a tick that arrives during Start finds empty lists and does not reach an
    // uninitialized object. Bindings made after this point are not ticked.
    tickables_ = Roles<ITickable>();
    lateTickables_ = Roles<ILateTickable>();
}

void Container::Tick() {
    // The copy shares ownership, so a Tick that leads to tickables_ being cleared neither breaks
    // this loop nor frees an object still waiting in it.
    auto tickables = tickables_;
    for (const auto& t : tickables) {
        try {
            t->Tick();
        } catch (const std::exception& error) {
            // Applied to a reference to a polymorphic object, typeid gives the concrete class, so
            // the log names the real type and not ITickable.
            const auto& tickable = *t;
            LogFailure("Error while ticking " + TypeName(typeid(tickable)), error);
        }
    }
}

void Container::LateTick() {
    auto tickables = lateTickables_;
    for (const auto& t : tickables) {
        try {
            t->LateTick();
        } catch (const std::exception& error) {
            const auto& tickable = *t;
            LogFailure("Error while ticking " + TypeName(typeid(tickable)), error);
        }
    }
}

void Container::AttachToEngine(Engine& engine) {
    if (engine_) throw DiError("The container is already attached to an engine");
    engine_ = &engine;
    // The hooks capture `this`: the destructor removes them, and the shutdown action below
    // tells the container when the engine went first.
    tickHook_ = engine.AddHook(EnginePhase::Update, 0, [this] { Tick(); }).id;
    lateTickHook_ = engine.AddHook(EnginePhase::LateUpdate, 0, [this] { LateTick(); }).id;
    // The action captures a weak token because it may run after the container is gone; testing it
    // first avoids touching a dead `this`. If the container still lives, clearing engine_ stops
    // its destructor from removing hooks on an engine that has shut down.
    std::weak_ptr<const bool> alive = alive_;
    engine.AddShutdownAction([this, alive] {
        if (!alive.expired()) engine_ = nullptr;
    });
}

}  // namespace Eng
