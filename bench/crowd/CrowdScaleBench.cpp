// Benchmark of two crowds of the game's own units at scale, headless on the virtual clock.
//
// For each N (250, 1,000, 5,000 units a crowd): a level area made by the game's builders (its
// level view with the two placeholders, gates across both lanes, the finish and its end
// points) with the game's crowd and unit templates, services and level assembly; the crowds are
// spawned as a ready level spawns them, settle for a second, and then run, turn at the finish,
// rush into each other and fight until one of them is gone (or the frame budget ends). The
// placeholders stand apart by the crowds' size, and the gates and the finish are widened with
// them, so that every crowd meets its gates and the fight starts at the finish. Each frame is
// one fixed step (0.02 s) and builds what it would draw (the frame builder, no GL),
// as a frame of the game with a step does.
//
// Per N, in one run and on this thread's CPU time, means over the frames from the level's start
// to its end:
//   frame     Engine::Frame() whole: forces, physics, triggers and fights, views, frame routines,
//             tweens, destruction, frame building
//   physics   the engine's physics step (transforms in, world step, positions out, events)
//   world     the physics world's own step alone
//   floor     FloorSolver (FloorSolver.h): the same bodies, taken from the game after each frame,
//             stepped once by a tight loop over plain arrays doing the same work
// Then: a gate adding 5,000 units to a running crowd (the frame of the gate and the worst of the
// frames after it), and two crowds of 2,000 drawn at 540 x 960 (EGL surfaceless; skipped without
// GL) against the plain instanced draw of the same units (their batch alone, no shadows, labels
// or anything else of the frame).
//
// The output ends with "frame/physics at 5000: R", "physics/floor at 5000: R" and
// "frame/floor at 5000: R".
//
// Usage: mobrush_bench_crowd [--sizes 250,1000,5000] [--frames F] [--no-draw] [--no-spawn]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/crowd/FloorSolver.h"
#include "content/gameplay/GameplayContent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "src/gameplay/fights/HitTrigger.h"
#include "tests/src/gameplay/support/AreaFixture.h"

namespace {

using namespace Halvren::Mobrush;
namespace LevelBased = Halvren::LevelBased;
namespace Content = ::Mobrush::Content::Gameplay;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr const char* kBenchArea = "Bench/Crowd/area";

// CPU time of this thread: on a shared machine the wall clock also counts the time the thread
// waited for a core, which says nothing about the work.
double CpuNow() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// About the radius of a settled crowd of n units (a little looser than packed circles).
float CrowdRadius(int n) { return 1.2f * std::sqrt(static_cast<float>(n) / (7.2f * 3.14159265f)) + 1.0f; }

struct Options {
    std::vector<int> sizes{250, 1000, 5000};
    int frames = 2500;  // the most frames measured from the start of a level
    bool draw = true;
    bool spawn = true;
};

// The game's level area with the placeholders `spread` either side of the centre line: two
// gates on the way and the finish about ten seconds' run ahead of each crowd's front.
void BuildBenchArea(Eng::GameObject& root, float spread, float finishZ) {
    root.AddComponent<LevelBased::AreaTemplate>().areaId = "bench";
    Assembly::MobrushLevel& level = Content::AddLevelView(root);
    level.playerPlaceholder->SetLocalPosition({-spread, 0.0f, 0.0f});
    level.botPlaceholder->SetLocalPosition({spread, 0.0f, 0.0f});
    // The track widened with the crowds: lanes under their centres, as wide as they are.
    const Eng::Vec3 widened{spread / 2.0f, 1.0f, 1.0f};
    Eng::GameObject& gates = level.GateContainer->gameObject();
    const float gateZ[] = {0.4f * finishZ, 0.7f * finishZ};
    for (std::size_t i = 0; i < std::size(gateZ); ++i) {
        Eng::GameObject& place = gates.CreateChild(LevelBased::AreaLayout::GateName(i));
        place.transform().SetLocalPosition({0.0f, 0.0f, gateZ[i]});
        place.transform().SetLocalScale(widened);
        Content::FitGate(place, Content::GateContent{});
    }
    level.GateContainer->UpdateGatesList();
    Content::AddFinish(root, finishZ).transform().SetLocalScale(widened);
}

// A level of n units a crowd on the bench area, ready and spawned, with a camera and a light
// looking at it; its level not started yet.
struct CrowdScene {
    explicit CrowdScene(int n) {
        Testing::BindCrowds(world);
        parent = Testing::BindAssembly(world);
        Testing::StopPlayOnEnding(world);
        const auto& made = world.UseLevel(n);
        world.container->Start();
        const float spread = CrowdRadius(n) + 2.0f;
        const float finishZ = CrowdRadius(n) + 20.0f;
        Eng::Templates::Register(kBenchArea, [spread, finishZ](Eng::GameObject& root) { BuildBenchArea(root, spread, finishZ); });
        world.levels->level = std::make_shared<LevelBased::Level>(made.LevelNumber(),
                                                                  std::make_shared<LevelBased::LevelConfig>(made.Config()),
                                                                  *Eng::Templates::Find(kBenchArea), made.Player(), made.Bot());
        parent->SetLevel(*world.levels->level);
        world.ReadyLevel();
        auto views = world.container->Resolve<Assembly::ILevelViewProvider>();
        views->FindLevelView();
        views->Level()->Prepare();
        level = *views->Level();
        counts = world.container->Resolve<Characters::IUnitCountProvider>();

        Eng::GameObject& cam = Eng::GameObject::Create("Camera");
        cam.AddComponent<Eng::Camera>();
        cam.transform().SetPosition({0.0f, 9.0f + 0.6f * spread, -9.0f - 0.6f * spread});
        cam.transform().LookAt({0.0f, 0.0f, 6.0f});
        Eng::GameObject& light = Eng::GameObject::Create("Light");
        light.AddComponent<Eng::Light>();
        light.transform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    }

    bool Ended() const {
        return std::find(world.fired.begin(), world.fired.end(), "LevelEnding") != world.fired.end();
    }
    int Count(Halvren::Mobrush::CharacterType type) const { return counts->GetByType(type); }

    Testing::GameplayWorld world;
    Eng::Ref<LevelBased::TemplateLevelParent> parent;
    Eng::Ref<Assembly::MobrushLevel> level;
    std::shared_ptr<Characters::IUnitCountProvider> counts;
    std::unordered_map<std::uint64_t, Eng::Physics::ShapeId> sensors;  // by unit
};

// The game's bodies as they stand now, into the floor's arrays.
void LoadFloor(CrowdScene& scene, Mobrush::Bench::FloorSolver& floor) {
    auto& b = floor.bodies();
    b.Clear();
    Eng::Physics::World& world = Eng::PhysicsSystem::ForCurrentEngine().world();
    const Eng::Ref<Characters::CharacterView> views[2] = {scene.level->Player(), scene.level->Bot()};
    for (std::uint8_t c = 0; c < 2; ++c) {
        Characters::CharacterView* view = views[c].Get();
        if (!view) continue;
        auto* applier = view->unitsForceApplier.Get();
        const Eng::Vec3 centre = view->root->position();
        b.centreX[c] = centre.x;
        b.centreY[c] = centre.z;
        b.pull[c] = applier && applier->targetRadius() > 0.0f ? applier->force / applier->targetRadius() : 0.0f;
        for (const auto& ref : view->Units()) {
            Characters::Unit* unit = ref.Get();
            if (!unit || unit->IsKilled() || !unit->rb || !unit->sphereCollider) continue;
            const Eng::Physics::BodyId body = unit->rb->bodyId();
            const Eng::Physics::ShapeId shape = unit->sphereCollider->shapeId();
            if (body.IsNull() || shape.IsNull()) continue;
            // Looked up once a unit: the search would otherwise dominate the benchmark's own time.
            auto [it, added] = scene.sensors.try_emplace(unit->instanceId());
            if (added)
                if (auto* hit = unit->gameObject().GetComponentInChildren<Fights::HitTrigger>())
                    if (auto* trigger = hit->trigger.Get()) it->second = trigger->shapeId();
            float sensor = 0.0f;
            if (const auto id = it->second; world.IsValid(id) && world.IsEnabled(id)) sensor = world.GetRadius(id);
            const auto p = world.GetPosition(body);
            const auto v = world.GetVelocity(body);
            b.Add(p.x, p.y, v.x, v.y, world.GetRadius(shape), sensor, c, body.index);
        }
    }
}

struct Figures {
    int n = 0;
    int frames = 0;
    double frame = 0.0, physics = 0.0, world = 0.0, floor = 0.0;  // seconds, means
    double syncIn = 0.0, syncOut = 0.0, events = 0.0;
    double worstFrame = 0.0;
    int player = 0, bot = 0;
    bool ended = false;
    std::size_t contacts = 0, floorContacts = 0;
    std::uint64_t state = 1469598103934665603ull;  // FNV-1a over the game's bodies after every frame
};

// Folds the bits of `data` into an FNV-1a hash: two runs that print the same state simulated
// the same positions and velocities to the last bit, frame after frame.
template <class T>
void Fold(std::uint64_t& hash, const std::vector<T>& data) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t i = 0; i < data.size() * sizeof(T); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

Figures RunCrowds(int n, const Options& options) {
    Figures f;
    f.n = n;
    CrowdScene scene(n);
    Eng::Engine& engine = scene.world.harness.engine();
    scene.world.harness.RunFrames(50);  // grown to full size and spread into their discs
    scene.world.StartLevel();

    Eng::PhysicsSystem& physics = Eng::PhysicsSystem::ForCurrentEngine();
    physics.SetStepTimer(&CpuNow);
    const auto& solver = Eng::PhysicsSettings::solver();
    Mobrush::Bench::FloorSolver::Settings fs;
    fs.velocityIterations = solver.velocityIterations;
    fs.positionIterations = solver.positionIterations;
    fs.linearSlop = solver.linearSlop;
    fs.baumgarte = solver.baumgarte;
    fs.maxCorrection = solver.maxCorrection;
    fs.speculativeDistance = solver.speculativeDistance;
    if (auto* unit = scene.level->Player()->Units().front().Get()) fs.drag = unit->rb->drag();
    Mobrush::Bench::FloorSolver floor(fs);
    // The frame builder of a drawing game, without its GL device.
    Eng::FrameBuilder builder;
    Eng::RenderFrame built;
    const Eng::HookHandle build = engine.AddHook(Eng::EnginePhase::Render, 0, [&] { builder.Build(built, kWidth, kHeight); });
    LoadFloor(scene, floor);
    floor.Step(0.02f);  // its warm start begins where the game's is

    float checksum = 0.0f;
    for (int i = 0; i < options.frames && !scene.Ended(); ++i) {
        const double t0 = CpuNow();
        engine.Frame();
        const double spent = CpuNow() - t0;
        f.frame += spent;
        f.worstFrame = std::max(f.worstFrame, spent);
        f.contacts += physics.world().contactCount();
        ++f.frames;
        LoadFloor(scene, floor);
        for (const auto* v : {&floor.bodies().x, &floor.bodies().y, &floor.bodies().vx, &floor.bodies().vy}) Fold(f.state, *v);
        const double t1 = CpuNow();
        floor.Step(0.02f);
        f.floor += CpuNow() - t1;
        f.floorContacts += floor.contacts();
        checksum += floor.checksum();
    }
    engine.RemoveHook(build);
    const auto& times = physics.stepTimes();
    const double frames = std::max(f.frames, 1);
    f.frame /= frames;
    f.floor /= frames;
    f.world = times.world / frames;
    f.syncIn = times.syncIn / frames;
    f.syncOut = times.syncOut / frames;
    f.events = times.events / frames;
    f.physics = f.syncIn + f.world + f.syncOut + f.events;
    f.contacts /= static_cast<std::size_t>(frames);
    f.floorContacts /= static_cast<std::size_t>(frames);
    f.player = scene.Count(Halvren::Mobrush::CharacterType::Player);
    f.bot = scene.Count(Halvren::Mobrush::CharacterType::Bot);
    f.ended = scene.Ended();
    physics.SetStepTimer(nullptr);
    if (checksum == 12345.678f) std::printf(" ");  // keeps the floor's results alive
    return f;
}

// A gate adding `amount` units to a running crowd of 10, from inside the physics step's trigger
// calls as a gate does.
void RunGateSpawn(int amount) {
    CrowdScene scene(10);
    Eng::Engine& engine = scene.world.harness.engine();
    scene.world.harness.RunFrames(50);
    scene.world.StartLevel();
    scene.world.harness.RunFrames(10);
    bool armed = true;
    double add = 0.0;
    const auto player = scene.world.levels->level->Player();
    const Eng::HookHandle gate = engine.AddHook(Eng::EnginePhase::FixedUpdate, Eng::PhysicsSystem::kHookOrder + 1, [&] {
        if (!armed) return;
        armed = false;
        const double t = CpuNow();
        scene.counts->Add(player, amount);
        add = CpuNow() - t;
    });
    Eng::PhysicsSystem& physics = Eng::PhysicsSystem::ForCurrentEngine();
    physics.SetStepTimer(&CpuNow);
    double first = 0.0, worst = 0.0, worstPhysics = 0.0;
    int worstAt = 0;
    std::size_t worstContacts = 0;
    for (int i = 0; i < 60; ++i) {
        const double before = physics.stepTimes().syncIn + physics.stepTimes().world + physics.stepTimes().syncOut +
                              physics.stepTimes().events;
        const double t = CpuNow();
        engine.Frame();
        const double spent = CpuNow() - t;
        const double stepped = physics.stepTimes().syncIn + physics.stepTimes().world + physics.stepTimes().syncOut +
                               physics.stepTimes().events - before;
        if (i == 0) {
            first = spent;
        } else if (spent > worst) {
            worst = spent;
            worstAt = i;
            worstPhysics = stepped;
            worstContacts = physics.world().contactCount();
        }
    }
    physics.SetStepTimer(nullptr);
    engine.RemoveHook(gate);
    std::printf("gate spawn of %d: frame %.1f ms (the add %.1f ms), worst of the next 59 frames %.1f ms (frame %d after, "
                "physics %.1f ms, %zu contacts), %d units\n",
                amount, first * 1e3, add * 1e3, worst * 1e3, worstAt, worstPhysics * 1e3, worstContacts,
                scene.Count(Halvren::Mobrush::CharacterType::Player));
}

// Two crowds of n units drawn by the renderer, against the plain instanced draw of the same
// units.
void RunDraw(int n) {
    CrowdScene scene(n);
    std::unique_ptr<Eng::HeadlessContext> context;
    std::unique_ptr<Eng::Renderer> renderer;
    try {
        context = std::make_unique<Eng::HeadlessContext>(kWidth, kHeight);
        renderer = std::make_unique<Eng::Renderer>();
    } catch (const std::exception& e) {
        std::printf("draw at %d: skipped (%s)\n", n, e.what());
        return;
    }
    Eng::Engine& engine = scene.world.harness.engine();
    const Eng::HookHandle draw = engine.AddHook(Eng::EnginePhase::Render, 0, [&] {
        context->BindFramebuffer();
        renderer->Render(kWidth, kHeight);
        glFinish();
    });
    scene.world.harness.RunFrames(50);
    scene.world.StartLevel();
    scene.world.harness.RunFrames(20);
    engine.RemoveHook(draw);

    // Both timed in turns, so that a change of the machine's load falls on both alike.
    const Eng::RenderFrame& full = renderer->lastFrame();
    Eng::RenderFrame plain;
    plain.width = full.width;
    plain.height = full.height;
    plain.cameras = full.cameras;
    plain.light = full.light;
    plain.units = full.units;
    std::size_t units = 0;
    for (const auto& batch : full.units) units += batch.instances.size();
    for (const auto& batch : full.opaque) {
        if (batch.instances.size() >= static_cast<std::size_t>(n)) {
            plain.opaque.push_back(batch);
            units += batch.instances.size();
        }
    }
    double whole = 0.0, base = 0.0;
    constexpr int kRounds = 10;
    context->BindFramebuffer();
    renderer->device().Render(plain);
    glFinish();
    for (int i = 0; i < kRounds; ++i) {
        double t = CpuNow();
        context->BindFramebuffer();
        renderer->Render(kWidth, kHeight);
        glFinish();
        whole += CpuNow() - t;
        t = CpuNow();
        context->BindFramebuffer();
        renderer->device().Render(plain);
        glFinish();
        base += CpuNow() - t;
    }
    const auto& stats = renderer->device().lastStats();
    (void)stats;
    std::printf("draw at %d a crowd (%zu units drawn): frame %.1f ms, plain instanced draw %.1f ms, ratio %.2f\n", n, units,
                whole / kRounds * 1e3, base / kRounds * 1e3, base > 0.0 ? whole / base : 0.0);
    context->MakeCurrent();
    renderer.reset();
    context.reset();
}

std::vector<int> ParseSizes(const char* text) {
    std::vector<int> sizes;
    for (const char* p = text; *p;) {
        sizes.push_back(std::atoi(p));
        const char* comma = std::strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sizes" && i + 1 < argc) {
            options.sizes = ParseSizes(argv[++i]);
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--no-draw") {
            options.draw = false;
        } else if (arg == "--no-spawn") {
            options.spawn = false;
        } else {
            std::fprintf(stderr, "usage: %s [--sizes 250,1000,5000] [--frames F] [--no-draw] [--no-spawn]\n", argv[0]);
            return 2;
        }
    }

    std::vector<Figures> all;
    std::printf("%6s %6s %9s %9s %9s %9s | %8s %8s %8s | %7s %7s %7s | %s\n", "N", "frames", "frame ms", "phys ms",
                "world ms", "floor ms", "syncIn", "syncOut", "events", "fr/ph", "ph/fl", "fr/fl", "end (player:bot)");
    for (int n : options.sizes) {
        const Figures f = RunCrowds(n, options);
        all.push_back(f);
        std::printf("%6d %6d %9.3f %9.3f %9.3f %9.3f | %8.3f %8.3f %8.3f | %7.2f %7.2f %7.2f | %s %d:%d, worst frame %.1f ms, "
                    "contacts %zu (floor %zu), state %016llx\n",
                    f.n, f.frames, f.frame * 1e3, f.physics * 1e3, f.world * 1e3, f.floor * 1e3, f.syncIn * 1e3,
                    f.syncOut * 1e3, f.events * 1e3, f.frame / f.physics, f.physics / f.floor, f.frame / f.floor,
                    f.ended ? "ended" : "cut", f.player, f.bot, f.worstFrame * 1e3, f.contacts, f.floorContacts,
                    static_cast<unsigned long long>(f.state));
        std::fflush(stdout);
    }
    if (all.size() >= 2) {
        const Figures& a = all.front();
        const Figures& b = all.back();
        const double scale = static_cast<double>(b.n) / a.n;
        std::printf("growth from %d to %d (x%.0f units): frame x%.1f, physics x%.1f, floor x%.1f\n", a.n, b.n, scale,
                    b.frame / a.frame, b.physics / a.physics, b.floor / a.floor);
    }
    if (options.spawn) RunGateSpawn(5000);
    if (options.draw) RunDraw(2000);

    for (const Figures& f : all) {
        if (f.n != 5000) continue;
        std::printf("frame/physics at 5000: %.2f\n", f.frame / f.physics);
        std::printf("physics/floor at 5000: %.2f\n", f.physics / f.floor);
        std::printf("frame/floor at 5000: %.2f\n", f.frame / f.floor);
    }
    return 0;
}
