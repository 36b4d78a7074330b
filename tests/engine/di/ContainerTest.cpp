// Tests of the container: bindings, lookups, roles, lifecycle and injection of scene trees.
#include "engine/di/Container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// Exercises the container from plain bindings up to components in a running engine. Small service
// types write to a shared journal when they are created, initialized, ticked or disposed, and the
// tests compare that journal with the exact order they expect. The fixture empties it before each
// test, and several tests empty it again midway to look at one phase alone. Tests that need
// frames, scenes or captured logs create an engine harness ahead of the container, so the
// container is destroyed first. Failures are checked through the text of the error as well as its
// type.
enum class Side { Left, Right };

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};
struct INamed {
    virtual ~INamed() = default;
    virtual std::string Name() const = 0;
};
// Has two bases, so one object is reached through two unrelated pointer types; the test on shared
// contracts relies on that.
struct Greeter : IGreeter, INamed {
    std::string Greet() const override { return "hello"; }
    std::string Name() const override { return "greeter"; }
};
struct OtherGreeter : IGreeter {
    std::string Greet() const override { return "hi"; }
};

// Records what the container did, in order, across the test's objects.
std::vector<std::string>& Journal() {
    // Lives as long as the process, so entries would carry over from one test to the next without
    // the clearing in SetUp.
    static std::vector<std::string> journal;
    return journal;
}

struct Service : IInitializable, ITickable, ILateTickable, IDisposable {
    // The parameter hides the member and has been moved from by the time the body runs, so the
    // body must read this->name.
    explicit Service(std::string name = "service") : name(std::move(name)) { Journal().push_back("create " + this->name); }
    void Initialize() override { Journal().push_back("init " + name); }
    void Tick() override { Journal().push_back("tick " + name); }
    void LateTick() override { Journal().push_back("late " + name); }
    void Dispose() override { Journal().push_back("dispose " + name); }
    std::string name;
};
// Needs no constructor arguments and carries its own name, so the journal can tell two services of
// the same kind apart.
struct ServiceA : Service {
    ServiceA() : Service("A") {}
};
struct ServiceB : Service {
    ServiceB() : Service("B") {}
};
// Plays no container role, so nothing but NonLazy gives Start a reason to create it.
struct Eager {
    Eager() { Journal().push_back("create eager"); }
};

// Takes its collaborators in its constructor.
struct Consumer {
    // Resolve throws when the contract is unbound, so in that case no Consumer comes into being.
    explicit Consumer(Injector& in) : greeter(in.Resolve<IGreeter>()) {}
    std::shared_ptr<IGreeter> greeter;
};
// Takes them in an Inject member.
struct MemberConsumer {
    void Inject(Injector& in) {
        // A missing greeter is an error, while a missing name just leaves a null pointer.
        greeter = in.Resolve<IGreeter>();
        named = in.TryResolve<INamed>();
    }
    std::shared_ptr<IGreeter> greeter;
    std::shared_ptr<INamed> named;
};

struct Loop1;
struct Loop2 {
    // Defined after Loop1, because its body resolves Loop1 and the two types need each other.
    explicit Loop2(Injector& in);
};
struct Loop1 {
    explicit Loop1(Injector& in) { in.Resolve<Loop2>(); }
};
Loop2::Loop2(Injector& in) { in.Resolve<Loop1>(); }

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
};

TEST_F(ContainerTest, SingleBindingUnderSeveralContractsIsOneInstance) {
    Container c;
    c.Bind<IGreeter, INamed>().To<Greeter>().AsSingle();
    auto a = c.Resolve<IGreeter>();
    auto b = c.Resolve<IGreeter>();
    auto n = c.Resolve<INamed>();
    EXPECT_EQ(a, b);
    // The two pointers have different static types, so both are cast back to Greeter to show that
    // they lead to the same object.
    EXPECT_EQ(dynamic_cast<Greeter*>(a.get()), dynamic_cast<Greeter*>(n.get()));
    EXPECT_EQ(n->Name(), "greeter");
}

TEST_F(ContainerTest, TransientGivesANewInstancePerLookupAndInjection) {
    Container c;
    c.Bind<IGreeter>().To<Greeter>().AsTransient();
    c.Bind<Consumer>().AsTransient();
    // Both temporaries live until the comparison is done, so a freed address cannot be reused and
    // make two instances look equal.
    EXPECT_NE(c.Resolve<IGreeter>(), c.Resolve<IGreeter>());
    EXPECT_NE(c.Resolve<Consumer>()->greeter, c.Resolve<Consumer>()->greeter);
}

TEST_F(ContainerTest, IdentifiersSelectTheirBindingAndNamesAppearInErrors) {
    Container c;
    c.Bind<IGreeter>().WithId(Side::Left).To<Greeter>().AsSingle();
    // WithId may stand before To or after AsSingle; the lookups below find both.
    c.Bind<IGreeter>().To<OtherGreeter>().AsSingle().WithId(Side::Right);
    EXPECT_EQ(c.Resolve<IGreeter>(Side::Left)->Greet(), "hello");
    EXPECT_EQ(c.Resolve<IGreeter>(Side::Right)->Greet(), "hi");
    // A lookup without an identifier does not fall back to bindings that have one.
    EXPECT_FALSE(c.HasBinding<IGreeter>());
    try {
        c.Resolve<IGreeter>();
        FAIL() << "resolved without an identifier";
    } catch (const DiError& e) {
        // Compares the whole message, so the dots between the parts of the type name and the
        // missing identifier suffix are fixed here too.
        EXPECT_STREQ(e.what(), "Unable to resolve Eng.(anonymous namespace).IGreeter");
    }
    try {
        c.Resolve<INamed>("missing");
        FAIL() << "resolved an unbound contract";
    } catch (const DiError& e) {
        EXPECT_NE(std::string(e.what()).find("INamed with identifier \"missing\""), std::string::npos)
            << e.what();
    }
}

TEST_F(ContainerTest, ErrorNamesTheObjectBeingCreated) {
    Container c;
    c.Bind<Consumer>().AsSingle();
    try {
        c.Resolve<Consumer>();
        FAIL();
    } catch (const DiError& e) {
        EXPECT_NE(std::string(e.what()).find("IGreeter (while creating Eng.(anonymous namespace).Consumer)"),
                  std::string::npos)
            << e.what();
    }
    // The failed creation left nothing half-made: binding the missing piece makes it work.
    c.Bind<IGreeter>().To<Greeter>();
    // Consumer is bound as single, so a remembered failure or half-built instance from the first
    // attempt would show up here.
    EXPECT_EQ(c.Resolve<Consumer>()->greeter->Greet(), "hello");
}

TEST_F(ContainerTest, TwoBindingsForOneLookupAreAnErrorButResolveAllListsThem) {
    Container c;
    c.Bind<IGreeter>().To<Greeter>().AsSingle();
    c.Bind<IGreeter>().To<OtherGreeter>().AsSingle();
    EXPECT_THROW(c.Resolve<IGreeter>(), DiError);
    // The list follows the order of binding, so the first entry is the Greeter.
    auto all = c.ResolveAll<IGreeter>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Greet(), "hello");
    EXPECT_EQ(all[1]->Greet(), "hi");
}

TEST_F(ContainerTest, ReadyInstanceIsHandedOutAsIs) {
    Container c;
    auto ready = std::make_shared<Greeter>();
    c.Bind<IGreeter>().FromInstance(ready);
    // No contract is named here; the pointer's own type, std::string, becomes the contract.
    c.BindInstance(std::make_shared<std::string>("text"));
    EXPECT_EQ(c.Resolve<IGreeter>().get(), ready.get());
    EXPECT_EQ(*c.Resolve<std::string>(), "text");
}

TEST_F(ContainerTest, ConstructorAndMemberInjection) {
    Container c;
    // Neither AsSingle nor AsTransient is called, yet the lookups below agree on one instance:
    // single is the default.
    c.Bind<IGreeter>().To<Greeter>();
    c.Bind<Consumer>().AsSingle();
    EXPECT_EQ(c.Resolve<Consumer>()->greeter, c.Resolve<IGreeter>());
    // MemberConsumer has no binding of its own; Instantiate builds and injects it directly.
    auto made = c.Instantiate<MemberConsumer>();
    EXPECT_EQ(made->greeter, c.Resolve<IGreeter>());
    // Greeter does implement INamed, but it was bound as IGreeter alone, and the container goes by
    // the bound contracts.
    EXPECT_EQ(made->named, nullptr);
}

TEST_F(ContainerTest, CircularDependencyIsReportedWithItsChain) {
    Container c;
    c.Bind<Loop1>().AsSingle();
    c.Bind<Loop2>().AsSingle();
    try {
        // Creating Loop1 asks for Loop2, whose constructor asks for Loop1 again. The container has
        // to notice that it is already creating Loop1, or the constructors would call each other
        // until the stack ran out.
        c.Resolve<Loop1>();
        FAIL();
    } catch (const DiError& e) {
        EXPECT_NE(std::string(e.what()).find("Circular dependency"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Loop1 -> Eng.(anonymous namespace).Loop2 -> "),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(ContainerTest, ExtraArgumentsAreMatchedByTypeBeforeBindings) {
    Container c;
    c.Bind<IGreeter>().To<Greeter>();
    ExtraArgs extras;
    auto offered = std::make_shared<OtherGreeter>();
    // The cast matters: extras are matched by type, and the consumer asks for IGreeter, not
    // OtherGreeter.
    extras.Add(std::static_pointer_cast<IGreeter>(offered));
    extras.Add(42);
    auto made = c.Instantiate<MemberConsumer>(&extras);
    EXPECT_EQ(made->greeter.get(), offered.get());
    Injector in(c, &extras);
    EXPECT_EQ(*in.Resolve<int>(), 42);
    // An identifier asks the container, not the extras.
    EXPECT_THROW(in.Resolve<int>(Side::Left), DiError);
}

TEST_F(ContainerTest, StartCreatesEagerAndRoleObjectsInBindingOrderThenInitializes) {
    Container c;
    c.BindInterfacesTo<ServiceA>().AsSingle();
    c.Bind<Eager>().AsSingle().NonLazy();
    c.BindInterfacesAndSelfTo<ServiceB>().AsSingle();
    c.Bind<Service>().AsSingle();  // a plain binding plays no role
    EXPECT_TRUE(Journal().empty());
    c.Start();
    // Creation finishes for all of them before the first Initialize runs, so an initializer can
    // count on the others being there. The plain Service is missing although its type has the
    // roles, because it was not bound under those interfaces.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create A", "create eager", "create B", "init A", "init B"}));
    // BindInterfacesTo leaves out the concrete type; BindInterfacesAndSelfTo adds it.
    EXPECT_FALSE(c.HasBinding<ServiceA>());
    EXPECT_TRUE(c.HasBinding<ServiceB>());
    EXPECT_TRUE(c.HasBinding<IInitializable>());
    // A container can be started once; a second call is an error and does not repeat the
    // initializers.
    EXPECT_THROW(c.Start(), DiError);
}

TEST_F(ContainerTest, DisposablesAreDisposedInReverseBindingOrder) {
    {
        Container c;
        c.BindInterfacesTo<ServiceA>();
        c.BindInterfacesTo<ServiceB>();
        c.Start();
        // Drops the create and init entries, so what remains after the closing brace comes from
        // the container's destructor.
        Journal().clear();
    }
    EXPECT_EQ(Journal(), (std::vector<std::string>{"dispose B", "dispose A"}));
}

struct FailingInit : IInitializable {
    // Throws an ordinary exception, not a DiError, as application code would.
    void Initialize() override { throw std::runtime_error("broken init"); }
};

TEST_F(ContainerTest, AFailingInitializerIsLoggedAndTheOthersRun) {
    Testing::EngineHarness h;
    Container c;
    c.BindInterfacesTo<FailingInit>();
    c.BindInterfacesTo<ServiceA>();
    // The failing initializer is bound first, so "init A" in the journal proves that the loop went
    // on after it.
    c.Start();
    EXPECT_TRUE(h.capture().Contains("broken init"));
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "init A"), Journal().end());
}

TEST_F(ContainerTest, TickablesRunWithTheEngineFrames) {
    Testing::EngineHarness h;
    // Held by pointer so that the container can be destroyed while the engine keeps running.
    auto c = std::make_unique<Container>();
    c->BindInterfacesTo<ServiceA>();
    c->BindInterfacesTo<ServiceB>();
    c->Start();
    c->AttachToEngine(h.engine());
    Journal().clear();
    h.RunFrames(2);
    // Within a frame all ticks come before the first late tick, and both passes follow the order
    // of binding.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"tick A", "tick B", "late A", "late B", "tick A",
                                                   "tick B", "late A", "late B"}));
    c.reset();  // removes its hooks
    // Removes the dispose entries written by the reset, so anything found after the next frame
    // would come from a hook left behind.
    Journal().clear();
    h.RunFrames(1);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(ContainerTest, LazyResolvesOnFirstUseOnly) {
    Container c;
    c.Bind<Service>().AsSingle();
    // The Injector is a temporary that is gone after this statement, so the Lazy has to work
    // without it.
    Lazy<Service> lazy = Injector(c).ResolveLazy<Service>();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(lazy->name, "service");
    EXPECT_EQ(lazy.Get(), c.Resolve<Service>());
    // The single entry is the creation on first use; the Resolve above got the same instance.
    EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(ContainerTest, LazyUsedAfterTheContainerIsGoneThrows) {
    // Declared outside the block so that it outlives the container it was taken from.
    Lazy<Service> lazy;
    {
        Container c;
        c.Bind<Service>().AsSingle();
        lazy = Injector(c).ResolveLazy<Service>();
    }
    // The Lazy was not used while the container lived, so it has no instance to hand out and must
    // notice that its source is gone.
    EXPECT_THROW(lazy.Get(), DiError);
}

// --- components ------------------------------------------------------------------------------

class Probe : public Component, public IInjectable {
public:
    void Inject(Injector& in) override {
        greeter = in.Resolve<IGreeter>();
        // The suffix appears if injection comes too late, so a wrong order changes the journal
        // text and fails the comparison.
        Journal().push_back("inject " + gameObject().name() + (awoken() ? " after awake" : ""));
    }
    void Awake() override { Journal().push_back("awake " + gameObject().name()); }
    std::shared_ptr<IGreeter> greeter;
};

// Makes itself available while it lives.
class Available : public Component, public IInjectable {
public:
    void Inject(Injector& in) override { binding_ = in.container().BindComponent<Available>(*this); }

private:
    // Ties the binding to the component's life: once the component is destroyed, the container no
    // longer finds it.
    BindingHandle binding_;
};

class Runner : public Component, public IInjectable {
public:
    void Inject(Injector& in) override { greeter = in.Resolve<IGreeter>(); }
    // Records the order through its effect: the greeter is set here only if Inject ran earlier.
    void Awake() override { Journal().push_back(greeter ? "awake injected" : "awake empty"); }
    std::shared_ptr<IGreeter> greeter;
};

TEST_F(ContainerTest, InstantiatedTemplateIsInjectedBeforeAwakeParentsFirst) {
    Testing::EngineHarness h;
    Container c;
    c.Bind<IGreeter>().To<Greeter>();
    // Instantiate below is not told about the container; this hook is what brings the two
    // together.
    h.engine().SetObjectHook([&c](GameObject& root) { c.InjectGameObject(root); });
    Templates::Register("Test/ProbeTree", [](GameObject& root) {
        root.AddComponent<Probe>();
        GameObject& child = root.CreateChild("child");
        child.SetActive(false);  // inactive objects are injected too
        child.AddComponent<Probe>();
    });
    GameObject& made = Instantiate("Test/ProbeTree");
    // The inactive child is injected but not woken, so it has no awake entry. Both injections come
    // before the first Awake.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"inject ProbeTree", "inject child", "awake ProbeTree"}));
    EXPECT_EQ(made.GetComponent<Probe>()->greeter, c.Resolve<IGreeter>());
    Templates::Unregister("Test/ProbeTree");
}

TEST_F(ContainerTest, InjectionErrorNamesComponentAndObject) {
    Testing::EngineHarness h;
    Container c;
    GameObject& go = GameObject::Create("holder");
    go.AddComponent<Probe>();
    try {
        c.InjectGameObject(go);
        FAIL();
    } catch (const DiError& e) {
        EXPECT_NE(std::string(e.what()).find("Probe on the object 'holder'"), std::string::npos) << e.what();
        // The message of the caught error names the place; DescribeException also gives the cause
        // beneath it. It takes the exception currently being handled, so the call belongs inside
        // the catch block.
        EXPECT_NE(DescribeException(std::current_exception()).find("Unable to resolve"), std::string::npos);
    }
}

// A component that wakes, enables and starts, to show what happened before its injection.
class Spawned : public Component {
public:
    // Spawned does not derive from IInjectable; the container's AddComponent calls this plain
    // member all the same.
    void Inject(Injector& in) {
        greeter = in.Resolve<IGreeter>();
        // No test binds a Side, so the value has to come from the extra arguments.
        side = *in.Resolve<Side>();
        Journal().push_back(std::string("inject") + (awoken() ? " after awake" : ""));
    }
    void Awake() override { Journal().push_back(greeter ? "awake injected" : "awake empty"); }
    void OnEnable() override { Journal().push_back("enable"); }
    void Start() override { Journal().push_back("start"); }
    std::shared_ptr<IGreeter> greeter;
    Side side = Side::Left;
};

TEST_F(ContainerTest, ComponentAddedAtRunTimeIsInjectedBeforeItsLifecycleBegins) {
    Testing::EngineHarness h;
    Container c;
    c.Bind<IGreeter>().To<Greeter>();
    GameObject& live = GameObject::Create("live");
    // Lets a frame pass first, so the component joins an object that is already running.
    h.RunFrames(1);
    ExtraArgs extras;
    // Right differs from the member's default Left, so the check below shows that the argument
    // really arrived.
    extras.Add(Side::Right);
    Spawned& added = c.AddComponent<Spawned>(live, &extras);
    // These three have happened by the time AddComponent returns; Start waits for the next frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"inject", "awake injected", "enable"}));
    EXPECT_EQ(added.side, Side::Right);
    h.RunFrames(1);
    EXPECT_EQ(Journal().back(), "start");
    // A plain AddComponent injects nothing: the reason for the container's way.
    Journal().clear();
    live.AddComponent<Spawned>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"awake empty", "enable"}));
}

TEST_F(ContainerTest, ComponentAddedAtRunTimeThatCannotBeInjectedIsRemovedUnwoken) {
    Testing::EngineHarness h;
    Container c;  // nothing bound: the injection fails
    GameObject& live = GameObject::Create("live");
    // Taken before the attempt, so the check does not depend on how many components a new object
    // has.
    const std::size_t before = live.components().size();
    try {
        c.AddComponent<Spawned>(live);
        FAIL();
    } catch (const DiError& e) {
        EXPECT_NE(std::string(e.what()).find("Spawned on the object 'live'"), std::string::npos) << e.what();
    }
    EXPECT_EQ(live.components().size(), before);
    EXPECT_EQ(live.GetComponent<Spawned>(), nullptr);
    // The component was removed without waking, so not even "awake empty" may appear.
    EXPECT_TRUE(Journal().empty());
    // Has no check of its own: the frame simply has to run through after the removal.
    h.RunFrames(1);
}

TEST_F(ContainerTest, SelfBoundComponentAnswersWhileItLives) {
    Testing::EngineHarness h;
    Container c;
    GameObject& go = GameObject::Create("available");
    Available& available = go.AddComponent<Available>();
    // Adding the component does not inject it, and it is its Inject that makes the binding.
    EXPECT_FALSE(c.HasBinding<Available>());
    c.InjectGameObject(go);
    // Components are handed out as a Ref, which can outlast its object and tell whether it is
    // still alive.
    Ref<Available> found = c.Resolve<Available>();
    EXPECT_EQ(found.Get(), &available);
    Lazy<Available> lazy = Injector(c).ResolveLazy<Available>();
    EXPECT_EQ(lazy.Get().Get(), &available);
    Destroy(go);
    // Destroy gets a frame to take effect before the binding is checked.
    h.RunFrames(1);
    EXPECT_FALSE(c.HasBinding<Available>());
    EXPECT_FALSE(c.TryResolve<Available>().IsAlive());
    // This Lazy has already delivered the component once, yet it must throw now and not return the
    // dead one.
    EXPECT_THROW(lazy.Get(), DiError);
}

TEST_F(ContainerTest, ComponentOnNewObjectIsMadeOnceInjectedAndKeptAcrossLoads) {
    Testing::EngineHarness h;
    // Outlives the container, so the last check can show that the made object went with it.
    Ref<Runner> runner;
    {
        Container c;
        c.Bind<IGreeter>().To<Greeter>();
        c.Bind<Runner>().FromNewComponentOnNewGameObject().NonLazy();
        c.Start();
        // NonLazy makes Start create the component, before anything has asked for it.
        EXPECT_EQ(Journal(), (std::vector<std::string>{"awake injected"}));
        runner = c.Resolve<Runner>();
        ASSERT_TRUE(runner.IsAlive());
        // The new object takes the bare type name, without its namespace.
        EXPECT_EQ(runner->gameObject().name(), "Runner");
        EXPECT_EQ(runner.Get(), c.Resolve<Runner>().Get());
        // Objects in this scene survive scene loads, as something the container holds on to must.
        EXPECT_EQ(runner->gameObject().scene(), &h.engine().scenes().dontDestroyOnLoadScene());
    }
    EXPECT_FALSE(runner.IsAlive());
}

TEST_F(ContainerTest, ComponentInNewTemplateIsFoundInTheTreeInjectedBeforeAwakeAndKeptAcrossLoads) {
    Testing::EngineHarness h;
    Templates::Register("Test/RunnerTree", [](GameObject& root) {
        root.CreateChild("Inner").AddComponent<Runner>();
    });
    Ref<Runner> runner;
    {
        Container c;
        c.Bind<IGreeter>().To<Greeter>();
        c.Bind<Runner>().To<Runner>().FromComponentInNewTemplate("Test/RunnerTree");
        // The component sits on a child, so the container has to search the new tree and not just
        // its root.
        runner = c.Resolve<Runner>();
        ASSERT_TRUE(runner.IsAlive());
        EXPECT_EQ(Journal(), (std::vector<std::string>{"awake injected"}));
        EXPECT_EQ(runner->gameObject().name(), "Inner");
        // The root is named after the last part of the template path.
        EXPECT_EQ(runner->gameObject().parent()->name(), "RunnerTree");
        EXPECT_EQ(runner->gameObject().parent()->scene(), &h.engine().scenes().dontDestroyOnLoadScene());
        EXPECT_EQ(runner.Get(), c.Resolve<Runner>().Get());
    }
    EXPECT_FALSE(runner.IsAlive());

    // A template without the component leaves nothing behind.
    Templates::Register("Test/RunnerTree", [](GameObject& root) { root.CreateChild("Empty"); });
    // Uses the name registered again just above, now for a tree without a Runner.
    Container c;
    c.Bind<Runner>().To<Runner>().FromComponentInNewTemplate("Test/RunnerTree");
    EXPECT_THROW(c.Resolve<Runner>(), DiError);
    // Zero roots covers both halves: the first tree went with its container, and the second was
    // built, searched in vain and removed before the error got out.
    EXPECT_EQ(h.engine().scenes().dontDestroyOnLoadScene().rootCount(), 0u);
    Templates::Unregister("Test/RunnerTree");
}

}  // namespace
}  // namespace Eng
