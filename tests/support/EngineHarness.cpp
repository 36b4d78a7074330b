// Test harness implementation.
#include "tests/support/EngineHarness.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "engine/core/Random.h"

namespace Eng::Testing {

// Gives a test its own engine, built by Start() on a virtual clock and a temporary folder, after
// the log has been captured and the random source seeded. The test then moves the engine on by
// hand, frame by frame or with a jump of the clock. The folder belongs to the harness and not to
// the engine, so stored data outlives Restart(). TempDir tries up to 100 random names, since
// create_directory returns false for a name that is taken.
TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("mobrush-test-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

EngineHarness::EngineHarness(HarnessOptions options)
    : options_(options), capture_(std::make_shared<LogCapture>()) {
    std::vector<std::shared_ptr<LogSink>> sinks{capture_};
    const char* show = std::getenv("MOBRUSH_TEST_LOG");
    if (options_.logToConsole || (show && *show == '1'))
        sinks.push_back(std::make_shared<ConsoleLogSink>());
    // The sinks are set before Start(), so the capture also gets what the engine logs while
    // starting.
    Log::SetSinks(std::move(sinks));
    Random::InitState(options_.seed);
    Start();
}

EngineHarness::~EngineHarness() {
    // The engine goes first, while the capture is still a sink, so its shutdown messages are
    // captured too.
    engine_.reset();
    Log::SetSinks({std::make_shared<ConsoleLogSink>()});
}

void EngineHarness::Start() {
    EngineOptions eo;
    eo.virtualClock = true;
    eo.virtualFrameSeconds = options_.frameSeconds;
    eo.dataDir = dataDir_.path();
    eo.logToFile = false;
    engine_ = std::make_unique<Engine>(eo);
}

void EngineHarness::RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine_->Frame();
}

bool EngineHarness::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine_->Frame();
    }
    return done();
}

void EngineHarness::AdvanceSeconds(double seconds) {
    // The clock moves before the frame, so that this frame already sees the new time.
    clock().Advance(seconds);
    engine_->Frame();
}

void EngineHarness::Shutdown() { engine_.reset(); }

void EngineHarness::Restart() {
    // Without this reset, Start() would build the new engine while the old one still had the data
    // folder.
    engine_.reset();
    Start();
}

}  // namespace Eng::Testing
