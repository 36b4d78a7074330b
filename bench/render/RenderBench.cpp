// Benchmark of drawing crowds headless (EGL surfaceless, 540 x 960, the window's size).
//
// N capsules of the game's unit size (96 triangles) stand in a grid on a track in two
// colours, seen by a camera behind and above them, with a light; each frame gathers them from
// their MeshRenderers, uploads the instances and draws, finished with glFinish so the time
// includes the rasteriser.
//
// Benchmarks, per N in 1,000, 5,000, 20,000:
//   Frame/N       a whole frame (gather, upload, draw): milliseconds per frame
//   Gather/N      gathering the instances from the scene only (no GL): time per object
//   Upload/N      staging and sending the instances to the GPU only: time per object
//   PerObject/N   the baseline: the same frame drawn with one draw call per object
//   Quality/N/L   a whole frame at quality level L (0 "Low", 1 "Medium", 2 "High"), for N 5,000
// The last lines give "ratio at N: R", the baseline's frame time over the instanced one, and
// "quality at 5000: ...", each level's frame time over the "High" one.
//
// Usage: mobrush_bench_render [Google Benchmark flags, e.g. --benchmark_filter=Frame]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/HeadlessDrawing.h"
#include "bench/RealTimes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// An engine with N units, a camera and a light, and a GL context to draw them.
struct Scene : Mobrush::Bench::HeadlessDrawing {
    explicit Scene(int units) : HeadlessDrawing("mobrush_bench_render", kWidth, kHeight) {

        const Eng::MeshPtr unit = Eng::Primitives::Capsule(0.2f, 0.6f);
        // A crowd as the game packs it: 0.45 apart, 40 across, running down +Z.
        for (int i = 0; i < units; ++i) {
            Eng::GameObject& go = Eng::GameObject::Create("Unit");
            const Eng::Color c = i % 2 ? Eng::Color{0.2f, 0.45f, 1, 1} : Eng::Color{0.95f, 0.25f, 0.25f, 1};
            go.AddComponent<Eng::MeshRenderer>(unit, c);
            go.transform().SetPosition({static_cast<float>(i % 40) * 0.45f - 9.0f, 0.3f,
                                        static_cast<float>(i / 40) * 0.45f});
        }
        const float depth = static_cast<float>(units / 40) * 0.45f;
        Eng::GameObject& cam = Eng::GameObject::Create("Camera");
        cam.AddComponent<Eng::Camera>();
        cam.transform().SetPosition({0, 12, -10});
        cam.transform().LookAt({0, 0, std::min(depth * 0.5f, 30.0f)});
        Eng::GameObject& light = Eng::GameObject::Create("Light");
        light.AddComponent<Eng::Light>();
        light.transform().SetLocalEulerAngles({50, -30, 0});
        engine->Frame();
        // NOTE: llvmpipe compiles its shader variants on the first draw that needs them, and a
        // benchmark run makes a fresh context; without a warm-up that compilation lands in
        // whichever timed iteration comes first and swamps runs of few iterations.
        DrawFrame();
    }

};

bool SkipWithoutGl(benchmark::State& state, std::unique_ptr<Scene>& scene) {
    try {
        scene = std::make_unique<Scene>(static_cast<int>(state.range(0)));
        return false;
    } catch (const Eng::NoGraphicsError& e) {
        state.SkipWithError(e.what());
        return true;
    }
}

void PerObjectRate(benchmark::State& state) {
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void Frame(benchmark::State& state) {
    std::unique_ptr<Scene> scene;
    if (SkipWithoutGl(state, scene)) return;
    for (auto _ : state) scene->DrawFrame();
    state.counters["draw_calls"] = scene->renderer->device().lastStats().drawCalls;
    state.counters["triangles"] = static_cast<double>(scene->renderer->device().lastStats().triangles);
    state.counters["upload_bytes"] = static_cast<double>(scene->renderer->device().lastStats().uploadedBytes);
}

void Gather(benchmark::State& state) {
    std::unique_ptr<Scene> scene;
    if (SkipWithoutGl(state, scene)) return;
    Eng::RenderFrame frame;
    for (auto _ : state) {
        scene->renderer->builder().Build(frame, kWidth, kHeight);
        benchmark::DoNotOptimize(frame.opaque.data());
    }
    PerObjectRate(state);
}

void Upload(benchmark::State& state) {
    std::unique_ptr<Scene> scene;
    if (SkipWithoutGl(state, scene)) return;
    // The gathered instances on a mesh with no triangles: the device stages and uploads
    // them as for a real frame but draws nothing.
    Eng::RenderFrame frame;
    scene->renderer->builder().Build(frame, kWidth, kHeight);
    for (auto& batch : frame.opaque) batch.mesh = std::make_shared<Eng::Mesh>("empty", std::vector<Eng::Vertex>{}, std::vector<std::uint32_t>{});
    Eng::RenderDevice& device = scene->renderer->device();
    for (auto _ : state) {
        scene->context->BindFramebuffer();
        device.Render(frame);
        glFinish();
    }
    PerObjectRate(state);
}

void PerObject(benchmark::State& state) {
    std::unique_ptr<Scene> scene;
    if (SkipWithoutGl(state, scene)) return;
    Eng::RenderFrame frame;
    scene->renderer->builder().Build(frame, kWidth, kHeight);
    std::vector<Eng::MeshBatch> split;
    for (const auto& batch : frame.opaque)
        for (const auto& instance : batch.instances) split.push_back({batch.mesh, {instance}});
    frame.opaque = std::move(split);
    Eng::RenderDevice& device = scene->renderer->device();
    for (auto _ : state) {
        scene->context->BindFramebuffer();
        device.Render(frame);
        glFinish();
    }
    state.counters["draw_calls"] = device.lastStats().drawCalls;
}

void Quality(benchmark::State& state) {
    std::unique_ptr<Scene> scene;
    if (SkipWithoutGl(state, scene)) return;
    Eng::QualitySettings::SetQualityLevel(static_cast<int>(state.range(1)));
    scene->DrawFrame();  // the offscreen target of a scaled world is made outside the timing
    for (auto _ : state) scene->DrawFrame();
    const auto& stats = scene->renderer->device().lastStats();
    state.counters["world_pixels"] = static_cast<double>(stats.worldWidth) * stats.worldHeight;
}

constexpr std::int64_t kSizes[] = {1000, 5000, 20000};
constexpr std::int64_t kQualitySize = 5000;

void Sizes(benchmark::internal::Benchmark* b) {
    for (auto n : kSizes) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(Frame)->Apply(Sizes);
BENCHMARK(Gather)->Apply(Sizes);
BENCHMARK(Upload)->Apply(Sizes);
BENCHMARK(PerObject)->Apply(Sizes);
BENCHMARK(Quality)
    ->ArgsProduct({{kQualitySize}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Mobrush::Bench::RealTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (auto n : kSizes) {
        // Built piece by piece: g++ 12 warns falsely (-Wrestrict) on "/" + std::to_string(n).
        std::string suffix = "/";
        suffix += std::to_string(n);
        suffix += "/real_time";
        const double inst = reporter.Of("Frame" + suffix), base = reporter.Of("PerObject" + suffix);
        if (inst > 0 && base > 0) {
            std::printf("ratio at %lld: %.2f (one draw call per object over instanced)\n",
                        static_cast<long long>(n), base / inst);
        }
    }
    const double high = reporter.Of("Quality/" + std::to_string(kQualitySize) + "/2/real_time");
    if (high > 0) {
        std::printf("quality at %lld:", static_cast<long long>(kQualitySize));
        const auto names = Eng::QualitySettings::names();
        for (std::size_t level = 0; level < names.size(); ++level) {
            const double t = reporter.Of("Quality/" + std::to_string(kQualitySize) + "/" + std::to_string(level) + "/real_time");
            if (t > 0) std::printf(" %s %.2f", names[level].c_str(), t / high);
        }
        std::printf(" (frame time over High)\n");
    }
    benchmark::Shutdown();
    return 0;
}
