// Objects created, moved, deactivated or destroyed from inside lifecycle calls and scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

using Calls = std::vector<std::string>;

// Records its calls and runs a test's action inside one of them.
class Actor : public Component {
public:
    // The list is held by reference, so it must outlive the component. Several actors can share
    // one list, which makes the order of calls between them visible.
    Actor(Calls& calls, std::string tag) : calls_(calls), tag_(std::move(tag)) {}
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override {
        // Read before the action runs, so it is the position OnEnable was called with even if the
        // action moves the object.
        enabledAt = transform().position();
        Record("OnEnable", onEnable);
    }
    // The nullptr becomes an empty std::function, which Record skips.
    void Start() override { Record("Start", nullptr); }
    void Update() override { Record("Update", onUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

    // An action for Awake must be set before the object wakes, so the tests set it on an inactive
    // object or inside a scene builder.
    std::function<void()> onAwake, onEnable, onUpdate, onDisable, onDestroy;
    Vec3 enabledAt{0.0f};
    int injections = 0;

private:
    void Record(const char* what, const std::function<void()>& action) {
        // The call is recorded before its action, so calls that the action sets off come after it
        // in the list. The action goes last because it may destroy this very actor; no member is
        // read once it returns.
        calls_.push_back(tag_ + "." + what);
        if (action) action();
    }
    Calls& calls_;
    std::string tag_;
};

class ObjectModelTest : public ::testing::Test {
protected:
    // Counts whole strings, tag included, so "b.Update" does not match another actor's Update. The
    // cast gives an unsigned result to compare with literals such as 1u.
    std::size_t CountOf(const std::string& call) const {
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }
    Calls calls;  // before the harness: the engine's shutdown still records into it
    // Must also stand before the harness: members are destroyed in reverse order, so the engine
    // goes first while both lists still exist.
    Calls lateCalls;
    Testing::EngineHarness harness;
};

TEST_F(ObjectModelTest, ObjectDestroyedAtOnceInItsAwakeLeavesItsSiblingsActivating) {
    GameObject& parent = GameObject::Create("parent");
    // With the parent inactive nothing wakes yet, which leaves time to set a's action.
    // SetActive(true) below then wakes a and b in one walk over the children, and a vanishes in
    // the middle of it.
    parent.SetActive(false);
    GameObject& a = parent.CreateChild("a");
    Actor& actorA = a.AddComponent<Actor>(calls, "a");
    actorA.onAwake = [&a] { DestroyImmediate(a); };
    parent.CreateChild("b").AddComponent<Actor>(calls, "b");
    // The plain reference to a dangles after the destruction, while a Ref can still be asked
    // whether its object lives.
    Ref<GameObject> aRef(a);

    parent.SetActive(true);
    EXPECT_FALSE(aRef.IsAlive());
    // a was destroyed before it was ever enabled, so it gets OnDestroy but neither OnEnable nor
    // OnDisable.
    EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnDestroy", "b.Awake", "b.OnEnable"}));
    harness.RunFrames(1);
    EXPECT_EQ(CountOf("b.Update"), 1u);
    EXPECT_EQ(CountOf("a.Start"), 0u);
}

TEST_F(ObjectModelTest, ComponentsDestroyedAtOnceByASiblingDuringDestructionAllGetTheirCalls) {
    GameObject& go = GameObject::Create("unit");
    Actor& x = go.AddComponent<Actor>(calls, "x");
    Actor& y = go.AddComponent<Actor>(calls, "y");
    go.AddComponent<Actor>(calls, "z");
    y.onDisable = [&x] { DestroyImmediate(x); };  // one already behind the walk
    x.onDestroy = [this, &go] {
        // A sibling made while the object dies never wakes and dies with it.
        go.AddComponent<Actor>(lateCalls, "late");
    };
    // One frame brings all three actors through their first calls and into the per-frame loops.
    // Clearing the list then leaves only the calls of the destruction to compare.
    harness.RunFrames(1);
    calls.clear();
    DestroyImmediate(go);
    // The walk disables x, then y, whose action destroys x. As x is already disabled it gets just
    // OnDestroy. The walk goes on to z, and the closing round calls OnDestroy on y and z without
    // reaching x a second time.
    EXPECT_EQ(calls, (Calls{"x.OnDisable", "y.OnDisable", "x.OnDestroy", "z.OnDisable",
                            "y.OnDestroy", "z.OnDestroy"}));
    harness.RunFrames(2);  // the per-frame loops hold nothing of the dead object
    EXPECT_EQ(calls.size(), 6u);
}

TEST_F(ObjectModelTest, DontDestroyOnLoadFromAwakeKeepsTheOtherRootsOfTheSceneWaking) {
    Calls* record = &calls;
    SceneManager::Register("ObjectModel/Roots", [record](Scene& scene) {
        Actor& keeper = scene.CreateRoot("keeper").AddComponent<Actor>(*record, "keeper");
        // Awake takes the keeper out of the root list that is being walked. A walk by plain index
        // would then step over "next", which slides into the freed place.
        keeper.onAwake = [&keeper] { DontDestroyOnLoad(keeper.gameObject()); };
        scene.CreateRoot("next").AddComponent<Actor>(*record, "next");
    });
    harness.engine().scenes().LoadSceneAsync("ObjectModel/Roots", LoadSceneMode::Additive);
    harness.RunFrames(1);
    // Awake and OnEnable run object by object. Both Starts follow before the first Update, all in
    // the frame that loads the scene.
    EXPECT_EQ(calls, (Calls{"keeper.Awake", "keeper.OnEnable", "next.Awake", "next.OnEnable",
                            "keeper.Start", "next.Start", "keeper.Update", "next.Update"}));
    auto& scenes = harness.engine().scenes();
    // An assertion that stops the test, since the next line reads element 0.
    ASSERT_EQ(scenes.dontDestroyOnLoadScene().rootCount(), 1u);
    EXPECT_EQ(scenes.dontDestroyOnLoadScene().rootObjects()[0]->name(), "keeper");
}

TEST_F(ObjectModelTest, MovedObjectIsEnabledWhereItEndsUp) {
    GameObject& holder = GameObject::Create("holder");
    holder.SetActive(false);
    holder.transform().SetPosition({5, 0, 0});
    GameObject& item = holder.CreateChild("item");
    Actor& actor = item.AddComponent<Actor>(calls, "item");
    GameObject& target = GameObject::Create("target");
    target.transform().SetPosition({0, 0, 3});

    // The item sits at the holder's (5, 0, 0), and true keeps that world position under the new
    // parent. The move also takes it from an inactive parent to an active one, so it wakes here.
    // Enabled before its position was restored, it would see the target's (0, 0, 3).
    item.transform().SetParent(&target.transform(), true);
    // enabledAt starts as zero and is written only in OnEnable, so the checks below mean something
    // only after that call has happened.
    ASSERT_EQ(calls, (Calls{"item.Awake", "item.OnEnable"}));
    EXPECT_FLOAT_EQ(actor.enabledAt.x, 5.0f);
    EXPECT_FLOAT_EQ(actor.enabledAt.z, 0.0f);
}

TEST_F(ObjectModelTest, AThrowingAwakeIsLoggedAndTheRestOfTheObjectStillWakes) {
    GameObject& go = GameObject::Create("broken");
    go.SetActive(false);
    Actor& bad = go.AddComponent<Actor>(calls, "bad");
    bad.onAwake = [] { throw std::runtime_error("awake failed"); };
    go.AddComponent<Actor>(calls, "good");
    // Both components wake in this one call. The exception from the first must neither reach the
    // test nor keep the second from its Awake and OnEnable.
    go.SetActive(true);
    EXPECT_TRUE(harness.capture().Contains("awake failed"));
    EXPECT_EQ(CountOf("good.OnEnable"), 1u);
}

TEST_F(ObjectModelTest, AFailingSceneBuilderIsLoggedAndLaterRequestsStillRun) {
    SceneManager::Register("ObjectModel/Broken", [](Scene& scene) {
        // The root exists before the throw, so the loader has a partly built scene to get rid of,
        // not just an empty one.
        scene.CreateRoot("half");
        throw std::runtime_error("builder failed");
    });
    SceneManager::Register("ObjectModel/Fine", [](Scene& scene) { scene.CreateRoot("fine"); });
    auto& scenes = harness.engine().scenes();
    // Both requests wait for the same frame with the failing one in front, so the second shows
    // that the queue goes on after an error.
    auto broken = scenes.LoadSceneAsync("ObjectModel/Broken", LoadSceneMode::Additive);
    auto fine = scenes.LoadSceneAsync("ObjectModel/Fine", LoadSceneMode::Additive);
    harness.RunFrames(1);
    // A failed load also ends as done, so done alone does not mean the scene exists.
    // GetSceneByName tells the two apart.
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(fine->isDone());
    EXPECT_TRUE(harness.capture().Contains("Cannot load scene 'ObjectModel/Broken': builder failed"));
    EXPECT_EQ(scenes.GetSceneByName("ObjectModel/Broken"), nullptr);
    EXPECT_NE(scenes.GetSceneByName("ObjectModel/Fine"), nullptr);
}

TEST_F(ObjectModelTest, TemplatesInstantiatedInsideBuildersAreInjectedOnce) {
    Calls* record = &calls;
    Templates::Register("ObjectModel/Part", [record](GameObject& root) {
        root.AddComponent<Actor>(*record, "part");
    });
    // The part is instantiated while the whole is still being built. A hook run for the inner tree
    // and again for the outer one would count 2 for the same actor.
    Templates::Register("ObjectModel/Whole", [](GameObject& root) {
        Instantiate("ObjectModel/Part", &root.transform());
    });
    SceneManager::Register("ObjectModel/WithParts", [](Scene& scene) {
        Instantiate("ObjectModel/Part", &scene.CreateRoot("holder").transform());
    });
    // The hook adds one for every actor below the root it is given, so a tree passed to it twice
    // shows up as a count above 1.
    harness.engine().SetObjectHook([](GameObject& root) {
        for (Actor* a : root.GetComponentsInChildren<Actor>(true)) ++a->injections;
    });

    GameObject& whole = Instantiate("ObjectModel/Whole");
    harness.engine().scenes().LoadSceneAsync("ObjectModel/WithParts", LoadSceneMode::Additive);
    harness.RunFrames(1);
    auto actors = harness.engine().scenes().FindObjectsOfType<Actor>();
    // One actor sits under "whole" and one in the loaded scene. Actors of the template prototypes
    // must not be found here.
    ASSERT_EQ(actors.size(), 2u);
    for (Actor* a : actors) EXPECT_EQ(a->injections, 1) << a->gameObject().scene()->name();
    EXPECT_EQ(whole.GetComponentInChildren<Actor>()->injections, 1);
}

TEST_F(ObjectModelTest, AFailingInjectionLeavesNoHalfMadeTreeBehind) {
    Calls* record = &calls;
    Templates::Register("ObjectModel/Uninjectable", [record](GameObject& root) {
        root.AddComponent<Actor>(*record, "u");
    });
    harness.engine().SetObjectHook([](GameObject&) { throw std::runtime_error("no binding"); });
    GameObject& parent = GameObject::Create("parent");
    // Unlike an error in a scene builder, which is logged, an error in the hook reaches the caller
    // of Instantiate. By then the new tree must already be off the parent.
    EXPECT_THROW(Instantiate("ObjectModel/Uninjectable", &parent.transform()), std::runtime_error);
    EXPECT_EQ(parent.childCount(), 0u);
    EXPECT_TRUE(calls.empty()) << "nothing of it woke up";
}

// Destroy is answered at once (the object and everything under it read as destroyed) while
// the object keeps running to the end of the frame, where it is freed.
TEST_F(ObjectModelTest, AnObjectMarkedForDestructionReadsDestroyedAtOnce) {
    GameObject& unit = GameObject::Create("unit");
    Actor& actor = unit.AddComponent<Actor>(calls, "unit");
    GameObject& hit = unit.CreateChild("hit");
    GameObject& splash = unit.CreateChild("splash");
    GameObject& other = GameObject::Create("other");
    Ref<GameObject> unitRef(unit);
    Ref<GameObject> hitRef(hit);
    Ref<GameObject> splashRef(splash);
    // The unit gets its first calls in this frame, before the action is set, so the list compared
    // at the end begins with the Update that destroys it.
    harness.RunFrames(1);
    calls.clear();

    actor.onUpdate = [&] {
        Destroy(unit);
        // The mark covers the whole subtree: hit reads as destroyed though only its parent was
        // passed to Destroy, while the unrelated object does not.
        EXPECT_TRUE(unit.destroyed());
        EXPECT_TRUE(hit.destroyed());
        EXPECT_FALSE(other.destroyed());
        Destroy(unit);  // asked twice: still one destruction
        // Moved out before the end of the frame, a child no longer goes with it.
        splash.transform().SetParent(nullptr);
        EXPECT_FALSE(splash.destroyed());
    };
    harness.RunFrames(1);
    EXPECT_FALSE(unitRef.IsAlive());
    EXPECT_FALSE(hitRef.IsAlive());
    EXPECT_TRUE(splashRef.IsAlive());
    // Update stands first because the object ran on after Destroy. OnDisable and OnDestroy appear
    // once each in spite of the two requests.
    EXPECT_EQ(calls, (Calls{"unit.Update", "unit.OnDisable", "unit.OnDestroy"}));
}

// The per-frame loops drop components whose type keeps the base Update; these must stay.
struct NoWork : Component {};
// Its direct base has no Update of its own, so whether to keep a component in the loop has to be
// decided by its actual type, not by what was found for NoWork.
struct UpdatesInDerived : NoWork {
    void Update() override { ++updates; }
    int updates = 0;
};

TEST_F(ObjectModelTest, UpdateOverriddenBelowABaseWithoutOneKeepsRunningAcrossDisabling) {
    GameObject& go = GameObject::Create("unit");
    auto& idle = go.AddComponent<NoWork>();
    auto& busy = go.AddComponent<UpdatesInDerived>();
    harness.RunFrames(2);  // the idle one has left the loop by now
    busy.SetEnabled(false);
    idle.SetEnabled(false);
    harness.RunFrames(2);
    busy.SetEnabled(true);
    idle.SetEnabled(true);
    // Switching the whole object off and on makes both components leave and enter the loop once
    // more. Entered twice, busy would count two updates a frame.
    go.SetActive(false);
    go.SetActive(true);
    harness.RunFrames(3);
    // Two frames before disabling, none while disabled and three after: 2 + 0 + 3 = 5. A double
    // entry would give 2 + 6 = 8.
    EXPECT_EQ(busy.updates, 5);
}

}  // namespace
}  // namespace Eng
