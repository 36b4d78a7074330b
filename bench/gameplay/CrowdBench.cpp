// Benchmarks of the crowds built from the game's own templates and services.
//
// Spawn: a gate adding N units to a crowd (the count store announces N; the crowd view makes
// them from the unit template through the container), per unit, against instantiating a bare
// template of the same shape (a body and its collider, a model, a trigger child) with no
// gameplay on it. Frame: Engine::Frame() with two running crowds of N units each (their pull,
// physics, hit triggers, per-frame work), per unit, against the same bodies pulled by one plain
// component per crowd that also runs it forward (with the same hit triggers). The last lines print each ratio against its baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "src/gameplay/characters/CrowdLayers.h"
#include "tests/src/gameplay/support/CrowdFixture.h"

namespace {

using namespace Halvren::Mobrush;
using Clock = std::chrono::steady_clock;

std::map<std::string, double>& PerItem() {
    static std::map<std::string, double> results;
    return results;
}

void Record(benchmark::State& state, const char* name, double seconds, std::int64_t items) {
    const double perItem = seconds * 1e9 / static_cast<double>(items);
    state.counters["ns/unit"] = perItem;
    state.SetItemsProcessed(items);
    PerItem()[name] = perItem;
}

// A world with the crowd services bound and a level whose crowds start with one unit.
struct CrowdWorld {
    CrowdWorld() {
        Testing::BindCrowds(world);
        world.UseLevel(1);
        world.container->Start();
        world.ReadyLevel();
        counts = world.container->Resolve<Characters::IUnitCountProvider>();
    }
    Testing::GameplayWorld world;
    std::shared_ptr<Characters::IUnitCountProvider> counts;
};

void SpawnByGate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CrowdWorld w;
    auto crowd = Testing::SpawnCrowd(w.world, w.world.levels->level->Player(), {-2, 0, 0}, 1);
    const auto player = w.world.levels->level->Player();
    double seconds = 0.0;
    std::int64_t units = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        w.counts->Add(player, n);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        units += n;
        state.PauseTiming();
        w.counts->Take(player, n);
        w.world.harness.RunFrames(1);
        state.ResumeTiming();
    }
    Record(state, "spawn by gate", seconds, units);
}
BENCHMARK(SpawnByGate)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The unit's shape with nothing of the gameplay on it.
void BuildBareUnit(Eng::GameObject& root) {
    static const Eng::MeshPtr capsule = Eng::Primitives::Capsule(0.2f, 0.6f);
    root.AddComponent<Eng::Rigidbody>();
    root.AddComponent<Eng::SphereCollider>().SetContactEvents(false);
    root.CreateChild("Model").AddComponent<Eng::MeshRenderer>(capsule);
    auto& trigger = root.CreateChild("HitTrigger").AddComponent<Eng::SphereCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetEnabled(false);
}

void SpawnBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Eng::Testing::EngineHarness harness;
    Eng::Templates::Register("Bench/BareUnit", BuildBareUnit);
    const Eng::Template& tpl = *Eng::Templates::Find("Bench/BareUnit");
    Eng::GameObject& parent = Eng::GameObject::Create("crowd");
    double seconds = 0.0;
    std::int64_t units = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < n; ++i) Eng::Instantiate(tpl, &parent.transform(), {0, 0, 0}, Eng::kQuatIdentity);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        units += n;
        state.PauseTiming();
        while (parent.childCount() > 0) Eng::DestroyImmediate(parent.GetChild(0));
        state.ResumeTiming();
    }
    Record(state, "spawn baseline", seconds, units);
}
BENCHMARK(SpawnBaseline)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(10);

void RunningCrowds(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CrowdWorld w;
    Testing::SpawnCrowd(w.world, w.world.levels->level->Player(), {-20, 0, 0}, n);
    Testing::SpawnCrowd(w.world, w.world.levels->level->Bot(), {20, 0, 0}, n);
    w.world.StartLevel();
    w.world.harness.RunFrames(60);  // settled into their discs
    double seconds = 0.0;
    std::int64_t units = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        w.world.harness.engine().Frame();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        units += 2 * n;
    }
    Record(state, "running crowds", seconds, units);
}
BENCHMARK(RunningCrowds)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(100);

// Runs forward and pulls its children's bodies to its own position, as a running crowd's
// movement and force applier do.
class Pull : public Eng::Component {
public:
    void FixedUpdate() override {
        transform().SetLocalPosition(transform().localPosition() + Eng::Vec3(0.0f, 0.0f, 2.0f * 0.02f));
        const Eng::Vec3 centre = transform().position();
        const float k = 100.0f / std::sqrt(2.0f * static_cast<float>(bodies.size()) / 3.14159265f);
        for (const auto& ref : bodies) {
            Eng::Rigidbody* body = ref.Get();
            if (!body) continue;
            const Eng::Vec3 at = body->position();
            body->AddForce({(centre.x - at.x) * k, 0.0f, (centre.z - at.z) * k});
        }
    }
    std::vector<Eng::Ref<Eng::Rigidbody>> bodies;
};

void RunningBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Testing::GameplayWorld world;
    Characters::CrowdLayers::Setup();
    for (float x : {-20.0f, 20.0f}) {
        const int hitLayer = x < 0.0f ? Characters::CrowdLayers::kPlayerHitTrigger : Characters::CrowdLayers::kBotHitTrigger;
        Eng::GameObject& crowd = Eng::GameObject::Create("crowd");
        crowd.transform().SetPosition({x, 0, 0});
        auto& pull = crowd.AddComponent<Pull>();
        for (int i = 0; i < n; ++i) {
            const Eng::Vec2 p = Eng::Random::InsideUnitCircle();
            Eng::GameObject& unit = crowd.CreateChild("unit");
            unit.SetLayer(Characters::CrowdLayers::kUnit);
            unit.transform().SetPosition({x + p.x, 0, p.y});
            auto& body = unit.AddComponent<Eng::Rigidbody>();
            body.SetDrag(6.0f);
            auto& collider = unit.AddComponent<Eng::SphereCollider>();
            collider.SetRadius(0.2f);
            collider.SetContactEvents(false);
            unit.CreateChild("Model").AddComponent<Eng::MeshRenderer>(Eng::Primitives::Get(Eng::PrimitiveType::Capsule));
            Eng::GameObject& hit = unit.CreateChild("HitTrigger");
            hit.SetLayer(hitLayer);
            auto& sensor = hit.AddComponent<Eng::SphereCollider>();
            sensor.SetIsTrigger(true);
            sensor.SetRadius(0.25f);
            pull.bodies.emplace_back(body);
        }
    }
    world.harness.RunFrames(60);
    double seconds = 0.0;
    std::int64_t units = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        world.harness.engine().Frame();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        units += 2 * n;
    }
    Record(state, "running baseline", seconds, units);
}
BENCHMARK(RunningBaseline)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(100);

void PrintRatio(const char* what, const char* measured, const char* baseline) {
    const auto& r = PerItem();
    if (!r.count(measured) || !r.count(baseline)) return;
    std::printf("ratio %s: %.2f (%.0f ns against %.0f ns a unit)\n", what, r.at(measured) / r.at(baseline), r.at(measured),
                r.at(baseline));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio("gate spawn / bare instantiation", "spawn by gate", "spawn baseline");
    PrintRatio("running crowds frame / bodies with a plain pull", "running crowds", "running baseline");
    return 0;
}
