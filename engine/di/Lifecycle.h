// The roles a container-made object can play: injected, initialized, ticked, disposed.
#pragma once

namespace Eng {

class Injector;

// Receives its collaborators in one place. Components implement it (the container calls it
// for every component of an instantiated template or loaded scene, before Awake); services
// may instead take `Injector&` in their constructor or have a plain `Inject(Injector&)`.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(Injector& injector) = 0;
};

// Initialized once when the container starts, in binding order, after every eager object was
// created.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

// Ticked once per frame among the engine's update hooks, in binding order.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

// Ticked once per frame among the engine's late-update hooks, in binding order.
class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

// Disposed when the container goes away, in reverse binding order.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Eng
