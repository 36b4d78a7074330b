// Scene loading, unloading, templates and the object hook.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// Awake copies the injected flag as it finds it. Injection that came too late would leave injected
// true but injectedBeforeAwake false, which is how the tests check the order.
struct Probe : Component {
    bool injected = false;
    bool injectedBeforeAwake = false;
    int awakes = 0;
    void Awake() override {
        ++awakes;
        injectedBeforeAwake = injected;
    }
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        // The harness member is built before this constructor body runs, so the engine is there
        // for the calls below.
        SceneManager::Register("First", [](Scene& s) {
            s.CreateRoot("first-root").AddComponent<Probe>();
        });
        SceneManager::Register("Second", [](Scene& s) { s.CreateRoot("second-root"); });
        harness.engine().SetObjectHook([](GameObject& root) {
            for (auto* p : root.GetComponentsInChildren<Probe>(true)) p->injected = true;
        });
    }
    SceneManager& scenes() { return harness.engine().scenes(); }
    Testing::EngineHarness harness;
};

TEST_F(SceneTest, LoadCompletesOnALaterFrameWithObjectsInjectedBeforeAwake) {
    auto op = scenes().LoadSceneAsync("First", LoadSceneMode::Additive);
    // The call only queues the request. Until a frame runs, the operation is pending and the scene
    // cannot be found by name.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scenes().GetSceneByName("First"), nullptr);
    bool completed = false;
    // Registered while the operation is still pending; the callback runs within the frame that
    // finishes the load.
    op->OnCompleted([&] { completed = true; });
    harness.RunFrames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    Scene* first = scenes().GetSceneByName("First");
    ASSERT_NE(first, nullptr);
    auto probes = scenes().FindObjectsOfType<Probe>();
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_TRUE(probes[0]->injectedBeforeAwake);
    EXPECT_EQ(probes[0]->awakes, 1);
}

TEST_F(SceneTest, SingleLoadReplacesOpenScenesButKeepsPersistentObjects) {
    scenes().LoadSceneAsync("First", LoadSceneMode::Additive);
    harness.RunFrames(1);
    GameObject& keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(keeper);
    // Taken before the single load, which frees this root. Afterwards only the Ref can be asked
    // about it.
    Ref<GameObject> firstRoot(scenes().GetSceneByName("First")->rootObjects()[0]);

    scenes().LoadSceneAsync("Second", LoadSceneMode::Single);
    harness.RunFrames(1);
    EXPECT_FALSE(firstRoot.IsAlive());
    EXPECT_TRUE(keeperRef.IsAlive());
    // Only "Second" is counted: the scene that holds the persistent keeper is not part of
    // sceneCount.
    EXPECT_EQ(scenes().sceneCount(), 1u);
    EXPECT_EQ(scenes().activeScene()->name(), "Second");
}

TEST_F(SceneTest, UnloadDestroysTheSceneObjectsOnALaterFrame) {
    scenes().LoadSceneAsync("First", LoadSceneMode::Additive);
    scenes().LoadSceneAsync("Second", LoadSceneMode::Additive);
    harness.RunFrames(1);
    EXPECT_EQ(scenes().sceneCount(), 2u);
    auto op = scenes().UnloadSceneAsync("First");
    // Unloading is queued like loading, so the scene stays open until the next frame.
    EXPECT_NE(scenes().GetSceneByName("First"), nullptr);
    harness.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scenes().GetSceneByName("First"), nullptr);
    // The only Probe was made by "First", so finding none shows that the scene's objects went with
    // it.
    EXPECT_TRUE(scenes().FindObjectsOfType<Probe>().empty());
}

TEST_F(SceneTest, LoadingAnUnknownSceneFailsAtOnce) {
    // The name is checked in the call itself, so the caller gets an exception instead of an
    // operation that fails later.
    EXPECT_THROW(scenes().LoadSceneAsync("Nowhere"), std::runtime_error);
}

TEST_F(SceneTest, InstantiateInjectsBeforeAwakeAndPrototypeNeverWakes) {
    Templates::Register("Test/Unit", [](GameObject& root) {
        root.AddComponent<Probe>();
        root.CreateChild("body").AddComponent<Probe>();
    });
    const Template* tpl = Templates::Find("Test/Unit");
    ASSERT_NE(tpl, nullptr);
    // The prototype is the built tree that instances are made from. It must stay without Awake and
    // injection, or its state would carry over into what is made from it.
    const GameObject& proto = tpl->Prototype();
    EXPECT_EQ(proto.GetComponent<Probe>()->awakes, 0);
    EXPECT_FALSE(proto.GetComponent<Probe>()->injected);

    GameObject& parent = GameObject::Create("parent");
    GameObject& unit = Instantiate(*tpl, &parent.transform(), {1, 0, 2}, kQuatIdentity);
    // The instance is named after the last part of the template path: "Test/Unit" gives "Unit".
    EXPECT_EQ(unit.name(), "Unit");
    EXPECT_EQ(unit.parent(), &parent);
    for (auto* p : unit.GetComponentsInChildren<Probe>()) {
        EXPECT_TRUE(p->injectedBeforeAwake);
        EXPECT_EQ(p->awakes, 1);
    }
    // The parent stands at the origin, so the z of 2 passed to Instantiate is also the world z.
    EXPECT_FLOAT_EQ(unit.transform().position().z, 2.0f);
    EXPECT_THROW(Instantiate("Test/Missing"), std::runtime_error);
}

}  // namespace
}  // namespace Eng
