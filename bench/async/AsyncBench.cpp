// Benchmarks of the frame-driven async machinery: tweens, frame routines, the bare frame.
//
// Tweens: 10,000 endless there-and-back float tweens, one frame's tween update, against a
// plain loop that eases and calls a setter through std::function for as many values (what a
// tween must do at the least). Routines: 1,000 routines stepped once per frame, against a
// loop polling as many std::function conditions. The frame: Engine::Frame() with no work,
// bare and with the async runtime and tween manager installed.
// Coroutines: 1,000 Task coroutines each waiting for the next frame in a loop, one frame of
// them resumed, as member coroutines of 1,000 components (ended with their component, so
// each wait goes through its gate) against free coroutines; and a completion source awaited
// by 1,000 coroutines on the main thread, completed there.
// Per-item times are in the counters ("ns/item"); the last lines print each ratio against
// its baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/AsyncRuntime.h"
#include "engine/async/Awaiters.h"
#include "engine/async/FrameRoutine.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds per item by benchmark name, written by Measure and read by PrintRatio once the runs
// are over. The library may call a benchmark several times while it looks for an iteration count;
// each call overwrites the last, so the final one stands.
std::map<std::string, double>& PerItem() {
    static std::map<std::string, double> results;
    return results;
}

// Each benchmark makes its own engine and keeps it alive for the whole run, since the Current()
// calls that follow depend on it.
std::unique_ptr<Eng::Engine> MakeEngine() {
    Eng::EngineOptions options;
    options.virtualClock = true;
    options.logToFile = false;
    options.dataDir = std::filesystem::temp_directory_path() / "mobrush-bench-async";
    return std::make_unique<Eng::Engine>(options);
}

// Times the loop itself so that the ratios below compare like with like.
template <typename Body>
void Measure(benchmark::State& state, const char* name, std::int64_t items, Body body) {
    // Sums the body's time alone, so the library's loop is left out, while one pair of clock reads
    // per iteration stays in. That is why a body handles many items at once.
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        body();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    // For example, 1,000 iterations of 10,000 items in 0.5 s give 0.5e9 / 1e7 = 50 ns. The
    // iteration count is final only after the loop, and items must not be zero.
    const double perItem = seconds * 1e9 / static_cast<double>(state.iterations() * items);
    state.counters["ns/item"] = perItem;
    state.SetItemsProcessed(state.iterations() * items);
    PerItem()[name] = perItem;
}

void TweenUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The vector has its full size before the first pointer is taken and is never resized, so
        // the pointers held by the tweens stay valid while it lives.
        float* v = &values[static_cast<std::size_t>(i)];
        // Durations run from 1.0 to 1.6 in steps of 0.1 (i = 6 gives 1.6, i = 7 gives 1.0 again),
        // so the tweens do not all turn round in the same frame. Endless loops keep the number of
        // live tweens constant however many iterations run.
        Eng::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f,
                        1.0f + static_cast<float>(i % 7) * 0.1f)
            .SetLoops(-1, Eng::LoopType::Yoyo);
    }
    // Done before measuring, so that the cost of starting stays out of the figure.
    engine->Frame();  // every tween started
    auto& manager = Eng::TweenManager::Current();
    // The manager is updated directly, which leaves the rest of the engine's frame out of the
    // time.
    Measure(state, "tweens", count, [&] { manager.Update(); });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(TweenUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

void TweenBaseline(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The least state a tween needs: two ends, a duration, the time gone by and a type-erased
    // setter like the one the real tweens are given.
    struct Plain {
        float start = 0.0f, end = 1.0f, duration = 1.0f, elapsed = 0.0f;
        std::function<void(float)> set;
    };
    std::vector<float> values(static_cast<std::size_t>(count));
    std::vector<Plain> plain(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        plain[static_cast<std::size_t>(i)].duration = 1.0f + static_cast<float>(i % 7) * 0.1f;
        plain[static_cast<std::size_t>(i)].set = [v](float x) { *v = x; };
    }
    Measure(state, "tweens baseline", count, [&] {
        for (auto& p : plain) {
            p.elapsed += 1.0f / 60.0f;
            // Subtracting instead of resetting to zero carries the overshoot on: 1.01 of 1.0
            // becomes 0.01. One subtraction is enough because a step of 1/60 is shorter than the
            // shortest duration, so the ratio passed to the ease stays between 0 and 1.
            if (p.elapsed > p.duration) p.elapsed -= p.duration;
            const float t = Eng::Evaluate(Eng::Ease::OutQuad, p.elapsed / p.duration);
            p.set(p.start + (p.end - p.start) * t);
        }
    });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(TweenBaseline)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The wait is far longer than any run, so a step finds every one of these routines still waiting
// and the benchmark measures the check alone.
Eng::FrameRoutine WaitForever() {
    for (;;) co_await Eng::Wait::Seconds(1e9);
}

// The counter is held by reference across waits, so the caller's variable has to outlive every
// step of the routine.
Eng::FrameRoutine EveryFrame(long& steps) {
    for (;;) {
        ++steps;
        co_await Eng::Wait::NextFrame();
    }
}

void RoutinesWaiting(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    for (int i = 0; i < count; ++i) Eng::StartRoutine(WaitForever());
    auto& routines = Eng::AsyncRuntime::Current().routines();
    Measure(state, "routines waiting", count, [&] { routines.Step(); });
}
BENCHMARK(RoutinesWaiting)->Arg(1000)->Unit(benchmark::kMicrosecond);

void RoutinesResumed(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    long steps = 0;
    for (int i = 0; i < count; ++i) Eng::StartRoutine(EveryFrame(steps));
    auto& routines = Eng::AsyncRuntime::Current().routines();
    // A reference, so that the timed body moves the engine's own frame count. Engine::Frame() is
    // not called here, and without a new count the next-frame waits would not come due.
    auto& time = engine->timeState();
    Measure(state, "routines resumed", count, [&] {
        ++time.frameCount;  // every routine is due again
        routines.Step();
    });
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(RoutinesResumed)->Arg(1000)->Unit(benchmark::kMicrosecond);

void RoutinesBaseline(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::function<bool()>> conditions;
    double now = 0.0;
    // The clock is captured by reference, so each condition reads the current time on every poll.
    // At 1/60 a pass it would take 6e10 passes to reach the limit, so they all stay false.
    for (int i = 0; i < count; ++i) conditions.emplace_back([&now] { return now > 1e9; });
    Measure(state, "routines baseline", count, [&] {
        now += 1.0 / 60.0;
        // The result is used nowhere else; without this the compiler could drop the calls.
        for (auto& c : conditions) benchmark::DoNotOptimize(c());
    });
}
BENCHMARK(RoutinesBaseline)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same loop as EveryFrame, but as a Task, so that it can be set against the member coroutine
// below.
Eng::Task<> FreeEveryFrame(long& steps) {
    for (;;) {
        ++steps;
        co_await Eng::NextFrame();
    }
}

// Its coroutine has the same body as FreeEveryFrame, so the difference between the two benchmarks
// is what belonging to a component costs.
class Unit : public Eng::Component {
public:
    Eng::Task<> EveryFrame(long& steps) {
        for (;;) {
            ++steps;
            co_await Eng::NextFrame();
        }
    }
};

// One frame in which `count` coroutines are resumed, per coroutine.
template <typename Start>
void FrameCoroutines(benchmark::State& state, const char* name, Start start) {
    const int count = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    // Called for its effect: the runtime is in place before the first coroutine starts.
    Eng::AsyncRuntime::Current();
    long steps = 0;
    for (int i = 0; i < count; ++i) start(steps);
    // One frame outside the measurement, so that the timed frames begin with coroutines already in
    // their rhythm.
    engine->Frame();
    // The whole frame is timed, so each coroutine also carries its share of the bare frame: 500 ns
    // of it would add 0.5 ns to each of 1,000.
    Measure(state, name, count, [&] { engine->Frame(); });
    benchmark::DoNotOptimize(steps);
}

void FreeCoroutinesResumed(benchmark::State& state) {
    // The returned task is dropped at once; the benchmark relies on the coroutine running on
    // without it.
    FrameCoroutines(state, "free coroutines resumed", [](long& steps) { FreeEveryFrame(steps); });
}
BENCHMARK(FreeCoroutinesResumed)->Arg(1000)->Unit(benchmark::kMicrosecond);

void MemberCoroutinesResumed(benchmark::State& state) {
    FrameCoroutines(state, "member coroutines resumed", [](long& steps) {
        // Every coroutine gets an object and component of its own, so each wait is tied to a
        // separate owner.
        Eng::GameObject::Create("unit").AddComponent<Unit>().EveryFrame(steps);
    });
}
BENCHMARK(MemberCoroutinesResumed)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The task is taken by value, so the coroutine's own frame keeps it for as long as it waits.
Eng::Task<> AwaitOnce(Eng::Task<> task, long& resumed) {
    co_await task;
    ++resumed;
}

void SourceCompletedOnTheMainThread(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    Eng::AsyncRuntime::Current();
    long resumed = 0;
    // A source is completed once, so each iteration needs a new one. The time per item therefore
    // includes starting the waiting coroutine as well as resuming it.
    Measure(state, "awaited source completed", count, [&] {
        Eng::TaskCompletionSource<> source;
        for (int i = 0; i < count; ++i) AwaitOnce(source.GetTask(), resumed);
        source.SetResult();
    });
    benchmark::DoNotOptimize(resumed);
}
BENCHMARK(SourceCompletedOnTheMainThread)->Arg(1000)->Unit(benchmark::kMicrosecond);

void EmptyFrame(benchmark::State& state) {
    auto engine = MakeEngine();
    // With one item, the figure is the time of the whole frame.
    Measure(state, "frame bare", 1, [&] { engine->Frame(); });
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kNanosecond);

void IdleFrameWithAsyncAndTweens(benchmark::State& state) {
    auto engine = MakeEngine();
    // Both calls are made only to install the systems; no routine or tween is started, so the
    // frame pays just for their presence.
    Eng::AsyncRuntime::Current();
    Eng::TweenManager::Current();
    Measure(state, "frame with async and tweens", 1, [&] { engine->Frame(); });
}
BENCHMARK(IdleFrameWithAsyncAndTweens)->Unit(benchmark::kNanosecond);

// Prints nothing unless both benchmarks ran, as a command line filter can leave one out. For
// example, 150 ns against 50 ns prints 3.00.
void PrintRatio(const char* what, const char* measured, const char* baseline) {
    const auto& r = PerItem();
    if (!r.count(measured) || !r.count(baseline)) return;
    std::printf("ratio %s: %.2f (%.1f ns against %.1f ns)\n", what,
                r.at(measured) / r.at(baseline), r.at(measured), r.at(baseline));
}

}  // namespace

int main(int argc, char** argv) {
    // Set before any benchmark makes an engine, so the setting holds for all of them.
    Eng::Log::SetSinks({});
    // Initialize takes the library's own flags out of argv, so it has to come before the check,
    // which stops the program if anything is left.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratios can only be printed here, after the runs have filled PerItem.
    PrintRatio("tween update / plain loop", "tweens", "tweens baseline");
    PrintRatio("waiting routine step / polled condition", "routines waiting",
               "routines baseline");
    // The polling loop is the baseline for waiting and resumed routines alike.
    PrintRatio("resumed routine step / polled condition", "routines resumed",
               "routines baseline");
    PrintRatio("idle frame with async and tweens / bare frame", "frame with async and tweens",
               "frame bare");
    PrintRatio("member coroutine resumed / free coroutine resumed", "member coroutines resumed",
               "free coroutines resumed");
    std::printf("size of an object's life token: %zu bytes\n", sizeof(Eng::LifeToken));
    return 0;
}
