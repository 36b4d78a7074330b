// The application-wide container: built on first need by the program's installer, and the
// engine hook that injects every instantiated tree and loaded scene with it.
#pragma once

#include <functional>

#include "engine/di/Container.h"

namespace Eng {

class Engine;

// Process-wide, main thread.
class ProjectContext {
public:
    using Installer = std::function<void(Container&)>;

    // What fills the application-wide container when it is built (the program's start-up
    // installer). Takes effect for the next build.
    static void SetInstaller(Installer installer);

    // The application-wide container. The first call builds it: a new container, the
    // installer, Start (eager objects, initializables), then ticking with the running engine.
    // NOTE: a call made while the container is being built (an installer instantiating a
    // template, say) gets the container as it is so far, not a second one.
    static Container& Get();
    // The container if it has been built (or is being built), else null; never builds.
    static Container* TryGet();
    static bool IsBuilt();
    // Destroys the container (its disposables run); the next Get builds a new one.
    static void Reset();

    // Makes `engine` inject every instantiated tree and every root of a loaded scene with the
    // application-wide container (building it on first need), and reset it when the engine
    // shuts down.
    static void InstallObjectHook(Engine& engine);
};

}  // namespace Eng
