// Tests of the application-wide container: built once on first need, injects scenes, ends
// with the engine.
#include "engine/di/ProjectContext.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// Binds a counting disposable in the application-wide container and loads one scene additively to
// see when that container is built and what it injects. The installer and the object hook are set
// before the load. The load triggers the build, and the scene's component must receive the same
// Counter that the test then resolves itself. Leaving the inner block destroys the harness, after
// which the static count is read.
struct Counter : IDisposable {
    void Dispose() override { ++disposed; }
    static inline int disposed = 0;
};

class Needy : public Component, public IInjectable {
public:
    void Inject(Injector& in) override { counter = in.Resolve<Counter>(); }
    std::shared_ptr<Counter> counter;
};

TEST(ProjectContext, BuiltOnceOnFirstNeedInjectsScenesAndEndsWithTheEngine) {
    int builds = 0;
    Container* seenDuringBuild = nullptr;
    ProjectContext::SetInstaller([&](Container& c) {
        ++builds;
        // Asking for the context from inside its own installer has to give the container being
        // filled, not start a second build.
        seenDuringBuild = &ProjectContext::Get();
        c.BindInterfacesAndSelfTo<Counter>();
    });
    // The count is static, so a repeated run in one process would otherwise start above zero.
    Counter::disposed = 0;
    {
        Testing::EngineHarness h;
        ProjectContext::InstallObjectHook(h.engine());
        SceneManager::Register("Test/Needy", [](Scene& scene) { scene.CreateRoot("needy").AddComponent<Needy>(); });
        EXPECT_FALSE(ProjectContext::IsBuilt());
        auto op = h.engine().scenes().LoadSceneAsync("Test/Needy", LoadSceneMode::Additive);
        ASSERT_TRUE(h.RunUntil([&] { return op->isDone(); }, 5));
        ASSERT_TRUE(ProjectContext::IsBuilt());
        EXPECT_EQ(seenDuringBuild, &ProjectContext::Get());
        Needy* needy = h.engine().scenes().FindObjectOfType<Needy>();
        ASSERT_NE(needy, nullptr);
        EXPECT_EQ(needy->counter, ProjectContext::Get().Resolve<Counter>());
        EXPECT_EQ(builds, 1);
    }
    // One disposal, although Counter is bound under its interfaces as well as under itself.
    EXPECT_EQ(Counter::disposed, 1);
    EXPECT_EQ(ProjectContext::TryGet(), nullptr);
    // The installer captures locals by reference, so it is cleared before they go.
    ProjectContext::SetInstaller(nullptr);
}

}  // namespace
}  // namespace Eng
