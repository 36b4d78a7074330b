// Benchmark of the game's look on a mid-run scene, headless (EGL surfaceless, 540 x 960, the
// window's size; llvmpipe on machines without a GPU).
//
// The scene: the ground, a shipped level area as the game builds it (track, kerbs, divider,
// gates with their glowing panels and labels, finish), and two crowds of 300 units running
// down their lanes past the first gates with their count labels, seen by the game camera's
// pose behind and above the player's crowd. Each iteration moves the crowds on by one frame,
// runs the engine's frame (the units' gait, the crowds' swell, the pulses) and draws, finished
// with glFinish so the time includes the rasteriser. Every two seconds both crowds get what a
// gate gives them in the game: a swell and a popping label.
//
// Benchmarks:
//   MidRun/0   without the new effects: plain lit capsules, no multisampling, no sky or fog,
//              no blob shadows, gate slots that do not pulse, plain bold count labels (the
//              look before)
//   MidRun/1   the game's look as a window draws it here: units with their eyes, gait, swell
//              and shadows, pulsing gate slots, outlined count labels in the display face that
//              pop, the gates' shadows, sky and fog, multisampling by the renderer's
//              automatic choice (4x on a GPU, none on a software rasteriser such as llvmpipe)
//   MidRun/2   the game's look with 4x multisampling whatever the device
//   Interleaved  MidRun/0 and MidRun/1 drawn in turns on one scene, frame by frame, so that the
//              load of a shared machine weighs on both alike
// The last lines give both looks run apart, the cost with 4x multisampling, and "effects
// cost: R", the interleaved look over the plain frame (the budget on llvmpipe is 1.30).
//
// Usage: mobrush_bench_look [Google Benchmark flags]
// With MOBRUSH_BENCH_PICTURE=FILE.png set, the look's scene (MidRun/1) is also written there
// after its warm-up, to see what was measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/HeadlessDrawing.h"
#include "bench/RealTimes.h"
#include "content/levels/AreaTemplates.h"
#include "content/ui/UiSkin.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PanelPulse.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/UnitCrowd.h"
#include "engine/render/UnitRenderer.h"
#include "engine/ui/WorldText.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kUnitsPerCrowd = 300;
constexpr float kSpeed = 2.0f;  // the crowds' forward speed
constexpr float kStartZ = 10.0f;
constexpr int kFramesBetweenGates = 120;

enum Variant { kPlain = 0, kLook = 1, kLookWith4xMsaa = 2, kBoth = 3 };

double gInterleavedRatio = 0.0;
double gInterleavedMs[2] = {0.0, 0.0};

struct Scene : Mobrush::Bench::HeadlessDrawing {
    explicit Scene(Variant variant) : HeadlessDrawing("mobrush_bench_look", kWidth, kHeight) {
        Eng::RenderSettings settings;
        if (variant == kPlain) {
            settings.msaaSamples = 1;
            settings.atmosphere = false;
            settings.blobShadows = false;
        } else if (variant == kLookWith4xMsaa) {
            settings.msaaSamples = 4;
        }
        renderer->SetSettings(settings);

        Eng::GameObject& ground = Eng::GameObject::Create("Ground");
        ground.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Plane(900.0f, 900.0f), Eng::Color{0.44f, 0.78f, 0.36f, 1.0f});
        ground.transform().SetPosition({0.0f, -0.02f, 300.0f});
        Eng::GameObject& light = Eng::GameObject::Create("Light");
        light.AddComponent<Eng::Light>();
        light.transform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
        auto& sky = light.AddComponent<Eng::Atmosphere>();
        sky.SetFog(45.0f, 170.0f);

        const auto text = Eng::Resources::LoadText("Levels/Generated/area_01");
        if (!text) throw std::runtime_error("Levels/Generated/area_01 is missing");
        Mobrush::Content::BuildArea(Eng::GameObject::Create("Area"),
                                    std::make_shared<const Halvren::LevelBased::AreaDescription>(
                                        Halvren::LevelBased::AreaDescription::Parse(*text, "area_01.json", "area_01")));

        // Two crowds packed as the game packs them: a round crowd of even density around each
        // lane's centre. kBoth builds them twice, as plain capsules and as units, each under
        // its own root, for drawing the two looks in turns.
        if (variant == kBoth) {
            plainRoot = &Eng::GameObject::Create("PlainCrowds");
            lookRoot = &Eng::GameObject::Create("LookCrowds");
            BuildCrowds(kPlain, plainRoot);
            BuildCrowds(kLook, lookRoot);
        } else {
            BuildCrowds(variant, nullptr);
        }
        if (variant == kPlain) SetPulses(false);

        Eng::GameObject& cam = Eng::GameObject::Create("Camera");
        camera = &cam.transform();
        cam.AddComponent<Eng::Camera>().SetMain(true);
        PlaceCamera();
        engine->Frame();
        // NOTE: llvmpipe compiles its shader variants on the first draw that needs them; a
        // warm-up keeps that out of the timed iterations.
        DrawFrame();
        DrawFrame();
    }
    void BuildCrowds(Variant variant, Eng::GameObject* parent) {
        const Eng::MeshPtr capsule = Eng::Primitives::Capsule(0.2f, 0.6f);
        for (int crowd = 0; crowd < 2; ++crowd) {
            const float cx = crowd == 0 ? -2.0f : 2.0f;
            const Eng::Color colour = crowd == 0 ? Eng::Color{0.20f, 0.45f, 1.00f, 1.0f} : Eng::Color{0.95f, 0.25f, 0.25f, 1.0f};
            // As in the game, the units hang under their crowd's root, which runs.
            Eng::GameObject& root = parent ? Eng::GameObject::Create("Crowd", *parent) : Eng::GameObject::Create("Crowd");
            root.transform().SetPosition({cx, 0.0f, kStartZ});
            crowds.push_back(&root.transform());
            for (int i = 0; i < kUnitsPerCrowd; ++i) {
                // A sunflower spiral: even density, a round crowd.
                const float r = 0.24f * std::sqrt(static_cast<float>(i));
                const float a = static_cast<float>(i) * 2.39996f;
                // Drawn out along the lane so each crowd keeps to its own.
                const Eng::Vec3 at{r * std::cos(a) * 0.45f, 0.0f, r * std::sin(a) * 2.0f};
                Eng::GameObject& unit = Eng::GameObject::Create("Unit", root);
                if (variant == kPlain) {
                    unit.AddComponent<Eng::MeshRenderer>(capsule, colour);
                    unit.transform().SetLocalPosition(at + Eng::Vec3(0.0f, 0.3f, 0.0f));
                } else {
                    auto& body = unit.AddComponent<Eng::UnitRenderer>(colour);
                    body.popIn = 0.28f;
                    body.SetRunPhase(std::fmod(static_cast<float>(i) * 0.618034f, 1.0f));
                    unit.transform().SetLocalPosition(at);
                }
            }
            Eng::GameObject& labelObject = Eng::GameObject::Create("Counter", root);
            labelObject.transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
            auto& label = labelObject.AddComponent<Eng::WorldText>();
            label.SetText(std::to_string(kUnitsPerCrowd));
            label.SetFaceCamera(true);
            if (variant == kPlain) {
                label.SetFontSize(0.7f);
                label.SetFontStyle(Eng::FontStyle::Bold);
            } else {
                Mobrush::Content::Skin::StyleWorldLabel(label, 0.8f);
                auto& pop = labelObject.AddComponent<Eng::PanelPulse>();
                pop.SetPulsing(false);
                pop.popAmount = 0.5f;
                labelPops.push_back(&pop);
                crowdLooks.push_back(&root.AddComponent<Eng::UnitCrowd>());
            }
        }
    }
    // The gate slots' pulses (the area makes them); the look before had none.
    void SetPulses(bool on) {
        for (Eng::PanelPulse* pulse : engine->scenes().FindObjectsOfType<Eng::PanelPulse>(true))
            if (std::find(labelPops.begin(), labelPops.end(), pulse) == labelPops.end()) pulse->SetEnabled(on);
    }
    void PlaceCamera() {
        camera->SetPosition({-2.0f, 9.0f, kStartZ + travelled - 9.0f});
        camera->LookAt({-2.0f, 0.0f, kStartZ + travelled + 5.0f});
    }
    // One frame of running: the crowds and the camera move on, the engine runs its frame.
    void Step() {
        const float dz = kSpeed / 60.0f;
        travelled += dz;
        // The crowds swing a little from side to side, so units turn and lean.
        const float dx = 0.01f * std::sin(travelled * 0.8f);
        for (Eng::Transform* t : crowds) t->SetPosition(t->position() + Eng::Vec3(dx, 0.0f, dz));
        if (++frames % kFramesBetweenGates == 0) {
            for (Eng::UnitCrowd* c : crowdLooks) c->Burst(0.3f);
            for (Eng::PanelPulse* p : labelPops) p->FlashAndPop();
        }
        PlaceCamera();
        engine->Frame();
    }

    std::vector<Eng::Transform*> crowds;
    std::vector<Eng::UnitCrowd*> crowdLooks;
    std::vector<Eng::PanelPulse*> labelPops;
    int frames = 0;
    Eng::Transform* camera = nullptr;
    Eng::GameObject* plainRoot = nullptr;
    Eng::GameObject* lookRoot = nullptr;
    float travelled = 0.0f;
};

// The plain frame and the look drawn in turns on one scene, so that a machine whose load
// drifts during the run weighs on both alike; the iteration time is that of the pair.
void Interleaved(benchmark::State& state) {
    std::unique_ptr<Scene> scene;
    try {
        scene = std::make_unique<Scene>(kBoth);
    } catch (const Eng::NoGraphicsError& e) {
        state.SkipWithError(e.what());
        return;
    }
    Eng::RenderSettings plain;
    plain.msaaSamples = 1;
    plain.atmosphere = false;
    plain.blobShadows = false;
    const Eng::RenderSettings look;  // the automatic choice, as a window on this machine
    double plainSeconds = 0.0, lookSeconds = 0.0;
    for (auto _ : state) {
        for (const bool isLook : {false, true}) {
            state.PauseTiming();
            scene->plainRoot->SetActive(!isLook);
            scene->lookRoot->SetActive(isLook);
            scene->renderer->SetSettings(isLook ? look : plain);
            scene->SetPulses(isLook);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            scene->Step();
            scene->DrawFrame();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            (isLook ? lookSeconds : plainSeconds) += seconds;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainSeconds / n * 1e3;
    state.counters["look_ms"] = lookSeconds / n * 1e3;
    state.counters["ratio"] = plainSeconds > 0.0 ? lookSeconds / plainSeconds : 0.0;
    gInterleavedRatio = plainSeconds > 0.0 ? lookSeconds / plainSeconds : 0.0;
    gInterleavedMs[0] = plainSeconds / n * 1e3;
    gInterleavedMs[1] = lookSeconds / n * 1e3;
}

void MidRun(benchmark::State& state) {
    std::unique_ptr<Scene> scene;
    try {
        scene = std::make_unique<Scene>(static_cast<Variant>(state.range(0)));
    } catch (const Eng::NoGraphicsError& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (const char* file = std::getenv("MOBRUSH_BENCH_PICTURE"); file && *file && state.range(0) == kLook) {
        for (int i = 0; i < 30; ++i) scene->Step();  // the gait under way
        scene->DrawFrame();
        scene->renderer->Capture(kWidth, kHeight).SavePng(file);
    }
    for (auto _ : state) {
        scene->Step();
        scene->DrawFrame();
    }
    const auto& stats = scene->renderer->device().lastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["samples"] = scene->renderer->activeSamples();
}

BENCHMARK(MidRun)->Arg(kPlain)->Arg(kLook)->Arg(kLookWith4xMsaa)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(Interleaved)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(6.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Mobrush::Bench::RealTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&](int variant) {
        std::string name = "MidRun/";
        name += std::to_string(variant);
        name += "/min_time:3.000/real_time";
        return reporter.Of(name);
    };
    const double plain = time(kPlain), look = time(kLook), look4x = time(kLookWith4xMsaa);
    if (plain > 0.0 && look > 0.0)
        std::printf("run apart: the look %.2f ms, the plain frame %.2f ms (%.2f)\n", look, plain, look / plain);
    if (plain > 0.0 && look4x > 0.0)
        std::printf("effects cost with 4x multisampling: %.2f (%.2f ms)\n", look4x / plain, look4x);
    if (gInterleavedRatio > 0.0)
        std::printf("effects cost: %.2f (the look over the plain frame drawn in turns, %.2f ms over %.2f ms; "
                    "budget 1.30 on llvmpipe)\n",
                    gInterleavedRatio, gInterleavedMs[1], gInterleavedMs[0]);
    benchmark::Shutdown();
    return 0;
}
