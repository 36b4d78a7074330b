// Benchmark of the crowd workload on our planar physics and on Box2D 2.4, side by side.
//
// Two crowds of circles (radius 0.2, mass 1) are pulled towards their centres with the
// game's force (100 / sqrt(2 N / pi) per unit of distance), with a linear drag of 2/s; the
// centres run towards each other at 3 units/s, so the crowds collide and press. Every unit
// carries a hit sensor (radius 0.25) that meets only the other crowd's sensors. 50 Hz steps,
// one thread, each engine with its default iterations (Box2D 8 velocity and 3 position, ours
// 6 and 2), no friction. Both start from the same positions; the time of a step includes
// applying the forces. Overlap (how deep touching bodies sink into each other at the end) and
// sensor hits are printed for both, to show that the work done is the same.
//
// Columns: our world driven directly; Box2D; our world through the engine's components
// (Rigidbody, SphereCollider, transforms, trigger calls), timed per engine frame with one
// fixed step each. The last line is "ratio at 5000: R", Box2D's time over ours.
//
// Usage: mobrush_bench_physics [--sizes 250,1000,...] [--warmup W] [--steps S] [--no-components]
//        [--no-box2d] [--iterations V,P] [--cell C] [--pile N]
// --pile N runs only a pile of N units dropped on one point (see RunPile).
// Times are medians of the stepping thread's CPU time over the measured steps (p95 beside).
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// CPU time of this thread: on a shared machine the wall clock also counts the time the
// thread waited for a core, which says nothing about either engine.
struct Clock {
    using time_point = double;  // seconds
    static time_point now() {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
    }
};
using Eng::Physics::PlaneVec;

constexpr float kDt = 0.02f;
constexpr float kRadius = 0.2f;
constexpr float kSensorRadius = 0.25f;
constexpr float kDrag = 2.0f;
constexpr float kForce = 100.0f;
constexpr float kCentreSpeed = 3.0f;
constexpr float kPi = 3.14159265f;

// Starting positions and the path of the two centres, the same for every engine.
struct Scenario {
    int perCrowd = 0;
    float pull = 0.0f;        // force per unit of distance
    float startOffset = 0.0f;  // |x| of a centre at the start
    float stopOffset = 0.0f;   // |x| where a centre stops
    std::vector<PlaneVec> start;  // crowd 0 first, then crowd 1

    static Scenario Make(int perCrowd) {
        Scenario s;
        s.perCrowd = perCrowd;
        s.pull = kForce / std::sqrt(2.0f * perCrowd / kPi);
        // Scattered a little looser than packed circles (about 7.2 per square unit).
        float spread = 1.3f * std::sqrt(perCrowd / (7.2f * kPi));
        // The loose discs overlap a little at first; pulled together they meet head on.
        s.startOffset = 0.85f * spread;
        s.stopOffset = 0.5f * spread;
        std::mt19937 rng(20240611u + static_cast<unsigned>(perCrowd));
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < perCrowd; ++i) {
                float r = spread * std::sqrt(u(rng));
                float a = 2.0f * kPi * u(rng);
                float side = c == 0 ? -1.0f : 1.0f;
                s.start.push_back({side * s.startOffset + r * std::cos(a), r * std::sin(a)});
            }
        }
        return s;
    }

    PlaneVec Centre(int crowd, int step) const {
        float offset = std::max(startOffset - kCentreSpeed * kDt * step, stopOffset);
        return {crowd == 0 ? -offset : offset, 0.0f};
    }
};

struct Result {
    double meanMs = 0.0;  // median over the measured steps
    double p95Ms = 0.0;
    double meanOverlap = 0.0;  // over touching pairs at the end
    double maxOverlap = 0.0;
    long sensorHits = 0;       // sensor pairs that began touching while measured
    size_t contacts = 0;       // solid contacts in the last step (ours only)
};

Result Summarise(std::vector<double> ms) {
    Result r;
    if (ms.empty()) return r;
    // The median rather than the mean: a shared machine adds outliers that say nothing about
    // either engine; p95 shows them.
    std::sort(ms.begin(), ms.end());
    r.meanMs = ms[ms.size() / 2];
    r.p95Ms = ms[std::min(ms.size() - 1, static_cast<size_t>(0.95 * static_cast<double>(ms.size())))];
    return r;
}

// Overlap of touching body circles, by a plain hash grid.
void MeasureOverlap(const std::vector<PlaneVec>& pos, Result& r) {
    const float cell = 2.0f * kRadius;
    std::unordered_map<long long, std::vector<int>> grid;
    auto key = [](long long x, long long y) { return (x << 32) ^ (y & 0xffffffffLL); };
    for (int i = 0; i < static_cast<int>(pos.size()); ++i) {
        grid[key(static_cast<long long>(std::floor(pos[i].x / cell)),
                 static_cast<long long>(std::floor(pos[i].y / cell)))]
            .push_back(i);
    }
    double sum = 0.0;
    long count = 0;
    double worst = 0.0;
    for (int i = 0; i < static_cast<int>(pos.size()); ++i) {
        long long cx = static_cast<long long>(std::floor(pos[i].x / cell));
        long long cy = static_cast<long long>(std::floor(pos[i].y / cell));
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                auto it = grid.find(key(cx + dx, cy + dy));
                if (it == grid.end()) continue;
                for (int j : it->second) {
                    if (j <= i) continue;
                    float d = glm::length(pos[j] - pos[i]);
                    double overlap = 2.0 * kRadius - d;
                    if (overlap <= 0.0) continue;
                    sum += overlap;
                    ++count;
                    worst = std::max(worst, overlap);
                }
            }
        }
    }
    r.meanOverlap = count ? sum / static_cast<double>(count) : 0.0;
    r.maxOverlap = worst;
}

double Ms(Clock::time_point a, Clock::time_point b) { return 1000.0 * (b - a); }

// --- Our world ----------------------------------------------------------------------------

Eng::Physics::WorldSettings gOurSettings;

Result RunOurs(const Scenario& s, int warmup, int steps) {
    using namespace Eng::Physics;
    World world(gOurSettings);
    // Layer 0: bodies meet bodies; 1 and 2: the crowds' sensors meet each other only.
    std::array<uint32_t, kMaxLayers> masks{};
    masks[0] = 1u << 0;
    masks[1] = 1u << 2;
    masks[2] = 1u << 1;
    world.SetLayerMasks(masks);
    std::vector<BodyId> bodies;
    for (size_t i = 0; i < s.start.size(); ++i) {
        BodyDef def;
        def.position = s.start[i];
        def.linearDrag = kDrag;
        BodyId b = world.CreateBody(def);
        ShapeDef body;
        body.radius = kRadius;
        body.contactEvents = false;  // as the game's units: nobody listens
        world.CreateShape(b, body);
        ShapeDef sensor;
        sensor.radius = kSensorRadius;
        sensor.isTrigger = true;
        sensor.layer = static_cast<uint8_t>(i < static_cast<size_t>(s.perCrowd) ? 1 : 2);
        world.CreateShape(b, sensor);
        bodies.push_back(b);
    }
    std::vector<double> ms;
    long hits = 0;
    for (int step = 0; step < warmup + steps; ++step) {
        auto t0 = Clock::now();
        PlaneVec centres[2] = {s.Centre(0, step), s.Centre(1, step)};
        for (size_t i = 0; i < bodies.size(); ++i) {
            PlaneVec c = centres[i < static_cast<size_t>(s.perCrowd) ? 0 : 1];
            world.AddForce(bodies[i], (c - world.GetPosition(bodies[i])) * s.pull);
        }
        world.Step(kDt);
        auto t1 = Clock::now();
        if (step < warmup) continue;
        ms.push_back(Ms(t0, t1));
        for (const TriggerEvent& e : world.triggerEvents()) hits += e.phase == EventPhase::Enter;
    }
    Result r = Summarise(ms);
    r.sensorHits = hits;
    r.contacts = world.contactCount();
    std::vector<PlaneVec> pos;
    for (BodyId b : bodies) pos.push_back(world.GetPosition(b));
    MeasureOverlap(pos, r);
    return r;
}

// A crowd dropped on one point (spawned on a single spot, or teleported there), pulled to it
// as the game pulls a crowd to its centre: how long the pile takes to spread until each unit
// touches only a few neighbours, and what a step costs on the way. Bodies only, no sensors.
void RunPile(int n, int maxSteps) {
    using namespace Eng::Physics;
    World world(gOurSettings);
    const PlaneVec centre{3.0f, -2.0f};
    const float pull = kForce / std::sqrt(2.0f * n / kPi);
    std::vector<BodyId> bodies;
    for (int i = 0; i < n; ++i) {
        BodyDef def;
        def.position = centre;
        def.linearDrag = kDrag;
        BodyId b = world.CreateBody(def);
        ShapeDef shape;
        shape.radius = kRadius;
        shape.contactEvents = false;
        world.CreateShape(b, shape);
        bodies.push_back(b);
    }
    std::printf("pile of %d on one point, pulled to it:\n", n);
    int spreadAt = -1;
    std::vector<double> after;
    for (int step = 0; step < maxSteps && after.size() < 20; ++step) {
        auto t0 = Clock::now();
        for (BodyId b : bodies) world.AddForce(b, (centre - world.GetPosition(b)) * pull);
        world.Step(kDt);
        auto t1 = Clock::now();
        const double perUnit = static_cast<double>(world.contactCount()) / n;
        if (step < 3) {
            std::printf("  step %d: %10.3f ms, %zu contacts (%.1f per unit)\n", step, Ms(t0, t1),
                        world.contactCount(), perUnit);
        }
        if (spreadAt >= 0) after.push_back(Ms(t0, t1));
        if (spreadAt < 0 && perUnit < 8.0) spreadAt = step;
    }
    if (spreadAt < 0) {
        std::printf("  still over 8 contacts per unit after %d steps\n", maxSteps);
        return;
    }
    // A disc is as wide along z as along x, about as wide as a packed one, and at rest.
    double sx = 0.0, sz = 0.0;
    float radius = 0.0f, fastest = 0.0f;
    for (BodyId b : bodies) {
        PlaneVec d = world.GetPosition(b) - centre;
        sx += d.x * d.x;
        sz += d.y * d.y;
        radius = std::max(radius, glm::length(d));
        fastest = std::max(fastest, glm::length(world.GetVelocity(b)));
    }
    std::printf("  under 8 contacts per unit from step %d; then %.3f ms a step (median of %zu)\n",
                spreadAt, Summarise(after).meanMs, after.size());
    std::printf("  then: spread z/x %.2f, radius %.2f (packed disc %.2f), fastest unit %.2f/s\n",
                std::sqrt(sz / std::max(sx, 1e-12)), radius, std::sqrt(n / (7.2f * kPi)), fastest);
}

// --- Box2D --------------------------------------------------------------------------------

class SensorCounter : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) ++hits;
    }
    long hits = 0;
};

Result RunBox2d(const Scenario& s, int warmup, int steps) {
    b2World world(b2Vec2(0.0f, 0.0f));
    SensorCounter counter;
    world.SetContactListener(&counter);
    std::vector<b2Body*> bodies;
    const float density = 1.0f / (kPi * kRadius * kRadius);  // mass 1
    for (size_t i = 0; i < s.start.size(); ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(s.start[i].x, s.start[i].y);
        def.fixedRotation = true;
        def.linearDamping = kDrag;
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = density;
        fd.friction = 0.0f;
        fd.filter.categoryBits = 0x0001;
        fd.filter.maskBits = 0x0001;
        b->CreateFixture(&fd);
        b2CircleShape sensorShape;
        sensorShape.m_radius = kSensorRadius;
        b2FixtureDef sd;
        sd.shape = &sensorShape;
        sd.isSensor = true;
        sd.density = 0.0f;
        bool first = i < static_cast<size_t>(s.perCrowd);
        sd.filter.categoryBits = first ? 0x0002 : 0x0004;
        sd.filter.maskBits = first ? 0x0004 : 0x0002;
        b->CreateFixture(&sd);
        bodies.push_back(b);
    }
    std::vector<double> ms;
    long hitsBefore = 0;
    for (int step = 0; step < warmup + steps; ++step) {
        if (step == warmup) hitsBefore = counter.hits;
        auto t0 = Clock::now();
        PlaneVec centres[2] = {s.Centre(0, step), s.Centre(1, step)};
        for (size_t i = 0; i < bodies.size(); ++i) {
            PlaneVec c = centres[i < static_cast<size_t>(s.perCrowd) ? 0 : 1];
            b2Vec2 p = bodies[i]->GetPosition();
            bodies[i]->ApplyForceToCenter(b2Vec2((c.x - p.x) * s.pull, (c.y - p.y) * s.pull), true);
        }
        world.Step(kDt, 8, 3);
        auto t1 = Clock::now();
        if (step >= warmup) ms.push_back(Ms(t0, t1));
    }
    Result r = Summarise(ms);
    r.sensorHits = counter.hits - hitsBefore;
    std::vector<PlaneVec> pos;
    for (b2Body* b : bodies) pos.push_back({b->GetPosition().x, b->GetPosition().y});
    MeasureOverlap(pos, r);
    return r;
}

// --- Our world through the engine's components ----------------------------------------------

// Counts its sensor's first contacts with the other crowd.
class HitCounter : public Eng::Component {
public:
    explicit HitCounter(long& hits) : hits_(hits) {}
    void OnTriggerEnter(Eng::Collider&) override { ++hits_; }

private:
    long& hits_;
};

// Pulls the units of one crowd towards its moving centre in every fixed step.
class CrowdPull : public Eng::Component {
public:
    CrowdPull(const Scenario& s, int crowd) : s_(s), crowd_(crowd) {}
    void FixedUpdate() override {
        PlaneVec c = s_.Centre(crowd_, step_++);
        for (const Eng::Ref<Eng::Rigidbody>& ref : units) {
            Eng::Rigidbody* rb = ref.Get();
            if (!rb) continue;
            Eng::Vec3 p = rb->position();
            rb->AddForce(Eng::Vec3((c.x - p.x) * s_.pull, 0.0f, (c.y - p.z) * s_.pull));
        }
    }
    std::vector<Eng::Ref<Eng::Rigidbody>> units;

private:
    const Scenario& s_;
    int crowd_;
    int step_ = 0;
};

Result RunComponents(const Scenario& s, int warmup, int steps) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() /
                   ("mobrush-bench-physics-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    Result r;
    long hits = 0;
    {
        Eng::EngineOptions options;
        options.virtualClock = true;
        options.virtualFrameSeconds = kDt;
        options.dataDir = dir;
        options.logToFile = false;
        Eng::Engine engine(options);
        Eng::PhysicsSettings::ResetLayerCollisions();
        for (int layer = 0; layer < Eng::Physics::kMaxLayers; ++layer) {
            Eng::PhysicsSettings::IgnoreLayerCollision(1, layer, layer != 2);
            Eng::PhysicsSettings::IgnoreLayerCollision(2, layer, layer != 1);
        }
        long measuredHits = 0;
        std::vector<Eng::Ref<Eng::Rigidbody>> all;
        for (int c = 0; c < 2; ++c) {
            Eng::GameObject& crowd = Eng::GameObject::Create(c == 0 ? "player" : "bot");
            auto& pull = crowd.AddComponent<CrowdPull>(s, c);
            for (int i = 0; i < s.perCrowd; ++i) {
                PlaneVec p = s.start[static_cast<size_t>(c * s.perCrowd + i)];
                Eng::GameObject& unit = crowd.CreateChild("unit");
                unit.transform().SetPosition({p.x, 0.0f, p.y});
                auto& rb = unit.AddComponent<Eng::Rigidbody>();
                rb.SetDrag(kDrag);
                auto& body = unit.AddComponent<Eng::SphereCollider>();
                body.SetRadius(kRadius);
                body.SetContactEvents(false);  // as the game's units: nobody listens
                Eng::GameObject& hit = unit.CreateChild("hit");
                hit.SetLayer(1 + c);
                auto& sensor = hit.AddComponent<Eng::SphereCollider>();
                sensor.SetRadius(kSensorRadius);
                sensor.SetIsTrigger(true);
                hit.AddComponent<HitCounter>(measuredHits);
                pull.units.emplace_back(rb);
                all.emplace_back(rb);
            }
        }
        engine.Frame();  // starts the components; their first fixed step is the next frame
        std::vector<double> ms;
        for (int step = 0; step < warmup + steps; ++step) {
            if (step == warmup) hits = measuredHits;
            auto t0 = Clock::now();
            engine.Frame();
            auto t1 = Clock::now();
            if (step >= warmup) ms.push_back(Ms(t0, t1));
        }
        hits = measuredHits - hits;
        r = Summarise(ms);
        std::vector<PlaneVec> pos;
        for (const auto& ref : all) pos.push_back({ref->position().x, ref->position().z});
        MeasureOverlap(pos, r);
        Eng::PhysicsSettings::ResetLayerCollisions();
    }
    r.sensorHits = hits;
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}

std::vector<int> ParseSizes(const char* text) {
    std::vector<int> out;
    std::string s(text);
    size_t at = 0;
    while (at <= s.size()) {
        size_t comma = s.find(',', at);
        std::string part = s.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!part.empty()) out.push_back(std::max(1, std::atoi(part.c_str())));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes{250, 1000, 2500, 5000, 10000};
    int warmup = 20;
    int steps = 40;
    bool components = true;
    bool box2d = true;
    int pile = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--sizes") && i + 1 < argc) {
            sizes = ParseSizes(argv[++i]);
        } else if (!std::strcmp(argv[i], "--warmup") && i + 1 < argc) {
            warmup = std::max(0, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--steps") && i + 1 < argc) {
            steps = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--no-components")) {
            components = false;
        } else if (!std::strcmp(argv[i], "--iterations") && i + 1 < argc) {
            // Our solver's velocity and position iterations, e.g. "6,2".
            std::vector<int> it = ParseSizes(argv[++i]);
            if (!it.empty()) gOurSettings.velocityIterations = it[0];
            if (it.size() > 1) gOurSettings.positionIterations = it[1];
        } else if (!std::strcmp(argv[i], "--cell") && i + 1 < argc) {
            gOurSettings.cellSize = static_cast<float>(std::atof(argv[++i]));
        } else if (!std::strcmp(argv[i], "--no-box2d")) {
            box2d = false;  // for profiling our side alone
        } else if (!std::strcmp(argv[i], "--pile") && i + 1 < argc) {
            pile = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr,
                         "usage: %s [--sizes 250,1000,...] [--warmup W] [--steps S] "
                         "[--no-components] [--no-box2d] [--iterations V,P] [--cell C] "
                         "[--pile N]\n",
                         argv[0]);
            return 2;
        }
    }
    // The engine logs to the console; keep the table readable.
    Eng::Log::SetSinks({});
    if (pile > 0) {
        RunPile(pile, 1000);
        return 0;
    }

    std::printf("crowd workload: 2 crowds, circles r=%.2f with hit sensors r=%.2f, %d Hz, "
                "%d warm-up + %d measured steps\n",
                kRadius, kSensorRadius, static_cast<int>(1.0f / kDt + 0.5f), warmup, steps);
    std::printf("%8s | %10s %8s %9s | %10s %8s %9s | %7s | %10s %10s\n", "units", "ours ms",
                "p95", "us/unit", "box2d ms", "p95", "overlap", "ratio", "engine ms",
                "overlap");
    std::printf("%8s | %30s | %30s | %7s | %21s\n", "/crowd", "(our world)", "(Box2D 2.4)",
                "b2/ours", "(through components)");
    double ratioAt5000 = -1.0;
    for (int n : sizes) {
        Scenario s = Scenario::Make(n);
        Result ours = RunOurs(s, warmup, steps);
        Result box = box2d ? RunBox2d(s, warmup, steps) : Result{};
        double ratio = box.meanMs / std::max(ours.meanMs, 1e-9);
        if (n == 5000) ratioAt5000 = ratio;
        std::printf("%8d | %10.3f %8.3f %9.3f | %10.3f %8.3f %9.4f | %7.1f |", n, ours.meanMs,
                    ours.p95Ms, 1000.0 * ours.meanMs / (2.0 * n), box.meanMs, box.p95Ms,
                    box.meanOverlap, ratio);
        if (components) {
            Result comp = RunComponents(s, warmup, steps);
            std::printf(" %10.3f %10.4f\n", comp.meanMs, comp.meanOverlap);
        } else {
            std::printf(" %10s %10s\n", "-", "-");
        }
        std::printf("%8s | mean overlap %.4f (max %.3f), sensor hits %ld, contacts %zu | Box2D "
                    "max overlap %.3f, sensor hits %ld\n",
                    "", ours.meanOverlap, ours.maxOverlap, ours.sensorHits, ours.contacts,
                    box.maxOverlap, box.sensorHits);
        std::fflush(stdout);
    }
    if (ratioAt5000 >= 0.0) {
        std::printf("ratio at 5000: %.1f\n", ratioAt5000);
    } else {
        std::printf("ratio at 5000: n/a (5000 not among the sizes)\n");
    }
    return 0;
}
