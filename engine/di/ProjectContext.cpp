// Building, handing out and tearing down the application-wide container.
#include "engine/di/ProjectContext.h"

#include <memory>

#include "engine/core/Engine.h"

namespace Eng {

namespace {

struct State {
    ProjectContext::Installer installer;
    std::unique_ptr<Container> container;
    bool built = false;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void ProjectContext::SetInstaller(Installer installer) { state().installer = std::move(installer); }

Container& ProjectContext::Get() {
    State& s = state();
    if (s.container) return *s.container;
    s.container = std::make_unique<Container>();
    s.built = false;
    try {
        if (s.installer) s.installer(*s.container);
        s.container->Start();
        if (Engine* engine = Engine::TryCurrent()) s.container->AttachToEngine(*engine);
    } catch (...) {
        s.container.reset();
        throw;
    }
    s.built = true;
    return *s.container;
}

Container* ProjectContext::TryGet() { return state().container.get(); }

bool ProjectContext::IsBuilt() { return state().built; }

void ProjectContext::Reset() {
    State& s = state();
    // Moved out first so that code run by disposal sees no container rather than a dying one.
    std::unique_ptr<Container> dying = std::move(s.container);
    s.built = false;
    dying.reset();
}

void ProjectContext::InstallObjectHook(Engine& engine) {
    engine.SetObjectHook([](GameObject& root) { Get().InjectGameObject(root); });
    engine.AddShutdownAction([] { Reset(); });
}

}  // namespace Eng
